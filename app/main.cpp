// quorvale: the desktop program. Builds the main window on the real platform,
// lets every layer register its windows, and runs the start-up sequence.

#include "calculators/CalculatorWindows.h"
#include "charts/ChartWindows.h"
#include "engine/FileSet.h"
#include "help/HelpCommands.h"
#include "mainwindow/DocumentCommands.h"
#include "mainwindow/MDIForm1.h"
#include "mainwindow/QtPlatform.h"
#include "mainwindow/ToolbarIcons.h"
#include "report/ReportWindows.h"
#include "yearview/ExtraPaymentPlan.h"
#include "yearview/YearViews.h"

#include <QApplication>
#include <QStringList>

namespace {

// The one optional argument is the path of a loan file, taken whole: words
// that the shell split apart are joined again with blanks.
QString loanFileArgument(int argc, char* argv[]) {
    QStringList words;
    for (int i = 1; i < argc; ++i) words.append(QString::fromLocal8Bit(argv[i]));
    return words.join(QLatin1Char(' '));
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);   // takes Qt's own options out of argv
    QApplication::setApplicationName(QStringLiteral("Quorvale"));
    QApplication::setWindowIcon(quorvale::applicationIcon());

    quorvale::ProgramFolder folder(
        quorvale::ProgramFolder::locate(quorvale::toPath(QCoreApplication::applicationDirPath())));
    folder.removeStaleScratchFiles();   // left by a write that was killed halfway
    quorvale::QtPlatform platform;
    quorvale::MDIForm1 mainWindow(platform, folder);
    quorvale::WindowHooks& hooks = mainWindow.hooks();

    // The windows of the layers above the main window register their hooks.
    quorvale::installYearViews(mainWindow, hooks);
    quorvale::installCalculatorWindows(mainWindow, hooks);
    quorvale::installHelpWindows(mainWindow, hooks);
    quorvale::installReportWindows(mainWindow, hooks);
    quorvale::installChartWindows(mainWindow, hooks);
    quorvale::installPlanWindows(mainWindow, hooks);   // after the charts: it extends closeCharts

    QObject::connect(&mainWindow, &quorvale::MDIForm1::exitAccepted, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    mainWindow.runStartUp(loanFileArgument(argc, argv));
    mainWindow.show();
    return app.exec();
}
