// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one set of rules for reading numbers and dates typed by the user and
// for the display formats. United States settings by default.

#include "engine/Date.h"
#include "engine/Money.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quorvale {

// The text without its leading and trailing blanks and tabs.
std::string_view trimBlanks(std::string_view text);

enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };
enum class CurrencyPlacement { Before, After };          // the symbol before or after the digits
enum class NegativeCurrency { Brackets, LeadingMinus };  // ($1.00) or -1,00 €

// The user's regional settings. Texts are UTF-8: separators and symbols may be
// longer than one byte (a narrow no-break space groups French thousands).
struct LocaleSettings {
    std::string name = "en_US";  // the settings' locale, for the toolkit's own number formatting
    std::string decimalSeparator = ".";
    std::string thousandsSeparator = ",";
    std::string currencySymbol = "$";
    CurrencyPlacement currencyPlacement = CurrencyPlacement::Before;
    std::string currencySpacing;  // between the symbol and the digits ("\u00A0" in "100.000,00 €")
    NegativeCurrency negativeCurrency = NegativeCurrency::Brackets;
    DateOrder dateOrder = DateOrder::MonthDayYear;
    std::string dateSeparator = "/";
    bool shortDateLeadingZeros = false;  // "10.11.1997", "01/05/2030" rather than "1/5/2030"
    std::array<std::string, 12> monthNames = {"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};
    // As the settings write them in a date: with a point where they shorten
    // the name ("Nov.", but "Mai"); "mmm. yyyy" adds the point only to a set
    // that has none of its own (United States).
    std::array<std::string, 12> monthAbbreviations = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

    bool operator==(const LocaleSettings&) const = default;
};

class LocaleRules {
public:
    LocaleRules() = default;
    explicit LocaleRules(LocaleSettings settings) : s_(std::move(settings)) {}
    const LocaleSettings& settings() const { return s_; }

    // True when the text as a whole reads as a number: digits with an optional
    // sign, one decimal separator, thousands separators, optionally the
    // currency symbol, or brackets for a negative value ("$(1,234.50)").
    // Empty text, a lone sign or a lone decimal separator are not numbers.
    // Grouping is strict, since a misplaced separator would change the value
    // tenfold: one to three digits before the first group separator and
    // exactly three after each one ("1,000.50"; not "99,5", "1,00" or
    // "1234,567"). This is how a committed number is read.
    bool isNumber(std::string_view text) const { return parseNumber(text).has_value(); }
    std::optional<double> parseNumber(std::string_view text) const;
    // The same grammar with groups of any length, as a box holds a number
    // while it is typed key by key ("1,00" on the way to "1,000").
    bool isPartialNumber(std::string_view text) const;
    // A text that is a number only with its groups misplaced ("99,5" under
    // United States settings): refused where it is committed, with numberHint().
    bool isMisgrouped(std::string_view text) const { return isPartialNumber(text) && !isNumber(text); }
    // How a number is written in these settings: "Type 99.5 or 1,000.50".
    std::string numberHint() const;
    // The same grammar, converted exactly to Money (halves to even beyond four decimals).
    std::optional<Money> parseMoney(std::string_view text) const;
    // A rate: the number in single precision.
    std::optional<float> parseRate(std::string_view text) const;

    // The text with the "." at byte `at` taken as the decimal separator, when
    // the decimal separator is another and a "." cannot stand there as a
    // group separator: never in a box without grouping (`grouping` false),
    // elsewhere not after the decimal separator nor after a group of other
    // than three digits. Empty when the "." stays as typed. Keypads and habit
    // give "." for the decimal separator, and "7.5" must not read as 75.
    std::optional<std::string> typedPointAsDecimal(std::string_view text, std::size_t at, bool grouping) const;
    // The whole text as typed key by key into a box: each "." taken as
    // typedPointAsDecimal takes it, from the left. The command line reads
    // its options so, as the windows read their boxes.
    std::string typedKeys(std::string_view text, bool grouping) const;
    // The currency symbol alone, as the amount box accepts it while typing.
    bool isLoneCurrencySymbol(std::string_view text) const;

    // A date in the short date order, whatever its separator ("/", "-", "."
    // or the settings' own); also accepts ISO yyyy-mm-dd. A two-digit
    // year is placed in the hundred years from 79 years before to 20 years
    // after `today`'s year.
    std::optional<Date> parseDate(std::string_view text, Date today) const;

    // "currency": the settings' currency form with two decimals ($1,234.56,
    // negative values in brackets ($1,234.56); 1.234,56 € and -1.234,56 € in
    // Germany), cents rounded half away from zero.
    std::string currency(Money value) const;
    // The amount as currency() shows it: whole cents, halves away from zero.
    // Two amounts shown beside their difference show this difference.
    static Money shownCents(Money value) { return Money::fromUnits(value.centsHalfAwayFromZero()).times(100); }
    // "currency" of an amount shown beside `other` in a message that compares
    // them: with all four decimals where two would show them the same
    // ($288.4612 beside $288.4649).
    std::string currencyApartFrom(Money value, Money other) const;
    // "currency" of a double, as the calculators show their results.
    std::string currency(double value) const;
    // The payment date of tables and reports: the short date's order and
    // separator with two-digit day and month and a four-digit year (United
    // States 12/10/1997, Britain 10/12/1997, Germany 10.12.1997).
    std::string numericDate(Date date) const;
    // The date box's pattern in the letters of the settings' language
    // (mm/dd/yyyy, dd/mm/yyyy, TT.MM.JJJJ, jj/mm/aaaa).
    std::string datePattern() const;
    // "mmmm d, yyyy" (November 10, 1997), with the settings' month names.
    std::string longDate(Date date) const;
    // "mmm. yyyy" (Nov. 2027), with the settings' abbreviations (Mai 2027).
    std::string monthYear(Date date) const;
    // "ddddd": the short date form in the settings' order (11/10/1997,
    // 10.11.1997, 1997/11/10), always with a four-digit year.
    std::string shortDate(Date date) const;
    // A caption that names the currency ("Amount of Loan ($)", "Interest
    // Saved($)") with the settings' sign in place of "$" ("Amount of Loan (€)").
    std::string currencyCaption(std::string_view caption) const;
    // "yyyy".
    std::string yearText(Date date) const;
    // A number shown as plain text ("7.5", "15.5", "150000.25") with the
    // settings' decimal separator ("7,5"), so that it reads back as typed.
    std::string plainNumber(std::string_view plainText) const;
    // A rate as the windows show it: its shortest decimal form (7.5; 7,5).
    std::string rateText(float rate) const;

private:
    enum class Groups { Strict, Partial };
    // The digits of a number with its sign and decimal separator normalised
    // to "-123.45" form; empty when the text is not a number.
    std::optional<std::string> normalise(std::string_view text, Groups groups = Groups::Strict) const;
    // Day, month and year in the settings' order with their separator.
    std::string inDateOrder(const std::string& day, const std::string& month, const std::string& year) const;
    LocaleSettings s_;
};

}  // namespace quorvale
