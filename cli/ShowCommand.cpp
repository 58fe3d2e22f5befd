// quorvale-cli show FILE [--year N] [--json | --csv]

#include "cli/CliSupport.h"
#include "cli/LoanFileIo.h"
#include "cli/YearText.h"
#include "engine/Rounding.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <sstream>

namespace quorvale::cli {
namespace {

// Money as a JSON number in the file's exact decimal form: a value with at most
// four decimals and 15 digits round-trips through a double's shortest form.
nlohmann::json amount(Money m) { return m.toDouble(); }
nlohmann::json rate(float r) { return std::stod(rateDisplayText(r)); }

nlohmann::json headerJson(const LoanHeader& h) {
    return {{"name", h.name},       {"amount", amount(h.amount)}, {"rate", rate(h.rate)},
            {"termLabel", h.termLabel}, {"term", h.term},          {"start", isoDateText(h.start)},
            {"kind", h.kind}};
}

nlohmann::json recordJson(const PaymentRecord& r) {
    return {{"year", r.year()},          {"number", r.number()},       {"date", isoDateText(r.date)},
            {"rate", rate(r.rate)},      {"payment", amount(r.payment)}, {"interest", amount(r.interest)},
            {"principal", amount(r.principal)}, {"extra", amount(r.extra)}, {"balance", amount(r.balance)}};
}

nlohmann::json loanJson(const LoanFile& f) {
    nlohmann::json records = nlohmann::json::array();
    for (const auto& r : f.records) records.push_back(recordJson(r));
    nlohmann::json out{{"header", headerJson(f.header)}, {"records", std::move(records)}};
    if (f.summary) {
        out["summary"] = {{"totalInterest", amount(f.summary->totalInterest)},
                          {"totalPayment", amount(f.summary->totalPayment)},
                          {"withoutPrepayments", amount(f.summary->withoutPrepayments)},
                          {"interestSaved", amount(f.summary->interestSaved)}};
    } else {
        out["summary"] = nullptr;
    }
    return out;
}

std::string loanCsv(const LoanFile& f) {
    std::ostringstream out;
    out << "year,number,date,rate,payment,interest,principal,extra,balance\r\n";
    auto plain = [](Money m) { return plainNumberText(m.toDouble(), 15, LeadingZero::Keep); };
    for (const auto& r : f.records) {
        out << r.year() << ',' << r.number() << ',' << isoDateText(r.date) << ',' << rateDisplayText(r.rate) << ','
            << plain(r.payment) << ',' << plain(r.interest) << ',' << plain(r.principal) << ',' << plain(r.extra)
            << ',' << plain(r.balance) << "\r\n";
    }
    return out.str();
}

std::string loanText(const LoanFile& f) {
    const LocaleRules& us = cliLocale();
    const LoanHeader& h = f.header;
    std::ostringstream out;
    out << "Loan Name: " << visibleText(h.name) << "\n"
        << "Amount of Loan: " << us.currency(h.amount) << "\n"
        << "Initial Interest Rate (%): " << rateDisplayText(h.rate) << "\n"
        << visibleText(h.termLabel) << plainNumberText(h.term, 7, LeadingZero::Keep) << "\n"
        << "Loan Starting Date: " << us.longDate(h.start) << "\n"
        << "Loan Type: " << (h.isOldLayout() ? std::string("(older layout)") : visibleText(h.kind)) << "\n"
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
    if (o.json) writeOutput({}, loanJson(loan).dump(2) + "\n");
    else if (o.csv) writeOutput({}, loanCsv(loan));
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
    sub->add_flag("--csv", options->csv, "CSV output, one row per payment")->excludes(json);
    sub->callback([options] { quorvale::cli::runShow(*options); });
}
