// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/LoanSession.h"

namespace quorvale {

bool showsItsOwnYear(WorkFileChange change) {
    switch (change) {
    case WorkFileChange::Update:
    case WorkFileChange::Undo:
    case WorkFileChange::PlanApply:
    case WorkFileChange::CompareUse:
    case WorkFileChange::StatementUse: return true;
    case WorkFileChange::NewLoan:
    case WorkFileChange::Open:
    case WorkFileChange::New:
    case WorkFileChange::Convert:
    case WorkFileChange::SetAside: return false;
    }
    return false;
}

void LoanSession::finish(WorkFileChange what, bool wrote) {
    switch (what) {
    case WorkFileChange::NewLoan:
    case WorkFileChange::Update:
    case WorkFileChange::PlanApply:
    case WorkFileChange::CompareUse:
    case WorkFileChange::StatementUse:
        // The replaced work file is now the undo copy.
        if (wrote) undoOffered_ = true;
        break;
    case WorkFileChange::Open:
        // The opened loan starts a history of its own.
        if (wrote) undoOffered_ = false;
        break;
    case WorkFileChange::Undo:
        // One step back: the copy is gone once restored.
        undoOffered_ = folder_.hasUndoCopy();
        break;
    case WorkFileChange::New:  // the undo copy still brings the deleted loan back
    case WorkFileChange::Convert:
    case WorkFileChange::SetAside: break;
    }
    emit changed();
}

void LoanSession::markSaved() {
    undoOffered_ = false;
    emit changed();
}

}  // namespace quorvale
