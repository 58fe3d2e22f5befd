// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The floor of a new loan: the file of an exact fixed-rate monthly loan
// computed and written by one loop in 64-bit integers into one buffer, with
// nothing of the engine's (no records kept, no limits, no general cases).
// The bench checks that its bytes are the engine's, so the floor is honest.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace bench {

struct TightLoan {
    std::string header;        // the header lines, written once before the records
    std::string rateText;      // the rate as the file writes it ("7.5")
    std::int64_t amount = 0;   // in ten-thousandths of a dollar
    std::int64_t rate = 0;     // the rate in percent, in ten-thousandths
    std::int64_t payment = 0;  // the level payment, in ten-thousandths
    int payments = 0;
    std::chrono::year_month_day start{};
};

// The whole file (header, one record line a payment, summary) in a buffer
// that is never cleared before it is written: clearing megabytes would cost
// more than the lines.
struct TightText {
    std::unique_ptr<char[]> buffer;
    std::size_t size = 0;
    std::string_view text() const { return {buffer.get(), size}; }
};
TightText writeTightLoan(const TightLoan& loan);

}  // namespace bench
