// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Yearly totals of a schedule: what was paid in each calendar year (what a
// tax return asks for) or in each loan year, and what is owed at its end.

#include "engine/LoanFile.h"
#include "engine/LocaleRules.h"
#include "engine/Money.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorvale {

enum class TotalsBy {
    CalendarYear,     // by the year of each payment's date
    AnniversaryYear,  // by the loan year of each payment (its YearTag)
};

struct YearTotals {
    int year = 0;      // the calendar year (1998) or the loan year (1)
    int payments = 0;  // records in the year
    Money interest;
    Money principal;
    Money extra;
    Money totalPaid;  // interest + principal + extra
    Money balance;    // the balance after the year's last payment
};

// One row per year that holds a payment, in the schedule's order.
std::vector<YearTotals> yearlyTotals(const LoanFile& file, TotalsBy by);

// The column headings: "Year" (or "Loan Year"), "Payments", "Interest",
// "Principal", "Extra", "Total Paid", "Balance".
std::vector<std::string> yearlyTotalsHeadings(TotalsBy by);

// CSV for a file: the headings, then one line per year, amounts in their
// exact plain form with a period (1234.5678), CRLF line ends.
std::string yearlyTotalsCsv(const std::vector<YearTotals>& rows, TotalsBy by);

// Tab-separated text for the clipboard, as a spreadsheet of the user's
// settings reads it: amounts to the cent with the locale's decimal
// separator and no thousands separator or currency sign; LF line ends.
std::string yearlyTotalsTabText(const std::vector<YearTotals>& rows, TotalsBy by, const LocaleRules& rules);

// An amount to the cent as a spreadsheet cell: "-1234.57", with the
// locale's decimal separator.
std::string centsCellText(Money value, std::string_view decimalSeparator);

}  // namespace quorvale
