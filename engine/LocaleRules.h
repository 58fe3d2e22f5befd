#pragma once
// The one set of rules for reading numbers and dates typed by the user and
// for the display formats. United States settings by default.

#include "engine/Date.h"
#include "engine/Money.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorvale {

// The text without its leading and trailing blanks and tabs.
std::string_view trimBlanks(std::string_view text);

enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

struct LocaleSettings {
    char decimalSeparator = '.';
    char thousandsSeparator = ',';
    std::string currencySymbol = "$";
    DateOrder dateOrder = DateOrder::MonthDayYear;
    char dateSeparator = '/';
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
    bool isNumber(std::string_view text) const { return parseNumber(text).has_value(); }
    std::optional<double> parseNumber(std::string_view text) const;
    // The same grammar, converted exactly to Money (halves to even beyond four decimals).
    std::optional<Money> parseMoney(std::string_view text) const;
    // A rate: the number in single precision.
    std::optional<float> parseRate(std::string_view text) const;

    // A date in the short date order; also accepts ISO yyyy-mm-dd. A two-digit
    // year is placed in the hundred years from 79 years before to 20 years
    // after `today`'s year.
    std::optional<Date> parseDate(std::string_view text, Date today) const;

    // "currency": $1,234.56, negative values in brackets ($1,234.56), cents
    // rounded half away from zero.
    std::string currency(Money value) const;
    // "currency" of a double, as the calculators show their results.
    std::string currency(double value) const;
    // "mm/dd/yyyy" (12/10/1997).
    std::string mmddyyyy(Date date) const;
    // "mmmm d, yyyy" (November 10, 1997).
    std::string longDate(Date date) const;
    // "mmm. yyyy" (Nov. 2027).
    std::string monthYear(Date date) const;
    // "ddddd": the short date form, always with a four-digit year.
    std::string shortDate(Date date) const;
    // "yyyy".
    std::string yearText(Date date) const;

private:
    // The digits of a number with its sign and decimal separator normalised
    // to "-123.45" form; empty when the text is not a number.
    std::optional<std::string> normalise(std::string_view text) const;
    LocaleSettings s_;
};

}  // namespace quorvale
