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

}  // namespace quorvale
