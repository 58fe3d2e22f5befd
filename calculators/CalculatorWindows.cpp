#include "calculators/CalculatorWindows.h"

#include "calculators/MaxLoan.h"
#include "calculators/frmLoan.h"
#include "ui/MainWindowAccess.h"

#include <QPointer>

#include <memory>

namespace quorvale {

namespace {

template <typename Window>
void showOrRaise(MainWindowAccess& access, QPointer<Window>& open) {
    if (open == nullptr) open = new Window(access, access.mainWidget());   // deletes itself on close
    open->show();
    open->raise();
    open->activateWindow();
}

}  // namespace

void installCalculatorWindows(MainWindowAccess& access, WindowHooks& hooks) {
    auto calculator = std::make_shared<QPointer<frmLoan>>();
    hooks.showLoanCalculator = [&access, calculator] { showOrRaise(access, *calculator); };
    auto prequalifier = std::make_shared<QPointer<MaxLoan>>();
    hooks.showPrequalifier = [&access, prequalifier] { showOrRaise(access, *prequalifier); };
}

}  // namespace quorvale
