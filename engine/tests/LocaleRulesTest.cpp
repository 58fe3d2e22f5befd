/*
 * Checks LocaleRules in both directions: typed text read as numbers, money, rates and dates, and
 * values written out as text. The first tests use default rules, which follow US forms; the last
 * two fill a LocaleSettings with other separators, symbol placement or date order. Tables of input
 * and expected result drive the longer tests, and some written forms are read back so that writer
 * and reader must agree. Each test builds its own rules, so the order of the tests does not
 * matter.
 */
#include "engine/LocaleRules.h"

#include "engine/Update.h"

#include <gtest/gtest.h>

namespace quorvale {
namespace {

using namespace std::chrono;

TEST(LocaleRules, WhatReadsAsANumber) {
    const LocaleRules us;
    // Where number is false, the value column is a filler and is not compared. The rows fix the
    // edges: digits may be missing on one side of the point but not on both, and brackets negate,
    // so a minus inside them is refused.
    const struct { const char* text; bool number; double value; } cases[] = {
        {"7.5", true, 7.5},          {"7.", true, 7},            {".5", true, 0.5},
        {"$150,000.00", true, 150000}, {"$150,000.0", true, 150000}, {"150000", true, 150000},
        {"-12", true, -12},          {"$-12", true, -12},        {"-$12", true, -12},
        {"($1,234.50)", true, -1234.5}, {" 42 ", true, 42},      {"+3", true, 3},
        {"", false, 0},              {"-", false, 0},            {".", false, 0},
        {"$", false, 0},             {"12abc", false, 0},        {"1.2.3", false, 0},
        {",5", false, 0},            {"1e5", false, 0},          {"(-5)", false, 0},
        {"($5", false, 0},           {"250a", false, 0},
    };
    for (const auto& c : cases) {
        const auto v = us.parseNumber(c.text);
        EXPECT_EQ(v.has_value(), c.number) << '"' << c.text << '"';
        // The first condition keeps an empty optional from being dereferenced. The second skips
        // the filler value when a text was read that should have been refused, which the line
        // above has already reported.
        if (v && c.number) {
            EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
        }
    }
}

TEST(LocaleRules, MoneyAndRatesReadExactly) {
    const LocaleRules us;
    EXPECT_EQ(us.parseMoney("$699.21"), Money::fromDecimalText("699.21"));
    EXPECT_EQ(us.parseMoney("($10,000.00)"), Money::fromDecimalText("-10000"));
    // The expected value is a float literal because 7.37 as a double is a different number, and an
    // exact comparison with it would fail.
    EXPECT_EQ(us.parseRate("7.37"), 7.37f);
    EXPECT_FALSE(us.parseMoney("$"));
}

TEST(LocaleRules, CurrencyFormat) {
    const LocaleRules us;
    // Two decimals are shown, with halves going away from zero: 1.005 gives $1.01 and -1.005 gives
    // ($1.01). 699.2145 stays at $699.21, as .45 of a cent is below the half.
    const struct { const char* in; const char* out; } cases[] = {
        {"1234.56", "$1,234.56"}, {"0", "$0.00"},           {"-1234.56", "($1,234.56)"},
        {"699.2145", "$699.21"},  {"1.005", "$1.01"},       {"-1.005", "($1.01)"},
        {"100000", "$100,000.00"}, {"1234567.891", "$1,234,567.89"}, {".0083", "$0.01"},
    };
    for (const auto& c : cases) EXPECT_EQ(us.currency(*Money::fromDecimalText(c.in)), c.out) << c.in;
    // What the currency format shows reads back as its number.
    EXPECT_EQ(us.parseMoney(us.currency(*Money::fromDecimalText("-98765.43"))), Money::fromDecimalText("-98765.43"));
}

TEST(LocaleRules, DateFormats) {
    const LocaleRules us;
    const Date d = 1997y / November / 10;
    EXPECT_EQ(us.mmddyyyy(1997y / December / 10), "12/10/1997");
    EXPECT_EQ(us.longDate(d), "November 10, 1997");
    EXPECT_EQ(us.monthYear(2027y / November / 10), "Nov. 2027");
    EXPECT_EQ(us.monthYear(2027y / May / 1), "May. 2027");
    EXPECT_EQ(us.shortDate(d), "11/10/1997");
    EXPECT_EQ(us.shortDate(2030y / January / 5), "1/5/2030");
    EXPECT_EQ(us.yearText(d), "1997");
}

TEST(LocaleRules, ReadingDates) {
    const LocaleRules us;
    // Two-digit years are placed relative to this date. Seen from 2026, 46 becomes 2046 and 47
    // becomes 1947, so a change of year here can change what those rows must expect.
    const Date today = 2026y / December / 20;
    const struct { const char* text; std::optional<Date> date; } cases[] = {
        {"11/10/1997", 1997y / November / 10}, {"1/5/2030", 2030y / January / 5},
        {"1997-11-10", 1997y / November / 10}, {"11/10/97", 1997y / November / 10},
        {"1/5/30", 2030y / January / 5},       {"1/5/46", 2046y / January / 5},
        {"1/5/47", 1947y / January / 5},       {"2/29/2024", 2024y / February / 29},
        {"2/29/2023", std::nullopt},           {"13/1/2020", std::nullopt},
        {"mm/dd/yyyy", std::nullopt},          {"", std::nullopt},
        {"1/5/203", std::nullopt},             {"1/5", std::nullopt},
        {"1-5/2020", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(us.parseDate(c.text, today), c.date) << c.text;
    // The short date form reads back as the same date, whatever the year.
    for (const Date d : {Date(1930y / March / 3), Date(2030y / March / 3), Date(2199y / December / 31)})
        EXPECT_EQ(us.parseDate(us.shortDate(d), today), d);
}

TEST(LocaleRules, OtherSettings) {
    LocaleSettings de;
    de.decimalSeparator = ',';
    de.thousandsSeparator = '.';
    de.currencySymbol = "EUR ";
    de.dateOrder = DateOrder::DayMonthYear;
    de.dateSeparator = '.';
    const LocaleRules rules(de);
    EXPECT_EQ(rules.parseNumber("1.234,5"), 1234.5);
    EXPECT_EQ(rules.currency(*Money::fromDecimalText("1234.5")), "EUR 1.234,50");
    EXPECT_EQ(rules.parseDate("10.11.1997", 2026y / December / 20), Date(1997y / November / 10));
    EXPECT_EQ(rules.rateText(7.5f), "7,5");
    // The input is in the plain form with a point, not in the form of the settings. The decimal
    // separator is exchanged and no thousands separator is added.
    EXPECT_EQ(rules.plainNumber("150000.25"), "150000,25");
}

// The French form: the symbol after the digits, a narrow no-break space
// grouping thousands (a typed blank groups as well), a minus for negatives.
TEST(LocaleRules, SymbolAfterTheDigits) {
    LocaleSettings fr;
    fr.decimalSeparator = ",";
    fr.thousandsSeparator = "\xE2\x80\xAF";
    fr.currencySymbol = "\xE2\x82\xAC";
    fr.currencyPlacement = CurrencyPlacement::After;
    fr.currencySpacing = "\xC2\xA0";
    fr.negativeCurrency = NegativeCurrency::LeadingMinus;
    const LocaleRules rules(fr);
    const Money amount = *Money::fromDecimalText("-1234567.5");
    const std::string shown = rules.currency(amount);
    // The literal is cut after each \xAF because a hex escape takes in every hex digit that
    // follows it: \xAF234 would be read as a single escape.
    EXPECT_EQ(shown, "-1\xE2\x80\xAF" "234\xE2\x80\xAF" "567,50\xC2\xA0\xE2\x82\xAC");
    EXPECT_EQ(rules.parseMoney(shown), amount);
    EXPECT_EQ(rules.parseMoney("1 234,5 \xE2\x82\xAC"), Money::fromDecimalText("1234.5"));
    EXPECT_EQ(rules.parseMoney("-\xE2\x82\xAC 5"), Money::fromDecimalText("-5"));
    EXPECT_TRUE(rules.isLoneCurrencySymbol("\xE2\x82\xAC"));
    EXPECT_FALSE(rules.isNumber("1.5"));   // "." is neither separator here
    EXPECT_EQ(rules.typedPointAsDecimal("1.", 1, true), "1,");
    // An amount with more digits than Money holds is still seen as one, separators and symbol included.
    EXPECT_TRUE(isAmountBeyondLimit("1\xE2\x80\xAF" "000\xE2\x80\xAF" "000\xE2\x80\xAF" "000\xE2\x80\xAF"
                                    "000\xE2\x80\xAF" "000\xE2\x80\xAF" "000,00\xC2\xA0\xE2\x82\xAC",
                                    rules));
    // The counterpart: a small amount with the same separators and symbol is within the limit, so
    // the form of the text alone does not decide.
    EXPECT_FALSE(isAmountBeyondLimit("1\xE2\x80\xAF" "000,00\xC2\xA0\xE2\x82\xAC", rules));
}

}  // namespace
}  // namespace quorvale
