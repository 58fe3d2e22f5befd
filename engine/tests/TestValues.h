// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Short forms for the literal amounts, dates and rules the engine tests write.

#include "engine/Date.h"
#include "engine/LocaleRules.h"
#include "engine/Money.h"

#include <chrono>
#include <string_view>

namespace quorvale::test_values {

// An amount as the file writes it, "699.2145".
inline Money money(std::string_view text) { return *Money::fromDecimalText(text); }
inline Money m(std::string_view text) { return money(text); }

inline Date ymd(int y, unsigned m, unsigned d) {
    return Date{std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
}

// The US rules every window starts with.
inline const LocaleRules kUs;

inline const Date kToday = ymd(2026, 12, 20);

}  // namespace quorvale::test_values
