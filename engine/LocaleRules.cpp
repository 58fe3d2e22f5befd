#include "engine/LocaleRules.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace quorvale {

namespace {

constexpr std::array<const char*, 12> kMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                                                     "July",    "August",   "September", "October", "November", "December"};

bool consume(std::string_view& t, std::string_view prefix) {
    if (prefix.empty() || t.substr(0, prefix.size()) != prefix) return false;
    t.remove_prefix(prefix.size());
    return true;
}

bool consumeSuffix(std::string_view& t, std::string_view suffix) {
    if (suffix.empty() || t.size() < suffix.size() || t.substr(t.size() - suffix.size()) != suffix) return false;
    t.remove_suffix(suffix.size());
    return true;
}

std::string groupThousands(std::uint64_t whole, char separator) {
    std::string digits = std::to_string(whole);
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[i];
        const std::size_t left = n - 1 - i;
        if (left > 0 && left % 3 == 0) out += separator;
    }
    return out;
}

unsigned monthIndex(Date date) { return static_cast<unsigned>(date.month()) - 1; }

std::string twoDigits(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02u", v);
    return buf;
}

std::string fourDigitYear(Date date) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", static_cast<int>(date.year()));
    return buf;
}

}  // namespace

std::string_view trimBlanks(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}

std::optional<std::string> LocaleRules::normalise(std::string_view text) const {
    std::string_view t = trimBlanks(text);
    bool negative = false;
    if (!t.empty() && t.front() == '(') {
        if (t.size() < 2 || t.back() != ')') return std::nullopt;
        t = trimBlanks(t.substr(1, t.size() - 2));
        negative = true;
    }
    // The currency symbol may stand before or after the sign: "$-5", "-$5".
    bool symbol = consume(t, s_.currencySymbol);
    bool sign = false;
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        if (negative) return std::nullopt;   // "(-5)" is not a number
        negative = t.front() == '-';
        sign = true;
        t.remove_prefix(1);
    }
    if (!symbol) symbol = consume(t, s_.currencySymbol);
    if (!symbol) consumeSuffix(t, s_.currencySymbol);
    (void)sign;

    std::string out = negative ? "-" : "";
    std::size_t digits = 0;
    bool point = false;
    char previous = '\0';
    for (char c : t) {
        if (c >= '0' && c <= '9') {
            out += c;
            ++digits;
        } else if (c == s_.decimalSeparator && !point) {
            point = true;
            out += '.';
        } else if (c == s_.thousandsSeparator && !point && previous >= '0' && previous <= '9') {
            // grouping separators only between digits of the whole part
        } else {
            return std::nullopt;
        }
        previous = c;
    }
    if (digits == 0) return std::nullopt;
    return out;
}

std::optional<double> LocaleRules::parseNumber(std::string_view text) const {
    const auto n = normalise(text);
    if (!n) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(n->c_str(), &end);
    if (end != n->c_str() + n->size()) return std::nullopt;
    return v;
}

std::optional<Money> LocaleRules::parseMoney(std::string_view text) const {
    const auto n = normalise(text);
    if (!n) return std::nullopt;
    return Money::fromDecimalText(*n);
}

std::optional<float> LocaleRules::parseRate(std::string_view text) const {
    const auto v = parseNumber(text);
    if (!v || *v > 3.0e38 || *v < -3.0e38) return std::nullopt;
    return static_cast<float>(*v);
}

std::optional<Date> LocaleRules::parseDate(std::string_view text, Date today) const {
    const std::string_view t = trimBlanks(text);
    if (auto iso = parseIsoDate(t)) return iso;
    int fields[3] = {0, 0, 0};
    int widths[3] = {0, 0, 0};
    int f = 0;
    char separator = '\0';
    for (char c : t) {
        if (c >= '0' && c <= '9') {
            if (++widths[f] > 4) return std::nullopt;
            fields[f] = fields[f] * 10 + (c - '0');
        } else if (c == s_.dateSeparator || c == '/' || c == '-' || c == '.') {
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
    case DateOrder::MonthDayYear: m = fields[0]; d = fields[1]; y = fields[2]; yWidth = widths[2]; break;
    case DateOrder::DayMonthYear: d = fields[0]; m = fields[1]; y = fields[2]; yWidth = widths[2]; break;
    case DateOrder::YearMonthDay: y = fields[0]; m = fields[1]; d = fields[2]; yWidth = widths[0]; break;
    }
    if (s_.dateOrder != DateOrder::YearMonthDay && (widths[0] > 2 || widths[1] > 2)) return std::nullopt;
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
    std::string body = s_.currencySymbol + groupThousands(a / 100, s_.thousandsSeparator) + s_.decimalSeparator +
                       twoDigits(static_cast<unsigned>(a % 100));
    return cents < 0 ? "(" + body + ")" : body;
}

std::string LocaleRules::currency(double value) const {
    const auto m = Money::fromDouble(value);
    return m ? currency(*m) : std::string();
}

std::string LocaleRules::mmddyyyy(Date date) const {
    return twoDigits(static_cast<unsigned>(date.month())) + "/" + twoDigits(static_cast<unsigned>(date.day())) + "/" +
           fourDigitYear(date);
}

std::string LocaleRules::longDate(Date date) const {
    return std::string(kMonthNames[monthIndex(date)]) + " " + std::to_string(static_cast<unsigned>(date.day())) +
           ", " + fourDigitYear(date);
}

std::string LocaleRules::monthYear(Date date) const {
    return std::string(kMonthNames[monthIndex(date)]).substr(0, 3) + ". " + fourDigitYear(date);
}

std::string LocaleRules::shortDate(Date date) const {
    const std::string sep(1, s_.dateSeparator);
    const std::string m = std::to_string(static_cast<unsigned>(date.month()));
    const std::string d = std::to_string(static_cast<unsigned>(date.day()));
    switch (s_.dateOrder) {
    case DateOrder::DayMonthYear: return d + sep + m + sep + fourDigitYear(date);
    case DateOrder::YearMonthDay: return fourDigitYear(date) + sep + m + sep + d;
    case DateOrder::MonthDayYear: break;
    }
    return m + sep + d + sep + fourDigitYear(date);
}

std::string LocaleRules::yearText(Date date) const { return fourDigitYear(date); }

}  // namespace quorvale
