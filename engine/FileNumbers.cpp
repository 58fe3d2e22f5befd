// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/FileNumbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace quorvale {

std::optional<std::int64_t> parseWholeNumber(std::string_view text, std::int64_t lowest, std::int64_t highest) {
    if (text.empty() || text.front() == '+') return std::nullopt;
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);  // refuses what overflows int64
    if (ec != std::errc() || ptr != end || value < lowest || value > highest) return std::nullopt;
    return value;
}

std::optional<int> parseCountNumber(std::string_view digits) {
    // The minus is refused here because "-0" would otherwise pass the range test as 0.
    if (digits.empty() || digits.front() == '-') return std::nullopt;
    const auto value = parseWholeNumber(digits, 0, std::numeric_limits<int>::max());
    if (!value) return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<double> parseFileDouble(std::string_view text) {
    if (text.empty() || text.front() == '+') return std::nullopt;
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars also reads "inf" and "nan", so the finite test is needed.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<float> parseFileSingle(std::string_view text) {
    const auto value = parseFileDouble(text);
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (!value || std::fabs(*value) > kLargest) return std::nullopt;
    const auto single = static_cast<float>(*value);
    if (!std::isfinite(single)) return std::nullopt;  // rounds up past the largest float
    return single;
}

std::optional<Money> parseFileMoney(std::string_view text) { return Money::fromDecimalText(text); }

std::optional<Date> parseFileDate(std::string_view text, int maxYearDigits) {
    return parseIsoDate(text, maxYearDigits);
}

}  // namespace quorvale
