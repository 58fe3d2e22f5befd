// SPDX-License-Identifier: GPL-3.0-or-later
// Yearly totals of the example loan by calendar year and by loan year.

#include "engine/YearlyTotals.h"
#include "engine/tests/LoanExamples.h"

#include <gtest/gtest.h>

namespace quorvale {
// Named, not anonymous: the sources are compiled in combined batches.
namespace yearly_totals_test {

using namespace examples;

TEST(YearlyTotals, CalendarYearsOfTheExampleLoanSumToItsSummary) {
    // 100,000 at 7.5 percent from November 10, 1997: payment 1 is the only one of 1997.
    const LoanFile loan = newLoan(homeLoan()).file;
    const auto rows = yearlyTotals(loan, TotalsBy::CalendarYear);
    ASSERT_EQ(rows.size(), 31u);  // 1997 to 2027
    EXPECT_EQ(rows.front().year, 1997);
    EXPECT_EQ(rows.front().payments, 1);
    EXPECT_EQ(ft(rows.front().interest), "625");
    EXPECT_EQ(ft(rows.front().principal), "74.2145");
    EXPECT_EQ(ft(rows.front().balance), "99925.7855");
    EXPECT_EQ(rows[1].year, 1998);
    EXPECT_EQ(rows[1].payments, 12);
    EXPECT_EQ(rows.back().year, 2027);
    EXPECT_EQ(rows.back().payments, 11);
    EXPECT_EQ(ft(rows.back().balance), ".0083");

    Money interest, paid;
    int payments = 0;
    for (const YearTotals& t : rows) {
        interest += t.interest;
        paid += t.totalPaid;
        payments += t.payments;
        EXPECT_EQ(t.totalPaid, t.interest + t.principal + t.extra) << t.year;
    }
    EXPECT_EQ(payments, 360);
    // The exact sum of the records' interest, as an update's summary gives it
    // (151717.2283); a new loan's summary carries the cents formula's 151715.6.
    EXPECT_EQ(ft(interest), "151717.2283");
    EXPECT_EQ(ft(paid), ft(interest + Money::fromWhole(100000) - money(".0083")));
}

TEST(YearlyTotals, LoanYearsFollowTheYearTags) {
    const LoanFile loan = newLoan(homeLoan(LoanKind::Biweekly)).file;
    const auto rows = yearlyTotals(loan, TotalsBy::AnniversaryYear);
    ASSERT_EQ(rows.size(), 30u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].year, static_cast<int>(i) + 1);
        EXPECT_EQ(rows[i].payments, 26);
    }
}

// The row's figures are made up for the test: only how they are written counts.
TEST(YearlyTotals, CsvIsExactAndTheClipboardTextFollowsTheLocale) {
    std::vector<YearTotals> rows(1);
    rows[0].year = 1998;
    rows[0].payments = 12;
    rows[0].interest = money("7456.0456");
    rows[0].principal = money("934.5284");
    rows[0].extra = money("-0.005");
    rows[0].totalPaid = money("8390.5690");
    rows[0].balance = money("99065.4716");
    EXPECT_EQ(yearlyTotalsCsv(rows, TotalsBy::CalendarYear),
              "Year,Payments,Interest,Principal,Extra,Total Paid,Balance\r\n"
              "1998,12,7456.0456,934.5284,-0.005,8390.569,99065.4716\r\n");
    LocaleSettings german;
    german.decimalSeparator = ',';
    german.thousandsSeparator = '.';
    EXPECT_EQ(yearlyTotalsTabText(rows, TotalsBy::AnniversaryYear, LocaleRules(german)),
              "Loan Year\tPayments\tInterest\tPrincipal\tExtra\tTotal Paid\tBalance\n"
              "1998\t12\t7456,05\t934,53\t-0,01\t8390,57\t99065,47\n");
}

}  // namespace yearly_totals_test
}  // namespace quorvale
