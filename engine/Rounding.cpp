// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Rounding.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace quorvale {

namespace {
// Just below 2^63 (about 9.223e18): a value that passes still fits after rounding, where an
// out-of-range cast would be undefined.
constexpr double kInt64Limit = 9.2e18;
bool inRange(double v) { return std::isfinite(v) && std::fabs(v) < kInt64Limit; }
}  // namespace

std::optional<std::int64_t> roundHalfEven(double value) {
    if (!inRange(value)) return std::nullopt;
    // nearbyint follows the current floating-point rounding mode; halves go to even under the
    // default one.
    return static_cast<std::int64_t>(std::nearbyint(value));
}

std::optional<std::int64_t> raiseToWhole(double value) {
    if (!inRange(value)) return std::nullopt;
    return static_cast<std::int64_t>(std::ceil(value));
}

std::optional<std::int64_t> integerPart(double value) {
    if (!inRange(value)) return std::nullopt;
    return static_cast<std::int64_t>(std::floor(value));
}

namespace {

// printf's %.*g or %.*f in the "C" locale, whatever the process's locale is.
std::string charsText(double value, std::chars_format format, int precision) {
    char buf[512];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, format, precision);
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}

}  // namespace

std::string plainNumberText(double value, int significantDigits, LeadingZero zero) {
    if (!std::isfinite(value)) return "0";
    // The general form gives the shortest text within the digits; redo in
    // fixed notation when it chose an exponent.
    std::string text = charsText(value, std::chars_format::general, significantDigits);
    if (text.find('e') != std::string::npos) {
        // The exponent sets how many decimals keep the same digits. With 7 digits, 0.00001234 has
        // exponent -5, so 7 - 1 + 5 = 11 decimals give "0.00001234000", and the zeros at the end
        // are then stripped.
        const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
        const int decimals = std::max(0, significantDigits - 1 - exponent);
        text = charsText(value, std::chars_format::fixed, decimals);
        if (text.find('.') != std::string::npos) {
            while (text.back() == '0') text.pop_back();
            if (text.back() == '.') text.pop_back();
        }
    }
    if (text == "-0") text = "0";
    if (zero == LeadingZero::Omit) {
        if (text.rfind("0.", 0) == 0) text.erase(0, 1);
        else if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
    }
    return text;
}

std::string zeroPadded(std::int64_t value, int width) {
    char buf[24];
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, magnitude);
    std::string digits(buf, ec == std::errc() ? end : buf);
    const int digitWidth = negative ? width - 1 : width;  // the sign counts in the width
    if (static_cast<int>(digits.size()) < digitWidth)
        digits.insert(0, static_cast<std::size_t>(digitWidth) - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

}  // namespace quorvale
