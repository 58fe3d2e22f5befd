/*
 * Prints a single loan year as text, JSON or CSV. showYear first makes sure that the schedule
 * reaches the year, then opens it as one view whose fields are texts already formatted for the
 * locale, and passes that view to the function for the format asked for. Those functions compute
 * no amounts and differ only in layout and in how they treat special characters: JSON takes the
 * texts as they are, CSV quotes them where needed, and the text table pads them and makes controls
 * from the file visible.
 */
#include "cli/YearText.h"

#include "cli/CliSupport.h"
#include "engine/YearPage.h"

#include <nlohmann/json.hpp>

#include <sstream>

namespace quorvale::cli {
namespace {

// Amounts, rates and payment numbers are strings here, such as "$733.76", because the view holds
// texts. The payment number keeps the blank that yearCsv removes.
nlohmann::json yearJson(const YearViewModel& v) {
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& r : v.rows) {
        rows.push_back({{"number", r.number}, {"date", r.date}, {"interest", r.interest},
                        {"principal", r.principal}, {"extra", r.extra}, {"balance", r.balance}});
    }
    return {{"yearBar", v.yearBar},
            {"rows", std::move(rows)},
            {"totals",
             {{"interest", v.totalInterest}, {"principal", v.totalPrincipal}, {"extra", v.totalExtra},
              {"remainingPrincipal", v.remainingPrincipal}}},
            {"currentYear", {{"rate", v.rate}, {"payment", v.payment}, {"annualTotal", v.totalPaid}}},
            {"entireLoan",
             {{"interest", v.entireInterest}, {"totalPayment", v.entirePayment}, {"interestSaved", v.interestSaved}}}};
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
        out += csvField(withoutLeadingBlanks(r.number)) + "," + csvField(r.date) + "," +
               csvField(r.interest) + "," + csvField(r.principal) + "," + csvField(r.extra) + "," +
               csvField(r.balance) + "\r\n";
    }
    // The empty second field stands for the date, so the total row has six fields like the rows
    // above it.
    out += "Total,," + csvField(v.totalInterest) + "," + csvField(v.totalPrincipal) + "," +
           csvField(v.totalExtra) + "," + csvField(v.remainingPrincipal) + "\r\n";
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
    // These widths must equal those of the rows below: 8 + 12 + 3 * 14 + 18 = 80 characters.
    out << pad("Pay No.", 8) << pad("Date", 12) << pad("Interest", 14) << pad("Principle", 14) << pad("Extra", 14)
        << pad("Remain Principle", 18) << "\n";
    for (const auto& r : v.rows) {
        out << pad(r.number, 8) << pad(r.date, 12) << pad(r.interest, 14) << pad(r.principal, 14)
            << pad(r.extra, 14) << pad(r.balance, 18) << "\n";
    }
    // The width of 20 covers the number and date columns, 8 + 12, so the totals stand under their
    // amounts.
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
    // Stops here before the view is opened, and the message adds the payoff notice.
    if (where.paidOff)
        badInput("The schedule does not reach year " + std::to_string(year) + ": " + paidOffNoticeText(where));
    const YearViewModel view = openYearView(loan, before, biweekly ? kBiweeklyRows : kMonthlyRows, cliLocale());
    switch (format) {
    case YearFormat::Json: return yearJson(view).dump(2) + "\n";
    case YearFormat::Csv: return yearCsv(view);
    // Text leaves the switch, so the function also ends in a return for a value that has no case.
    case YearFormat::Text: break;
    }
    return yearText(view, biweekly);
}

}  // namespace quorvale::cli
