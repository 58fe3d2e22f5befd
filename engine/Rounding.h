// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rounding rules of terms and counts.

#include <cstdint>
#include <optional>
#include <string>

namespace quorvale {

// To a whole number, halves to the even neighbour (14.5 -> 14, 15.5 -> 16).
// Empty when the value is not finite or outside the int64 range.
std::optional<std::int64_t> roundHalfEven(double value);

// Raised to the next whole number; whole values stay (186/12 -> 16, 30 -> 30).
std::optional<std::int64_t> raiseToWhole(double value);

// The integer part rounded towards minus infinity.
std::optional<std::int64_t> integerPart(double value);

enum class LeadingZero { Omit, Keep };

// Shortest plain decimal text with at most `significantDigits` digits and no
// exponent. The file form omits the zero before the point (".5"); the
// display form keeps it ("0.5").
std::string plainNumberText(double value, int significantDigits, LeadingZero zero = LeadingZero::Omit);

// The whole number in at least `width` digits, zeros in front ("%04d" in the C locale).
std::string zeroPadded(std::int64_t value, int width);

// A rate in the file: single precision, 7 significant digits.
inline std::string rateFileText(float rate) { return plainNumberText(rate, 7); }
// A rate as the windows show it (7.5, 0.5).
inline std::string rateDisplayText(float rate) { return plainNumberText(rate, 7, LeadingZero::Keep); }

}  // namespace quorvale
