// quorvale-cli prequal: the loan prequalifier. Prints each result as the
// window shows it, one "Name=value" line per result control.

#include "cli/CliSupport.h"
#include "engine/Prequalifier.h"

#include <iostream>
#include <utility>
#include <vector>

namespace quorvale::cli {
namespace {

struct PrequalOptions {
    std::string gross, other, additional, automobile, card, otherLoans, years, rate, down;
};

void requireAmount(const std::string& option, const std::string& text) {
    if (text.empty()) return;
    const auto value = cliLocale().parseMoney(text);
    if (!value || value->units() > Money::kMaxAbsUnits || value->units() < -Money::kMaxAbsUnits)
        badInput(option + ": \"" + text + "\" is not an amount.");
}

void requireNumber(const std::string& option, const std::string& text) {
    if (!cliLocale().isNumber(text)) badInput(option + ": \"" + text + "\" is not a number.");
}

void runPrequal(const PrequalOptions& o) {
    using In = PrequalInput;
    const std::vector<std::pair<In, std::pair<const char*, const std::string*>>> amounts = {
        {In::GrossSalary, {"--gross", &o.gross}},          {In::OtherSalary, {"--other", &o.other}},
        {In::AdditionalIncome, {"--additional", &o.additional}}, {In::AutomobilePayment, {"--auto", &o.automobile}},
        {In::CreditCardPayment, {"--card", &o.card}},       {In::OtherLoanPayment, {"--other-loans", &o.otherLoans}},
    };
    for (const auto& [input, option] : amounts) requireAmount(option.first, *option.second);
    requireNumber("--years", o.years);
    requireNumber("--rate", o.rate);
    requireAmount("--down", o.down);

    // As a user fills the window: each box typed and left in turn.
    Prequalifier model(cliLocale());
    for (const auto& [input, option] : amounts) {
        model.setText(input, *option.second);
        model.leave(input);
    }
    model.setText(In::Years, o.years);
    model.setText(In::Rate, o.rate);
    const bool withDown = !o.down.empty();
    if (withDown) {
        model.setText(In::DownPayment, o.down);
        model.leave(In::DownPayment);
    }

    const PrequalResults& r = model.results();
    std::cout << "TotalIncome=" << r.totalIncome << '\n'
              << "TotalDebts=" << r.totalDebts << '\n'
              << "MonthlyMortgage=" << r.monthlyMortgage << '\n'
              << "MonthlyPrincipleInterest=" << r.monthlyPrincipleInterest << '\n'
              << "MaxHomeLoan=" << r.maxHomeLoan << '\n'
              << "MDP=" << r.minimumDownPayment << '\n';
    if (withDown) {
        if (r.downPayExShown) std::cout << "DownPayEx=" << r.downPayEx << '\n';
        else std::cout << "AffordHouseCost=" << r.affordHouseCost << '\n';
    }
}

}  // namespace
}  // namespace quorvale::cli

void addPrequalCommand(CLI::App& app) {
    auto o = std::make_shared<quorvale::cli::PrequalOptions>();
    auto* sub = app.add_subcommand("prequal", "Loan prequalifier: the largest loan an income and its debts may carry");
    sub->add_option("--gross", o->gross, "Gross monthly salary or wages")->required();
    sub->add_option("--other", o->other, "Other monthly salary or wages");
    sub->add_option("--additional", o->additional, "Additional monthly income (rentals, investments)");
    sub->add_option("--auto", o->automobile, "Monthly automobile payments");
    sub->add_option("--card", o->card, "Monthly credit card payments");
    sub->add_option("--other-loans", o->otherLoans, "Other monthly loan payments");
    sub->add_option("--years", o->years, "Years of the loan (a fraction of a year is dropped)")->required();
    sub->add_option("--rate", o->rate, "Annual interest rate in percent")->required();
    sub->add_option("--down", o->down, "Total down payment");
    sub->callback([o] { quorvale::cli::runPrequal(*o); });
}
