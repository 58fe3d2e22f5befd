// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/YearText.h"

#include "cli/CliSupport.h"
#include "cli/ExactJson.h"
#include "engine/YearPage.h"

#include <algorithm>

#include <sstream>

namespace quorvale::cli {
namespace {

// The year as numbers (exact decimals, ISO dates); the year bar as the window shows it.
std::string yearJson(const LoanFile& loan, const YearViewModel& v) {
    const auto& records = loan.records;
    std::size_t first = 0;
    if (v.paymentsBefore > 0) {
        const auto it = std::find_if(records.begin(), records.end(),
                                     [&](const PaymentRecord& r) { return r.number() == v.paymentsBefore; });
        first = it == records.end() ? records.size() : static_cast<std::size_t>(it - records.begin()) + 1;
    }
    const std::size_t end = std::min(records.size(), first + v.rows.size());
    Money interest, principal, extra;
    for (std::size_t i = first; i < end; ++i) {
        interest += records[i].interest;
        principal += records[i].principal;
        extra += records[i].extra;
    }
    const bool shown = end > first;
    std::ostringstream out;
    {
        JsonWriter j(out);
        j.beginObject();
        j.key("currentYear").beginObject();
        j.key("annualTotal").amount(interest + principal + extra);
        if (shown) {
            j.key("payment").amount(records[first].payment);
            j.key("rate").rate(records[first].rate);
        } else {
            j.key("payment").null();
            j.key("rate").null();
        }
        j.endObject();
        j.key("entireLoan");
        if (loan.summary) {
            j.beginObject();
            j.key("interest").amount(loan.summary->totalInterest);
            j.key("interestSaved").amount(loan.summary->interestSaved);
            j.key("totalPayment").amount(loan.summary->totalPayment);
            j.endObject();
        } else {
            j.null();
        }
        j.key("rows").beginArray();
        for (std::size_t i = first; i < end; ++i) {
            const PaymentRecord& r = records[i];
            j.beginObject();
            j.key("balance").amount(r.balance);
            j.key("date").date(r.date);
            j.key("extra").amount(r.extra);
            j.key("interest").amount(r.interest);
            j.key("number").number(r.number());
            j.key("principal").amount(r.principal);
            j.endObject();
        }
        j.endArray();
        j.key("totals").beginObject();
        j.key("extra").amount(extra);
        j.key("interest").amount(interest);
        j.key("principal").amount(principal);
        // The balance after the year's last row; 0 when the loan ends within the year.
        if (!shown) j.key("remainingPrincipal").null();
        else
            j.key("remainingPrincipal")
                .amount(static_cast<int>(v.rows.size()) == v.rowCount ? records[end - 1].balance : Money());
        j.endObject();
        j.key("yearBar").text(v.yearBar);
        j.endObject();
    }
    return out.str() + "\n";
}

// Formatted amounts often need this: $1,320.00 contains a comma and is put in quotes, while
// $733.76 is returned unchanged. A quote inside the text is doubled, so 5" becomes "5""".
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// The payment number without the blank that its tag puts before it.
std::string withoutLeadingBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    // A text of blanks only, or an empty one, is returned as it is, since substr would throw for
    // npos.
    return first == std::string::npos ? text : text.substr(first);
}

std::string yearCsv(const YearViewModel& v) {
    std::string out = "Pay No.,Date,Interest Payment,Principle Payment,Extra Payment,Remain Principle\r\n";
    for (const auto& r : v.rows) {
        out += csvField(withoutLeadingBlanks(r.number)) + "," + csvField(r.date) + "," + csvField(r.interest) + "," +
               csvField(r.principal) + "," + csvField(r.extra) + "," + csvField(r.balance) + "\r\n";
    }
    out += "Total,," + csvField(v.totalInterest) + "," + csvField(v.totalPrincipal) + "," + csvField(v.totalExtra) +
           "," + csvField(v.remainingPrincipal) + "\r\n";
    return out;
}

// Right-aligned in the column; a text from the file shows its controls as escapes.
std::string pad(const std::string& text, std::size_t width) {
    // Escaping comes first because it can lengthen the text, and the padding must count what is
    // printed. A text that fills the width is returned whole, with no blank before it.
    const std::string shown = visibleText(text);
    return shown.size() >= width ? shown : std::string(width - shown.size(), ' ') + shown;
}

std::string yearText(const YearViewModel& v, bool biweekly) {
    std::ostringstream out;
    out << visibleText(v.yearBar) << "\n\n";
    out << pad("Pay No.", 8) << pad("Date", 12) << pad("Interest", 14) << pad("Principle", 14) << pad("Extra", 14)
        << pad("Remain Principle", 18) << "\n";
    for (const auto& r : v.rows) {
        out << pad(r.number, 8) << pad(r.date, 12) << pad(r.interest, 14) << pad(r.principal, 14) << pad(r.extra, 14)
            << pad(r.balance, 18) << "\n";
    }
    out << pad("Total", 20) << pad(v.totalInterest, 14) << pad(v.totalPrincipal, 14) << pad(v.totalExtra, 14)
        << pad(v.remainingPrincipal, 18) << "\n\n";
    out << "Current Year\n"
        << "  Interest Rate (%): " << visibleText(v.rate) << "\n"
        << "  " << (biweekly ? "Biweekly" : "Monthly") << ": " << v.payment << "\n"
        << "  Annual Total Payment: " << v.totalPaid << "\n"
        << "Entire Loan\n"
        << "  Interest Payment: " << v.entireInterest << "\n"
        << "  Total Payment: " << v.entirePayment << "\n"
        << "  Interest Saved: " << v.interestSaved << "\n";
    return out.str();
}

}  // namespace

std::string showYear(const LoanFile& loan, int year, YearFormat format) {
    const bool biweekly = isBiweeklyKind(loan.header.kind);
    const int perYear = paymentsPerYear(loan.header.kind);
    const int before = paymentsBeforeYear(year, perYear);
    const YearNavigation where = navigateToYear(loan, before, cliLocale());
    if (where.paidOff)
        badInput("The schedule does not reach year " + std::to_string(year) + ": " + paidOffNoticeText(where));
    const YearViewModel view = openYearView(loan, before, biweekly ? kBiweeklyRows : kMonthlyRows, cliLocale());
    switch (format) {
    case YearFormat::Json: return yearJson(loan, view);
    case YearFormat::Csv: return yearCsv(view);
    case YearFormat::Text: break;
    }
    return yearText(view, biweekly);
}

}  // namespace quorvale::cli
