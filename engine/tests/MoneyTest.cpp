// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestValues.h"
#include "engine/Date.h"
#include "engine/Money.h"
#include "engine/Rounding.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvale {
namespace {

using namespace test_values;

TEST(Money, FileTextDropsZerosAndTheLeadingZero) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"100000", "100000"}, {"699.2145", "699.2145"}, {"625.0000", "625"},  {"0", "0"},         {".0083", ".0083"},
        {"0.0083", ".0083"},  {"-.0041", "-.0041"},     {"74.2100", "74.21"}, {"-12.5", "-12.5"}, {"-0", "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(m(c.in).fileText(), c.out) << c.in;
    EXPECT_EQ(Money::fromUnits(std::numeric_limits<std::int64_t>::min()).fileText(), "-922337203685477.5808");
}

// The file form against one built from the standard library's digits, at
// every change in the number of digits and on random amounts of every size.
TEST(Money, FileTextHasEveryDigitAtEveryLength) {
    auto reference = [](std::int64_t units) {
        if (units == 0) return std::string("0");
        const std::uint64_t a = units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
        std::string text = units < 0 ? "-" : "";
        if (a / 10000 != 0) text += std::to_string(a / 10000);
        if (a % 10000 != 0) {
            std::string decimals = std::to_string(a % 10000 + 10000).substr(1);
            while (decimals.back() == '0') decimals.pop_back();
            text += "." + decimals;
        }
        return text;
    };
    std::vector<std::int64_t> units = {std::numeric_limits<std::int64_t>::min(),
                                       std::numeric_limits<std::int64_t>::max()};
    for (int digits = 0; digits <= 18; ++digits) {
        std::int64_t power = 1;
        for (int k = 0; k < digits; ++k) power *= 10;
        for (const std::int64_t u : {power - 1, power, power + 1, 9 * power})
            for (const std::int64_t sign : {1, -1}) units.push_back(sign * u);
    }
    std::mt19937_64 random(15);
    for (int i = 0; i < 20000; ++i)
        units.push_back(static_cast<std::int64_t>(random() >> (1 + random() % 63)) * (i % 2 == 0 ? 1 : -1));
    for (const std::int64_t u : units) EXPECT_EQ(Money::fromUnits(u).fileText(), reference(u)) << u;
}

TEST(Money, DecimalTextRoundsHalfToEvenBeyondFourDecimals) {
    const struct {
        const char* in;
        std::int64_t units;
    } cases[] = {
        {"1.00005", 10000}, {"1.00015", 10002}, {"1.000050001", 10001}, {"-1.00005", -10000},
        {"1.00025", 10002}, {"2.", 20000},      {".5", 5000},
    };
    for (const auto& c : cases) EXPECT_EQ(m(c.in).units(), c.units) << c.in;
    for (const char* bad : {"", "-", ".", "1.2.3", "1e5", "abc", "12a", "99999999999999999999"})
        EXPECT_FALSE(Money::fromDecimalText(bad)) << bad;
}

// The file form is read on a 64-bit path, longer texts on the exact general
// one: both agree on every amount, at the edge between them and beyond it.
TEST(Money, FileTextReadsBackOnEitherPath) {
    std::mt19937_64 random(14);
    for (int i = 0; i < 20000; ++i) {
        const auto units = static_cast<std::int64_t>(random() >> (1 + random() % 63)) * (i % 2 == 0 ? 1 : -1);
        const Money value = Money::fromUnits(units);
        const std::string text = value.fileText();
        const std::string fiveDecimals = text.find('.') == std::string::npos ? text + ".00000" : text + "0";
        EXPECT_EQ(Money::fromDecimalText(text), value) << text;
        EXPECT_EQ(Money::fromDecimalText(fiveDecimals), value) << fiveDecimals;
    }
    const std::pair<const char*, std::int64_t> cases[] = {
        {"99999999999999.9999", 999999999999999999},
        {"922337203685477.5807", std::numeric_limits<std::int64_t>::max()},
        {"+5.", 50000},
        {"-0", 0},
        {"00000000000000000012.5", 125000},
        {"-.0001", -1},
        {"-922337203685477.5808", std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto& [text, units] : cases) EXPECT_EQ(Money::fromDecimalText(text), Money::fromUnits(units)) << text;
    for (const char* bad : {"", ".", "-", "+", "1.2.3", "1e5", "12a", " 1"})
        EXPECT_FALSE(Money::fromDecimalText(bad)) << bad;
}

TEST(Money, FromDoubleRoundsTheExactBinaryValueHalfToEven) {
    EXPECT_EQ(Money::fromDouble(699.21448)->units(), 6992145);
    EXPECT_EQ(Money::fromDouble(0.00005)->units(), 1);  // the double lies just above the half
    EXPECT_EQ(Money::fromDouble(0.00015)->units(), 1);  // ... and this one just below
    EXPECT_EQ(Money::fromDouble(2.5)->units(), 25000);
    EXPECT_EQ(Money::fromDouble(static_cast<double>(7.37f))->units(), 73700);  // 7.3699998...
    EXPECT_FALSE(Money::fromDouble(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(Money::fromDouble(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(Money::fromDouble(1e300));
}

TEST(Money, ProductsAndQuotientsAreExactThenHalfToEven) {
    // 100000 x 7.5 = 750000; / 1200 = 625 exactly.
    EXPECT_EQ(m("100000").times(m("7.5")).dividedBy(1200), m("625"));
    // Ties on the fourth decimal go to the even neighbour, both signs.
    EXPECT_EQ(Money::fromUnits(5).dividedBy(10).units(), 0);
    EXPECT_EQ(Money::fromUnits(15).dividedBy(10).units(), 2);
    EXPECT_EQ(Money::fromUnits(-15).dividedBy(10).units(), -2);
    EXPECT_EQ(Money::fromUnits(-25).dividedBy(10).units(), -2);
    EXPECT_EQ(Money::fromUnits(16).dividedBy(10).units(), 2);
    EXPECT_EQ(m("0.0001").times(m("0.5")).units(), 0);  // .00005 -> 0
    EXPECT_EQ(m("0.0003").times(m("0.5")).units(), 2);  // .00015 -> .0002
    // Products beyond 64 bits stay exact through 128-bit intermediates.
    EXPECT_EQ(m("100000000000").times(m("30")), m("3000000000000"));
    EXPECT_EQ(m("12.34").times(7), m("86.38"));
}

TEST(Money, WholeCentsRoundHalvesUpAndDisplayCentsAwayFromZero) {
    const struct {
        const char* in;
        std::int64_t whole;
        std::int64_t away;
    } cases[] = {
        {"699.2145", 69921, 69921}, {"699.215", 69922, 69922}, {"699.2149", 69921, 69921},
        {"-1.005", -100, -101},     {"-1.0051", -101, -101},   {"322.5705", 32257, 32257},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m(c.in).wholeCents(), c.whole) << c.in;
        EXPECT_EQ(m(c.in).centsHalfAwayFromZero(), c.away) << c.in;
    }
    // The largest and smallest amounts round without overflow.
    const Money largest = Money::fromUnits(std::numeric_limits<std::int64_t>::max());
    const Money smallest = Money::fromUnits(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(largest.wholeCents(), 92233720368547758);
    EXPECT_EQ(largest.centsHalfAwayFromZero(), 92233720368547758);
    EXPECT_EQ(smallest.wholeCents(), -92233720368547758);
    EXPECT_EQ(smallest.centsHalfAwayFromZero(), -92233720368547758);
}

// Each operation at the edge of the 64-bit range: the last result that fits
// comes out exact, one unit beyond throws AmountOverflow (hand-worked from
// INT64_MAX = 922337203685477.5807 and INT64_MIN = -922337203685477.5808).
struct EdgeCase {
    const char* name;
    std::function<Money()> operation;
    std::optional<Money> result;  // empty: the operation throws
    const char* operationWord;    // what the message names when it throws
};
// googletest finds this overload by argument-dependent lookup and prints the name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const EdgeCase& c, std::ostream* out) { *out << c.name; }

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
const Money kLargest = Money::fromUnits(kMax);
const Money kSmallest = Money::fromUnits(kMin);
const Money kUnit = Money::fromUnits(1);

// Takes a 128-bit numerator, so that cases can place the exact quotient half a unit from the
// limit, which a 64-bit amount cannot express.
Money halfEvenQuotient(__int128 n, std::int64_t d) { return Money::fromUnits(divideHalfEven(n, d)); }

class MoneyEdge : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(MoneyEdge, FitsExactlyOrThrows) {
    const EdgeCase& c = GetParam();
    if (c.result) {
        EXPECT_EQ(c.operation(), *c.result);
        return;
    }
    try {
        // Control gets past this line only if nothing was thrown, and the failure then shows the
        // amount that came out instead.
        const Money wrapped = c.operation();
        ADD_FAILURE() << "no overflow reported; the result was " << wrapped;
    } catch (const std::overflow_error& e) {
        // Caught through the base class and then checked for the exact type: callers that handle
        // only std::overflow_error must receive it as well.
        EXPECT_NE(dynamic_cast<const AmountOverflow*>(&e), nullptr);
        EXPECT_EQ(std::string(e.what()), std::string(c.operationWord) + " leaves the range of an exact amount");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edges, MoneyEdge,
    ::testing::Values(
        EdgeCase{"LargestPlusNothing", [] { return kLargest + Money(); }, kLargest, ""},
        EdgeCase{"LargestPlusAUnit", [] { return kLargest + kUnit; }, std::nullopt, "a sum"},
        EdgeCase{"SmallestPlusLargest", [] { return kSmallest + kLargest; }, Money::fromUnits(-1), ""},
        EdgeCase{"SmallestPlusMinusAUnit", [] { return kSmallest + -kUnit; }, std::nullopt, "a sum"},
        EdgeCase{"SmallestMinusAUnit", [] { return kSmallest - kUnit; }, std::nullopt, "a difference"},
        EdgeCase{"LargestMinusMinusAUnit", [] { return kLargest - -kUnit; }, std::nullopt, "a difference"},
        EdgeCase{"MinusOneMinusLargest", [] { return -kUnit - kLargest; }, kSmallest, ""},
        EdgeCase{"ZeroMinusSmallest", [] { return Money() - kSmallest; }, std::nullopt, "a difference"},
        EdgeCase{"LargestAddedInPlace",
                 [] {
                     Money x = kLargest;
                     x += kUnit;
                     return x;
                 },
                 std::nullopt, "a sum"},
        EdgeCase{"SmallestTakenInPlace",
                 [] {
                     Money x = kSmallest;
                     x -= kUnit;
                     return x;
                 },
                 std::nullopt, "a difference"},
        EdgeCase{"NegatedLargest", [] { return -kLargest; }, Money::fromUnits(kMin + 1), ""},
        EdgeCase{"NegatedSmallest", [] { return -kSmallest; }, std::nullopt, "a negation"},
        // A whole factor: exact, or beyond the range (INT64_MAX is a multiple of 7).
        EdgeCase{"SeventhOfLargestTimesSeven", [] { return Money::fromUnits(kMax / 7).times(7); }, kLargest, ""},
        EdgeCase{"HalfOfLargestAndAUnitTimesTwo", [] { return Money::fromUnits(kMax / 2 + 1).times(2); }, std::nullopt,
                 "a product"},
        EdgeCase{"SmallestTimesOne", [] { return kSmallest.times(1); }, kSmallest, ""},
        EdgeCase{"SmallestTimesMinusOne", [] { return kSmallest.times(-1); }, std::nullopt, "a product"},
        EdgeCase{"LargestWholeDollars", [] { return Money::fromWhole(kMax / Money::kScale); },
                 Money::fromUnits(kMax / Money::kScale * Money::kScale), ""},
        EdgeCase{"WholeDollarsBeyond", [] { return Money::fromWhole(kMax / Money::kScale + 1); }, std::nullopt,
                 "a product"},
        // An amount factor: the 128-bit product rounded to four decimals must fit.
        EdgeCase{"LargestTimesOneDollar", [] { return kLargest.times(Money::fromWhole(1)); }, kLargest, ""},
        EdgeCase{"LargestTimesADollarAndAUnit", [] { return kLargest.times(Money::fromUnits(10001)); }, std::nullopt,
                 "a quotient"},
        EdgeCase{"SmallestTimesMinusOneDollar", [] { return kSmallest.times(Money::fromWhole(-1)); }, std::nullopt,
                 "a quotient"},
        // Half a unit below the largest rounds down to the even neighbour; half
        // a unit above it rounds up, out of the range.
        EdgeCase{"QuotientHalfBelowLargestEven",
                 [] { return halfEvenQuotient(2 * static_cast<__int128>(kMax) - 1, 2); }, Money::fromUnits(kMax - 1),
                 ""},
        EdgeCase{"QuotientRoundedPastLargest", [] { return halfEvenQuotient(2 * static_cast<__int128>(kMax) + 1, 2); },
                 std::nullopt, "a quotient"},
        EdgeCase{"QuotientOfTwiceLargest", [] { return halfEvenQuotient(2 * static_cast<__int128>(kMax), 1); },
                 std::nullopt, "a quotient"},
        EdgeCase{"SmallestByOne", [] { return kSmallest.dividedBy(1); }, kSmallest, ""},
        EdgeCase{"SmallestByMinusOne", [] { return kSmallest.dividedBy(-1); }, std::nullopt, "a quotient"},
        EdgeCase{"SmallestBySmallestDivisor", [] { return kSmallest.dividedBy(kMin); }, kUnit, ""},
        EdgeCase{"LargestBySmallestDivisor", [] { return kLargest.dividedBy(kMin); }, kUnit.times(-1), ""},
        EdgeCase{"ByZero", [] { return kUnit.dividedBy(0); }, std::nullopt, "a division by zero"}),
    [](const auto& info) { return std::string(info.param.name); });

// The in-place operators must check the range before they store anything, so a caller that catches
// the exception still holds the old amount.
TEST(Money, FailedInPlaceArithmeticLeavesTheAmount) {
    Money x = kLargest;
    EXPECT_THROW(x += kUnit, AmountOverflow);
    EXPECT_EQ(x, kLargest);
    x = kSmallest;
    EXPECT_THROW(x -= kUnit, AmountOverflow);
    EXPECT_EQ(x, kSmallest);
}

// The checked operators still evaluate at compile time.
static_assert((Money::fromUnits(2) + Money::fromUnits(3) - Money::fromUnits(1)).units() == 4);
// -20000 units x 3 = -60000. An overflow in a constant expression would reach a throw, which stops
// the compilation.
static_assert((-Money::fromWhole(2)).times(3).units() == -60000);

TEST(Rounding, WholeNumbersAndPlainText) {
    EXPECT_EQ(roundHalfEven(14.5), 14);
    EXPECT_EQ(roundHalfEven(15.5), 16);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    // Any fraction lifts the result to the next whole number: 186 / 12 = 15.5 gives 16, while the
    // exact 360 / 12 stays 30.
    EXPECT_EQ(raiseToWhole(186.0 / 12), 16);
    EXPECT_EQ(raiseToWhole(360.0 / 12), 30);
    EXPECT_EQ(raiseToWhole(1400.0 / 365), 4);
    EXPECT_EQ(raiseToWhole(780.0 * 14 / 365), 30);
    // Goes down to the next lower whole number, where a cast to an integer would cut -0.5 to 0.
    EXPECT_EQ(integerPart(-0.5), -1);
    EXPECT_FALSE(roundHalfEven(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(rateFileText(7.37f), "7.37");
    EXPECT_EQ(rateFileText(8.125f), "8.125");
    // The file form drops the zero before the point and the display form on the next line keeps
    // it, so the two are not interchangeable.
    EXPECT_EQ(rateFileText(0.5f), ".5");
    EXPECT_EQ(rateDisplayText(0.5f), "0.5");
    EXPECT_EQ(rateFileText(15.5f), "15.5");
    EXPECT_EQ(plainNumberText(251715.6, 15), "251715.6");
    // Fifteen digits keep the binary noise of a double sum; summaries go through Money.
    EXPECT_EQ(plainNumberText(51119.5506999998, 15), "51119.5506999998");
    EXPECT_EQ(plainNumberText(1e20, 15), "100000000000000000000");
}

TEST(Dates, MonthArithmeticClampsAndChainsDrift) {
    using namespace std::chrono;
    const Date jan31 = 2024y / January / 31;
    EXPECT_EQ(addMonths(jan31, 1), 2024y / February / 29);
    // Counted from the 31st itself, March gets its full day back; only the chained step further
    // down carries the shortened day along.
    EXPECT_EQ(addMonths(jan31, 2), 2024y / March / 31);
    EXPECT_EQ(addMonths(2023y / January / 31, 1), 2023y / February / 28);
    EXPECT_EQ(addMonths(1997y / November / 10, 360), 2027y / November / 10);
    EXPECT_EQ(addMonths(2024y / March / 31, -1), 2024y / February / 29);
    // Chained: Feb 29 -> Mar 29, the lowered day stays lowered.
    EXPECT_EQ(nextMonthlyDateChained(addMonths(jan31, 1)), 2024y / March / 29);
    // Payment k falls 14 x k days after the start: 27 x 14 = 378 days = 54 weeks. The start date
    // itself is therefore not a payment date.
    EXPECT_EQ(biweeklyPaymentDate(1997y / November / 10, 27), addDays(1997y / November / 10, 54 * 7));
    // Counts calendar months and ignores the day: November to January is 2, although only 32 days
    // lie between the dates.
    EXPECT_EQ(monthsBetween(1997y / November / 30, 1998y / January / 1), 2);
}

// The month steps in plain integers are the calendar types' arithmetic, for
// every day a month can start on, across leap years (1900 and 2100 are none,
// 2000 is one), forwards and back; and a schedule's dates in turn are the
// ones counted from its start.
TEST(Dates, MonthStepsAreTheCalendarArithmetic) {
    using namespace std::chrono;
    const auto byCalendar = [](Date date, int months) {
        const year_month ym = year_month(date.year(), date.month()) + std::chrono::months(months);
        const day last = year_month_day_last(ym.year(), month_day_last(ym.month())).day();
        return Date(ym.year(), ym.month(), date.day() > last ? last : date.day());
    };
    for (const int y : {1, 1899, 1900, 1999, 2000, 2023, 2024, 2100, 9999}) {
        for (unsigned m = 1; m <= 12; ++m) {
            for (const unsigned d : {1u, 10u, 28u, 29u, 30u, 31u}) {
                const Date start{year(y), month(m), day(d)};
                for (const int months : {-25, -13, -12, -1, 0, 1, 2, 11, 12, 13, 59, 360, 32767})
                    ASSERT_EQ(addMonths(start, months), byCalendar(start, months))
                        << y << "-" << m << "-" << d << " + " << months;
                ASSERT_EQ(addOneMonth(start), byCalendar(start, 1));
                MonthlyDates dates(start);
                for (int k = 1; k <= 40; ++k) ASSERT_EQ(dates.next(), monthlyPaymentDate(start, k)) << k;
            }
        }
    }
}

TEST(Dates, TodayComesFromWholeSecondsPastTheNanosecondClockRange) {
    using namespace std::chrono;
    // Noon UTC, so that every time zone within twelve hours gives the same day.
    const struct {
        const char* what;
        sys_days day;
    } cases[] = {
        {"the example loan's start", sys_days(1997y / November / 10)},
        {"after the nanosecond clock overflows (2262-04-11)", sys_days(2300y / January / 1)},
        {"the last day a loan file holds", sys_days(9999y / December / 31)},
    };
    for (const auto& c : cases) {
        const std::time_t noon =
            static_cast<std::time_t>(c.day.time_since_epoch().count()) * 86400 + std::time_t{12} * 3600;
        EXPECT_EQ(localDateAt(noon), Date(c.day)) << c.what;
    }
}

TEST(Dates, EveryDayRoundTripsThroughTheFileForm) {
    using namespace std::chrono;
    // Covers some 110,000 days, with 2000 as a leap year and 1900 and 2100 as common ones. The
    // assertion inside ends the test at the first bad day instead of reporting every later one.
    for (sys_days d = sys_days(1900y / January / 1); d <= sys_days(2199y / December / 31); d += days(1)) {
        const Date date(d);
        ASSERT_EQ(parseIsoDate(isoDateText(date)), date);
    }
    for (const char* bad : {"1997-02-30", "1997-13-01", "97-01-01", "1997-1", "1997-01-01x", ""})
        EXPECT_FALSE(parseIsoDate(bad)) << bad;
}

}  // namespace
}  // namespace quorvale
