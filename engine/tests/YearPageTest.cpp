// SPDX-License-Identifier: GPL-3.0-or-later
// The yearly window's texts and decisions, checked on schedules written with
// the program's own schedule arithmetic (engine/testing), so that every
// figure is known exactly.

#include "TestValues.h"
#include "engine/YearPage.h"
#include "engine/testing/TestLoans.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvale {
namespace {

using namespace std::chrono;

// Start date shared with the biweekly test, which counts fortnights from it. The first payment
// falls one period after the start, not on it.
constexpr Date kNov10_1997 = 1997y / November / 10;

using test_loans::workFile;

using namespace test_values;

// The loan of the file format's example: 100,000 at 7.5 % for 30 years from 11/10/1997.
LoanFile thirtyYearLoan() { return workFile({}); }

// Pins the fixture the later tests lean on. Records are indexed from 0, so records[1] is payment
// 2, dated two months after the start, and its interest and principal, 624.5362 + 74.6783, add up
// to the payment of 699.2145. The last balance is .0083 rather than zero because amounts are kept
// to four decimals.
TEST(YearViewSchedule, FixtureReproducesTheFileExample) {
    const LoanFile f = thirtyYearLoan();
    ASSERT_EQ(f.records.size(), 360u);
    EXPECT_EQ(recordLine(f.records[1]),
              "\"Year 1\",\"Payment 2\",#1998-01-10#,7.5,699.2145,624.5362,74.6783,0,99851.1072\r\n");
    EXPECT_EQ(f.records.back().balance, money(".0083"));
}

// ---- This Year and the year buttons ------------------------------------------

struct ThisYearCase {
    // Shown when a case fails. The registered test name is built from the index instead, since
    // GoogleTest does not accept spaces or punctuation in parameter names.
    const char* name;
    Date start;
    Date today;
    // Payments in a year: 12 for monthly, 26 for biweekly. It scales the result, while the year
    // itself is still counted in calendar months.
    int perYear;
    // Number of payments that precede the year to show, or nullopt when no year is to be shown.
    std::optional<int> expected;
};

class ThisYearTest : public ::testing::TestWithParam<ThisYearCase> {};

TEST_P(ThisYearTest, PaymentsBeforeTheCurrentYear) {
    const auto& c = GetParam();
    EXPECT_EQ(thisYearPaymentsBefore(c.start, c.today, c.perYear), c.expected) << c.name;
}

// The expected figures follow k = (months since start - 1) / 12, rounded down and not below 0,
// times the payments in a year. March 2000 to May 2003 is 38 months, so k = 37 / 12 = 3 and 3 * 26
// = 78. June 2065 is 783 months on, giving k = 65 and 65 * 12 = 780. The cases reach k = 29 for
// biweekly and 65 for monthly with a result, and 31 and 66 without one.
INSTANTIATE_TEST_SUITE_P(
    MonthArithmetic, ThisYearTest,
    ::testing::Values(
        ThisYearCase{"twelve months after the start is still year 1", 2000y / March / 15, 2001y / March / 1, 12, 0},
        ThisYearCase{"thirteen months opens year 2", 2000y / March / 15, 2001y / April / 1, 12, 12},
        ThisYearCase{"the days are ignored", 2000y / March / 31, 2001y / April / 1, 12, 12},
        ThisYearCase{"before the start shows year 1", 2000y / March / 15, 1999y / January / 1, 12, 0},
        ThisYearCase{"the starting month itself", 2000y / March / 15, 2000y / March / 20, 12, 0},
        ThisYearCase{"biweekly fourth year stops after payment 78", 2000y / March / 15, 2003y / May / 1, 26, 78},
        ThisYearCase{"biweekly thirtieth year", 2000y / March / 15, 2029y / June / 1, 26, 754},
        ThisYearCase{"biweekly k = 31 shows nothing", 2000y / March / 15, 2031y / June / 1, 26, std::nullopt},
        ThisYearCase{"monthly long past the end still scans", 2000y / March / 15, 2065y / June / 1, 12, 780},
        ThisYearCase{"monthly k = 66 shows nothing", 2000y / March / 15, 2066y / June / 1, 12, std::nullopt}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// A schedule without records must still open at year 1. Position 0 is past its end too, so year 1
// has to be exempt from the paid-off check.
TEST(YearNavigation, YearOneNeverShowsTheNotice) {
    const LoanFile empty = workFile({.amount = Money::fromWhole(1000), .payments = 0});
    const auto nav = navigateToYear(empty, paymentsBeforeYear(1, 12), kUs);
    EXPECT_FALSE(nav.paidOff);
    EXPECT_EQ(nav.paymentsBefore, 0);
}

TEST(YearNavigation, YearBeyondAnEarlyPayoffShowsTheLastPayment) {
    // 15 years, paid off in year 12 by a large extra payment with payment 130.
    // 927.0118 is the program's own 15-year payment (single-precision growth
    // factor; 927.0124 in decimal), kept to catch a change.
    const LoanFile f = workFile({.payments = 180,
                                 .start = 1997y / February / 1,
                                 .payment = money("927.0118"),
                                 .extras = {{130, Money::fromWhole(30000)}}});
    ASSERT_EQ(f.records.back().year(), 12);
    const auto nav = navigateToYear(f, paymentsBeforeYear(14, 12), kUs);
    EXPECT_TRUE(nav.paidOff);
    EXPECT_EQ(nav.yearText, " 12");
    EXPECT_EQ(paidOffNoticeText(nav),
              "Your Loan Has Been Paid Off In Year 12,  " + kUs.longDate(f.records.back().date));
    EXPECT_EQ(paidOffNoticeText({true, 0, " 12", "March 1, 2009"}),
              "Your Loan Has Been Paid Off In Year 12,  March 1, 2009");

    const auto year12 = navigateToYear(f, paymentsBeforeYear(12, 12), kUs);
    EXPECT_FALSE(year12.paidOff);
    EXPECT_EQ(year12.paymentsBefore, 132);
}

// Records are taken in their numbered place; a file numbered otherwise (here
// from payment 13 on) is searched by number, with the same result.
TEST(YearNavigation, RecordsAreFoundByTheirNumberWhereverTheyStand) {
    const LoanFile f = thirtyYearLoan();
    LoanFile shifted = f;
    shifted.records.erase(shifted.records.begin(), shifted.records.begin() + 12);
    for (const LoanFile* file : {&f, static_cast<const LoanFile*>(&shifted)}) {
        const auto nav = navigateToYear(*file, paymentsBeforeYear(3, 12), kUs);
        ASSERT_FALSE(nav.paidOff);
        EXPECT_EQ(nav.paymentsBefore, 24);
        const auto m = openYearView(*file, nav.paymentsBefore, kMonthlyRows, kUs);
        ASSERT_EQ(m.rows.size(), 12u);
        EXPECT_EQ(m.rows.front().number, " 25");
        EXPECT_EQ(m.rows.back().number, " 36");
    }
    // In the shifted file there is no payment 12: year 2 lands beyond the schedule.
    EXPECT_TRUE(navigateToYear(shifted, paymentsBeforeYear(2, 12), kUs).paidOff);
}

TEST(YearNavigation, ScheduleEndingWithTheYearOpensTheWindowInItsPaidOffPresentation) {
    const LoanFile f = workFile({.payments = 132, .payment = money("699.2145")});
    const auto nav = navigateToYear(f, paymentsBeforeYear(12, 12), kUs);
    ASSERT_FALSE(nav.paidOff);
    const auto m = openYearView(f, nav.paymentsBefore, kMonthlyRows, kUs);
    EXPECT_TRUE(m.paidOffPresentation);
    EXPECT_TRUE(m.rows.empty());
    EXPECT_EQ(m.caption, "Your Loan Has Been Paid in Year  11");
    EXPECT_EQ(m.yearBar, m.caption);
    EXPECT_EQ(m.rate, "");
    EXPECT_EQ(m.payment, "");
    EXPECT_EQ(m.totalInterest, "");
    EXPECT_EQ(m.totalPaid, "");
    EXPECT_EQ(m.remainingPrincipal, "");
    EXPECT_EQ(m.firstPaymentNumber(), -1);
    EXPECT_FALSE(m.entireInterest.empty());  // the entire-loan figures are still shown
}

// ---- opening ---------------------------------------------------------------

// $699.21 is the worked example's payment; the totals are summed from the
// fixture's own records.
TEST(YearViewOpening, YearThreeOfTheThirtyYearLoan) {
    const LoanFile f = thirtyYearLoan();
    // The position is the count of payments before the year: (3 - 1) * 12 = 24, so row 0 is
    // payment 25, which is records[24].
    const auto m = openYearView(f, 24, kMonthlyRows, kUs);
    ASSERT_EQ(m.rows.size(), 12u);
    EXPECT_FALSE(m.paidOffPresentation);
    EXPECT_EQ(m.rows[0].number, " 25");
    EXPECT_EQ(m.rows[0].date, "12/10/1999");
    EXPECT_EQ(m.rows[11].number, " 36");
    EXPECT_EQ(m.firstPaymentNumber(), 25);
    EXPECT_EQ(m.caption, "Year  3");
    // The final payment, number 360, falls 360 months after November 1997, hence Nov. 2027 and
    // year 30.
    EXPECT_EQ(m.yearBar, "Year  3 --- Your Loan Will Be Paid Off In Year 30 (Nov. 2027)");
    EXPECT_EQ(m.rate, "7.5");
    EXPECT_EQ(m.payment, "$699.21");

    // The expected totals are summed at full precision and formatted once. Adding up the displayed
    // cents of twelve rows could differ from this by a few cents.
    Money interest, principal;
    for (int i = 24; i < 36; ++i) {
        interest += f.records[i].interest;
        principal += f.records[i].principal;
    }
    EXPECT_EQ(m.rows[3].interest, kUs.currency(f.records[27].interest));
    EXPECT_EQ(m.rows[3].principal, kUs.currency(f.records[27].principal));
    EXPECT_EQ(m.rows[3].extra, "$0.00");
    EXPECT_EQ(m.totalInterest, kUs.currency(interest));
    EXPECT_EQ(m.totalPrincipal, kUs.currency(principal));
    EXPECT_EQ(m.totalExtra, "$0.00");
    EXPECT_EQ(m.totalPaid, kUs.currency(interest + principal));
    // The remaining principal is the balance after the year's last payment, number 36, at index
    // 35.
    EXPECT_EQ(m.remainingPrincipal, kUs.currency(f.records[35].balance));
    EXPECT_EQ(m.remainingPrincipal, m.rows[11].balance);
    EXPECT_EQ(m.entireInterest, kUs.currency(f.summary->totalInterest));
    EXPECT_EQ(m.entirePayment, kUs.currency(f.summary->totalPayment));
    // With nothing saved the text has a space after the dollar sign, unlike the $0.00 that
    // currency gives for a zero amount. The two literals are not interchangeable.
    EXPECT_EQ(m.interestSaved, "$ 0.00");
}

TEST(YearViewOpening, InterestSavedShownOnlyAboveHalfADollar) {
    LoanFile f = thirtyYearLoan();
    const struct {
        const char* saved;
        const char* shown;
    } cases[] = {{"0", "$ 0.00"},    {"1234.5678", "$1,234.57"}, {".5", "$ 0.00"},
                 {".504", "$ 0.00"}, {".505", "$0.51"},          {"-3", "$ 0.00"}};
    for (const auto& c : cases) {
        f.summary->interestSaved = money(c.saved);
        EXPECT_EQ(openYearView(f, 0, kMonthlyRows, kUs).interestSaved, c.shown) << c.saved;
    }
    f.summary.reset();  // older layout: no summary to show
    const auto m = openYearView(f, 0, kMonthlyRows, kUs);
    EXPECT_EQ(m.entireInterest, "");
    EXPECT_EQ(m.interestSaved, "");
}

TEST(YearViewOpening, LastYearOfALoanPaidOffEarly) {
    const LoanFile f = workFile({.extras = {{25, Money::fromWhole(60000)}}});
    const PaymentRecord& last = f.records.back();
    const int lastYear = last.year();
    const auto m = openYearView(f, 12 * (lastYear - 1), kMonthlyRows, kUs);
    ASSERT_FALSE(m.paidOffPresentation);
    ASSERT_LT(m.rows.size(), 12u);
    EXPECT_EQ(m.remainingPrincipal, "$0.00");
    EXPECT_EQ(m.rows.back().balance, "$0.00");
    const std::string tail =
        " --- Your Loan Will Be Paid Off In Year " + std::to_string(lastYear) + " (" + kUs.monthYear(last.date) + ")";
    EXPECT_EQ(m.yearBar, "Year  " + std::to_string(lastYear) + tail);

    Money paid;
    for (std::size_t i = 12 * static_cast<std::size_t>(lastYear - 1); i < f.records.size(); ++i)
        paid += f.records[i].interest + f.records[i].principal + f.records[i].extra;
    EXPECT_EQ(m.totalPaid, kUs.currency(paid));
    const PagingState s{m.rows[0].number, m.remainingPrincipal, lastYearNumber(f)};
    EXPECT_EQ(monthlyPaging(PagingKey::PageDown, s, kUs).kind, PagingAction::Kind::Nothing);
}

// The biweekly payment by hand: 100,000 · i / (1 − (1 + i)^−780), i = 7.5 / 2600,
// is 322.5705.
TEST(YearViewOpening, BiweeklyRowsAndRemainingPrincipalOfRow25) {
    const LoanFile f = workFile({.kind = LoanKind::Biweekly, .payments = 780});
    const auto m = openYearView(f, 52, kBiweeklyRows, kUs);
    ASSERT_EQ(m.rows.size(), 26u);
    EXPECT_EQ(m.rows[0].number, " 53");
    EXPECT_EQ(m.rows[25].number, " 78");
    EXPECT_EQ(m.payment, "$322.57");
    EXPECT_EQ(m.remainingPrincipal, kUs.currency(f.records[77].balance));
    EXPECT_EQ(m.rows[0].date, kUs.numericDate(addDays(kNov10_1997, 14 * 53)));
    // The first year of a biweekly loan as the monthly window would read it stops after 12.
    EXPECT_EQ(openYearView(f, 0, kMonthlyRows, kUs).rows.size(), 12u);
}

// Position 999 is far past the 360 records. It gives the same presentation as a position just
// after the end, and no error.
TEST(YearViewOpening, PositionMissingFromTheFileGivesThePaidOffPresentation) {
    const LoanFile f = thirtyYearLoan();
    EXPECT_TRUE(openYearView(f, 999, kMonthlyRows, kUs).paidOffPresentation);
    const auto e = emptyYearView(kBiweeklyRows);
    EXPECT_EQ(e.rowCount, kBiweeklyRows);
    EXPECT_EQ(e.yearBar, "Year");
    EXPECT_TRUE(e.rows.empty());
}

// ---- YearPayment -------------------------------------------------------------

MainInputs thirtyYears() { return test_loans::panelInputs(); }

std::vector<std::string> shownTexts(const YearViewModel& m) {
    std::vector<std::string> texts{m.caption,        m.yearBar,       m.rate,
                                   m.payment,        m.totalInterest, m.totalPrincipal,
                                   m.totalExtra,     m.totalPaid,     m.remainingPrincipal,
                                   m.entireInterest, m.entirePayment, m.interestSaved};
    for (const YearRowTexts& r : m.rows)
        texts.insert(texts.end(), {r.number, r.date, r.interest, r.principal, r.extra, r.balance});
    return texts;
}

// Start-up's This Year, read from the file's ends without the records before
// the year, shows what the whole file does, and its payment starts from the
// same record.
TEST(YearViewOpening, ThisYearFromTheEndsShowsWhatTheWholeFileDoes) {
    const LoanFile whole = thirtyYearLoan();
    const std::string bytes = writeLoanFile(whole);
    for (const Date today : {Date{1998y / March / 1}, Date{2010y / June / 30}, Date{2027y / December / 1}}) {
        const auto before = thisYearPaymentsBefore(whole.header.start, today, 12);
        ASSERT_TRUE(before);
        SCOPED_TRACE(*before);
        const std::string_view all(bytes);
        // From both halves when the year is in the first, else from the whole bytes.
        const auto opening = *before < 150
                                 ? readThisYearOpening(all.substr(0, all.size() / 2), all.substr(all.size() / 2), today)
                                 : readThisYearOpening(all, std::nullopt, today);
        ASSERT_TRUE(opening) << opening.error().message;
        EXPECT_TRUE(sameOpening(*opening, whole));
        EXPECT_LE(opening->records.size(), 14u);
        const YearNavigation fromEnds = navigateToYear(*opening, *before, kUs);
        const YearNavigation fromWhole = navigateToYear(whole, *before, kUs);
        EXPECT_EQ(fromEnds.paidOff, fromWhole.paidOff);
        EXPECT_EQ(paidOffNoticeText(fromEnds), paidOffNoticeText(fromWhole));
        const YearViewModel shown = openYearView(*opening, *before, kMonthlyRows, kUs);
        EXPECT_EQ(shownTexts(shown), shownTexts(openYearView(whole, *before, kMonthlyRows, kUs)));
        if (shown.rows.empty()) continue;
        for (const char* rate : {"7.5", "9"})
            EXPECT_EQ(yearPayment(*opening, shown.rows.front().number, rate, thirtyYears(), kUs),
                      yearPayment(whole, shown.rows.front().number, rate, thirtyYears(), kUs));
    }
}

// 699.2145 is the worked example's payment.
TEST(YearPayment, YearOneTakesTheFirstRecordsPaymentWhateverTheRate) {
    const LoanFile f = thirtyYearLoan();
    EXPECT_EQ(yearPayment(f, " 1", "9", thirtyYears(), kUs), money("699.2145"));
    EXPECT_EQ(yearPayment(f, "", "9", thirtyYears(), kUs), money("699.2145"));  // unreadable: year 1
}

// The text " 25" is the number of the year's first payment, so 24 payments are made. The balance
// to clear is records[23].balance, and 360 - 24 = 336 payments are left.
TEST(YearPayment, LaterYearsAmortiseTheBalanceOverThePaymentsLeft) {
    const LoanFile f = thirtyYearLoan();
    // At the loan's own rate the payment that clears the balance is the
    // scheduled one, but for the single-precision growth factor.
    const auto same = yearPayment(f, " 25", "7.5", thirtyYears(), kUs);
    ASSERT_TRUE(same);
    // The tolerance covers the growth factor, which is rounded to single precision and then raised
    // to the power 336.
    EXPECT_NEAR(same->toDouble(), 699.2145, 0.002);

    const auto higher = yearPayment(f, " 25", "9", thirtyYears(), kUs);
    ASSERT_TRUE(higher);
    const double b = f.records[23].balance.toDouble();
    // The sum is formed in float and only then widened. Computing it in double would give a
    // slightly different factor, and the exact comparison below could fail.
    const double g = static_cast<double>(1.0f + 9.0f / 1200.0f);
    // The usual annuity formula: balance times monthly rate, divided by 1 - g^-336, where the
    // monthly rate is 9 / 1200.
    const double expected = b * 9 / 1200 / (1 - 1 / std::pow(g, 336));
    EXPECT_NEAR(higher->toDouble(), expected, 0.0001);
    // Here the order of the arithmetic is pinned too: balance times rate is formed as Money first,
    // and the division by 1200 follows in double. The check is for equality, so regrouping these
    // steps may change the last digit.
    EXPECT_EQ(higher, Money::fromDouble(f.records[23].balance.times(Money::fromWhole(9)).toDouble() / 1200 /
                                        (1 - 1 / std::pow(g, 336))));

    // The term in months counts the same.
    MainInputs months;
    // 360 months is the same term as 30 years, so the result must be identical and not merely
    // close.
    months.term = "360";
    months.unitYears = false;
    EXPECT_EQ(yearPayment(f, " 25", "9", months, kUs), higher);
    // A rate that does not read: the record's own rate.
    EXPECT_EQ(yearPayment(f, " 25", "x", thirtyYears(), kUs), same);
}

TEST(YearPayment, UndefinedCasesKeepThePayment) {
    const LoanFile f = thirtyYearLoan();
    EXPECT_EQ(yearPayment(f, " 25", "0", thirtyYears(), kUs), f.records[23].balance.dividedBy(336));  // no interest
    MainInputs two;
    two.term = "2";
    EXPECT_EQ(yearPayment(f, " 25", "7.5", two, kUs), std::nullopt);             // no payments left
    EXPECT_EQ(yearPayment(f, " 999", "7.5", thirtyYears(), kUs), std::nullopt);  // past the schedule
    MainInputs blank;
    EXPECT_EQ(yearPayment(f, " 25", "7.5", blank, kUs), std::nullopt);  // no term
    // The balance times the rate is beyond an amount.
    EXPECT_EQ(yearPayment(f, " 25", "99999999999", thirtyYears(), kUs), std::nullopt);
    // The rate itself is beyond an amount.
    EXPECT_EQ(yearPayment(f, " 25", "1" + std::string(20, '0'), thirtyYears(), kUs), std::nullopt);
}

// ---- boxes -----------------------------------------------------------------

TEST(YearViewBoxes, CurrencyOnLeaving) {
    EXPECT_EQ(currencyOnLeaving("1234.5", kUs), "$1,234.50");
    EXPECT_EQ(currencyOnLeaving("-", kUs), "-");
    EXPECT_EQ(currencyOnLeaving("", kUs), "");
}

// ---- double-click operations -------------------------------------------------

std::vector<std::string> twelve(const std::string& text) { return std::vector<std::string>(12, text); }

TEST(YearViewDoubleClick, ExtraPaymentCarriedForward) {
    auto extras = twelve("$0.00");
    extras[3] = "$100.00";
    extras[6] = "$50.00";
    extras[1] = "$7.00";
    const auto out = carryExtraForward(extras, 3, kUs);
    EXPECT_EQ(out[1], "$7.00");
    EXPECT_EQ(out[3], "$100.00");
    EXPECT_EQ(out[4], "$100.00");
    EXPECT_EQ(out[5], "$100.00");
    EXPECT_EQ(out[6], "$150.00");
    for (int i = 7; i < 12; ++i) EXPECT_EQ(out[i], "$100.00") << i;

    EXPECT_EQ(carryExtraForward(extras, 11, kUs), extras);  // nothing after the last row
    auto typed = extras;
    typed[3] = "$";
    EXPECT_EQ(carryExtraForward(typed, 3, kUs), typed);  // not a number: nothing added
    auto shortYear = extras;
    shortYear[9] = shortYear[10] = shortYear[11] = "";
    const auto last = carryExtraForward(shortYear, 3, kUs);
    EXPECT_EQ(last[8], "$100.00");
    EXPECT_EQ(last[9], "");  // empty rows beyond the loan stay empty
}

// The displayed payment is the sum of row 0's interest and principal as shown. The typed amount
// minus that sum is added to each filled extra, so 679.21 - 699.21 = -20.00 turns $0.00 into
// ($20.00) and $100.00 into $80.00. Parentheses are the currency form of a negative amount.
TEST(YearViewDoubleClick, FixedRatePaymentDifferenceOfEitherSign) {
    auto extras = twelve("$0.00");
    extras[2] = "$100.00";
    extras[5] = "";
    // Typed 20 dollars below the displayed payment 625.00 + 74.21 = 699.21.
    const auto lower = spreadPaymentDifference("$625.00", "$74.21", "679.21", extras, kUs);
    EXPECT_EQ(lower.payment, "$699.21");
    EXPECT_EQ(lower.extras[0], "($20.00)");
    EXPECT_EQ(lower.extras[2], "$80.00");
    EXPECT_EQ(lower.extras[5], "");
    // Above it, rounded to displayed cents first: 750.004 -> 750.00.
    const auto higher = spreadPaymentDifference("$625.00", "$74.21", "$750.004", extras, kUs);
    EXPECT_EQ(higher.extras[0], "$50.79");
    EXPECT_EQ(higher.extras[2], "$150.79");
    // A payment that does not read: MPay still becomes S, the extras stay.
    const auto unread = spreadPaymentDifference("$625.00", "$74.21", "$", extras, kUs);
    EXPECT_EQ(unread.payment, "$699.21");
    EXPECT_EQ(unread.extras, extras);
    // No row 0 (paid-off presentation): nothing at all.
    const auto none = spreadPaymentDifference("", "", "$700.00", extras, kUs);
    EXPECT_EQ(none.payment, std::nullopt);
    EXPECT_EQ(none.extras, extras);
}

// 699.2145 is the worked example's payment; 750 − 699.2145 = 50.7855.
TEST(YearViewDoubleClick, AdjustablePaymentOnlyAddsAPositiveDifference) {
    const auto extras = twelve("$0.00");
    const auto above = spreadPaymentAboveYearPayment(money("699.2145"), "$750.00", extras, kUs);
    EXPECT_EQ(above.payment, "$699.21");
    EXPECT_EQ(above.extras[0], "$50.79");  // 50.7855 shown at cents
    const auto below = spreadPaymentAboveYearPayment(money("699.2145"), "$650.00", extras, kUs);
    EXPECT_EQ(below.payment, "$699.21");
    EXPECT_EQ(below.extras, extras);
    const auto unknown = spreadPaymentAboveYearPayment(std::nullopt, "$650.00", extras, kUs);
    EXPECT_EQ(unknown.payment, std::nullopt);
    EXPECT_EQ(unknown.extras, extras);
}

// ---- paging ------------------------------------------------------------------

PagingAction reopen(int before, int scroll = 0) { return {PagingAction::Kind::Reopen, before, scroll}; }
// The position stays 0 in a scroll action. Whole actions are compared, so a stray value in the
// unused member would fail the test.
PagingAction scrollTo(int v) { return {PagingAction::Kind::Scroll, 0, v}; }
const PagingAction kNothing{};

TEST(YearViewPaging, MonthlyKeys) {
    const PagingState year3{" 25", "$97,000.00", 30};
    EXPECT_EQ(monthlyPaging(PagingKey::PageDown, year3, kUs), reopen(36));
    EXPECT_EQ(monthlyPaging(PagingKey::PageUp, year3, kUs), reopen(12));
    EXPECT_EQ(monthlyPaging(PagingKey::FirstYear, year3, kUs), reopen(0));
    EXPECT_EQ(monthlyPaging(PagingKey::LastYear, year3, kUs), reopen(348));
    EXPECT_EQ(monthlyPaging(PagingKey::ThisYear, year3, kUs).kind, PagingAction::Kind::ThisYear);

    const PagingState year2{" 13", "$98,000.00", 30};
    EXPECT_EQ(monthlyPaging(PagingKey::PageUp, year2, kUs), reopen(0));
    const PagingState year1{" 1", "$99,000.00", 1};
    EXPECT_EQ(monthlyPaging(PagingKey::PageUp, year1, kUs), kNothing);
    EXPECT_EQ(monthlyPaging(PagingKey::LastYear, year1, kUs), reopen(0));  // a single year
    const PagingState lastYear{" 349", "$1.99", 30};
    EXPECT_EQ(monthlyPaging(PagingKey::PageDown, lastYear, kUs), kNothing);
    const PagingState justAbove{" 337", "$2.00", 30};
    EXPECT_EQ(monthlyPaging(PagingKey::PageDown, justAbove, kUs), reopen(348));
}

TEST(YearViewPaging, MonthlyKeysInThePaidOffPresentation) {
    const PagingState paidOff{"", "", 11};
    EXPECT_EQ(monthlyPaging(PagingKey::PageDown, paidOff, kUs), kNothing);
    EXPECT_EQ(monthlyPaging(PagingKey::PageUp, paidOff, kUs), reopen(120));              // the last year with payments
    EXPECT_EQ(monthlyPaging(PagingKey::PageUp, PagingState{"", "", 0}, kUs), kNothing);  // no schedule at all
}

TEST(YearViewPaging, BiweeklyPageDownScrollsThenOpensTheNextYear) {
    const PagingState year3{" 53", "$90,000.00", 30};
    int v = 0;
    std::vector<int> steps;
    PagingAction a;
    // Feeds each scroll position back in, as repeated key presses would. The loop ends with the
    // first action that is not a scroll, which stays in a for the check after it.
    while ((a = biweeklyPaging(PagingKey::PageDown, v, year3, kUs)).kind == PagingAction::Kind::Scroll) {
        v = a.scroll;
        steps.push_back(v);
    }
    // Two steps reach the bottom: 0 + 2850 = 2850, and the next step would pass the end and so
    // stops at 4000. One more press opens the next year at 52 + 26 = 78, scrolled to the top.
    EXPECT_EQ(steps, (std::vector<int>{2850, 4000}));
    EXPECT_EQ(a, reopen(78, 0));

    EXPECT_EQ(biweeklyPaging(PagingKey::PageDown, 285, year3, kUs), scrollTo(3135));
    // A step that lands near the bottom goes all the way: 580 + 2850 = 3430 is kept, while 600 +
    // 2850 = 3450 becomes 4000.
    EXPECT_EQ(biweeklyPaging(PagingKey::PageDown, 580, year3, kUs), scrollTo(3430));
    EXPECT_EQ(biweeklyPaging(PagingKey::PageDown, 600, year3, kUs), scrollTo(4000));
    // The $2.00 rule blocks only the opening of a next year. Scrolling within the last year still
    // works, as the press from position 0 shows.
    const PagingState last{" 755", "$1.30", 30};
    EXPECT_EQ(biweeklyPaging(PagingKey::PageDown, 4000, last, kUs), kNothing);
    EXPECT_EQ(biweeklyPaging(PagingKey::PageDown, 0, last, kUs), scrollTo(2850));
}

// The step up is 3420, longer than the 2850 down, so the way back does not retrace the same
// positions: 4000 - 3420 = 580, then 0. The previous year opens at 52 - 26 = 26 and is scrolled to
// 4000, so that reading continues from its last rows.
TEST(YearViewPaging, BiweeklyPageUpScrollsThenOpensThePreviousYearAtItsEnd) {
    const PagingState year3{" 53", "$90,000.00", 30};
    int v = 4000;
    std::vector<int> steps;
    PagingAction a;
    while ((a = biweeklyPaging(PagingKey::PageUp, v, year3, kUs)).kind == PagingAction::Kind::Scroll) {
        v = a.scroll;
        steps.push_back(v);
    }
    EXPECT_EQ(steps, (std::vector<int>{580, 0}));
    EXPECT_EQ(a, reopen(26, 4000));
    EXPECT_EQ(biweeklyPaging(PagingKey::PageUp, 0, PagingState{" 27", "$1.00", 30}, kUs), reopen(0, 4000));
    EXPECT_EQ(biweeklyPaging(PagingKey::PageUp, 0, PagingState{" 1", "$1.00", 30}, kUs), kNothing);
    // The two sides of the stop at the top: 3420 - 3420 = 0 and 3421 - 3420 = 1.
    EXPECT_EQ(biweeklyPaging(PagingKey::PageUp, 3420, year3, kUs), scrollTo(0));
    EXPECT_EQ(biweeklyPaging(PagingKey::PageUp, 3421, year3, kUs), scrollTo(1));
    // FirstYear and LastYear ignore the current scroll position and open at the top. The last year
    // starts at (30 - 1) * 26 = 754.
    EXPECT_EQ(biweeklyPaging(PagingKey::LastYear, 2850, year3, kUs), reopen(754));
    EXPECT_EQ(biweeklyPaging(PagingKey::FirstYear, 2850, year3, kUs), reopen(0));
}

// Gives the key presses that bring a row into view from a scroll position, with rows counted from
// 0 to 25. The presses move by the paging steps above: from 4000, one PageUp reaches 580, which is
// enough for row 13 but not for row 0, so row 0 takes two.
TEST(YearViewPaging, BiweeklyFocusFollowsTheRows) {
    using Keys = std::vector<PagingKey>;
    EXPECT_EQ(keysToRevealRow(12, 0), (Keys{PagingKey::PageDown}));
    EXPECT_EQ(keysToRevealRow(11, 0), Keys{});
    EXPECT_EQ(keysToRevealRow(0, 4000), (Keys{PagingKey::PageUp, PagingKey::PageUp}));
    EXPECT_EQ(keysToRevealRow(13, 4000), (Keys{PagingKey::PageUp}));
    // Row 14 at 4000 starts at 890, under the header strip's lower edge by the rule's count.
    EXPECT_EQ(keysToRevealRow(14, 4000), (Keys{PagingKey::PageUp}));
    EXPECT_EQ(keysToRevealRow(15, 4000), Keys{});
    EXPECT_EQ(keysToRevealRow(25, 4000), Keys{});
    EXPECT_EQ(keysToRevealRow(22, 2850), (Keys{PagingKey::PageDown}));
}

// The number is the year of the last record. A file without records gives 0, the value for which
// PageUp does nothing in the paid-off presentation.
TEST(YearViewPaging, LastYearNumber) {
    EXPECT_EQ(lastYearNumber(thirtyYearLoan()), 30);
    EXPECT_EQ(lastYearNumber(LoanFile{}), 0);
}

}  // namespace
}  // namespace quorvale
