// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own wiring of the windows (installWindows, as main() runs
// it): every window command that an action of the main window runs has its
// opener, and Qt Charts comes only with the charts module, which the first
// chart loads.

#include "app/InstallWindows.h"
#include "engine/ProgramFolder.h"
#include "engine/testing/TestLoans.h"
#include "mainwindow/MDIForm1.h"
#include "ui/Conversions.h"
#include "ui/WindowOpeners.h"
#include "ui/testing/TestPlatform.h"

#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

using namespace quorvale;

namespace {

// Whether a library whose path holds `name` is mapped into this process.
bool libraryLoaded(const QByteArray& name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

// The main window on a temporary program folder, wired as the program wires it.
struct WiredProgram {
    WiredProgram() { installWindows(window, moduleFiles); }
    const QStringList moduleFiles{QStringLiteral(QUORVALE_CHART_MODULE_PATH)};
    QTemporaryDir dir;
    TestPlatform platform;
    ProgramFolder folder{toPath(dir.path())};
    MDIForm1 window{platform, folder};
};

}  // namespace

class InstallWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void everyCommandOfAnActionHasItsOpener();
    void theChartsModuleComesWithTheFirstChart();
};

void InstallWindowsTest::everyCommandOfAnActionHasItsOpener() {
    WiredProgram p;
    const WindowOpeners& openers = p.window.openers();
    const QList<WindowCommandAction> actions = p.window.windowCommandActions();
    QVERIFY(!actions.isEmpty());
    for (const WindowCommandAction& entry : actions) {
        QVERIFY2(entry.action != nullptr, windowCommandName(entry.command));
        QVERIFY2(openers.has(entry.command), qPrintable(entry.action->objectName() + QStringLiteral(": no opener of ") +
                                                        QLatin1String(windowCommandName(entry.command))));
    }
    // The year buttons, the start-up's This Year and the compare window's chart.
    QVERIFY(openers.yearWindows() != nullptr);
    QVERIFY(openers.balanceCharts() != nullptr);
    // Installed twice, the first window of a command would be answered by two.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, installWindows(p.window, p.moduleFiles));
}

void InstallWindowsTest::theChartsModuleComesWithTheFirstChart() {
    WiredProgram p;
    QVERIFY(p.folder.replaceWorkFile(test_loans::workFileBytes({})));
    p.window.runStartUp();
    QVERIFY(!libraryLoaded("libQt6Charts"));
    QVERIFY(!libraryLoaded("libquorvale-charts"));

    p.window.findChild<QAction*>(QStringLiteral("Loanchart"))->trigger();
    QVERIFY(libraryLoaded("libquorvale-charts"));
    QVERIFY(libraryLoaded("libQt6Charts"));
    QStringList open;
    for (QMdiSubWindow* sub : p.window.childArea()->subWindowList()) open << sub->widget()->objectName();
    QVERIFY2(open.contains(QStringLiteral("Chart")), qPrintable(open.join(QLatin1Char(' '))));
    QCOMPARE(p.platform.messageTexts(), QStringList());
}

QTEST_MAIN(InstallWindowsTest)
#include "InstallWindowsTest.moc"
