// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bounds every loan of the program keeps. New Loan Calculation refuses
// inputs beyond them, the loan file reader refuses files beyond them, and an
// update or conversion whose result would leave them is refused before
// anything is written. So every file the program accepts can be shown,
// printed, charted and updated without an amount leaving what Money holds.

#include "engine/Date.h"
#include "engine/LoanFile.h"
#include "engine/Result.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quorvale {

// The most payments a schedule may hold: the term count is a 16-bit number.
inline constexpr int kMaxPayments = 32767;

// The smallest amount of a loan: one cent, as the "currency" format shows it,
// so that every loan written can be shown and updated.
inline constexpr Money kSmallestAmount = Money::fromUnits(Money::kScale / 100);
// The last date a payment may fall on: the file writes four-digit years.
inline constexpr Date kLastPaymentDate{std::chrono::year(9999), std::chrono::December, std::chrono::day(31)};

// Every amount of a file, and the magnitudes of all its payments, interest,
// principal and extra payments added up, stay within four hundred trillion
// dollars: any total a window or report forms of them, and the sum of two
// such totals, is then exact. A loan of the largest amount
// (Money::kMaxAbsUnits) at 30 percent over the most payments stays inside;
// at 9000 percent over 30 years it does not.
inline constexpr std::int64_t kMaxFileUnits = 4'000'000'000'000'000'000LL;

// What New Loan Calculation accepts: an amount from kSmallestAmount up to
// Money::kMaxAbsUnits, a rate of zero or more that fits single precision, a
// term label with a term of one payment up to kMaxPayments, and a starting
// date in the years 1 to 9999; at most kMaxPayments records, each with a rate held as
// the header's, a date up to kLastPaymentDate and amounts within
// kMaxFileUnits (also all together); and a summary within kMaxFileUnits. The
// tags are text: a number in them beyond kMaxPayments numbers nothing
// (PaymentRecord::year() and number()). A failure says what is beyond them.
Result<void> checkLoanLimits(const LoanFile& file);

}  // namespace quorvale
