// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Exact dollar amounts: a signed count of ten-thousandths of a dollar.

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvale {

// An amount left the range that Money holds (a signed 64-bit count of
// ten-thousandths). Money's arithmetic throws it instead of wrapping around;
// the engine's command functions catch it and report an input error, so it
// never reaches a window.
class AmountOverflow : public std::overflow_error {
public:
    // `operation` names what overflowed ("a sum", "a product").
    explicit AmountOverflow(const std::string& operation);
};

// Throws AmountOverflow; kept out of line so that the checked operators stay
// a single test and branch where they are inlined.
[[noreturn]] void throwAmountOverflow(const char* operation);

class Money {
public:
    static constexpr std::int64_t kScale = 10000;
    // Largest amount whose products with a rate or another amount stay exact
    // in the schedule computations (a hundred billion dollars).
    static constexpr std::int64_t kMaxAbsUnits = 100'000'000'000LL * kScale;

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t tenThousandths) { return Money(tenThousandths); }
    static constexpr Money fromWhole(std::int64_t dollars) { return Money::fromUnits(dollars).times(kScale); }
    // Rounded to four decimals, halves to the even neighbour. Empty for NaN,
    // infinities and values outside the int64 range.
    static std::optional<Money> fromDouble(double value);
    // Exact decimal text ("699.2145", "-.0041", "100000"); more than four
    // decimals round half to even. Empty for anything else.
    static std::optional<Money> fromDecimalText(std::string_view text);

    constexpr std::int64_t units() const { return units_; }
    double toDouble() const { return static_cast<double>(units_) / kScale; }

    // Whole cents: floor(100 x + 0.5), exact.
    std::int64_t wholeCents() const;
    // To the cent with halves away from zero (the display rounding).
    std::int64_t centsHalfAwayFromZero() const;

    // The arithmetic below is exact or throws AmountOverflow: a result outside
    // the 64-bit range is never wrapped around.

    // The exact product rounded to four decimals, halves to even. Inline for
    // the products that fit 64 bits, as every period's interest does.
    Money times(Money other) const;
    // Exact product with a whole number.
    constexpr Money times(std::int64_t n) const {
        std::int64_t product = 0;
        if (__builtin_mul_overflow(units_, n, &product)) throwAmountOverflow("a product");
        return Money(product);
    }
    // The exact quotient by a whole number, rounded to four decimals, halves to even.
    Money dividedBy(std::int64_t divisor) const;

    // The file form: trailing zeros dropped, no zero before the point.
    std::string fileText() const;
    // The longest file form: a sign, 15 whole digits, the point and 4 decimals.
    static constexpr std::size_t kMaxFileTextLength = 21;
    // Writes the file form at `out`, which has room for kMaxFileTextLength
    // characters, and returns the end: the writers build lines without temporaries.
    char* writeFileText(char* out) const;

    constexpr Money operator-() const {
        std::int64_t negated = 0;
        if (__builtin_sub_overflow(std::int64_t{0}, units_, &negated)) throwAmountOverflow("a negation");
        return Money(negated);
    }
    constexpr Money operator+(Money o) const {
        std::int64_t sum = 0;
        if (__builtin_add_overflow(units_, o.units_, &sum)) throwAmountOverflow("a sum");
        return Money(sum);
    }
    constexpr Money operator-(Money o) const {
        std::int64_t difference = 0;
        if (__builtin_sub_overflow(units_, o.units_, &difference)) throwAmountOverflow("a difference");
        return Money(difference);
    }
    // Unchanged when they throw.
    constexpr Money& operator+=(Money o) { return *this = *this + o; }
    constexpr Money& operator-=(Money o) { return *this = *this - o; }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(std::int64_t units) : units_(units) {}
    // The product in 128 bits, for those that do not fit 64.
    Money timesWide(Money other) const;
    std::int64_t units_ = 0;
};

// The file form, so that test failures and logs show amounts readably.
std::ostream& operator<<(std::ostream& out, Money value);

// The quotient n / d of two integers rounded to the nearest, halves to even;
// AmountOverflow when it does not fit 64 bits.
std::int64_t divideHalfEven(__int128 n, std::int64_t d);

// The same for a 64-bit n and a divisor above 0, where it always fits.
inline std::int64_t divideHalfEven64(std::int64_t n, std::int64_t d) {
    if (n >= 0) {
        // Unsigned, as a schedule's balances and interest are: no sign to correct for.
        const auto un = static_cast<std::uint64_t>(n);
        const auto ud = static_cast<std::uint64_t>(d);
        const std::uint64_t uq = un / ud;
        const std::uint64_t twice = 2 * (un - uq * ud);
        return static_cast<std::int64_t>(uq + (twice > ud || (twice == ud && (uq & 1) != 0) ? 1 : 0));
    }
    std::int64_t q = n / d;
    const std::int64_t r = n % d;  // same sign as n
    const std::uint64_t twice = 2 * static_cast<std::uint64_t>(r < 0 ? -r : r);
    const auto divisor = static_cast<std::uint64_t>(d);
    const bool roundAway = twice > divisor || (twice == divisor && (q % 2 != 0));
    if (roundAway) q += (n < 0) ? -1 : 1;
    return q;
}

inline Money Money::times(Money other) const {
    std::int64_t product = 0;
    if (__builtin_mul_overflow(units_, other.units_, &product)) return timesWide(other);
    return Money(divideHalfEven64(product, kScale));
}

inline Money Money::dividedBy(std::int64_t divisor) const {
    if (divisor > 0) return Money(divideHalfEven64(units_, divisor));
    return Money(divideHalfEven(units_, divisor));
}

}  // namespace quorvale
