// SPDX-License-Identifier: GPL-3.0-or-later
// quorvale-cli compare FILE [--at N] [--refinance RATE:TERM[:COSTS[:added]]]... [--shorten AMOUNT]
//   [--recast AMOUNT[:FEE]] [--extra AMOUNT] [--json|--csv] [--save K -o OUT]
// Keep, refinance, a lump sum (shorter loan or lower payment) and an extra
// with every payment, side by side from the balance after payment N.

#include "cli/CliSupport.h"
#include "cli/ExactJson.h"
#include "cli/LoanFileIo.h"
#include "cli/PanelInputs.h"
#include "engine/Compare.h"
#include "engine/ScheduleCsv.h"

#include <iomanip>
#include <sstream>

// Named, not anonymous: the sources are compiled in combined batches.
namespace quorvale::cli::compare_command {

struct CompareOptions {
    std::string file;
    std::optional<int> at;
    std::vector<std::string> refinance;
    std::optional<std::string> shorten;
    std::optional<std::string> recast;
    std::optional<std::string> extra;
    bool json = false;
    bool csv = false;
    std::optional<int> save;
    std::string output;
    double wait = 3;
};

// An option as typed, and the option's own text for the messages.
struct GivenOption {
    std::string option;  // "--refinance 6:25y:3000"
    CompareOptionInputs inputs;
};

std::vector<std::string> splitColons(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t colon; (colon = text.find(':', from)) != std::string::npos; from = colon + 1)
        parts.push_back(text.substr(from, colon - from));
    parts.push_back(text.substr(from));
    return parts;
}

GivenOption refinanceOption(const std::string& text) {
    GivenOption g{"--refinance " + text, {}};
    g.inputs.kind = CompareKind::Refinance;
    const std::vector<std::string> parts = splitColons(text);
    if (parts.size() < 2 || parts.size() > 4)
        badInput(g.option + ": give RATE:TERM[:COSTS[:added]], as 6:25y or 6:300m:3000:added");
    g.inputs.rate = parts[0];
    const std::string& term = parts[1];
    const char unit = term.empty() ? '\0' : term.back();
    if (unit != 'y' && unit != 'm')
        badInput(g.option + ": the term \"" + term + "\" takes y (years) or m (months), as 25y or 300m");
    g.inputs.term = term.substr(0, term.size() - 1);
    g.inputs.termInYears = unit == 'y';
    if (parts.size() > 2) g.inputs.costs = parts[2];
    if (parts.size() > 3) {
        if (parts[3] != "added") badInput(g.option + ": the costs are paid in cash, or added to the loan with :added");
        g.inputs.costsAdded = true;
    }
    return g;
}

GivenOption amountOption(CompareKind kind, const std::string& name, const std::string& text) {
    GivenOption g{name + " " + text, {}};
    g.inputs.kind = kind;
    g.inputs.amount = text;
    if (kind == CompareKind::Recast) {
        const std::vector<std::string> parts = splitColons(text);
        if (parts.size() > 2) badInput(g.option + ": give AMOUNT[:FEE]");
        g.inputs.amount = parts[0];
        if (parts.size() == 2) g.inputs.costs = parts[1];
    }
    return g;
}

// The options in the order the table shows them and --save counts them.
std::vector<GivenOption> givenOptions(const CompareOptions& o) {
    std::vector<GivenOption> given;
    for (const std::string& r : o.refinance) given.push_back(refinanceOption(r));
    if (o.shorten) given.push_back(amountOption(CompareKind::Shorten, "--shorten", *o.shorten));
    if (o.recast) given.push_back(amountOption(CompareKind::Recast, "--recast", *o.recast));
    if (o.extra) given.push_back(amountOption(CompareKind::Extra, "--extra", *o.extra));
    return given;
}

Comparison compared(const LoanFile& loan, const MainInputs& main, const CompareOptions& o,
                    const std::vector<GivenOption>& given) {
    CompareInputs in;
    in.at = o.at;
    auto start = compareOptions(loan, main, in, cliLocale(), today());
    if (!start) badInput("--at: " + start.error().message);
    // Each option alone first, so that a refusal names the option it is about.
    for (const GivenOption& g : given) {
        in.options = {g.inputs};
        if (auto one = compareOptions(loan, main, in, cliLocale(), today()); !one)
            badInput(g.option + ": " + one.error().message);
    }
    in.options.clear();
    for (const GivenOption& g : given) in.options.push_back(g.inputs);
    auto all = compareOptions(loan, main, in, cliLocale(), today());
    if (!all) badInput(all.error().message);
    return std::move(all).value();
}

std::string comparisonText(const Comparison& c) {
    const LocaleRules& rules = cliLocale();
    std::ostringstream out;
    out << "After payment " << c.at << " (" << rules.longDate(c.date) << ") the balance is "
        << rules.currency(c.balance) << ".\n";
    for (const CompareRow& row : compareTable(c, rules)) {
        out << std::left << std::setw(20) << row.caption;
        for (const std::string& cell : row.cells) out << std::setw(26) << cell;
        out << "\n";
    }
    out << "The saving is Keep's total paid less the option's: every payment, extra, lump sum and cost from payment "
        << c.at + 1 << " on, to the ten-thousandth.\n";
    if (c.best)
        out << "The largest saving: " << compareKindCaption(c.options[*c.best].kind) << ", "
            << rules.currency(shownSaving(c.options.front(), c.options[*c.best])) << ".\n";
    return out.str();
}

// Keys in sorted order, as a JSON library writes them.
void writeOption(JsonWriter& j, const CompareOutcome& o) {
    j.beginObject();
    j.key("breakEven");
    if (o.breakEven) j.number(*o.breakEven);
    else j.null();
    j.key("interest").amount(o.interest);
    j.key("kind").text(std::string(compareKindName(o.kind)));
    j.key("paid").amount(o.paid);
    j.key("payment").amount(o.payment);
    j.key("payments").number(o.payments);
    j.key("payoffDate").date(o.payoffDate);
    j.key("saving").amount(o.saving);
    j.endObject();
}

std::string comparisonJson(const Comparison& c) {
    std::ostringstream out;
    {
        JsonWriter j(out);
        j.beginObject();
        j.key("at").number(c.at);
        j.key("balance").amount(c.balance);
        j.key("date").date(c.date);
        j.key("options").beginArray();
        for (const CompareOutcome& o : c.options) writeOption(j, o);
        j.endArray();
        j.endObject();
    }
    return out.str() + "\n";
}

void runCompare(const CompareOptions& o) {
    if (o.save && o.output.empty()) badInput("--save: give the file to write with -o OUT");
    if (!o.save && !o.output.empty()) badInput("-o: goes with --save K");
    const std::vector<GivenOption> given = givenOptions(o);
    if (o.save && (*o.save < 1 || *o.save > static_cast<int>(given.size())))
        badInput("--save: " + std::to_string(*o.save) + " is not an option; the options after Keep are 1 to " +
                 std::to_string(given.size()) + ".");
    LoanFileChange change(o.file, o.output, o.save.has_value(), o.wait, "quorvale-cli compare");
    const LoanFile loan = inCurrentLayout(change.loan());
    const Comparison c = compared(loan, panelFor(loan), o, given);
    if (o.save) change.write(writeLoanFile(c.options[static_cast<std::size_t>(*o.save)].file));
    if (o.save && (o.output == "-")) return;
    writeOutput({}, o.json ? comparisonJson(c) : o.csv ? compareCsv(c) : comparisonText(c));
}

}  // namespace quorvale::cli::compare_command

void addCompareCommand(CLI::App& app) {
    auto o = std::make_shared<quorvale::cli::compare_command::CompareOptions>();
    auto* sub = app.add_subcommand(
        "compare", "Compare keeping the loan with refinancing, a lump sum and an extra with every payment");
    sub->add_option("FILE", o->file, "Loan file (only read)")->required();
    sub->add_option("--at", o->at,
                    "The options start after this payment (0: before the first; default: the last "
                    "payment dated on or before today)");
    sub->add_option("--refinance", o->refinance,
                    "RATE:TERM[:COSTS[:added]] with TERM as 30y or 360m: a new fixed-rate loan of the balance, "
                    "the costs paid in cash or added to it (repeatable)");
    sub->add_option("--shorten", o->shorten, "A lump sum on the next payment, the payment unchanged");
    sub->add_option("--recast", o->recast,
                    "AMOUNT[:FEE]: a lump sum with the rest spread over the payments left at the current rate");
    sub->add_option("--extra", o->extra, "An extra with every payment from the next one");
    auto* json = sub->add_flag("--json", o->json, "The comparison as JSON, exact decimals and ISO dates");
    sub->add_flag("--csv", o->csv, "The comparison as CSV")->excludes(json);
    sub->add_option("--save", o->save,
                    "Write the loan file of option K (1 is the first after Keep: refinances, then --shorten, "
                    "--recast, --extra) to -o OUT");
    sub->add_option("-o,--output", o->output, "The file --save writes");
    quorvale::cli::addWaitOption(*sub, o->wait);
    sub->callback([o] { quorvale::cli::compare_command::runCompare(*o); });
}
