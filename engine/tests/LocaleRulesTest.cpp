// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/LocaleRules.h"
#include "engine/NamedLocales.h"

#include "engine/NamedLocales.h"
#include "engine/Update.h"

#include <array>

#include <gtest/gtest.h>

namespace quorvale {
namespace {

using namespace std::chrono;

TEST(LocaleRules, WhatReadsAsANumber) {
    const LocaleRules us;
    const struct {
        const char* text;
        bool number;
        double value;
    } cases[] = {
        {"7.5", true, 7.5},
        {"7.", true, 7},
        {".5", true, 0.5},
        {"$150,000.00", true, 150000},
        {"$150,000.0", true, 150000},
        {"150000", true, 150000},
        {"-12", true, -12},
        {"$-12", true, -12},
        {"-$12", true, -12},
        {"($1,234.50)", true, -1234.5},
        {" 42 ", true, 42},
        {"+3", true, 3},
        {"", false, 0},
        {"-", false, 0},
        {".", false, 0},
        {"$", false, 0},
        {"12abc", false, 0},
        {"1.2.3", false, 0},
        {",5", false, 0},
        {"1e5", false, 0},
        {"(-5)", false, 0},
        {"($5", false, 0},
        {"250a", false, 0},
    };
    for (const auto& c : cases) {
        const auto v = us.parseNumber(c.text);
        EXPECT_EQ(v.has_value(), c.number) << '"' << c.text << '"';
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
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"1234.56", "$1,234.56"}, {"0", "$0.00"},        {"-1234.56", "($1,234.56)"}, {"699.2145", "$699.21"},
        {"1.005", "$1.01"},       {"-1.005", "($1.01)"}, {"100000", "$100,000.00"},   {"1234567.891", "$1,234,567.89"},
        {".0083", "$0.01"},
    };
    for (const auto& c : cases) EXPECT_EQ(us.currency(*Money::fromDecimalText(c.in)), c.out) << c.in;
    // What the currency format shows reads back as its number.
    EXPECT_EQ(us.parseMoney(us.currency(*Money::fromDecimalText("-98765.43"))), Money::fromDecimalText("-98765.43"));
}

// Two amounts a message compares differ as shown: "The payment $288.46 does
// not cover the interest of $288.46" (a 32,767-biweek loan) showed them equal.
TEST(LocaleRules, AmountsComparedInAMessageDifferAsShown) {
    const LocaleRules us;
    const auto m = [](const char* text) { return *Money::fromDecimalText(text); };
    EXPECT_EQ(us.currencyApartFrom(m("288.46"), m("288.4615")), "$288.4600");
    EXPECT_EQ(us.currencyApartFrom(m("288.4615"), m("288.46")), "$288.4615");
    EXPECT_EQ(us.currencyApartFrom(m("-1234.0049"), m("-1234.0001")), "($1,234.0049)");
    // Apart at cents, or the very same amount: the usual two decimals.
    EXPECT_EQ(us.currencyApartFrom(m("624.90"), m("625")), "$624.90");
    EXPECT_EQ(us.currencyApartFrom(m("625"), m("625")), "$625.00");
    const LocaleRules de(*namedLocaleSettings("de_DE"));
    EXPECT_EQ(de.currencyApartFrom(m("1288.46"), m("1288.4615")), "1.288,4600\u00A0€");  // a no-break space
}

TEST(LocaleRules, DateFormats) {
    const LocaleRules us;
    const Date d = 1997y / November / 10;
    EXPECT_EQ(us.numericDate(1997y / December / 10), "12/10/1997");
    EXPECT_EQ(us.longDate(d), "November 10, 1997");
    EXPECT_EQ(us.monthYear(2027y / November / 10), "Nov. 2027");
    EXPECT_EQ(us.monthYear(2027y / May / 1), "May. 2027");
    EXPECT_EQ(us.shortDate(d), "11/10/1997");
    EXPECT_EQ(us.shortDate(2030y / January / 5), "1/5/2030");
    EXPECT_EQ(us.yearText(d), "1997");
}

TEST(LocaleRules, ReadingDates) {
    const LocaleRules us;
    const Date today = 2026y / December / 20;
    const struct {
        const char* text;
        std::optional<Date> date;
    } cases[] = {
        {"11/10/1997", 1997y / November / 10},
        {"1/5/2030", 2030y / January / 5},
        {"1997-11-10", 1997y / November / 10},
        {"11/10/97", 1997y / November / 10},
        {"1/5/30", 2030y / January / 5},
        {"1/5/46", 2046y / January / 5},
        {"1/5/47", 1947y / January / 5},
        {"2/29/2024", 2024y / February / 29},
        {"2/29/2023", std::nullopt},
        {"13/1/2020", std::nullopt},
        {"mm/dd/yyyy", std::nullopt},
        {"", std::nullopt},
        {"1/5/203", std::nullopt},
        {"1/5", std::nullopt},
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
    EXPECT_EQ(shown,
              "-1\xE2\x80\xAF"
              "234\xE2\x80\xAF"
              "567,50\xC2\xA0\xE2\x82\xAC");
    EXPECT_EQ(rules.parseMoney(shown), amount);
    EXPECT_EQ(rules.parseMoney("1 234,5 \xE2\x82\xAC"), Money::fromDecimalText("1234.5"));
    EXPECT_EQ(rules.parseMoney("-\xE2\x82\xAC 5"), Money::fromDecimalText("-5"));
    EXPECT_TRUE(rules.isLoneCurrencySymbol("\xE2\x82\xAC"));
    EXPECT_FALSE(rules.isNumber("1.5"));  // "." is neither separator here
    EXPECT_EQ(rules.typedPointAsDecimal("1.", 1, true), "1,");
    // An amount with more digits than Money holds is still seen as one, separators and symbol included.
    EXPECT_TRUE(
        isAmountBeyondLimit("1\xE2\x80\xAF"
                            "000\xE2\x80\xAF"
                            "000\xE2\x80\xAF"
                            "000\xE2\x80\xAF"
                            "000\xE2\x80\xAF"
                            "000\xE2\x80\xAF"
                            "000,00\xC2\xA0\xE2\x82\xAC",
                            rules));
    EXPECT_FALSE(
        isAmountBeyondLimit("1\xE2\x80\xAF"
                            "000,00\xC2\xA0\xE2\x82\xAC",
                            rules));
}

// ---- the five settings side by side -----------------------------------------

constexpr std::array<const char*, 5> kTableLocales = {"en_US", "en_GB", "de_DE", "de_CH", "fr_FR"};

std::array<LocaleRules, 5> tableRules() {
    std::array<LocaleRules, 5> out;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = LocaleRules(*namedLocaleSettings(kTableLocales[i]));
    return out;
}

// The text with "G" and "D" replaced by the settings' group and decimal separators.
std::string inOwnSeparators(std::string_view pattern, const LocaleSettings& s) {
    std::string out;
    for (const char c : pattern) {
        if (c == 'G') out += s.thousandsSeparator;
        else if (c == 'D') out += s.decimalSeparator;
        else out += c;
    }
    return out;
}

// A committed number reads with strict groups: a separator in the wrong place
// is refused rather than read as a number ten or a hundred times off. The
// values are what the text says to a reader of each settings' own forms.
TEST(LocaleTable, GroupingIsStrictWhereANumberIsCommitted) {
    constexpr std::optional<double> no;
    const auto rules = tableRules();
    const struct {
        const char* text;
        std::array<std::optional<double>, 5> value;  // en_US, en_GB, de_DE, de_CH, fr_FR
    } literal[] = {
        {"99.5", {99.5, 99.5, no, 99.5, no}},
        {"99,5", {no, no, 99.5, no, 99.5}},
        {"1.00", {1, 1, no, 1, no}},
        {"1,00", {no, no, 1, no, 1}},
        {"9.9.9.9", {no, no, no, no, no}},
        {"9,9,9,9", {no, no, no, no, no}},
        {"1,00.5", {no, no, no, no, no}},
        {"1.000", {1, 1, 1000, 1, no}},
        {"1,000", {1000, 1000, 1, no, 1}},
        {"1.000,50", {no, no, 1000.5, no, no}},
        {"1,000.50", {1000.5, 1000.5, no, no, no}},
        {"1234,567", {no, no, 1234.567, no, 1234.567}},
        {"1,0000", {no, no, 1, no, 1}},
        {"1,", {no, no, 1, no, 1}},
        {"1.", {1, 1, no, 1, no}},
        {",5", {no, no, 0.5, no, 0.5}},
        {"12,345,678", {12345678, 12345678, no, no, no}},
        {"200.5", {200.5, 200.5, no, 200.5, no}},
        {",100", {no, no, 0.1, no, 0.1}},
        {".100", {0.1, 0.1, no, 0.1, no}},
        {"1.000.", {no, no, no, no, no}},
        {"1,000,", {no, no, no, no, no}},
    };
    for (const auto& c : literal)
        for (std::size_t i = 0; i < rules.size(); ++i)
            EXPECT_EQ(rules[i].parseNumber(c.text), c.value[i]) << kTableLocales[i] << " \"" << c.text << '"';

    // The same shapes in each settings' own separators.
    const struct {
        const char* pattern;
        std::optional<double> value;
    } own[] = {
        {"99D5", 99.5}, {"1G000D50", 1000.5}, {"12G345G678", 12345678}, {"-1G000", -1000},
        {"1G00", no},   {"1G00D5", no},       {"9G9G9G9", no},          {"1234G567", no},
        {"1G0000", no}, {"1D000G000", no},    {"1G000G00D5", no},       {"D5", 0.5},
    };
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const LocaleSettings& s = rules[i].settings();
        for (const auto& c : own) {
            const std::string text = inOwnSeparators(c.pattern, s);
            EXPECT_EQ(rules[i].parseNumber(text), c.value) << kTableLocales[i] << " " << c.pattern;
        }
        // While typing, any group is kept, so that 1G000 can be typed key by key.
        EXPECT_TRUE(rules[i].isPartialNumber(inOwnSeparators("1G00", s))) << kTableLocales[i];
        EXPECT_TRUE(rules[i].isMisgrouped(inOwnSeparators("9G9G9G9", s))) << kTableLocales[i];
        EXPECT_FALSE(rules[i].isMisgrouped(inOwnSeparators("1G000D5", s))) << kTableLocales[i];
        // What the currency format shows still reads back.
        for (const char* amount : {"1234567.89", "-1234.5", "0.5", "999"}) {
            const Money m = *Money::fromDecimalText(amount);
            EXPECT_EQ(rules[i].parseMoney(rules[i].currency(m)), m) << kTableLocales[i] << " " << amount;
        }
    }
    // A typed blank groups French thousands, with the same strictness.
    EXPECT_EQ(rules[4].parseNumber("1 000,50"), 1000.5);
    EXPECT_EQ(rules[4].parseNumber("10 5"), no);
}

TEST(LocaleTable, TheHintWritesANumberAsTheSettingsDo) {
    const auto rules = tableRules();
    EXPECT_EQ(rules[0].numberHint(), "Type 99.5 or 1,000.50");
    EXPECT_EQ(rules[2].numberHint(), "Type 99,5 or 1.000,50");
    for (const LocaleRules& r : rules) {
        // Both examples in the hint read as the numbers they stand for.
        const std::string hint = r.numberHint();
        const std::size_t or_ = hint.find(" or ");
        EXPECT_EQ(r.parseNumber(hint.substr(5, or_ - 5)), 99.5) << hint;
        EXPECT_EQ(r.parseNumber(hint.substr(or_ + 4)), 1000.5) << hint;
    }
}

// Options of the command line are read as if typed key by key into the box:
// a "." that cannot group thousands is the decimal separator, as in the windows.
TEST(LocaleTable, TypedKeysTakeThePointAsTheBoxesDo) {
    const auto rules = tableRules();
    const LocaleRules& de = rules[2];
    EXPECT_EQ(de.typedKeys("7.5", false), "7,5");
    EXPECT_EQ(de.typedKeys("99.5", true), "99.5");  // could group: refused when read
    EXPECT_FALSE(de.parseMoney(de.typedKeys("99.5", true)));
    EXPECT_EQ(de.typedKeys("1.000.5", true), "1.000.5");
    EXPECT_EQ(de.typedKeys("1.0000.5", true), "1.0000,5");
    EXPECT_EQ(de.typedKeys("1,5.", true), "1,5,");
    EXPECT_EQ(de.parseNumber(de.typedKeys("1.000", true)), 1000);
    for (const LocaleRules& r : {rules[0], rules[1], rules[3]}) EXPECT_EQ(r.typedKeys("7.5", false), "7.5");
}

TEST(LocaleTable, DatesInTheSettingsOrder) {
    const auto rules = tableRules();
    const Date today = 2026y / December / 20;
    const struct {
        const char* text;
        std::array<std::optional<Date>, 5> date;
    } cases[] = {
        {"11/10/1997",
         {1997y / November / 10, 1997y / October / 11, 1997y / October / 11, 1997y / October / 11,
          1997y / October / 11}},
        {"11.10.1997",
         {1997y / November / 10, 1997y / October / 11, 1997y / October / 11, 1997y / October / 11,
          1997y / October / 11}},
        {"13/10/1997",
         {std::nullopt, 1997y / October / 13, 1997y / October / 13, 1997y / October / 13, 1997y / October / 13}},
        {"10/13/1997", {1997y / October / 13, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {"1997-10-11",
         {1997y / October / 11, 1997y / October / 11, 1997y / October / 11, 1997y / October / 11,
          1997y / October / 11}},
        {"31/02/1997", {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    };
    for (const auto& c : cases)
        for (std::size_t i = 0; i < rules.size(); ++i)
            EXPECT_EQ(rules[i].parseDate(c.text, today), c.date[i]) << kTableLocales[i] << " " << c.text;

    const std::array<const char*, 5> paymentDate = {"12/10/1997", "10/12/1997", "10.12.1997", "10.12.1997",
                                                    "10/12/1997"};
    const std::array<const char*, 5> shortDate = {"12/10/1997", "10/12/1997", "10.12.1997", "10.12.1997", "10/12/1997"};
    const std::array<const char*, 5> pattern = {"mm/dd/yyyy", "dd/mm/yyyy", "TT.MM.JJJJ", "TT.MM.JJJJ", "jj/mm/aaaa"};
    for (std::size_t i = 0; i < rules.size(); ++i) {
        EXPECT_EQ(rules[i].numericDate(1997y / December / 10), paymentDate[i]);
        EXPECT_EQ(rules[i].shortDate(1997y / December / 10), shortDate[i]);
        EXPECT_EQ(rules[i].datePattern(), pattern[i]);
        // A payment date reads back as the same date.
        EXPECT_EQ(rules[i].parseDate(rules[i].numericDate(1998y / January / 5), today), Date(1998y / January / 5));
    }
    EXPECT_EQ(rules[0].numericDate(1998y / January / 5), "01/05/1998");  // two digits, as ever
}

TEST(LocaleTable, CaptionsAndMonthsFollowTheSettings) {
    const auto rules = tableRules();
    const std::array<const char*, 5> amount = {"Amount of Loan ($)", "Amount of Loan (\xC2\xA3)",
                                               "Amount of Loan (\xE2\x82\xAC)", "Amount of Loan (CHF)",
                                               "Amount of Loan (\xE2\x82\xAC)"};
    const std::array<const char*, 5> may = {"May. 2027", "May. 2027", "Mai 2027", "Mai 2027", "mai 2027"};
    const std::array<const char*, 5> november = {"Nov. 2027", "Nov. 2027", "Nov. 2027", "Nov. 2027", "nov. 2027"};
    for (std::size_t i = 0; i < rules.size(); ++i) {
        EXPECT_EQ(rules[i].currencyCaption("Amount of Loan ($)"), amount[i]);
        EXPECT_EQ(rules[i].monthYear(2027y / May / 1), may[i]);
        EXPECT_EQ(rules[i].monthYear(2027y / November / 1), november[i]);
    }
    EXPECT_EQ(rules[2].currencyCaption("Interest Saved($)"), "Interest Saved(\xE2\x82\xAC)");
    EXPECT_EQ(rules[1].monthYear(2027y / September / 1), "Sept. 2027");
    EXPECT_EQ(rules[2].monthYear(2027y / March / 1), "M\xC3\xA4rz 2027");
}

}  // namespace
}  // namespace quorvale
