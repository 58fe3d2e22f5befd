// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command states, worked out from the facts each time they are asked for:
// nothing keeps a state of its own, so no state can be forgotten.

class QMdiArea;

namespace quorvale {

class LoanSession;

struct CommandState {
    bool undoAvailable = false;  // the session offers its undo copy
    bool updatePending = false;  // the open yearly window holds edits not yet applied
    bool newLoanAllowed = true;  // no yearly window is open
    bool loanLoaded = false;     // the year buttons show a loan: its plan and totals can be opened
};

// The states from the session, the child windows in `area` (their
// kShowsLoanYearProperty and kEditedProperty) and whether a loan is loaded.
CommandState commandStateOf(const LoanSession& session, const QMdiArea* area, bool loanLoaded);

}  // namespace quorvale
