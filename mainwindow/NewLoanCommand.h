// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// New Loan Calculation behind the menu entry, Ctrl+N and the toolbar.

#include "mainwindow/DocumentCommands.h"

namespace quorvale {

class MDIForm1;
struct NewLoan;

class NewLoanCommand {
public:
    // The message when no loan kind is chosen.
    static const QString kChooseKindText;
    explicit NewLoanCommand(MDIForm1& window) : window_(window), documents_(window) {}

    // Refuses inputs that cannot be used, offers to save the current loan,
    // then writes the new schedule and shows its year buttons.
    void run();

private:
    // The prompt names the loan file of the list file. Cancelled and Failed
    // end the command with nothing changed.
    CommandOutcome offerToSaveBeforeCalculation();
    void writeAndShow(const NewLoan& loan);
    void showNewSchedule(const NewLoan& loan);

    MDIForm1& window_;
    DocumentCommands documents_;
};

}  // namespace quorvale
