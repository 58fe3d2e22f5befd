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
};

LoanKind kindOfOption(const std::string& option) {
    if (option == "adjustable") return LoanKind::Adjustable;
    if (option == "biweekly") return LoanKind::Biweekly;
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
    sub->add_option("-o,--output", o->output, "Loan file to write (standard output when left out or -)");
    sub->callback([o] { quorvale::cli::runNew(*o); });
}
