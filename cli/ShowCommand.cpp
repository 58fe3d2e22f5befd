// quorvale-cli show FILE [--year N] [--json | --csv]

#include "cli/CliSupport.h"
#include "cli/ExactJson.h"
#include "cli/LoanFileIo.h"
#include "cli/YearText.h"
#include "engine/Rounding.h"
#include "engine/ScheduleCsv.h"


#include <iostream>
#include <sstream>

namespace quorvale::cli {
namespace {

JsonValue rate(float r) { return JsonValue::number(rateDisplayText(r)); }
JsonValue term(double t) { return JsonValue::number(plainNumberText(t, 15, LeadingZero::Keep)); }

JsonValue headerJson(const LoanHeader& h) {
    return JsonValue::Object{{"name", h.name},
                             {"amount", JsonValue::amount(h.amount)},
                             {"rate", rate(h.rate)},
                             {"termLabel", h.termLabel},
                             {"term", term(h.term)},
                             {"start", isoDateText(h.start)},
                             {"kind", std::string(h.kind.text())}};
}

JsonValue recordJson(const PaymentRecord& r) {
    return JsonValue::Object{{"year", JsonValue::number(r.year())},
                             {"number", JsonValue::number(r.number())},
                             {"date", isoDateText(r.date)},
                             {"rate", rate(r.rate)},
                             {"payment", JsonValue::amount(r.payment)},
                             {"interest", JsonValue::amount(r.interest)},
                             {"principal", JsonValue::amount(r.principal)},
                             {"extra", JsonValue::amount(r.extra)},
                             {"balance", JsonValue::amount(r.balance)}};
}

JsonValue loanJson(const LoanFile& f) {
    JsonValue::Array records;
    records.reserve(f.records.size());
    for (const auto& r : f.records) records.push_back(recordJson(r));
    JsonValue summary;   // null for the older layout
    if (f.summary) {
        summary = JsonValue::Object{{"totalInterest", JsonValue::amount(f.summary->totalInterest)},
                                    {"totalPayment", JsonValue::amount(f.summary->totalPayment)},
                                    {"withoutPrepayments", JsonValue::amount(f.summary->withoutPrepayments)},
                                    {"interestSaved", JsonValue::amount(f.summary->interestSaved)}};
    }
    return JsonValue::Object{
        {"header", headerJson(f.header)}, {"records", std::move(records)}, {"summary", std::move(summary)}};
}

std::string loanText(const LoanFile& f) {
    const LocaleRules& us = cliLocale();
    const LoanHeader& h = f.header;
    std::ostringstream out;
    out << "Loan Name: " << visibleText(h.name) << "\n"
        << "Amount of Loan: " << us.currency(h.amount) << "\n"
        << "Initial Interest Rate (%): " << us.rateText(h.rate) << "\n"
        << visibleText(h.termLabel) << us.plainNumber(plainNumberText(h.term, 7, LeadingZero::Keep)) << "\n"
        << "Loan Starting Date: " << us.longDate(h.start) << "\n"
        << "Loan Type: " << (h.isOldLayout() ? std::string("(older layout)") : visibleText(h.kind.text())) << "\n"
        << "Payments: " << f.records.size() << "\n";
    if (!f.records.empty()) {
        const PaymentRecord& last = f.records.back();
        out << "Paid Off: " << visibleText(last.yearTag) << " (" << us.monthYear(last.date) << ")\n";
    }
    if (f.summary) {
        out << "Interest Payment for the Entire Loan: " << us.currency(f.summary->totalInterest) << "\n"
            << "Payment for the Entire Loan: " << us.currency(f.summary->totalPayment) << "\n"
            << "Payment without Any Prepayments: " << us.currency(f.summary->withoutPrepayments) << "\n"
            << "Interest Saved: " << us.currency(f.summary->interestSaved) << "\n";
    }
    return out.str();
}

struct ShowOptions {
    std::string file;
    int year = 0;
    bool json = false;
    bool csv = false;
};

void runShow(const ShowOptions& o) {
    const LoanFile loan = readLoanOrFail(o.file);
    if (o.year != 0) {
        writeOutput({}, showYear(loan, o.year, o.json ? YearFormat::Json : o.csv ? YearFormat::Csv : YearFormat::Text));
        return;
    }
    if (o.json) writeOutput({}, loanJson(loan).dump() + "\n");
    else if (o.csv) writeOutput({}, scheduleCsv(loan));
    else writeOutput({}, loanText(loan));
}

}  // namespace
}  // namespace quorvale::cli

void addShowCommand(CLI::App& app) {
    auto options = std::make_shared<quorvale::cli::ShowOptions>();
    auto* sub = app.add_subcommand("show", "Show a whole loan, or one year as the yearly window shows it");
    sub->add_option("FILE", options->file, "Loan file")->required();
    sub->add_option("--year", options->year, "Loan year to show")->check(CLI::Range(1, 100000));
    auto* json = sub->add_flag("--json", options->json, "JSON output");
    sub->add_flag("--csv", options->csv,
                  "CSV output, one row per payment (ISO dates and plain numbers in every locale; with --year, the "
                  "window's texts)")
        ->excludes(json);
    sub->callback([options] { quorvale::cli::runShow(*options); });
}
