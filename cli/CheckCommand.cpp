// SPDX-License-Identifier: GPL-3.0-or-later
// quorvale-cli check FILE --date DATE --balance B [--interest-this-year I] [--use [-o OUT]]
// A lender's statement beside the schedule, and the rule set that gives it.

#include "cli/CliSupport.h"
#include "cli/LoanFileIo.h"
#include "engine/StatementCheck.h"
#include "engine/Update.h"

#include <iomanip>
#include <sstream>

// Named, not anonymous: the sources are compiled in combined batches.
namespace quorvale::cli::check_command {

struct CheckOptions {
    std::string file, date, balance, interest, output;
    bool use = false;
    double wait = 3;
};

Money amountOption(const std::string& option, const std::string& given) {
    const LocaleRules& rules = cliLocale();
    const std::string text = numberOption(option, given, true);
    const std::string quoted = "\"" + given + "\"";
    if (isAmountBeyondLimit(text, rules))
        badInput(option + ": " + quoted + " is too large: amounts up to " +
                 rules.currency(Money::fromUnits(Money::kMaxAbsUnits)) + " are computed exactly.");
    const auto value = rules.parseMoney(text);
    if (!value) badInput(option + ": " + quoted + " is not an amount.");
    if (*value < Money()) badInput(option + ": " + quoted + " cannot be negative.");
    return *value;
}

Statement statementOf(const CheckOptions& o) {
    Statement s;
    const auto date = cliLocale().parseDate(o.date, today());
    if (!date) badInput("--date: \"" + o.date + "\" is not a date.");
    s.date = *date;
    s.balance = amountOption("--balance", o.balance);
    if (!o.interest.empty()) s.interestThisYear = amountOption("--interest-this-year", o.interest);
    return s;
}

// The option that names the engine's box in a refusal.
std::string optionOf(std::string_view field) {
    if (field == fields::kStatementDate) return "--date";
    if (field == fields::kStatementBalance) return "--balance";
    return "FILE";
}

std::string checkText(const StatementCheck& c, const Statement& s) {
    const LocaleRules& us = cliLocale();
    std::ostringstream out;
    out << "Payment " << c.payment << " on " << us.shortDate(c.paymentDate) << "\n";
    out << "Schedule balance:  " << us.currency(c.scheduleBalance) << "\n";
    out << "Statement balance: " << us.currency(s.balance) << "\n";
    out << "Difference:        " << us.currency(c.difference) << "\n";
    if (s.interestThisYear)
        out << "Interest this year: schedule " << us.currency(c.scheduleInterestThisYear) << ", statement "
            << us.currency(*s.interestThisYear) << "\n";
    out << "\n"
        << std::left << std::setw(64) << "Rule set" << std::right << std::setw(16) << "Balance" << std::setw(16)
        << "Interest (year)"
        << "\n";
    for (const RuleSetFigures& f : c.ruleSets) {
        const bool marked = c.matched && *c.matched == f.rules;
        out << std::left << std::setw(64) << rulesSummary(f.rules) << std::right << std::setw(16)
            << us.currency(f.balance) << std::setw(16) << us.currency(f.interestThisYear)
            << (marked      ? "  matches"
                : f.matches ? "  also matches"
                            : "")
            << "\n";
    }
    out << "\n" << (c.matched ? "Matches: " + rulesSummary(*c.matched) : std::string("No rule set matches.")) << "\n";
    return out.str();
}

void runCheck(const CheckOptions& o) {
    // With --use into the file itself it stays locked from the read to the rename.
    LoanFileChange change(o.file, o.output, o.use, o.wait, "quorvale-cli check");
    const LoanFile& loan = change.loan();
    const Statement statement = statementOf(o);
    auto check = checkStatement(loan, statement, cliLocale());
    if (!check) badInput(optionOf(check.error().field) + ": " + check.error().message);
    if (!o.use) {
        writeOutput({}, checkText(*check, statement));
        return;
    }
    auto used = useStatementBalance(loan, *check, check->matched.value_or(loan.rules));
    if (!used) badInput(optionOf(used.error().field) + ": " + used.error().message);
    change.write(writeLoanFile(*used));
}

}  // namespace quorvale::cli::check_command

void addCheckCommand(CLI::App& app) {
    using quorvale::cli::check_command::CheckOptions;
    auto o = std::make_shared<CheckOptions>();
    auto* sub = app.add_subcommand("check", "Check a loan against a lender's statement");
    sub->add_option("FILE", o->file, "Loan file")->required();
    sub->add_option("--date", o->date, "The statement's date, in the locale's short date order or yyyy-mm-dd")
        ->required();
    sub->add_option("--balance", o->balance, "The balance the statement shows")->required();
    sub->add_option("--interest-this-year", o->interest, "The interest the statement shows for its year so far");
    sub->add_flag("--use", o->use,
                  "Continue the schedule from that payment with the statement's balance under the rules that "
                  "match, and store them (replaces FILE unless -o is given)");
    sub->add_option("-o,--output", o->output, "With --use: write the result here instead (- for standard output)");
    quorvale::cli::addWaitOption(*sub, o->wait);
    sub->callback([o] { quorvale::cli::check_command::runCheck(*o); });
}
