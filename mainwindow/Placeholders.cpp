/*
 * Gives the listed hooks that are still empty a handler that shows a message. A hook already set
 * is left alone, so the real commands must be registered before this runs.
 */
#include "mainwindow/Placeholders.h"

namespace quorvale {

namespace {

template <typename... Args>
void fill(std::function<void(Args...)>& hook, MainWindowAccess& window) {
    if (hook) return;
    // `window` is captured by reference and must outlive the hook; the arguments are ignored.
    hook = [&window](Args...) { window.platform().message(window.mainWidget(), kNotAvailableYet, MessageButtons::Ok); };
}

}  // namespace

void fillEmptyHooksWithPlaceholders(WindowHooks& hooks, MainWindowAccess& window) {
    fill(hooks.showMortgageChart, window);
    fill(hooks.showSummaryChart, window);
    fill(hooks.showPrintDialog, window);
    fill(hooks.printerSetup, window);
    fill(hooks.showLoanCalculator, window);
    fill(hooks.showPrequalifier, window);
    fill(hooks.showInstruction, window);
    fill(hooks.showDisclaimer, window);
    fill(hooks.openReadme, window);
    fill(hooks.openWebSite, window);
    fill(hooks.showAbout, window);
    fill(hooks.showYear, window);
    fill(hooks.update, window);
    fill(hooks.undo, window);
}

}  // namespace quorvale
