// SPDX-License-Identifier: GPL-3.0-or-later
// quorvale-cli prequal: the loan prequalifier. Prints each result as the
// window shows it, one "Name=value" line per result control.

#include "cli/CliSupport.h"
#include "engine/NewLoan.h"
#include "engine/Prequalifier.h"

#include <sstream>

namespace quorvale::cli {
namespace {

// All figures stay text, because the model takes them as typed into its boxes. Empty means the
// option was left out.
struct PrequalOptions {
    std::string gross, other, additional, automobile, card, otherLoans, years, rate, down;
};

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

void requireAmount(const std::string& option, const std::string& text) {
    // An amount left out is acceptable; its box in the model then gets empty text.
    if (text.empty()) return;
    const auto value = cliLocale().parseMoney(text);
    // Text can parse and still lie beyond what Money allows, so the size is tested too. It comes
    // before the sign test: a huge negative figure is reported as no amount, not as negative.
    if (!value || value->units() > Money::kMaxAbsUnits || value->units() < -Money::kMaxAbsUnits)
        badInput(option + ": " + quoted(text) + " is not an amount.");
    if (*value < Money()) badInput(option + ": " + quoted(text) + " is negative; amounts of 0 or more are taken.");
}

double requireNumber(const std::string& option, const std::string& text) {
    // Empty text gets no exception here, unlike in requireAmount.
    const auto value = cliLocale().parseNumber(text);
    if (!value) badInput(option + ": " + quoted(text) + " is not a number.");
    if (*value < 0) badInput(option + ": " + quoted(text) + " is negative; numbers of 0 or more are taken.");
    return *value;
}

// Whole years of a loan: at least one, and no more payments than a loan can have.
void requireYears(const std::string& text) {
    const double years = requireNumber("--years", text);
    // Whole-number division drops a part year: a limit of 485 payments would give 40 years.
    constexpr int kMostYears = kMaxPayments / 12;
    // The upper bound leaves room for a fraction, which the prequalifier drops. If the most were
    // 40 years, 40.9 would pass as 40 and 41 would be refused; 0.9 is refused because it would
    // drop to 0.
    if (years < 1 || years >= kMostYears + 1)
        badInput("--years: " + quoted(text) + " is not a term the prequalifier computes; give 1 to " +
                 std::to_string(kMostYears) + " years.");
}

// The incomes and debts: the window's box, the option and where it is kept.
struct AmountOption {
    PrequalInput input;
    const char* option;
    std::string PrequalOptions::*member;
};
constexpr AmountOption kIncomesAndDebts[] = {
    {PrequalInput::GrossSalary, "--gross", &PrequalOptions::gross},
    {PrequalInput::OtherSalary, "--other", &PrequalOptions::other},
    {PrequalInput::AdditionalIncome, "--additional", &PrequalOptions::additional},
    {PrequalInput::AutomobilePayment, "--auto", &PrequalOptions::automobile},
    {PrequalInput::CreditCardPayment, "--card", &PrequalOptions::card},
    {PrequalInput::OtherLoanPayment, "--other-loans", &PrequalOptions::otherLoans},
};

// The options as the window's boxes hold them once typed.
PrequalOptions typedIntoBoxes(const PrequalOptions& given) {
    PrequalOptions o = given;
    for (const AmountOption& a : kIncomesAndDebts) o.*a.member = numberOption(a.option, given.*a.member, true);
    o.down = numberOption("--down", given.down, true);
    o.years = numberOption("--years", given.years, false);
    o.rate = numberOption("--rate", given.rate, false);
    return o;
}

void runPrequal(const PrequalOptions& given) {
    const PrequalOptions o = typedIntoBoxes(given);
    using In = PrequalInput;
    for (const AmountOption& a : kIncomesAndDebts) requireAmount(a.option, o.*a.member);
    requireYears(o.years);
    requireNumber("--rate", o.rate);
    requireAmount("--down", o.down);

    // As a user fills the window: each box typed and left in turn.
    Prequalifier model(cliLocale());
    for (const AmountOption& a : kIncomesAndDebts) {
        model.setText(a.input, o.*a.member);
        model.leave(a.input);
    }
    model.setText(In::Years, o.years);
    model.setText(In::Rate, o.rate);
    const bool withDown = !o.down.empty();
    if (withDown) {
        model.setText(In::DownPayment, o.down);
        model.leave(In::DownPayment);
    }

    const PrequalResults& r = model.results();
    // The window leaves the results empty; the command line says why instead.
    if (r.maxHomeLoan.empty())
        badInput("The largest loan cannot be computed from these figures (an income or rate too large).");
    std::ostringstream out;
    out << "TotalIncome=" << r.totalIncome << '\n'
        << "TotalDebts=" << r.totalDebts << '\n'
        << "MonthlyMortgage=" << r.monthlyMortgage << '\n'
        << "MonthlyPrincipleInterest=" << r.monthlyPrincipleInterest << '\n'
        << "MaxHomeLoan=" << r.maxHomeLoan << '\n'
        << "MDP=" << r.minimumDownPayment << '\n';
    if (withDown) {
        if (r.downPayExShown) out << "DownPayEx=" << r.downPayEx << '\n';
        else out << "AffordHouseCost=" << r.affordHouseCost << '\n';
    }
    writeOutput({}, out.str());
}

}  // namespace
}  // namespace quorvale::cli

void addPrequalCommand(CLI::App& app) {
    // Shared with the callback below, which reads the fields only after parsing has filled them.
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
