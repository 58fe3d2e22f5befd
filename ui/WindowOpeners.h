// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands that open or work the windows of the layers above the main
// window, and who carries each out. The main window's action table names the
// command of each action; each window folder's install function registers the
// opener of its commands, so that a search for `WindowCommand::Print` finds
// both ends. An opener is looked up only when its command runs: the order of
// installation does not matter.

#include <functional>
#include <map>

namespace quorvale {

class BalanceCharts;
class YearWindows;

enum class WindowCommand {
    // File
    Print,
    PrinterSetup,
    // The yearly windows
    Update,
    Undo,
    ThisYear,
    // Calculate
    LoanCalculator,
    Prequalifier,
    MortgageChart,  // shown, or an open one brought to the front
    SummaryChart,
    RebuildMortgageChart,  // closed and opened afresh
    RebuildSummaryChart,
    ExtraPaymentPlan,
    StatementCheck,
    YearlyTotals,
    CompareOptions,
    // Help
    Instruction,
    Disclaimer,
    Readme,
    WebSite,
    About,
};

// The command's name as written here ("RebuildMortgageChart"), for messages.
const char* windowCommandName(WindowCommand command);

class WindowOpeners {
public:
    using Opener = std::function<void()>;

    // Throws std::logic_error when `command` has an opener already: two
    // windows would answer one menu entry.
    void add(WindowCommand command, Opener opener);
    [[nodiscard]] bool has(WindowCommand command) const;
    // Runs the opener of `command`, nothing when none is registered; what the
    // opener throws reaches the caller (runCommand shows it).
    void run(WindowCommand command) const;

    // The yearly windows (YearViews) and the compare window's balance chart
    // (the charts module): null until registered; a second registration
    // throws std::logic_error as add() does. They must outlive this object's use.
    void setYearWindows(YearWindows& windows);
    [[nodiscard]] YearWindows* yearWindows() const { return yearWindows_; }
    void setBalanceCharts(BalanceCharts& charts);
    [[nodiscard]] BalanceCharts* balanceCharts() const { return balanceCharts_; }

private:
    std::map<WindowCommand, Opener> openers_;
    YearWindows* yearWindows_ = nullptr;
    BalanceCharts* balanceCharts_ = nullptr;
};

}  // namespace quorvale
