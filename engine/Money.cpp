// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Money.h"

#include "engine/DecimalDigits.h"

#include <bit>
#include <cmath>
#include <limits>
#include <ostream>

namespace quorvale {

AmountOverflow::AmountOverflow(const std::string& operation)
    : std::overflow_error(operation + " leaves the range of an exact amount") {}

void throwAmountOverflow(const char* operation) { throw AmountOverflow(operation); }

std::int64_t divideHalfEven(__int128 n, std::int64_t d) {
    constexpr __int128 kLimit = std::numeric_limits<std::int64_t>::max();
    if (d > 0 && n <= kLimit && n >= -kLimit) return divideHalfEven64(static_cast<std::int64_t>(n), d);
    if (d == 0) throwAmountOverflow("a division by zero");
    // Negated in 128 bits: -INT64_MIN does not fit in 64.
    __int128 divisor = d;
    if (divisor < 0) {
        n = -n;
        divisor = -divisor;
    }
    __int128 q = n / divisor;
    __int128 r = n % divisor;  // same sign as n
    const __int128 twice = 2 * (r < 0 ? -r : r);
    const bool roundAway = twice > divisor || (twice == divisor && (q % 2 != 0));
    if (roundAway) q += (n < 0) ? -1 : 1;
    if (q > kLimit || q < -kLimit - 1) throwAmountOverflow("a quotient");
    return static_cast<std::int64_t>(q);
}

std::optional<Money> Money::fromDouble(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    if (std::fabs(value) >= 9.2e14) return std::nullopt;
    // The binary value is mantissa x 2^exponent exactly, so value x 10^4 is
    // mantissa x 10^4 shifted by the exponent; the bits shifted out decide the
    // rounding, halves to even. Integer code throughout: value * 10000 in
    // floating point would round twice, and text conversions follow the locale.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int biasedExponent = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;  // subnormal
    if (biasedExponent != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = biasedExponent - 1075;
    }
    const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * kScale;  // below 2^67
    unsigned __int128 units = 0;
    if (exponent >= 0) {
        units = scaled << exponent;  // the range check keeps this far below 2^63
    } else if (const int shift = -exponent; shift <= 68) {
        // Beyond 68 bits the whole of `scaled` is less than half a unit: zero.
        const unsigned __int128 one = 1;
        const unsigned __int128 rest = scaled & ((one << shift) - 1);
        const unsigned __int128 half = one << (shift - 1);
        units = scaled >> shift;
        if (rest > half || (rest == half && (units & 1) != 0)) ++units;
    }
    const auto magnitude = static_cast<std::int64_t>(units);
    return Money(negative ? -magnitude : magnitude);
}

namespace {
// The form the files write (a sign, at most 14 whole digits, at most four
// decimals) read exactly in 64 bits; false for any other text.
bool readShortDecimal(std::string_view text, std::int64_t& units) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative || (!text.empty() && text[0] == '+')) i = 1;
    auto isDigit = [&text](std::size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    std::int64_t whole = 0;
    std::size_t wholeDigits = 0;
    for (; isDigit(i); ++i) {
        if (++wholeDigits > 14) return false;
        whole = whole * 10 + (text[i] - '0');
    }
    std::int64_t fraction = 0;
    std::size_t fracDigits = 0;
    if (i < text.size() && text[i] == '.') {
        for (++i; isDigit(i); ++i) {
            if (++fracDigits > 4) return false;
            fraction = fraction * 10 + (text[i] - '0');
        }
    }
    if (i != text.size() || wholeDigits + fracDigits == 0) return false;
    constexpr std::int64_t kDecimalScale[] = {10000, 1000, 100, 10, 1};
    units = whole * Money::kScale + fraction * kDecimalScale[fracDigits];
    if (negative) units = -units;
    return true;
}
}  // namespace

std::optional<Money> Money::fromDecimalText(std::string_view text) {
    if (std::int64_t units = 0; readShortDecimal(text, units)) return Money(units);
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    __int128 whole = 0;
    std::size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        whole = whole * 10 + (text[i] - '0');
        if (whole > static_cast<__int128>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    }
    __int128 fraction = 0;  // in units of 10^-fracDigits, capped at 19 digits
    int fracDigits = 0;
    bool extraNonZero = false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
            if (fracDigits < 19) {
                fraction = fraction * 10 + (text[i] - '0');
                ++fracDigits;
            } else if (text[i] != '0') extraNonZero = true;
        }
    }
    if (digits == 0 || i != text.size()) return std::nullopt;
    // value = whole + fraction / 10^fracDigits, to ten-thousandths half to even.
    __int128 units = whole * kScale;
    if (fracDigits <= 4) {
        __int128 f = fraction;
        for (int k = fracDigits; k < 4; ++k) f *= 10;
        units += f;
    } else {
        __int128 div = 1;
        for (int k = 4; k < fracDigits; ++k) div *= 10;
        __int128 q = fraction / div, r = fraction % div;
        const bool up = 2 * r > div || (2 * r == div && (extraNonZero || q % 2 != 0));
        units += q + (up ? 1 : 0);
    }
    if (negative) units = -units;
    if (units > std::numeric_limits<std::int64_t>::max() || units < std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return Money(static_cast<std::int64_t>(units));
}

std::int64_t Money::wholeCents() const {
    // floor((100 x + 0.5)) with x = units / 10000: floor((units + 50) / 100),
    // in 128 bits so that the largest amounts do not overflow.
    const __int128 n = static_cast<__int128>(units_) + 50;
    __int128 q = n / 100;
    if (n % 100 != 0 && n < 0) --q;
    return static_cast<std::int64_t>(q);
}

std::int64_t Money::centsHalfAwayFromZero() const {
    // In 128 bits: the magnitude of the smallest int64, plus 50, does not fit 64.
    const __int128 a = units_ < 0 ? -static_cast<__int128>(units_) : static_cast<__int128>(units_);
    const auto c = static_cast<std::int64_t>((a + 50) / 100);
    return units_ < 0 ? -c : c;
}

Money Money::timesWide(Money other) const {
    const __int128 product = static_cast<__int128>(units_) * other.units_;
    return Money(divideHalfEven(product, kScale));
}

std::string Money::fileText() const {
    char buf[kMaxFileTextLength];
    return std::string(buf, writeFileText(buf));
}

char* Money::writeFileText(char* out) const {
    const bool negative = units_ < 0;
    // Magnitude as unsigned so that the smallest int64 prints too.
    const std::uint64_t a = negative ? 0 - static_cast<std::uint64_t>(units_) : static_cast<std::uint64_t>(units_);
    const std::uint64_t whole = a / kScale;
    const auto frac = static_cast<unsigned>(a % kScale);
    if (a == 0) {
        *out++ = '0';
        return out;
    }
    if (negative) *out++ = '-';
    if (whole != 0) out = digits::writeWhole(out, whole);  // at most 15 digits
    if (frac != 0) {
        // The four decimals, then the end moved back over trailing zeros.
        *out++ = '.';
        digits::writeTwo(digits::writeTwo(out, frac / 100), frac % 100);
        out += frac % 10 != 0 ? 4 : frac % 100 != 0 ? 3 : frac % 1000 != 0 ? 2 : 1;
    }
    return out;
}

std::ostream& operator<<(std::ostream& out, Money value) { return out << value.fileText(); }

}  // namespace quorvale
