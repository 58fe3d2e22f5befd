// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/YearlyTotals.h"

#include "engine/Rounding.h"

#include <cstdlib>
#include <locale>
#include <sstream>

namespace quorvale {

namespace {

int yearOf(const PaymentRecord& r, TotalsBy by) {
    return by == TotalsBy::CalendarYear ? static_cast<int>(r.date.year()) : r.year();
}

std::string exactText(Money m) { return plainNumberText(m.toDouble(), 15, LeadingZero::Keep); }

template <typename Cell>
std::string table(const std::vector<YearTotals>& rows, TotalsBy by, char separator, const char* lineEnd, Cell cell) {
    std::ostringstream out;
    out.imbue(std::locale::classic());  // years and counts without grouping, whatever the program's locale
    const auto headings = yearlyTotalsHeadings(by);
    for (std::size_t i = 0; i < headings.size(); ++i) out << (i ? std::string(1, separator) : "") << headings[i];
    out << lineEnd;
    for (const YearTotals& t : rows) {
        out << t.year << separator << t.payments;
        for (Money m : {t.interest, t.principal, t.extra, t.totalPaid, t.balance}) out << separator << cell(m);
        out << lineEnd;
    }
    return out.str();
}

}  // namespace

std::vector<YearTotals> yearlyTotals(const LoanFile& file, TotalsBy by) {
    std::vector<YearTotals> rows;
    for (const PaymentRecord& r : file.records) {
        const int year = yearOf(r, by);
        // Only the last row is compared, so the records must come grouped by year: a year that
        // returned after another one would get a second row.
        if (rows.empty() || rows.back().year != year) {
            rows.emplace_back();
            rows.back().year = year;
        }
        YearTotals& t = rows.back();
        ++t.payments;
        t.interest += r.interest;
        t.principal += r.principal;
        t.extra += r.extra;
        t.totalPaid += r.interest + r.principal + r.extra;
        // Overwritten rather than summed, so the year's last record decides it.
        t.balance = r.balance;
    }
    return rows;
}

std::vector<std::string> yearlyTotalsHeadings(TotalsBy by) {
    return {by == TotalsBy::CalendarYear ? "Year" : "Loan Year",
            "Payments",
            "Interest",
            "Principal",
            "Extra",
            "Total Paid",
            "Balance"};
}

std::string yearlyTotalsCsv(const std::vector<YearTotals>& rows, TotalsBy by) {
    return table(rows, by, ',', "\r\n", exactText);
}

std::string centsCellText(Money value, std::string_view decimalSeparator) {
    // Rounding comes before the split so that cents carry into the whole part: 1.999 becomes 200
    // cents and is written "2.00", not "1.100".
    const std::int64_t cents = value.centsHalfAwayFromZero();
    const std::int64_t whole = std::llabs(cents) / 100;
    const std::int64_t part = std::llabs(cents) % 100;
    // The sign is taken from the cents because the whole part can lose it: -5 cents has whole 0
    // and gives "-0.05".
    std::string text = (cents < 0 ? "-" : "") + std::to_string(whole);
    text += decimalSeparator;
    if (part < 10) text += '0';
    return text + std::to_string(part);
}

std::string yearlyTotalsTabText(const std::vector<YearTotals>& rows, TotalsBy by, const LocaleRules& rules) {
    const std::string decimal = rules.settings().decimalSeparator;
    return table(rows, by, '\t', "\n", [decimal](Money m) { return centsCellText(m, decimal); });
}

}  // namespace quorvale
