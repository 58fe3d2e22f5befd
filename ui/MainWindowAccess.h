// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the child windows and commands may use of the main window. MDIForm1
// implements it; tests can implement it with a small fake.

#include "engine/Compare.h"
#include "engine/HeaderInputs.h"
#include "engine/Inputs.h"
#include "engine/LocaleRules.h"
#include "engine/ProgramFolder.h"
#include "ui/CommandState.h"
#include "ui/LoanSession.h"
#include "ui/Platform.h"

#include <QString>
#include <functional>
#include <memory>
#include <utility>

class QMdiArea;
class QWidget;
class QPrinter;
class QAction;

namespace quorvale {

class MainWindowAccess {
public:
    virtual ~MainWindowAccess() = default;

    virtual Platform& platform() = 0;
    // The current loan: every change of the work file goes through it.
    virtual LoanSession& session() = 0;
    ProgramFolder& programFolder() { return session().folder(); }
    virtual const LocaleRules& locale() const = 0;
    virtual QWidget* mainWidget() = 0;  // parent of separate windows
    virtual QMdiArea* childArea() = 0;  // where child windows open
    virtual QPrinter& printer() = 0;    // the printer chosen by Printer Setup

    // The input panel, read as the texts it holds.
    virtual MainInputs inputs() const = 0;
    virtual QString yearOrMonthCaption() const = 0;  // "Years" or "Months"
    virtual int termCount() const = 0;
    virtual void selectLoanType(LoanKind kind) = 0;  // runs the kind rule
    // Reloads the inputs from the work file's header and enables the year buttons.
    virtual void reloadInputsFromWorkFile() = 0;
    virtual void enableYearButtons() = 0;

    // The facts behind the command states changed (a yearly window opened,
    // closed or was edited): every action works its state out again.
    virtual void updateActions() = 0;
    // The command states as the facts stand now.
    virtual CommandState commandState() const = 0;

    // Whether the year buttons show a loan.
    virtual bool loanLoaded() const = 0;
    virtual void disableYearButtons() = 0;
    // Loads the panel from texts read by readHeaderInputs (Undo reads the
    // amount in its plain form): each text that was read, the unit options,
    // the term count and the loan kind (which runs the kind rule).
    virtual void setInputsFromHeader(const HeaderInputs& header) = 0;
    // The action behind the menu entry and toolbar button of each state; a
    // window binds its own Undo or Update button to it (QAction::enabledChanged).
    virtual QAction* undoAction() = 0;
    virtual QAction* updateAction() = 0;
    // A short note in the status bar, such as how a refused number is written.
    virtual void showStatusMessage(const QString& text) = 0;
};

// The dynamic properties by which a child window tells the main window the
// facts of the command states: it shows a loan year (New Loan is then not
// allowed), and it holds edits not yet applied (Update).
inline constexpr char kShowsLoanYearProperty[] = "showsLoanYear";
inline constexpr char kEditedProperty[] = "edited";

// The windows that live above the main window register how they are opened;
// app/main.cpp fills this in. Every entry may be empty (the command does nothing).
struct WindowHooks {
    // Charts: show (bring an open one to the front) or rebuild (close and reopen).
    std::function<void(bool rebuild)> showMortgageChart;
    std::function<void(bool rebuild)> showSummaryChart;
    // The compare window's balance chart (charts module): made as a child of
    // the window (null when the module cannot be loaded), then fed its lines.
    std::function<QWidget*(QWidget* parent)> makeBalanceChart;
    std::function<void(QWidget* chart, const std::vector<BalanceLine>& lines)> showBalanceLines;
    // Printing.
    std::function<void()> showPrintDialog;
    std::function<void()> printerSetup;
    // Calculators and help.
    std::function<void()> showLoanCalculator;
    std::function<void()> showPrequalifier;
    std::function<void()> showInstruction;
    std::function<void()> showDisclaimer;
    std::function<void()> openReadme;
    std::function<void()> openWebSite;
    std::function<void()> showAbout;
    // Year navigation and the yearly windows.
    std::function<void(int year)> showYear;  // a year button
    std::function<void()> showThisYear;      // This Year
    // Start-up: This Year from the opening of the work file (readThisYearOpening).
    std::function<void(std::shared_ptr<const LoanFile>)> showThisYearFrom;
    std::function<void()> update;  // Update of the open yearly window
    std::function<void()> undo;    // Undo
    // Extra payment plans and yearly totals.
    std::function<void()> showExtraPaymentPlan;
    std::function<void()> showYearlyTotals;
    std::function<void()> showCompareOptions;
    std::function<void()> showStatementCheck;  // "Check Against a Statement…"
};

// Every hook is called through here: an empty hook does nothing, and what a
// hook throws reaches the caller (the main window reports a failed command).
template <typename Hook, typename... Args>
void callHook(const Hook& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
}

}  // namespace quorvale
