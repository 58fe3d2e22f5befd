// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decimal digits written by hand, two at a time, for the file writer: a loan
// of 32,767 payments writes some 200,000 numbers, and std::to_chars first
// counts the digits in a loop of divisions.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace quorvale::digits {

// "00", "01", ... "99".
inline constexpr std::array<char, 200> kPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * static_cast<std::size_t>(i)] = static_cast<char>('0' + i / 10);
        pairs[2 * static_cast<std::size_t>(i) + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes 0 to 99 as two digits ("07").
inline char* writeTwo(char* out, unsigned value) {
    std::memcpy(out, &kPairs[std::size_t{2} * value], 2);
    return out + 2;
}

// 10^0 to 10^19.
inline constexpr std::array<std::uint64_t, 20> kPowers = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (auto& p : powers) {
        p = power;
        power *= 10;  // wraps only after the last
    }
    return powers;
}();

// The number of decimal digits of a value above 0.
inline int countOf(std::uint64_t value) {
    // floor(log10(2^bits)) digits at least, one more when the value reaches the next power.
    const int atLeast = (static_cast<int>(std::bit_width(value)) * 1233) >> 12;
    return atLeast + (value >= kPowers[static_cast<std::size_t>(atLeast)] ? 1 : 0);
}

// Writes the digits of `value` two at a time, from `end` backwards.
template <typename Unsigned>
void writeDigitsBackwards(char* end, Unsigned value) {
    char* p = end;
    while (value >= 100) {
        const Unsigned rest = value / 100;
        p -= 2;
        std::memcpy(p, &kPairs[2 * static_cast<std::size_t>(value - rest * 100)], 2);
        value = rest;
    }
    if (value >= 10) std::memcpy(p - 2, &kPairs[2 * static_cast<std::size_t>(value)], 2);
    else p[-1] = static_cast<char>('0' + value);
}

// Writes a value above 0 without leading zeros and returns the end. Values
// that fit 32 bits, as every amount of a loan's records does in whole
// dollars, take the cheaper 32-bit divisions.
inline char* writeWhole(char* out, std::uint64_t value) {
    char* const end = out + countOf(value);
    if (value <= UINT32_MAX) writeDigitsBackwards(end, static_cast<std::uint32_t>(value));
    else writeDigitsBackwards(end, value);
    return end;
}

}  // namespace quorvale::digits
