// SPDX-License-Identifier: GPL-3.0-or-later
// quorvale-cli new: the loan file New Loan Calculation writes for these inputs.

#include "cli/CliSupport.h"
#include "engine/NewLoan.h"

namespace quorvale::cli {
namespace {

struct NewOptions {
    std::string amount, rate, term, start, name;
    std::string unit = "years";
    std::string kind = "fixed";
    std::string output;
    std::string rounding = "exact";
    std::string paymentRounding, interestRounding, dayCount, compounding;
};

// The lender rules of the options; a choice beside exact arithmetic is refused
// naming its option.
LenderRules rulesOfOptions(const NewOptions& o) {
    LenderRules r;
    r.rounding = roundingRuleFromText(o.rounding).value_or(RoundingRule::Exact);
    const auto choose = [&](const std::string& option, const std::string& text, auto fromText, auto& rule) {
        if (text.empty()) return;
        if (r.isExact()) usage(option + " needs --rounding cents: exact arithmetic does not round");
        rule = *fromText(text);
    };
    choose("--payment-rounding", o.paymentRounding, paymentRoundingFromText, r.payment);
    choose("--interest-rounding", o.interestRounding, interestRoundingFromText, r.interest);
    choose("--day-count", o.dayCount, dayCountFromText, r.dayCount);
    choose("--compounding", o.compounding, compoundingFromText, r.compounding);
    if (r.dayCount == DayCount::Actual365 && r.compounding == Compounding::SemiAnnual)
        usage("--day-count actual/365 goes with --compounding monthly only");
    return r;
}

LoanKind kindOfOption(const std::string& option) {
    if (option == "adjustable") return LoanKind::Adjustable;
    if (option == "biweekly") return LoanKind::Biweekly;
    // Whatever is not one of the two names above counts as fixed. The check on --kind lets only
    // "fixed" get this far.
    return LoanKind::Fixed;
}

void runNew(const NewOptions& o) {
    MainInputs inputs;
    inputs.loanName = o.name;
    inputs.amount = numberOption("--amount", o.amount, true);
    inputs.rate = numberOption("--rate", o.rate, false);
    inputs.term = numberOption("--term", o.term, false);
    inputs.start = o.start;
    const LoanKind kind = kindOfOption(o.kind);
    inputs.kind = kind;
    inputs.unitYears = o.unit == "years";
    inputs.rules = rulesOfOptions(o);
    const bool biweekly = kind == LoanKind::Biweekly;
    if (o.unit == "biweeks" && !biweekly) usage("--unit biweeks needs --kind biweekly");
    if (o.unit == "months" && biweekly) usage("a biweekly loan is counted in years or biweeks, not months");

    auto result = newLoanCalculation(inputs, cliLocale(), today());
    if (!result) badInput(result.error().message);
    writeOutput(o.output, writeLoanFile(result.value().file));
}

}  // namespace
}  // namespace quorvale::cli

void addNewCommand(CLI::App& app) {
    auto o = std::make_shared<quorvale::cli::NewOptions>();
    auto* sub = app.add_subcommand("new", "Compute a new loan and write its loan file");
    sub->add_option("--amount", o->amount, "Amount of the loan, as typed ($100,000.00 or 100000)")->required();
    sub->add_option("--rate", o->rate, "Starting interest rate in percent")->required();
    sub->add_option("--term", o->term, "Term in the chosen unit")->required();
    sub->add_option("--unit", o->unit, "Unit of the term")->check(CLI::IsMember({"years", "months", "biweeks"}));
    sub->add_option(
           "--start", o->start,
           "Starting date in the locale's short date order (mm/dd/yyyy; dd.mm.yyyy under --locale de_DE) or yyyy-mm-dd")
        ->required();
    sub->add_option("--kind", o->kind, "Loan kind")->check(CLI::IsMember({"fixed", "adjustable", "biweekly"}));
    sub->add_option("--name", o->name, "Loan description");
    sub->add_option("--rounding", o->rounding,
                    "Lender rules: exact (ten-thousandths, the default) or cents (as a lender's statement)")
        ->check(CLI::IsMember({"exact", "cents"}));
    sub->add_option("--payment-rounding", o->paymentRounding, "Cents: the payment to the nearest cent or up")
        ->check(CLI::IsMember({"nearest", "up"}));
    sub->add_option("--interest-rounding", o->interestRounding, "Cents: each period's interest rounded so")
        ->check(CLI::IsMember({"half-up", "half-even", "down"}));
    sub->add_option("--day-count", o->dayCount, "Cents: a period's interest by 30/360 or by its actual days")
        ->check(CLI::IsMember({"30/360", "actual/365"}));
    sub->add_option("--compounding", o->compounding,
                    "Cents: monthly, or semi-annual (the monthly rate (1 + rate/2)^(1/6) - 1)")
        ->check(CLI::IsMember({"monthly", "semi-annual"}));
    sub->add_option("-o,--output", o->output, "Loan file to write (standard output when left out or -)");
    sub->callback([o] { quorvale::cli::runNew(*o); });
}
