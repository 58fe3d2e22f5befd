// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one reader of the numbers stored in a loan file: the numbers in the
// tags, the term, the rates, the amounts and the dates. Each refuses a text
// that is not a plain number and a value that does not fit the type it is
// read into, so that nothing read from a file can overflow later.

#include "engine/Date.h"
#include "engine/Money.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvale {

// Decimal digits with an optional leading minus, from `lowest` to `highest`.
std::optional<std::int64_t> parseWholeNumber(std::string_view text, std::int64_t lowest, std::int64_t highest);

// The number of a tag or a window's row (digits only): 0 up to the largest int.
std::optional<int> parseCountNumber(std::string_view digits);

// A finite double: the plain form (7.5, .0083, -25) or an exponent form.
std::optional<double> parseFileDouble(std::string_view text);

// A finite number that fits single precision (a rate); 1e39 does not.
std::optional<float> parseFileSingle(std::string_view text);

// An exact amount in the file form (699.2145, -.0041); empty beyond Money.
std::optional<Money> parseFileMoney(std::string_view text);

// A date item's text (yyyy-mm-dd); years from 1, with up to `maxYearDigits` digits.
std::optional<Date> parseFileDate(std::string_view text, int maxYearDigits = 4);

}  // namespace quorvale
