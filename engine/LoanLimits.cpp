// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/LoanLimits.h"

#include "engine/NewLoan.h"
#include "engine/Rounding.h"

#include <cmath>
#include <limits>

namespace quorvale {

namespace {

std::string quotedNumber(double value) { return plainNumberText(value, 15, LeadingZero::Keep); }

// Compares against both ends instead of taking a magnitude, because the smallest 64-bit value has
// no positive counterpart.
bool withinFileUnits(Money value) { return value.units() <= kMaxFileUnits && value.units() >= -kMaxFileUnits; }

// `what` is a literal: the check runs for every record, the message only once.
Result<void> checkRate(float rate, const char* what) {
    if (!std::isfinite(rate)) return failure(std::string("The ") + what + " is not a number.");
    if (rate < 0) return failure(std::string("The ") + what + " " + quotedNumber(rate) + " is negative.");
    return {};
}

Result<void> checkTerm(const LoanHeader& h) {
    if (h.unit() == TermUnit::Other) return failure("Unknown term label \"" + h.termLabel.substr(0, 60) + "\".");
    const std::string what = "The term " + quotedNumber(h.term);
    if (!std::isfinite(h.term) || h.term <= 0) return failure(what + " is not more than zero.");
    const auto counts = termCounts(h.unit(), h.term, isBiweeklyKind(h.kind));
    if (!counts) return failure(what + " gives more than " + std::to_string(kMaxPayments) + " payments.");
    if (counts->payments < 1) return failure(what + " is too short for a single payment.");
    return {};
}

Result<void> checkRecord(const PaymentRecord& r) {
    if (auto checked = checkRate(r.rate, "rate"); !checked) return checked;
    if (r.date > kLastPaymentDate)
        return failure("The date " + isoDateText(r.date) + " lies after 9999-12-31, the last date a loan file holds.");
    const Money* amounts[] = {&r.payment, &r.interest, &r.principal, &r.extra, &r.balance};
    for (const Money* m : amounts)
        if (!withinFileUnits(*m)) return failure("The amount " + m->fileText() + " is beyond what a loan can reach.");
    return {};
}

// The checks of checkRecord without a message, but for the range of the
// amounts whose magnitudes the caller adds up: each of those is within the
// limit while their sum is. A file's records are all checked, and nearly all
// of them pass. Each magnitude is counted at most as kMaxFileUnits + 1 (4·10^18
// and one unit), so that four of them add up in 64 unsigned bits.
bool isRecordWithinLimits(const PaymentRecord& r, std::uint64_t& magnitudes) {
    constexpr auto kSpan = static_cast<std::uint64_t>(kMaxFileUnits);
    const auto magnitude = [](Money m) {
        const auto u = static_cast<std::uint64_t>(m.units());
        const std::uint64_t a = m.units() < 0 ? 0 - u : u;
        return a > kSpan ? kSpan + 1 : a;
    };
    if (static_cast<std::uint64_t>(r.balance.units()) + kSpan > 2 * kSpan) return false;  // outside ±kSpan
    if (!(r.rate >= 0) || r.rate > std::numeric_limits<float>::max() || r.date > kLastPaymentDate) return false;
    magnitudes = magnitude(r.payment) + magnitude(r.interest) + magnitude(r.principal) + magnitude(r.extra);
    return true;
}

std::string beyondLimit() { return "beyond " + Money::fromUnits(kMaxFileUnits).fileText(); }

Result<void> checkHeaderLimits(const LoanHeader& h) {
    if (h.amount < kSmallestAmount)
        return failure("The amount of the loan " + h.amount.fileText() + " is below " + kSmallestAmount.fileText() +
                       ", the smallest a loan can have.");
    if (h.amount.units() > Money::kMaxAbsUnits)
        return failure("The amount of the loan " + h.amount.fileText() + " is above " +
                       Money::fromUnits(Money::kMaxAbsUnits).fileText() + ", the largest a loan can have.");
    if (auto checked = checkRate(h.rate, "interest rate"); !checked) return checked;
    if (auto checked = checkTerm(h); !checked) return checked;
    if (!h.start.ok() || h.start.year() < std::chrono::year(1) || h.start.year() > std::chrono::year(9999))
        return failure("The starting date " + isoDateText(h.start) + " is not a date in the years 1 to 9999.");
    return {};
}

}  // namespace

Result<void> checkLoanLimits(const LoanFile& file) {
    if (auto checked = checkHeaderLimits(file.header); !checked) return checked;
    if (file.records.size() > static_cast<std::size_t>(kMaxPayments))
        return failure("The file holds more than " + std::to_string(kMaxPayments) +
                       " payments, the most a loan can have.");
    // At most kMaxFileUnits before each record, which adds at most as much
    // where the sum is not already beyond: it stays within 64 unsigned bits.
    constexpr auto kMax = static_cast<std::uint64_t>(kMaxFileUnits);
    std::uint64_t magnitudes = 0;
    const auto position = [&](const PaymentRecord& r) { return std::to_string(&r - file.records.data() + 1); };
    for (const PaymentRecord& r : file.records) {
        std::uint64_t ofRecord = 0;
        const bool within = isRecordWithinLimits(r, ofRecord);
        magnitudes += ofRecord > kMax ? kMax + 1 : ofRecord;
        if (!within || magnitudes > kMax) {
            // An amount beyond the limit is named before the sum it makes.
            if (auto checked = checkRecord(r); !checked)
                return failure("Payment " + position(r) + ": " + checked.error().message);
            return failure("The payments up to payment " + position(r) + " add up to " + beyondLimit() + ".");
        }
    }
    if (file.summary) {
        const LoanSummary& s = *file.summary;
        for (const Money m : {s.totalInterest, s.totalPayment, s.withoutPrepayments, s.interestSaved})
            if (!withinFileUnits(m))
                return failure("The loan summary's amount " + m.fileText() + " is " + beyondLimit() + ".");
    }
    return {};
}

}  // namespace quorvale
