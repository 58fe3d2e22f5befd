// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/LocaleRules.h"

#include "engine/Rounding.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace quorvale {

namespace {

// These take two and three bytes in UTF-8, so they are matched as whole strings and not as single
// chars.
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
constexpr std::string_view kNarrowNoBreakSpace = "\xE2\x80\xAF";

// Every text starts with an empty prefix, so that case is refused: an empty setting would
// otherwise count as found with nothing taken from `t`.
bool consume(std::string_view& t, std::string_view prefix) {
    if (prefix.empty() || !t.starts_with(prefix)) return false;
    t.remove_prefix(prefix.size());
    return true;
}

bool consumeSuffix(std::string_view& t, std::string_view suffix) {
    if (suffix.empty() || !t.ends_with(suffix)) return false;
    t.remove_suffix(suffix.size());
    return true;
}

// Blanks, tabs and the no-break spaces that stand between a currency symbol
// and its digits.
std::string_view trimSpaces(std::string_view t) {
    // Blanks and no-break spaces can alternate, so trimming repeats until a round finds no more
    // no-break spaces. Each further round follows a removal, which is why the loop ends.
    for (bool more = true; more;) {
        t = trimBlanks(t);
        more = consume(t, kNoBreakSpace) || consume(t, kNarrowNoBreakSpace) || consumeSuffix(t, kNoBreakSpace) ||
               consumeSuffix(t, kNarrowNoBreakSpace);
    }
    return t;
}

bool isSpaceSeparator(std::string_view separator) {
    return separator == " " || separator == kNoBreakSpace || separator == kNarrowNoBreakSpace;
}

// A plain comparison also holds for the negative char values that UTF-8 bytes can have, where
// std::isdigit would be undefined.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string groupThousands(std::uint64_t whole, std::string_view separator) {
    const std::string digits = std::to_string(whole);
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[i];
        // `left` is the number of digits still to come. In 1234567 it is 6 after the "1" and 3
        // after the "4", which gives "1,234,567".
        const std::size_t left = n - 1 - i;
        if (left > 0 && left % 3 == 0) out += separator;
    }
    return out;
}

// The date must have a month from 1 to 12: the result indexes the name arrays without a check, and
// month 0 would wrap to a huge index.
unsigned monthIndex(Date date) { return static_cast<unsigned>(date.month()) - 1; }

std::string twoDigits(unsigned v) { return zeroPadded(v, 2); }

// An amount's digits with the currency symbol in its place and the sign.
std::string withCurrencySign(const LocaleSettings& s, const std::string& digits, bool negative) {
    std::string body = s.currencyPlacement == CurrencyPlacement::Before ? s.currencySymbol + s.currencySpacing + digits
                                                                        : digits + s.currencySpacing + s.currencySymbol;
    if (!negative) return body;
    return s.negativeCurrency == NegativeCurrency::Brackets ? "(" + body + ")" : "-" + body;
}

std::string fourDigitYear(Date date) { return zeroPadded(static_cast<int>(date.year()), 4); }

}  // namespace

std::string_view trimBlanks(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}

std::optional<std::string> LocaleRules::normalise(std::string_view text, Groups groups) const {
    std::string_view t = trimSpaces(text);
    bool negative = false;
    if (!t.empty() && t.front() == '(') {
        if (t.size() < 2 || t.back() != ')') return std::nullopt;
        t = trimSpaces(t.substr(1, t.size() - 2));
        negative = true;
    }
    // The currency symbol may stand before or after the sign ("$-5", "-$5")
    // or after the digits ("-5 €").
    const std::string_view symbol = trimBlanks(s_.currencySymbol);
    bool hasSymbol = consume(t, symbol);
    t = trimSpaces(t);
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        if (negative) return std::nullopt;  // "(-5)" is not a number
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    if (!hasSymbol) hasSymbol = consume(t, symbol);
    if (!hasSymbol) consumeSuffix(t, symbol);
    t = trimSpaces(t);

    std::string out = negative ? "-" : "";
    std::size_t digits = 0;
    std::size_t run = 0;  // digits since the start or the last group separator
    bool grouped = false;
    bool point = false;
    // One to three digits before the first group separator, three after each.
    const auto groupFits = [&] { return groups == Groups::Partial || (grouped ? run == 3 : run <= 3); };
    // A locale that groups with a no-break space also takes a typed blank.
    const bool blankGroups = isSpaceSeparator(s_.thousandsSeparator);
    while (!t.empty()) {
        if (isDigit(t.front())) {
            out += t.front();
            t.remove_prefix(1);
            ++digits;
            ++run;
            continue;
        }
        if (!point && consume(t, s_.decimalSeparator)) {
            if (grouped && !groupFits()) return std::nullopt;
            point = true;
            out += '.';
        } else if (!point && run > 0 && (consume(t, s_.thousandsSeparator) || (blankGroups && consume(t, " ")))) {
            // grouping separators only between digits of the whole part
            if (!groupFits()) return std::nullopt;
            grouped = true;
        } else {
            return std::nullopt;
        }
        run = 0;
    }
    if (digits == 0) return std::nullopt;
    if (grouped && !point && !groupFits()) return std::nullopt;
    return out;
}

bool LocaleRules::isPartialNumber(std::string_view text) const { return normalise(text, Groups::Partial).has_value(); }

std::string LocaleRules::numberHint() const {
    return "Type 99" + s_.decimalSeparator + "5 or 1" + s_.thousandsSeparator + "000" + s_.decimalSeparator + "50";
}

std::optional<double> LocaleRules::parseNumber(std::string_view text) const {
    const auto n = normalise(text);
    if (!n) return std::nullopt;
    double v = 0;
    const char* const end = n->data() + n->size();
    // from_chars ignores the C locale and expects a ".", which is why normalise writes one
    // whatever the settings say.
    const auto [ptr, ec] = std::from_chars(n->data(), end, v);
    if (ptr != end) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Too large is infinite and too small is zero, as the C library reads them.
        const bool negative = n->front() == '-';
        // from_chars leaves `v` unchanged on this error, so the result is chosen here. The text
        // has no exponent, so a first digit of 1 to 9 means a value of at least one, which can
        // only have been too large.
        const bool large = (*n)[negative ? 1 : 0] >= '1' && (*n)[negative ? 1 : 0] <= '9';
        v = large ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -v : v;
    }
    if (ec != std::errc()) return std::nullopt;
    return v;
}

// Converts the digits directly and not through parseNumber, since a double would lose the last
// decimals of a large amount. Where parseNumber gives infinity, this returns nothing.
std::optional<Money> LocaleRules::parseMoney(std::string_view text) const {
    const auto n = normalise(text);
    if (!n) return std::nullopt;
    return Money::fromDecimalText(*n);
}

std::optional<float> LocaleRules::parseRate(std::string_view text) const {
    const auto v = parseNumber(text);
    // The bound lies just under the largest float, so the cast stays in range and the infinities
    // of parseNumber are refused. Negative rates pass here; headerLimitError refuses them.
    if (!v || *v > 3.0e38 || *v < -3.0e38) return std::nullopt;
    return static_cast<float>(*v);
}

std::optional<std::string> LocaleRules::typedPointAsDecimal(std::string_view text, std::size_t at,
                                                            bool grouping) const {
    if (s_.decimalSeparator == "." || at >= text.size() || text[at] != '.') return std::nullopt;
    const std::string_view before = text.substr(0, at);
    // Only the text before the point is judged. With German settings "7." could begin a group and
    // stays as typed, while "1234." has too long a run and becomes "1234,".
    if (grouping && s_.thousandsSeparator == "." && before.find(s_.decimalSeparator) == std::string_view::npos) {
        // A group separator follows one to three digits, or three after another separator.
        std::size_t run = 0;
        while (run < before.size() && isDigit(before[before.size() - 1 - run])) ++run;
        // After another "." the run must be exactly three digits: "1.234." stays, "1.23." becomes
        // "1.23,".
        const bool afterSeparator = run < before.size() && before[before.size() - 1 - run] == '.';
        const bool couldGroup = afterSeparator ? run == 3 : run >= 1 && run <= 3;
        if (couldGroup) return std::nullopt;
    }
    std::string out(before);
    out += s_.decimalSeparator;
    out += text.substr(at + 1);
    return out;
}

std::string LocaleRules::typedKeys(std::string_view text, bool grouping) const {
    std::string out(text);
    for (std::size_t at = out.find('.'); at != std::string::npos; at = out.find('.', at + 1)) {
        if (auto changed = typedPointAsDecimal(out, at, grouping)) out = std::move(*changed);
    }
    return out;
}

bool LocaleRules::isLoneCurrencySymbol(std::string_view text) const {
    const std::string_view symbol = trimBlanks(s_.currencySymbol);
    // Without the test for an empty symbol, empty text would match a locale that has none.
    return !symbol.empty() && trimSpaces(text) == symbol;
}

std::optional<Date> LocaleRules::parseDate(std::string_view text, Date today) const {
    const std::string_view t = trimBlanks(text);
    if (auto iso = parseIsoDate(t)) return iso;
    const char ownSeparator = s_.dateSeparator.size() == 1 ? s_.dateSeparator.front() : '/';
    int fields[3] = {0, 0, 0};
    int widths[3] = {0, 0, 0};
    int f = 0;
    char separator = '\0';
    for (char c : t) {
        if (isDigit(c)) {
            if (++widths[f] > 4) return std::nullopt;
            fields[f] = fields[f] * 10 + (c - '0');
        } else if (c == ownSeparator || c == '/' || c == '-' || c == '.') {
            if (separator != '\0' && c != separator) return std::nullopt;
            separator = c;
            if (widths[f] == 0 || ++f > 2) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (f != 2 || widths[2] == 0) return std::nullopt;
    int y = 0, m = 0, d = 0, yWidth = 0;
    switch (s_.dateOrder) {
    case DateOrder::MonthDayYear:
        m = fields[0];
        d = fields[1];
        y = fields[2];
        yWidth = widths[2];
        break;
    case DateOrder::DayMonthYear:
        d = fields[0];
        m = fields[1];
        y = fields[2];
        yWidth = widths[2];
        break;
    case DateOrder::YearMonthDay:
        y = fields[0];
        m = fields[1];
        d = fields[2];
        yWidth = widths[0];
        break;
    }
    if (s_.dateOrder != DateOrder::YearMonthDay && (widths[0] > 2 || widths[1] > 2)) return std::nullopt;
    if (s_.dateOrder == DateOrder::YearMonthDay && (widths[1] > 2 || widths[2] > 2)) return std::nullopt;
    if (yWidth == 4) {
        // taken as written
    } else if (yWidth <= 2) {
        // Sliding window: the hundred years from 79 before to 20 after this year.
        const int thisYear = static_cast<int>(today.year());
        const int low = thisYear - 79;
        y = low + ((y - low % 100) % 100 + 100) % 100;
    } else {
        return std::nullopt;
    }
    if (m < 1 || m > 12 || d < 1 || d > 31 || y < 1) return std::nullopt;
    const Date date{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(m)),
                    std::chrono::day(static_cast<unsigned>(d))};
    if (!date.ok()) return std::nullopt;
    return date;
}

std::string LocaleRules::currency(Money value) const {
    const std::int64_t cents = value.centsHalfAwayFromZero();
    const std::uint64_t a = cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    const std::string digits = groupThousands(a / 100, s_.thousandsSeparator) + s_.decimalSeparator +
                               twoDigits(static_cast<unsigned>(a % 100));
    return withCurrencySign(s_, digits, cents < 0);
}

std::string LocaleRules::currencyApartFrom(Money value, Money other) const {
    if (value == other || value.centsHalfAwayFromZero() != other.centsHalfAwayFromZero()) return currency(value);
    // All four decimals of the amount: cents alone would show the two the same.
    const std::int64_t units = value.units();
    const std::uint64_t a = units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    const auto fraction = static_cast<unsigned>(a % 10000);
    const std::string digits = groupThousands(a / 10000, s_.thousandsSeparator) + s_.decimalSeparator +
                               twoDigits(fraction / 100) + twoDigits(fraction % 100);
    return withCurrencySign(s_, digits, units < 0);
}

std::string LocaleRules::currency(double value) const {
    // NaN, infinities and magnitudes from 9.2e14 up have no Money value and give empty text.
    const auto m = Money::fromDouble(value);
    return m ? currency(*m) : std::string();
}

std::string LocaleRules::numericDate(Date date) const {
    const std::string m = twoDigits(static_cast<unsigned>(date.month()));
    const std::string d = twoDigits(static_cast<unsigned>(date.day()));
    return inDateOrder(d, m, fourDigitYear(date));
}

std::string LocaleRules::inDateOrder(const std::string& day, const std::string& month, const std::string& year) const {
    const std::string& sep = s_.dateSeparator;
    switch (s_.dateOrder) {
    case DateOrder::DayMonthYear: return day + sep + month + sep + year;
    case DateOrder::YearMonthDay: return year + sep + month + sep + day;
    case DateOrder::MonthDayYear: break;
    }
    return month + sep + day + sep + year;
}

std::string LocaleRules::datePattern() const {
    // The letters the language's own programs show for day, month and year.
    const std::string_view language = std::string_view(s_.name).substr(0, 2);
    if (language == "de") return inDateOrder("TT", "MM", "JJJJ");
    if (language == "fr") return inDateOrder("jj", "mm", "aaaa");
    return inDateOrder("dd", "mm", "yyyy");
}

std::string LocaleRules::longDate(Date date) const {
    return s_.monthNames[monthIndex(date)] + " " + std::to_string(static_cast<unsigned>(date.day())) + ", " +
           fourDigitYear(date);
}

std::string LocaleRules::monthYear(Date date) const {
    const std::string& abbreviation = s_.monthAbbreviations[monthIndex(date)];
    const auto pointed = [](const std::string& a) { return a.ends_with('.'); };
    const bool ownPoints = std::any_of(s_.monthAbbreviations.begin(), s_.monthAbbreviations.end(), pointed);
    return abbreviation + (ownPoints ? " " : ". ") + fourDigitYear(date);
}

std::string LocaleRules::shortDate(Date date) const {
    const int width = s_.shortDateLeadingZeros ? 2 : 1;
    return inDateOrder(zeroPadded(static_cast<unsigned>(date.day()), width),
                       zeroPadded(static_cast<unsigned>(date.month()), width), fourDigitYear(date));
}

std::string LocaleRules::currencyCaption(std::string_view caption) const {
    std::string out(caption);
    if (const std::size_t at = out.find("($)"); at != std::string::npos) out.replace(at + 1, 1, s_.currencySymbol);
    return out;
}

std::string LocaleRules::yearText(Date date) const { return fourDigitYear(date); }

// Expects ungrouped text with "." as its decimal point. Other characters, a minus included, pass
// through unchanged, and no grouping is added.
std::string LocaleRules::plainNumber(std::string_view plainText) const {
    std::string out;
    for (const char c : plainText) {
        if (c == '.') out += s_.decimalSeparator;
        else out += c;
    }
    return out;
}

std::string LocaleRules::rateText(float rate) const { return plainNumber(rateDisplayText(rate)); }

}  // namespace quorvale
