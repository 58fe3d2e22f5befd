// SPDX-License-Identifier: GPL-3.0-or-later
// quorvale: the desktop program. Builds the main window on the real platform,
// lets every layer register its windows, and runs the start-up sequence.

#include "app/FontconfigWarmUp.h"
#include "app/InstallWindows.h"
#include "app/SignalExit.h"
#include "app/SingleInstance.h"
#include "engine/DisplaySettings.h"
#include "engine/FolderLock.h"
#include "engine/ProgramFolder.h"
#include "mainwindow/MDIForm1.h"
#include "mainwindow/SystemLocale.h"
#include "ui/Colours.h"
#include "ui/Conversions.h"
#include "ui/FirstPaint.h"
#include "ui/Fonts.h"
#include "ui/LazyIcons.h"
#include "ui/QtPlatform.h"
#include "ui/ToolbarIcons.h"

#include "QuorvaleVersion.h"

#include <QApplication>
#include <QDir>
#include <QStringList>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

QStringList programArguments(int argc, char* argv[]) {
    QStringList words;
    for (int i = 1; i < argc; ++i) words.append(QString::fromLocal8Bit(argv[i]));
    return words;
}

constexpr char kUsage[] =
    "Usage: quorvale [LOANFILE]\n"
    "A home-loan manager: computes the amortization schedule of a loan, shows it\n"
    "one loan year at a time, takes extra principal payments or a new rate, and\n"
    "prints it, with charts and two calculators.\n"
    "\n"
    "LOANFILE, a loan file (.qvr), becomes the current loan at start-up; without\n"
    "it the program takes up the loan it had last.\n"
    "\n"
    "Options:\n"
    "  -h, --help         show this help and exit\n"
    "      --version      show the version and exit\n"
    "      --locale NAME  read and show amounts and dates as the regional settings\n"
    "                     NAME do (de_DE, en_GB, ...) rather than the system's;\n"
    "                     QUORVALE_LOCALE=NAME does the same\n"
    "      --system-colours  draw the windows in the desktop's colours (a high-\n"
    "                     contrast theme) rather than the program's own; Help >\n"
    "                     Use System Colours chooses it for every start\n"
    "\n"
    "Qt's own options, such as -platform, are taken as well.\n"
    "\n"
    "The program keeps the current loan and its own files in its program folder:\n"
    "$QUORVALE_HOME when set; else the folder the program runs from, when that is\n"
    "writable and not a bin folder; else ~/.local/share/quorvale. One program runs\n"
    "on a program folder: a second start hands LOANFILE to it, which opens it.\n";

// --help and --version answer on the terminal and need no display.
bool answeredOnTheTerminal(int argc, char* argv[]) {
    if (argc < 2) return false;
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fputs(kUsage, stdout);
        return true;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("quorvale %s\n", quorvale::kVersion);
        return true;
    }
    return false;
}

int handOverAndEnd(quorvale::Platform& platform, const QString& serverName, const QString& loanFile,
                   const quorvale::ProgramFolder& folder) {
    if (quorvale::handOverToRunningProgram(serverName, loanFile)) return 0;
    platform.message(nullptr,
                     QStringLiteral("Quorvale is already running on the folder '%1', and it did not answer. "
                                    "Close it before starting the program again.")
                         .arg(QString::fromStdString(folder.folder().string())),
                     quorvale::MessageButtons::Ok);
    return 1;
}

// Where the charts module is: beside the program in the build, in the library
// folder when installed.
QStringList chartModuleFiles() {
    const QString bin = QCoreApplication::applicationDirPath();
    const QString file = QStringLiteral(QUORVALE_CHART_MODULE_FILE);
    return {bin + QLatin1Char('/') + file,
            QDir::cleanPath(bin + QStringLiteral("/" QUORVALE_CHART_MODULE_DIR_FROM_BIN "/") + file)};
}

// How long a later start has to send its request: QUORVALE_HANDOVER_DEADLINE_MS
// shortens it for the tests of the hand-over.
int requestDeadlineMs() {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("QUORVALE_HANDOVER_DEADLINE_MS", &ok);
    return ok && ms > 0 ? ms : quorvale::kHandOverRequestMilliseconds;
}

// Ends the program's event loop with `code`. An event handled before the
// loop runs (while the window is shown) would have its exit forgotten when
// the loop starts, so it is asked again from within the loop.
void endEventLoop(int code) {
    if (QThread::currentThread()->loopLevel() > 0) {
        QCoreApplication::exit(code);
        return;
    }
    QTimer::singleShot(0, QCoreApplication::instance(), [code] { endEventLoop(code); });
}

// The one optional argument is the path of a loan file, taken whole: words
// that the shell split apart are joined again with blanks.
QString loanFileArgument(const QStringList& words) { return words.join(QLatin1Char(' ')); }

}  // namespace

int main(int argc, char* argv[]) {
    if (answeredOnTheTerminal(argc, argv)) return 0;
    quorvale::FontconfigWarmUp fonts;  // meanwhile: Qt's start and the folder's checks
    QApplication app(argc, argv);      // takes Qt's own options out of argv
    QApplication::setApplicationName(QStringLiteral("Quorvale"));
    // The desktop entry the windows belong to (the Wayland application id).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quorvale.Quorvale"));
    QApplication::setWindowIcon(quorvale::applicationIcon());

    quorvale::QtPlatform platform;
    const auto located = quorvale::ProgramFolder::locate(quorvale::toPath(QCoreApplication::applicationDirPath()));
    if (!located) {
        std::cerr << "quorvale: " << located.error().message << "\n";
        fonts.wait();
        quorvale::useWindowsFace();
        platform.message(nullptr, QString::fromStdString(located.error().message), quorvale::MessageButtons::Ok);
        return 1;
    }
    quorvale::ProgramFolder folder(*located);
    // The user's regional settings, or those `--locale` or QUORVALE_LOCALE name.
    QString localeName;
    QStringList arguments = quorvale::withoutLocaleOption(programArguments(argc, argv), &localeName);
    const bool systemColoursAsked = arguments.removeAll(QStringLiteral("--system-colours")) > 0;
    const QLocale locale = quorvale::programLocale(localeName);
    QLocale::setDefault(locale);

    // One program on one folder: a second start hands its loan file to the
    // program already running there and ends.
    const QString serverName = quorvale::handOverServerName(folder.folder());
    const QString argument = loanFileArgument(arguments);
    const quorvale::FolderLock lock = quorvale::FolderLock::acquire(folder.lockFile());
    // Also independent of fonts, so done while fontconfig loads: the style,
    // whose icons of the menu bar's and the child windows' hidden buttons
    // load their pictures (and the image plugins) only if they are shown.
    QApplication::setStyle(new quorvale::LazyIconStyle(QApplication::style()->name()));
    fonts.wait();
    quorvale::useWindowsFace();  // before the first widget, the message of a hand-over included
    if (lock.state() == quorvale::FolderLock::State::HeldByAnother)
        return handOverAndEnd(platform, serverName, argument, folder);
    if (lock.state() == quorvale::FolderLock::State::Unavailable)
        std::cerr << "quorvale: " << lock.error() << "; another copy on this folder will not be noticed.\n";

    folder.removeStaleScratchFiles();  // left by a write that was killed halfway
    // Before the first window: the desktop's colours when asked for now or chosen before.
    quorvale::useSystemColours(systemColoursAsked || quorvale::loadDisplaySettings(folder).systemColours);
    // Before the first window too: the application's palette set while the
    // main window is built would be resolved again in each of its controls.
    quorvale::useVisibleFocusFrames();
    quorvale::MDIForm1 mainWindow(platform, folder, quorvale::LocaleRules(quorvale::localeSettingsFor(locale)));
    // A logout, a shutdown or a closed terminal ends the program as Exit
    // does, but asks nothing and saves nothing to a loan file: the list file
    // names the loan of the work file, which keeps any unsaved change.
    const quorvale::SignalExit endingSignals([&mainWindow](int signalNumber) {
        mainWindow.endWithoutPrompt();
        endEventLoop(128 + signalNumber);
    });

    quorvale::installWindows(mainWindow, chartModuleFiles());

    QObject::connect(&mainWindow, &quorvale::MDIForm1::exitAccepted, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    quorvale::HandOverServer handOvers(
        serverName, [&mainWindow](const QString& loanFile) { mainWindow.openHandedOverFile(loanFile); },
        requestDeadlineMs());
    // The socket is opened once the window is on the screen: a later start
    // keeps trying to connect for seconds.
    if (lock.state() == quorvale::FolderLock::State::Held)
        quorvale::runAfterFirstPaint(&mainWindow, [&handOvers] {
            if (const quorvale::Result<void> listening = handOvers.listen(); !listening)
                std::cerr << "quorvale: later starts cannot hand their files over: " << listening.error().message
                          << "\n";
        });

    mainWindow.runStartUp(argument);
    mainWindow.show();
    return app.exec();
}
