// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/LoanLimits.h"

#include "engine/NewLoan.h"
#include "engine/Rounding.h"

#include <cmath>
#include <limits>

namespace quorvale {

namespace {

std::string quotedNumber(double value) { return plainNumberText(value, 15, LeadingZero::Keep); }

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

// The checks of checkRecord without a message: a file's records are all
// checked, and nearly all of them pass.
bool isRecordWithinLimits(const PaymentRecord& r) {
    return std::isfinite(r.rate) && r.rate >= 0 && r.date <= kLastPaymentDate && withinFileUnits(r.payment) &&
           withinFileUnits(r.interest) && withinFileUnits(r.principal) && withinFileUnits(r.extra) &&
           withinFileUnits(r.balance);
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
    __int128 magnitudes = 0;
    for (std::size_t i = 0; i < file.records.size(); ++i) {
        const PaymentRecord& r = file.records[i];
        if (!isRecordWithinLimits(r))
            if (auto checked = checkRecord(r); !checked)
                return failure("Payment " + std::to_string(i + 1) + ": " + checked.error().message);
        for (const Money m : {r.payment, r.interest, r.principal, r.extra})
            magnitudes += m.units() < 0 ? -static_cast<__int128>(m.units()) : m.units();
        if (magnitudes > kMaxFileUnits)
            return failure("The payments up to payment " + std::to_string(i + 1) + " add up to " + beyondLimit() + ".");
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
