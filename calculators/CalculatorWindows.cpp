// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculators/CalculatorWindows.h"

#include "calculators/MaxLoan.h"
#include "calculators/frmLoan.h"
#include "ui/ChildWindows.h"
#include "ui/MainWindowAccess.h"
#include "ui/WindowOpeners.h"

#include <QPointer>

#include <memory>

namespace quorvale {

namespace {

template <typename Window>
void showCalculator(MainWindowAccess& access, QPointer<Window>& open) {
    // The window deletes itself when closed.
    showOrRaise(open, [&access] { return new Window(access, access.mainWidget()); });
}

}  // namespace

void installCalculatorWindows(MainWindowAccess& access, WindowOpeners& openers) {
    auto calculator = std::make_shared<QPointer<frmLoan>>();
    openers.add(WindowCommand::LoanCalculator, [&access, calculator] { showCalculator(access, *calculator); });
    auto prequalifier = std::make_shared<QPointer<MaxLoan>>();
    openers.add(WindowCommand::Prequalifier, [&access, prequalifier] { showCalculator(access, *prequalifier); });
}

}  // namespace quorvale
