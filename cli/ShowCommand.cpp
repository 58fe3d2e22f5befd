// SPDX-License-Identifier: GPL-3.0-or-later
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

void writeHeader(JsonWriter& j, const LoanHeader& h) {
    j.beginObject();
    j.key("amount").amount(h.amount);
    j.key("kind").text(std::string(h.kind.text()));
    j.key("name").text(h.name);
    j.key("rate").rate(h.rate);
    j.key("start").date(h.start);
    j.key("term").number(plainNumberText(h.term, 15, LeadingZero::Keep));
    j.key("termLabel").text(h.termLabel);
    j.endObject();
}

void writeRecord(JsonWriter& j, const PaymentRecord& r) {
    j.beginObject();
    j.key("balance").amount(r.balance);
    j.key("date").date(r.date);
    j.key("extra").amount(r.extra);
    j.key("interest").amount(r.interest);
    j.key("number").number(r.number());
    j.key("payment").amount(r.payment);
    j.key("principal").amount(r.principal);
    j.key("rate").rate(r.rate);
    j.key("year").number(r.year());
    j.endObject();
}

// The whole loan, a record at a time, straight to the output.
void writeLoanJson(std::ostream& out, const LoanFile& f) {
    JsonWriter j(out);
    j.beginObject();
    j.key("header");
    writeHeader(j, f.header);
    j.key("records").beginArray();
    for (const auto& r : f.records) writeRecord(j, r);
    j.endArray();
    j.key("summary");
    if (f.summary) {
        j.beginObject();
        j.key("interestSaved").amount(f.summary->interestSaved);
        j.key("totalInterest").amount(f.summary->totalInterest);
        j.key("totalPayment").amount(f.summary->totalPayment);
        j.key("withoutPrepayments").amount(f.summary->withoutPrepayments);
        j.endObject();
    } else {
        j.null();  // the older layout
    }
    j.endObject();
    j.flush();
    out << "\n" << std::flush;
    if (!out) badInput("Cannot write to standard output.");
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
        out << "Interest Payment for the Entire Loan: " << us.currency(f.summary->shownTotalInterest()) << "\n"
            << "Payment for the Entire Loan: " << us.currency(f.summary->totalPayment) << "\n"
            << "Payment without Any Prepayments: " << us.currency(f.summary->withoutPrepayments) << "\n"
            << "Interest Saved: " << us.currency(f.summary->interestSaved) << "\n";
    }
    return out.str();
}

// A year of 0 means that --year was not given. The option's range starts at 1, so a typed year
// cannot be mistaken for it.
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
    if (o.json) writeLoanJson(std::cout, loan);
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
