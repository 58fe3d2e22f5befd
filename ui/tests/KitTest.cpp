// SPDX-License-Identifier: GPL-3.0-or-later
// What the windows share: the busy pointer, the twips geometry, the way
// a window is opened once and brought to the front, and the openers of the
// window commands.
#include "ui/BusyPointer.h"
#include "ui/ChildWindows.h"
#include "ui/Fonts.h"
#include "ui/LazyIcons.h"
#include "ui/Twips.h"
#include "ui/WindowOpeners.h"
#include "ui/YearWindows.h"
#include "ui/testing/TestChecks.h"
#include "ui/testing/TestPlatform.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QtTest>

#include <memory>
#include <stdexcept>

using namespace quorvale;

class KitTest : public QObject {
    Q_OBJECT
private slots:
    void busyPointerIsPutBackOnEveryWayOut();
    void windowPositionsAndCentringConvertWholeTwips();
    void showOrRaiseOpensOneWindowAtATime();
    void framelessChildrenSitAtTheTopLeftAndGoWhenClosed();
    void everyControlIsInTheWindowsFaceOfAnInstalledFamily();
    void windowOpenersRunOneOpenerPerCommand();
    void iconsLoadedLateDrawAsTheStylesOwn();
};

void KitTest::busyPointerIsPutBackOnEveryWayOut() {
    TestPlatform platform;
    QCOMPARE(whileBusy(platform, [&platform] { return platform.isBusy() ? 42 : 0; }), 42);
    QCOMPARE(platform.busyHistory(), (QList<bool>{true, false}));
    platform.clearRecords();
    try {
        const BusyPointer busy(platform);
        throw std::runtime_error("the work failed");
    } catch (const std::runtime_error&) {
    }
    QVERIFY(!platform.isBusy());
    QCOMPARE(platform.busyHistory(), (QList<bool>{true, false}));
}

void KitTest::windowPositionsAndCentringConvertWholeTwips() {
    QWidget window;
    window.resize(333, 201);
    window.move(40, 25);
    QCOMPARE(positionTwips(window), QPoint(600, 375));
    // (19200 - 4995) / 2 = 7102 twips: 473 whole pixels; (15360 - 3015) / 2 = 6172: 411.
    centreOnScreenTwips(&window, QSize(1280 * kTwipsPerPixel, 1024 * kTwipsPerPixel));
    QCOMPARE(window.pos(), QPoint(473, 411));
    QCOMPARE(pixelsToTwips(twips(9600)), 9600);
    QWidget child(&window);
    placeTwips(&child, 1750, 300, 4590, 315);
    QCOMPARE(child.geometry(), QRect(117, 20, 306, 21));
}

void KitTest::showOrRaiseOpensOneWindowAtATime() {
    QPointer<QWidget> slot;
    int opened = 0;
    auto open = [&opened] {
        ++opened;
        auto* window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        return window;
    };
    QWidget* first = showOrRaise(slot, open);
    QVERIFY(first->isVisible());
    QCOMPARE(showOrRaise(slot, open), first);
    QCOMPARE(opened, 1);
    first->close();  // deleted on close: the next request opens a new one
    deleteClosedWindows();
    QVERIFY(slot.isNull());
    QWidget* second = showOrRaise(slot, open);
    QCOMPARE(opened, 2);
    QVERIFY(second->isVisible());
    delete second;
}

void KitTest::framelessChildrenSitAtTheTopLeftAndGoWhenClosed() {
    QMdiArea area;
    area.resize(400, 300);
    area.show();
    auto* window = new QWidget;
    window->setObjectName(QStringLiteral("Chart"));
    window->resize(120, 80);
    QPointer<QMdiSubWindow> child = addFramelessChild(area, window, QStringLiteral("Window"));
    QCOMPARE(child->objectName(), QStringLiteral("ChartWindow"));
    QVERIFY(child->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(child->widget(), window);
    QCOMPARE(child->pos(), QPoint(0, 0));
    auto* other = new QWidget;
    other->setObjectName(QStringLiteral("SumChart"));
    QMdiSubWindow* later = addFramelessChild(area, other, QStringLiteral("Window"));
    later->show();
    area.setActiveSubWindow(later);
    bringToFront(child);
    QCOMPARE(area.activeSubWindow(), child.data());
    child->close();
    deleteClosedWindows();
    QVERIFY(child.isNull());
}

// The tests' main sets the program's face, as the program's main does.
void KitTest::everyControlIsInTheWindowsFaceOfAnInstalledFamily() {
    // Asked for by a family the machine has: Qt neither searches for a stand-in
    // nor loads the same letters a second time under another name.
    for (const QFont& face : {msSansSerif(8.25, false), msSansSerif(9.75, true), arialFont(12, true)})
        QVERIFY2(QFontDatabase::families().contains(face.family()), qPrintable(face.family()));
    const QFont windowsFace = msSansSerif(8.25, false);
    QCOMPARE(QApplication::font(), windowsFace);
    // The menu bar and the title bars had faces of their own: they take the windows' too.
    QMenuBar bar;
    QMdiSubWindow child;
    for (const QWidget* control : {static_cast<const QWidget*>(&bar), static_cast<const QWidget*>(&child)}) {
        QCOMPARE(control->font(), windowsFace);
        QCOMPARE(QFontInfo(control->font()).family(), QStringLiteral("Liberation Sans"));
    }
}

namespace {

class NoYearWindows final : public YearWindows {
public:
    void showYear(int) override {}
    void showThisYearFrom(std::shared_ptr<const LoanFile>) override {}
};

}  // namespace

void KitTest::windowOpenersRunOneOpenerPerCommand() {
    WindowOpeners openers;
    openers.run(WindowCommand::Print);  // nothing registered: nothing happens
    QVERIFY(!openers.has(WindowCommand::Print));
    int prints = 0;
    openers.add(WindowCommand::Print, [&prints] { ++prints; });
    // A second window for the same command is refused, and the first one stays.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, openers.add(WindowCommand::Print, [] {}));
    openers.run(WindowCommand::Print);
    QCOMPARE(prints, 1);
    QVERIFY(openers.has(WindowCommand::Print) && !openers.has(WindowCommand::PrinterSetup));
    // What an opener throws reaches the caller (runCommand reports it).
    openers.add(WindowCommand::About, [] { throw std::runtime_error("no window"); });
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, openers.run(WindowCommand::About));

    QVERIFY(openers.yearWindows() == nullptr && openers.balanceCharts() == nullptr);
    NoYearWindows years;
    NoYearWindows others;
    openers.setYearWindows(years);
    QVERIFY_THROWS_EXCEPTION(std::logic_error, openers.setYearWindows(others));
    QCOMPARE(openers.yearWindows(), &years);
}

// The frame and extension icons that the program's style loads when first
// drawn are the base style's, for either direction; the others come straight from it.
void KitTest::iconsLoadedLateDrawAsTheStylesOwn() {
    const QString key = QApplication::style()->name();
    const LazyIconStyle late(key);
    const std::unique_ptr<QStyle> own(QStyleFactory::create(key));
    QStyleOption rightToLeftOption;
    rightToLeftOption.direction = Qt::RightToLeft;
    const QStyleOption* const rightToLeft = &rightToLeftOption;
    auto painted = [](const QIcon& icon) {
        QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        icon.paint(&painter, QRect(0, 0, 24, 24));
        return image;
    };
    for (const QStyle::StandardPixmap icon :
         {QStyle::SP_TitleBarCloseButton, QStyle::SP_TitleBarNormalButton, QStyle::SP_TitleBarMenuButton,
          QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
          QStyle::SP_DialogOkButton}) {
        for (const QStyleOption* option : {static_cast<const QStyleOption*>(nullptr), rightToLeft}) {
            const QIcon a = late.standardIcon(icon, option);
            const QIcon b = own->standardIcon(icon, option);
            QVERIFY(!a.isNull());
            QCOMPARE(a.availableSizes(), b.availableSizes());
            for (const int size : {16, 32}) QCOMPARE(a.pixmap(size).toImage(), b.pixmap(size).toImage());
            QCOMPARE(painted(a), painted(b));
        }
    }
}

int runKitTests(int argc, char** argv) {
    KitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "KitTest.moc"
