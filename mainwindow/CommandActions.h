// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The menu bar and the toolbar of the main window. Menu entries and toolbar
// buttons of one command share one QAction, so that one setEnabled() moves
// both; the action's objectName is the menu entry's name ("MNewLoan") and the
// toolbar button's objectName is its key ("NewLoan").

#include <QList>
#include <QString>
#include <array>
#include <cstddef>

class QAction;
class QMenuBar;
class QObject;
class QToolBar;
class QWidget;

namespace quorvale {

struct CommandActions {
    // File
    QAction* mNew = nullptr;
    QAction* mOpen = nullptr;
    QAction* mSave = nullptr;
    QAction* mSaveAs = nullptr;
    QAction* mExportSchedule = nullptr;  // the schedule as CSV
    QAction* mPrintSetup = nullptr;
    QAction* mPrint = nullptr;
    // The loan files used last ("MRecent1" to "MRecent4"), each holding its
    // path as data; hidden while unused, like the separator after them.
    std::array<QAction*, 4> mRecentFiles{};
    QAction* recentFilesSeparator = nullptr;
    QAction* mExit = nullptr;
    // Calculate
    QAction* mNewLoan = nullptr;  // state: New loan allowed
    QAction* mUpdate = nullptr;   // state: Update pending
    QAction* mUndo = nullptr;     // state: Undo available
    QAction* mLoanCal = nullptr;
    QAction* mPrequalifier = nullptr;    // object name "CML"
    QAction* mMortgageChart = nullptr;   // "Loanchart": shows the mortgage chart
    QAction* mSummaryChart = nullptr;    // "SumChart1": shows the summary chart
    QAction* mLenderRules = nullptr;     // "Lender Rules…": the rules of the next New Loan Calculation
    QAction* mCheckStatement = nullptr;  // "Check Against a Statement…": enabled while a loan is loaded
    QAction* mExtraPlan = nullptr;       // "Extra Payment Plan…": enabled while a loan is loaded
    QAction* mYearlyTotals = nullptr;    // "Yearly Totals…": enabled while a loan is loaded
    QAction* mCompare = nullptr;         // "Compare Options…": enabled while a loan is loaded
    // This-Year (a menu-bar entry without a menu)
    QAction* mThisYear = nullptr;
    // Help
    QAction* mInstruction = nullptr;
    QAction* mDisclaimer = nullptr;
    QAction* mWebSite = nullptr;  // object name "VWWW"
    QAction* mReadme = nullptr;
    QAction* mAbout = nullptr;
    QAction* mSystemColours = nullptr;  // checked: the desktop's colours instead of the fixed ones
    // Toolbar only: the charts rebuilt, the captioned web site button and
    // This Year with its picture (a menu-bar entry shows text only).
    QAction* rebuildMortgageChart = nullptr;  // "Chart"
    QAction* rebuildSummaryChart = nullptr;   // "SumChart"
    QAction* webSiteButton = nullptr;         // "Upgrade"
    QAction* thisYearButton = nullptr;        // "ThisYear", the toolbar's picture of This-Year
};

// One toolbar button: its key, the action it triggers and its short description.
struct ToolbarButton {
    QString key;
    QAction* action;
    QString description;
};

CommandActions createCommandActions(QObject* owner);
// "&1 /home/u/Home.qvr": the entry's number underlined, the path as it stands.
QString recentFileCaption(std::size_t number, const QString& path);
void buildMenus(QMenuBar* bar, const CommandActions& actions);
// The toolbar buttons in order, left to right (separators not listed).
QList<ToolbarButton> toolbarButtons(const CommandActions& actions);
// Toolbar1 with its buttons; each button's objectName is its key.
QToolBar* buildToolbar(QWidget* parent, const CommandActions& actions);

}  // namespace quorvale
