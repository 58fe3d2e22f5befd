// SPDX-License-Identifier: GPL-3.0-or-later
// quorvale-cli calc: the loan calculator. Given the rate and two of amount,
// term and payment, prints the text the calculator puts into the third box.

#include "cli/CliSupport.h"
#include "engine/LoanCalculator.h"

namespace quorvale::cli {
namespace {

// Each field keeps the text as typed. Empty means the option was not given, which is how runCalc
// finds the figure to solve.
struct CalcOptions {
    std::string rate, amount, years, months, payment;
};

// A figure of a plain loan: a number, and not below zero.
void requireFigure(const std::string& option, const std::string& text) {
    // Empty text passes because it may be the figure to be solved; runCalc has already counted the
    // empty ones.
    if (text.empty()) return;
    const auto value = cliLocale().parseNumber(text);
    if (!value) badInput(option + ": \"" + text + "\" is not a number.");
    if (*value < 0) badInput(option + ": \"" + text + "\" is negative; the calculator takes figures of 0 or more.");
}

void runCalc(const CalcOptions& given) {
    CalcOptions o = given;
    o.rate = numberOption("--rate", given.rate, false);
    o.amount = numberOption("--amount", given.amount, true);
    o.years = numberOption("--years", given.years, false);
    o.months = numberOption("--months", given.months, false);
    o.payment = numberOption("--payment", given.payment, true);
    const bool inMonths = !o.months.empty();
    const std::string& term = inMonths ? o.months : o.years;
    const int missing = int(o.amount.empty()) + int(term.empty()) + int(o.payment.empty());
    if (missing != 1)
        usage("Give the rate and exactly two of --amount, --years (or --months) and --payment; the third is solved.");
    if (o.rate.empty()) badInput("--rate: the interest rate is needed.");
    requireFigure("--rate", o.rate);
    requireFigure("--amount", o.amount);
    requireFigure(inMonths ? "--months" : "--years", term);
    requireFigure("--payment", o.payment);

    const LoanCalculation calculation = calculateLoan({o.amount, o.rate, term, o.payment, !inMonths}, cliLocale());
    if (!calculation.ok())
        badInput("The missing figure cannot be computed from these (a term or payment of 0, or figures too large).");
    writeOutput({}, calculation.result->text + '\n');
}

}  // namespace
}  // namespace quorvale::cli

void addCalcCommand(CLI::App& app) {
    auto o = std::make_shared<quorvale::cli::CalcOptions>();
    auto* sub =
        app.add_subcommand("calc", "Loan calculator: solve the payment, the amount or the term of a plain loan");
    sub->add_option("--rate", o->rate, "Annual interest rate in percent")->required();
    sub->add_option("--amount", o->amount, "Amount of the loan ($100,000.00 or 100000)");
    auto* years = sub->add_option("--years", o->years, "Term in years");
    auto* months = sub->add_option("--months", o->months, "Term in months");
    years->excludes(months);
    sub->add_option("--payment", o->payment, "Monthly payment");
    sub->callback([o] { quorvale::cli::runCalc(*o); });
}
