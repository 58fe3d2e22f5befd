#include "engine/Rounding.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace quorvale {

namespace {
constexpr double kInt64Limit = 9.2e18;
bool inRange(double v) { return std::isfinite(v) && std::fabs(v) < kInt64Limit; }
}  // namespace

std::optional<std::int64_t> roundHalfEven(double value) {
    if (!inRange(value)) return std::nullopt;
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

std::string plainNumberText(double value, int significantDigits, LeadingZero zero) {
    if (!std::isfinite(value)) return "0";
    char buf[512];
    // %.*g gives the shortest form within the digits; redo in fixed notation
    // when it chose an exponent.
    int n = std::snprintf(buf, sizeof buf, "%.*g", significantDigits, value);
    std::string text(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
    if (text.find('e') != std::string::npos) {
        const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
        const int decimals = std::max(0, significantDigits - 1 - exponent);
        n = std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
        text.assign(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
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

}  // namespace quorvale
