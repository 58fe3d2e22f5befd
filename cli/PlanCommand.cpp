// SPDX-License-Identifier: GPL-3.0-or-later
// quorvale-cli plan FILE --amount A --every payment|year|once [--from N|DATE] [--to N|DATE]
//   [--payment-of-year N | --month M] [--replace] [--dry-run] [--json] [-o OUT]
// An extra payment plan applied as the yearly window's Update applies typed
// extras, with the schedule now and with the plan side by side.

#include "cli/CliSupport.h"
#include "cli/ExactJson.h"
#include "cli/LoanFileIo.h"
#include "cli/PanelInputs.h"
#include "engine/ExtraPlan.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iomanip>
#include <sstream>

// Named, not anonymous: the sources are compiled in combined batches.
namespace quorvale::cli::plan_command {

struct PlanOptions {
    std::string file;
    std::string amount;
    std::string every;
    std::string from;
    std::string to;
    int paymentOfYear = 0;
    std::string month;
    bool replace = false;
    bool dryRun = false;
    bool json = false;
    std::string output;
    double wait = 3;
};

// 1 to 12, or an English month name or its first three letters.
int monthNumber(const std::string& text) {
    static constexpr std::array<const char*, 12> kNames = {"january",   "february", "march",    "april",
                                                           "may",       "june",     "july",     "august",
                                                           "september", "october",  "november", "december"};
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        const std::string name = kNames[i];
        if (lower == name || (lower.size() >= 3 && name.compare(0, lower.size(), lower) == 0))
            return static_cast<int>(i) + 1;
    }
    try {
        std::size_t used = 0;
        const int n = std::stoi(text, &used);
        if (used == text.size() && n >= 1 && n <= 12) return n;
    } catch (const std::exception&) {
    }
    usage("--month takes 1 to 12 or a month's name, not \"" + text + "\"");
}

ExtraPlanInputs planInputs(const PlanOptions& o) {
    ExtraPlanInputs in;
    in.amount = numberOption("--amount", o.amount, true);
    in.frequency = o.every == "payment" ? PlanFrequency::EveryPayment
                   : o.every == "year"  ? PlanFrequency::Yearly
                                        : PlanFrequency::Once;
    if (in.frequency != PlanFrequency::Yearly && (o.paymentOfYear != 0 || !o.month.empty()))
        usage("--payment-of-year and --month go with --every year");
    if (in.frequency == PlanFrequency::Once && !o.to.empty()) usage("--to does not go with --every once");
    if (!o.month.empty()) {
        in.anchor = YearlyAnchor::CalendarMonth;
        in.yearlyIndex = monthNumber(o.month);
    } else {
        in.yearlyIndex = o.paymentOfYear;
    }
    in.first = o.from;
    in.last = o.to;
    in.replace = o.replace;
    return in;
}

void writeFigures(JsonWriter& j, const PlanFigures& f) {
    j.beginObject();
    j.key("interestPaid").amount(f.interestPaid);
    j.key("interestSaved").amount(f.interestSaved);
    if (f.paymentAfterPlan) j.key("paymentAfterPlan").amount(*f.paymentAfterPlan);
    else j.key("paymentAfterPlan").null();
    j.key("payoffDate").date(f.payoffDate);
    j.key("payoffPayment").number(f.payoffPayment);
    j.key("totalInterest").amount(f.totalInterest);
    j.endObject();
}

std::string comparisonJson(const PlanResult& r, const ExtraPlan& plan, const PlanOptions& o, bool written) {
    std::ostringstream out;
    {
        JsonWriter j(out);
        j.beginObject();
        j.key("after");
        writeFigures(j, r.after);
        j.key("before");
        writeFigures(j, r.before);
        j.key("firstYear").number(r.firstYear);
        // The one saving: the records' interest now less with the plan.
        j.key("interestDifference").amount(interestSavedByPlan(r));
        j.key("monthsSooner").number(monthsSooner(r));
        j.key("plan").beginObject();
        j.key("amount").amount(plan.amount);
        j.key("every").text(o.every);
        j.key("extrasWritten").number(r.extrasWritten);
        j.key("firstPayment").number(plan.firstPayment);
        j.key("lastPayment").number(plan.lastPayment);
        j.key("replace").boolean(plan.replace);
        j.endObject();
        j.key("written").boolean(written);
        j.key("yearsUpdated").number(r.yearsUpdated);
        j.endObject();
    }
    return out.str() + "\n";
}

std::string comparisonText(const PlanResult& r) {
    const LocaleRules& us = cliLocale();
    std::ostringstream out;
    auto row = [&out](const std::string& what, const std::string& now, const std::string& then) {
        out << std::left << std::setw(18) << what << std::setw(18) << now << then << "\n";
    };
    auto payoff = [](const PlanFigures& f) { return "payment " + std::to_string(f.payoffPayment); };
    row("", "Now", "With the plan");
    row("Paid off with", payoff(r.before), payoff(r.after));
    row("Paid off in", us.monthYear(r.before.payoffDate), us.monthYear(r.after.payoffDate));
    // The interest of the records, whose difference is the saving said below.
    row("Interest paid", us.currency(r.before.interestPaid), us.currency(r.after.interestPaid));
    if (r.before.paymentAfterPlan && r.after.paymentAfterPlan)
        row("Payment after", us.currency(*r.before.paymentAfterPlan), us.currency(*r.after.paymentAfterPlan));
    for (const std::string& line : planEffectLines(r, us)) out << line << "\n";
    return out.str();
}

void runPlanCommand(const PlanOptions& o) {
    LoanFileChange change(o.file, o.output, !o.dryRun, o.wait, "quorvale-cli plan");
    const LoanFile loan = inCurrentLayout(change.loan());
    const MainInputs main = panelFor(loan);
    auto plan = readExtraPlan(planInputs(o), loan, cliLocale(), today());
    if (!plan) badInput(plan.error().message);
    auto applied = applyPlan(loan, plan.value(), main, cliLocale(), today());
    if (!applied) badInput(applied.error().message);
    const PlanResult& result = applied.value();
    if (!o.dryRun) change.write(writeLoanFile(result.file));
    writeOutput({}, o.json ? comparisonJson(result, plan.value(), o, !o.dryRun) : comparisonText(result));
}

}  // namespace quorvale::cli::plan_command

void addPlanCommand(CLI::App& app) {
    auto o = std::make_shared<quorvale::cli::plan_command::PlanOptions>();
    auto* sub = app.add_subcommand(
        "plan", "Apply an extra payment plan: the same extra with every payment, once a year or once");
    sub->add_option("FILE", o->file, "Loan file (replaced atomically unless -o or --dry-run is given)")->required();
    sub->add_option("--amount", o->amount, "The extra principal of each payment of the plan")->required();
    sub->add_option("--every", o->every, "payment, year or once")
        ->required()
        ->check(CLI::IsMember({"payment", "year", "once"}));
    sub->add_option("--from", o->from, "First payment: a payment number or a date (default: the next payment due)");
    sub->add_option("--to", o->to, "Last payment: a payment number or a date (default: to the end of the loan)");
    auto* ofYear = sub->add_option("--payment-of-year", o->paymentOfYear,
                                   "With --every year: the payment of each loan year (default: as the first payment)")
                       ->check(CLI::Range(1, 26));
    sub->add_option("--month", o->month, "With --every year: the first payment in this month of each calendar year")
        ->excludes(ofYear);
    sub->add_flag("--replace", o->replace,
                  "Replace the extras already stored on the plan's payments instead of adding");
    sub->add_flag("--dry-run", o->dryRun, "Only show the schedule now and with the plan; write nothing");
    sub->add_flag("--json", o->json, "The comparison as JSON");
    sub->add_option("-o,--output", o->output, "Write the result here instead of replacing FILE");
    quorvale::cli::addWaitOption(*sub, o->wait);
    sub->callback([o] { quorvale::cli::plan_command::runPlanCommand(*o); });
}
