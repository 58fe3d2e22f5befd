// SPDX-License-Identifier: GPL-3.0-or-later
// quorvale-cli summary FILE --by calendar|anniversary [--csv | --json]
// One row a year: interest, principal, extra and total paid, and the balance
// at the year's end. By calendar year it is what a tax return asks for.

#include "cli/CliSupport.h"
#include "cli/ExactJson.h"
#include "cli/LoanFileIo.h"
#include "engine/YearlyTotals.h"

#include <iomanip>
#include <sstream>

// Named, not anonymous: the sources are compiled in combined batches.
namespace quorvale::cli::summary_command {

// With both flags false the output is the text table; the option setup does not let both be true.
struct SummaryOptions {
    std::string file;
    std::string by;
    bool csv = false;
    bool json = false;
};

std::string totalsJson(const std::vector<YearTotals>& rows, const std::string& by) {
    std::ostringstream out;
    {
        JsonWriter j(out);
        j.beginObject();
        j.key("by").text(by);
        j.key("years").beginArray();
        for (const YearTotals& t : rows) {
            j.beginObject();
            j.key("balance").amount(t.balance);
            j.key("extra").amount(t.extra);
            j.key("interest").amount(t.interest);
            j.key("payments").number(t.payments);
            j.key("principal").amount(t.principal);
            j.key("totalPaid").amount(t.totalPaid);
            j.key("year").number(t.year);
            j.endObject();
        }
        j.endArray();
        j.endObject();
    }
    return out.str() + "\n";
}

std::string totalsText(const std::vector<YearTotals>& rows, TotalsBy by) {
    const LocaleRules& us = cliLocale();
    std::ostringstream out;
    const auto headings = yearlyTotalsHeadings(by);
    out << std::left << std::setw(10) << headings[0] << std::right << std::setw(9) << headings[1];
    for (std::size_t i = 2; i < headings.size(); ++i) out << std::setw(16) << headings[i];
    out << "\n";
    for (const YearTotals& t : rows) {
        out << std::left << std::setw(10) << t.year << std::right << std::setw(9) << t.payments;
        for (Money m : {t.interest, t.principal, t.extra, t.totalPaid, t.balance})
            out << std::setw(16) << us.currency(m);
        out << "\n";
    }
    return out.str();
}

void runSummary(const SummaryOptions& o) {
    const LoanFile loan = readLoanOrFail(o.file);
    // Anything but "calendar" counts as anniversary, which relies on the IsMember check of --by.
    const TotalsBy by = o.by == "calendar" ? TotalsBy::CalendarYear : TotalsBy::AnniversaryYear;
    const std::vector<YearTotals> rows = yearlyTotals(loan, by);
    if (o.json) writeOutput({}, totalsJson(rows, o.by));
    else if (o.csv) writeOutput({}, yearlyTotalsCsv(rows, by));
    else writeOutput({}, totalsText(rows, by));
}

}  // namespace quorvale::cli::summary_command

void addSummaryCommand(CLI::App& app) {
    auto o = std::make_shared<quorvale::cli::summary_command::SummaryOptions>();
    auto* sub = app.add_subcommand("summary", "Yearly totals of interest, principal, extra and balance (for taxes)");
    sub->add_option("FILE", o->file, "Loan file")->required();
    sub->add_option("--by", o->by, "Calendar years (as a tax return asks) or loan (anniversary) years")
        ->required()
        ->check(CLI::IsMember({"calendar", "anniversary"}));
    auto* csv = sub->add_flag("--csv", o->csv, "CSV output, one row per year (plain numbers in every locale)");
    sub->add_flag("--json", o->json, "JSON output")->excludes(csv);
    sub->callback([o] { quorvale::cli::summary_command::runSummary(*o); });
}
