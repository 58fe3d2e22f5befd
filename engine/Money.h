#pragma once
// Exact dollar amounts: a signed count of ten-thousandths of a dollar.

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace quorvale {

class Money {
public:
    static constexpr std::int64_t kScale = 10000;
    // Largest amount whose products with a rate or another amount stay exact
    // in the schedule computations (a hundred billion dollars).
    static constexpr std::int64_t kMaxAbsUnits = 100'000'000'000LL * kScale;

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t tenThousandths) { return Money(tenThousandths); }
    static constexpr Money fromWhole(std::int64_t dollars) { return Money(dollars * kScale); }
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

    // The exact product rounded to four decimals, halves to even.
    Money times(Money other) const;
    // Exact product with a whole number.
    constexpr Money times(std::int64_t n) const { return Money(units_ * n); }
    // The exact quotient by a whole number, rounded to four decimals, halves to even.
    Money dividedBy(std::int64_t divisor) const;

    // The file form: trailing zeros dropped, no zero before the point.
    std::string fileText() const;
    // The longest file form: a sign, 15 whole digits, the point and 4 decimals.
    static constexpr std::size_t kMaxFileTextLength = 21;
    // Writes the file form at `out`, which has room for kMaxFileTextLength
    // characters, and returns the end: the writers build lines without temporaries.
    char* writeFileText(char* out) const;

    constexpr Money operator-() const { return Money(-units_); }
    constexpr Money operator+(Money o) const { return Money(units_ + o.units_); }
    constexpr Money operator-(Money o) const { return Money(units_ - o.units_); }
    constexpr Money& operator+=(Money o) { units_ += o.units_; return *this; }
    constexpr Money& operator-=(Money o) { units_ -= o.units_; return *this; }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(std::int64_t units) : units_(units) {}
    std::int64_t units_ = 0;
};

// The file form, so that test failures and logs show amounts readably.
std::ostream& operator<<(std::ostream& out, Money value);

// The quotient n / d of two integers rounded to the nearest, halves to even.
std::int64_t divideHalfEven(__int128 n, std::int64_t d);

}  // namespace quorvale
