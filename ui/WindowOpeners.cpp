// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowOpeners.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace quorvale {

const char* windowCommandName(WindowCommand command) {
    switch (command) {
    case WindowCommand::Print: return "Print";
    case WindowCommand::PrinterSetup: return "PrinterSetup";
    case WindowCommand::Update: return "Update";
    case WindowCommand::Undo: return "Undo";
    case WindowCommand::ThisYear: return "ThisYear";
    case WindowCommand::LoanCalculator: return "LoanCalculator";
    case WindowCommand::Prequalifier: return "Prequalifier";
    case WindowCommand::MortgageChart: return "MortgageChart";
    case WindowCommand::SummaryChart: return "SummaryChart";
    case WindowCommand::RebuildMortgageChart: return "RebuildMortgageChart";
    case WindowCommand::RebuildSummaryChart: return "RebuildSummaryChart";
    case WindowCommand::ExtraPaymentPlan: return "ExtraPaymentPlan";
    case WindowCommand::StatementCheck: return "StatementCheck";
    case WindowCommand::YearlyTotals: return "YearlyTotals";
    case WindowCommand::CompareOptions: return "CompareOptions";
    case WindowCommand::Instruction: return "Instruction";
    case WindowCommand::Disclaimer: return "Disclaimer";
    case WindowCommand::Readme: return "Readme";
    case WindowCommand::WebSite: return "WebSite";
    case WindowCommand::About: return "About";
    }
    return "?";
}

namespace {

template <typename Interface>
void registerOnce(Interface*& slot, Interface& implementation, const char* what) {
    if (slot != nullptr) throw std::logic_error(std::string(what) + " are registered twice.");
    slot = &implementation;
}

}  // namespace

void WindowOpeners::add(WindowCommand command, Opener opener) {
    if (!openers_.emplace(command, std::move(opener)).second)
        throw std::logic_error(std::string("The window command ") + windowCommandName(command) +
                               " has an opener already.");
}

bool WindowOpeners::has(WindowCommand command) const { return openers_.count(command) > 0; }

void WindowOpeners::run(WindowCommand command) const {
    const auto found = openers_.find(command);
    if (found != openers_.end() && found->second) found->second();
}

void WindowOpeners::setYearWindows(YearWindows& windows) { registerOnce(yearWindows_, windows, "The yearly windows"); }

void WindowOpeners::setBalanceCharts(BalanceCharts& charts) {
    registerOnce(balanceCharts_, charts, "The balance charts");
}

}  // namespace quorvale
