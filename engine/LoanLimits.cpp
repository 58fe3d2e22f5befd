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
std::optional<std::string> rateError(float rate, const char* what) {
    if (!std::isfinite(rate)) return std::string("The ") + what + " is not a number.";
    if (rate < 0) return std::string("The ") + what + " " + quotedNumber(rate) + " is negative.";
    return std::nullopt;
}

std::optional<std::string> termError(const LoanHeader& h) {
    if (h.unit() == TermUnit::Other) return "Unknown term label \"" + h.termLabel.substr(0, 60) + "\".";
    const std::string what = "The term " + quotedNumber(h.term);
    if (!std::isfinite(h.term) || h.term <= 0) return what + " is not more than zero.";
    const auto counts = termCounts(h.unit(), h.term, isBiweeklyKind(h.kind));
    if (!counts) return what + " gives more than " + std::to_string(kMaxPayments) + " payments.";
    if (counts->payments < 1) return what + " is too short for a single payment.";
    return std::nullopt;
}

std::optional<std::string> recordError(const PaymentRecord& r) {
    if (auto e = rateError(r.rate, "rate")) return e;
    if (r.date > kLastPaymentDate)
        return "The date " + isoDateText(r.date) + " lies after 9999-12-31, the last date a loan file holds.";
    const Money* amounts[] = {&r.payment, &r.interest, &r.principal, &r.extra, &r.balance};
    for (const Money* m : amounts)
        if (!withinFileUnits(*m)) return "The amount " + m->fileText() + " is beyond what a loan can reach.";
    return std::nullopt;
}

// The checks of recordError without a message: a file's records are all
// checked, and nearly all of them pass.
bool isRecordWithinLimits(const PaymentRecord& r) {
    return std::isfinite(r.rate) && r.rate >= 0 && r.date <= kLastPaymentDate && withinFileUnits(r.payment) &&
           withinFileUnits(r.interest) && withinFileUnits(r.principal) && withinFileUnits(r.extra) &&
           withinFileUnits(r.balance);
}

std::string beyondLimit() { return "beyond " + Money::fromUnits(kMaxFileUnits).fileText(); }

std::optional<std::string> headerLimitProblem(const LoanHeader& h) {
    if (h.amount < kSmallestAmount)
        return "The amount of the loan " + h.amount.fileText() + " is below " + kSmallestAmount.fileText() +
               ", the smallest a loan can have.";
    if (h.amount.units() > Money::kMaxAbsUnits)
        return "The amount of the loan " + h.amount.fileText() + " is above " +
               Money::fromUnits(Money::kMaxAbsUnits).fileText() + ", the largest a loan can have.";
    if (auto e = rateError(h.rate, "interest rate")) return e;
    if (auto e = termError(h)) return e;
    if (!h.start.ok() || h.start.year() < std::chrono::year(1) || h.start.year() > std::chrono::year(9999))
        return "The starting date " + isoDateText(h.start) + " is not a date in the years 1 to 9999.";
    return std::nullopt;
}

std::optional<std::string> loanLimitProblem(const LoanFile& file) {
    if (auto e = headerLimitProblem(file.header)) return e;
    if (file.records.size() > static_cast<std::size_t>(kMaxPayments))
        return "The file holds more than " + std::to_string(kMaxPayments) + " payments, the most a loan can have.";
    __int128 magnitudes = 0;
    for (std::size_t i = 0; i < file.records.size(); ++i) {
        const PaymentRecord& r = file.records[i];
        if (!isRecordWithinLimits(r))
            if (auto e = recordError(r)) return "Payment " + std::to_string(i + 1) + ": " + *e;
        for (const Money m : {r.payment, r.interest, r.principal, r.extra})
            magnitudes += m.units() < 0 ? -static_cast<__int128>(m.units()) : m.units();
        if (magnitudes > kMaxFileUnits)
            return "The payments up to payment " + std::to_string(i + 1) + " add up to " + beyondLimit() + ".";
    }
    if (file.summary) {
        const LoanSummary& s = *file.summary;
        for (const Money m : {s.totalInterest, s.totalPayment, s.withoutPrepayments, s.interestSaved})
            if (!withinFileUnits(m)) return "The loan summary's amount " + m.fileText() + " is " + beyondLimit() + ".";
    }
    return std::nullopt;
}

}  // namespace

Result<void> checkLoanLimits(const LoanFile& file) {
    if (auto problem = loanLimitProblem(file)) return failure(std::move(*problem));
    return {};
}

}  // namespace quorvale
