// SPDX-License-Identifier: GPL-3.0-or-later
// Money::fromDouble against an exact reference: the double's full decimal
// expansion (std::to_chars in fixed form with as many decimals as the value
// has binary fraction digits, which is exact), rounded to four decimals half
// to even by the decimal reader. The former conversion (printf "%.24f" in the
// "C" locale, then the same reader) is checked as well, so that the integer
// code is known to give the same amounts as before for every kind of double.

#include "engine/Money.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace quorvale {
namespace {

std::optional<Money> exactReference(double value) {
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e14) return std::nullopt;
    int exponent = 0;
    std::frexp(value, &exponent);
    // value = M x 2^(exponent - 53) with a 53-bit M: at most 53 - exponent decimals.
    const int decimals = std::clamp(53 - exponent, 0, 1074);
    char buf[1200];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (ec != std::errc()) return std::nullopt;
    return Money::fromDecimalText(std::string_view(buf, static_cast<std::size_t>(end - buf)));
}

// The conversion as it was: 24 decimals printed by the C library in the "C" locale.
std::optional<Money> formerConversion(double value) {
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e14) return std::nullopt;
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "%.24f", value);
    if (n <= 0 || n >= static_cast<int>(sizeof buf)) return std::nullopt;
    return Money::fromDecimalText(std::string_view(buf, static_cast<std::size_t>(n)));
}

// 200,000 doubles take a quarter of a second in a release build; the
// sanitized build, twenty times slower, checks a fifth of them.
#ifdef __SANITIZE_ADDRESS__
constexpr int kSamples = 40'000;
#else
constexpr int kSamples = 200'000;
#endif

std::string shown(const std::optional<Money>& m) { return m ? m->fileText() : "none"; }

// Doubles of every kind a schedule meets and many it never does: random bit
// patterns over the whole range, amounts of whole cents and ten-thousandths
// with the neighbouring doubles, and the doubles around each half.
double sample(std::mt19937_64& rng, int kind) {
    std::uniform_int_distribution<std::int64_t> units(-9'000'000'000'000'000LL, 9'000'000'000'000'000LL);
    switch (kind) {
    case 0: {  // any mantissa, an exponent below 2^50; one in a hundred tiny or subnormal
        std::uniform_int_distribution<int> exponent(rng() % 100 == 0 ? -1080 : -80, 49);
        const double mantissa = std::ldexp(static_cast<double>(rng() >> 11), -53);  // [0, 1)
        return std::ldexp(rng() & 1 ? -mantissa : mantissa, exponent(rng));
    }
    case 1: {  // ten-thousandths and their neighbours
        std::uniform_int_distribution<int> scale(0, 9);
        double v = static_cast<double>(units(rng) >> (4 * scale(rng))) / 10000.0;
        for (int steps = static_cast<int>(rng() % 4); steps > 0; --steps)
            v = std::nextafter(v, rng() & 1 ? HUGE_VAL : -HUGE_VAL);
        return v;
    }
    default: {  // the doubles at and around a half ten-thousandth
        std::uniform_int_distribution<int> scale(0, 12);
        const std::int64_t odd = (units(rng) >> (4 * scale(rng))) | 1;
        double v = static_cast<double>(odd) / 20000.0;
        for (int steps = static_cast<int>(rng() % 3); steps > 0; --steps)
            v = std::nextafter(v, rng() & 1 ? HUGE_VAL : -HUGE_VAL);
        return v;
    }
    }
}

TEST(MoneyFromDouble, MatchesTheExactExpansionAndTheFormerConversion) {
    ASSERT_NE(std::setlocale(LC_NUMERIC, nullptr), nullptr);
    ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");  // the former conversion needs it
    std::mt19937_64 rng(20261220);
    int mismatches = 0;
    for (int i = 0; i < kSamples && mismatches < 10; ++i) {
        const double v = sample(rng, i % 3);
        const auto got = Money::fromDouble(v);
        const auto exact = exactReference(v);
        if (shown(got) != shown(exact) || shown(got) != shown(formerConversion(v))) {
            ++mismatches;
            ADD_FAILURE() << "value " << std::hexfloat << v << ": " << shown(got) << ", exact " << shown(exact)
                          << ", former " << shown(formerConversion(v));
        }
    }
}

TEST(MoneyFromDouble, EdgeCases) {
    const double denormalMin = std::numeric_limits<double>::denorm_min();
    const struct {
        double value;
        std::optional<std::int64_t> units;
    } cases[] = {
        {0.0, 0},
        {-0.0, 0},
        {denormalMin, 0},
        {-denormalMin, 0},
        {std::numeric_limits<double>::min(), 0},
        {0.03125, 312},  // 1/32: an exact half on the fourth decimal goes to the even 312
        {0.09375, 938},  // 3/32: ... and here up to the even 938
        {-0.03125, -312},
        {-0.09375, -938},
        {1.0 / 64, 156},  // .015625: below half of the fifth decimal
        {0.00005, 1},     // the double lies just above the half
        {-0.00005, -1},
        {0.00015, 1},  // ... and this one just below
        {std::nextafter(0.00005, 0.0), 0},
        {699.21448, 6992145},
        {100000.0, 1'000'000'000},
        {std::ldexp(1.0, 49), 5'629'499'534'213'120'000},  // 2^49 x 10^4, no fraction bits left to round
        {std::nextafter(9.2e14, 0.0), 9'199'999'999'999'998'750},
        {-std::nextafter(9.2e14, 0.0), -9'199'999'999'999'998'750},
        {9.2e14, std::nullopt},
        {-9.2e14, std::nullopt},
        {1e300, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {-std::numeric_limits<double>::infinity(), std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = Money::fromDouble(c.value);
        ASSERT_EQ(got.has_value(), c.units.has_value()) << std::hexfloat << c.value;
        if (got) {
            EXPECT_EQ(got->units(), *c.units) << std::hexfloat << c.value;
        }
        EXPECT_EQ(shown(got), shown(exactReference(c.value))) << std::hexfloat << c.value;
    }
}

}  // namespace
}  // namespace quorvale
