// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The current loan: the program folder with its work file, and the one way
// the work file changes. Every view of the schedule listens to it, so that no
// writer has to remember which windows show what it replaces, and the undo
// state is known here alone.

#include "engine/ProgramFolder.h"
#include "engine/Result.h"

#include <QObject>

#include <utility>

namespace quorvale {

// Which command changes the work file.
enum class WorkFileChange {
    NewLoan,       // New Loan Calculation: a new schedule, the old one kept as the undo copy
    Update,        // Update of a yearly window
    PlanApply,     // the extra payment plan applied
    CompareUse,    // Compare Options' Use this option
    StatementUse,  // Check Against a Statement's Use the statement's balance
    Undo,          // the undo copy takes the work file's place
    Open,          // a loan file (Open, a recent file, a handed-over file, the start-up argument)
    New,           // the work file deleted
    Convert,       // an older layout converted in place
    SetAside,      // a damaged work file kept aside after the start: no loan
};

// The windows that show the loan's year themselves after the change (Update,
// Undo, a plan or an option applied reopen the yearly window): the others
// close every view of the loan.
bool showsItsOwnYear(WorkFileChange change);

class LoanSession : public QObject {
    Q_OBJECT
public:
    explicit LoanSession(ProgramFolder& folder, QObject* parent = nullptr) : QObject(parent), folder_(folder) {}

    ProgramFolder& folder() const { return folder_; }

    // Undo is offered: since the loan was last saved, opened or started with,
    // a change of this session kept the work file it replaced (and no Undo
    // has used the copy up since).
    bool undoAvailable() const { return undoOffered_; }

    // Every change of the work file: aboutToChange() (the views of the old
    // schedule close), then `write`, then the undo state and changed().
    // `wrote` tells from the write's result whether the work file changed.
    template <class Write, class Wrote>
    auto change(WorkFileChange what, Write&& write, Wrote&& wrote) {
        emit aboutToChange(what);
        auto result = std::forward<Write>(write)(folder_);
        finish(what, std::forward<Wrote>(wrote)(result));
        return result;
    }
    // The same where a successful result is a changed work file.
    template <class Write>
    auto change(WorkFileChange what, Write&& write) {
        return change(what, std::forward<Write>(write), [](const auto& result) { return static_cast<bool>(result); });
    }

    // Save, Save As, a saving prompt and the start: the loan as it stands is
    // the one on disk, and Undo is no longer offered.
    void markSaved();

signals:
    // Before the work file changes: every view of the schedule closes (charts,
    // totals, plan preview; the yearly window unless the command shows its year).
    void aboutToChange(quorvale::WorkFileChange change);
    // After a change, whether or not it succeeded, and after a save: the
    // command states follow.
    void changed();

private:
    void finish(WorkFileChange what, bool wrote);

    ProgramFolder& folder_;
    bool undoOffered_ = false;
};

}  // namespace quorvale
