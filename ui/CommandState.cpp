// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CommandState.h"

#include "ui/LoanSession.h"
#include "ui/MainWindowAccess.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVariant>

namespace quorvale {

CommandState commandStateOf(const LoanSession& session, const QMdiArea* area, bool loanLoaded) {
    CommandState state;
    state.undoAvailable = session.undoAvailable();
    state.loanLoaded = loanLoaded;
    if (area == nullptr) return state;
    for (const QMdiSubWindow* sub : area->subWindowList()) {
        const QWidget* child = sub->widget();
        if (child == nullptr || !child->property(kShowsLoanYearProperty).toBool()) continue;
        state.newLoanAllowed = false;
        state.updatePending = state.updatePending || child->property(kEditedProperty).toBool();
    }
    return state;
}

}  // namespace quorvale
