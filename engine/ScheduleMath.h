// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The arithmetic shared by the schedule computations (new loan, updates,
// conversion): exact Money steps (Money's operators throw AmountOverflow
// rather than wrap around), the level
// payment formula and the summary totals.

#include "engine/Date.h"
#include "engine/LenderRules.h"
#include "engine/LoanFile.h"
#include "engine/Money.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvale::schedule {

// Interest divisors: the annual percentage over 12 months or 26 periods.
inline constexpr std::int64_t kMonthlyDivisor = 1200;
inline constexpr std::int64_t kBiweeklyDivisor = 2600;

// A double rounded to Money; AmountOverflow when it is not finite or too large.
Money toMoney(double value);

// A single-precision rate as Money: float 7.37 (7.3699998...) becomes 7.37.
Money rateToMoney(float rate);

// Interest of one period: the rate as Money; the balance times it, rounded to
// Money; that product divided by 1200 or 2600, the exact quotient rounded
// half to even.
Money periodInterest(Money balance, float rate, std::int64_t divisor);
// The same with the rate already as Money (a caller that computes many periods
// converts the rate once).
inline Money periodInterest(Money balance, Money rate, std::int64_t divisor) {
    return balance.times(rate).dividedBy(divisor);
}

// One payment applied to the balance.
struct PaymentStep {
    Money payment;  // the scheduled payment, or the reduced final one
    Money interest;
    Money principal;
    Money extra;
    Money balance;  // never below 0 once the final-payment rule applied
};

// Principal = M − I and B = B − Principal − E. When B falls below 0 the
// principal is reduced by the overshoot, the payment becomes I + Principal and
// B is 0 (the loan is paid off with this payment).
inline PaymentStep applyPayment(Money balance, Money scheduled, Money interest, Money extra) {
    PaymentStep s;
    s.interest = interest;
    s.extra = extra;
    s.principal = scheduled - interest;
    s.balance = balance - s.principal - extra;
    s.payment = scheduled;
    if (s.balance < Money()) {
        s.principal += s.balance;
        s.payment = interest + s.principal;
        s.balance = Money();
    }
    return s;
}

// A new schedule's step: no final-payment rule, the residue stays.
inline PaymentStep applyLevelPayment(Money balance, Money scheduled, Money interest) {
    PaymentStep s;
    s.payment = scheduled;
    s.interest = interest;
    s.principal = scheduled - interest;
    s.balance = balance - s.principal;
    return s;
}

PaymentRecord makeRecord(int year, int number, Date date, float rate, const PaymentStep& step);

// The records of a schedule as it is computed, appended to `records`. The
// tags are made in place for each record from the ones before: a year's tag
// once for all of its payments, and the next payment's number by counting up
// the digits of the last one.
class RecordAppender {
public:
    explicit RecordAppender(std::vector<PaymentRecord>& records) : records_(records) {}
    void append(int year, int number, Date date, float rate, const PaymentStep& step);

private:
    // False, leaving no tags, for a year or number that no schedule has
    // (below 1, or beyond kMaxPayments payments): makeRecord makes those.
    bool setTags(int year, int number);
    // The record of such a year or number, made without the blocks.
    [[gnu::noinline]] void appendOther(int year, int number, Date date, float rate, const PaymentStep& step);

    std::vector<PaymentRecord>& records_;
    TagBlock yearTag_;
    TagBlock paymentTag_;
    int year_ = 0;  // the numbers in the tags; 0 for none
    int number_ = 0;
};

// growth^periods: the compound growth of one unit over the periods. Every
// annuity factor of the engine (schedules, charts, calculators) starts here.
double compoundGrowth(double growth, double periods);

// 1 / growth^periods: what one unit due after the periods is worth today.
double discountFactor(double growth, double periods);

// The level payment interestOfOnePeriod / (1 − growth^−periods), in double
// precision. Empty when growth is 1 (no interest), periods is not above 0 or
// the result is not finite.
std::optional<double> annuityPayment(double interestOfOnePeriod, double growth, double periods);

// The level payment of a new schedule: amount·rate/divisor over
// (1 − (1 + rate/divisor)^−periods), the amount times the rate evaluated
// first, in double precision, then rounded to Money. Without interest (or with
// a rate too small to register) the amount in equal parts. Empty when the
// payment does not fit Money.
std::optional<Money> levelPayment(Money amount, double amountAsDouble, double rate, std::int64_t divisor,
                                  std::int64_t periods);

// The adjustable-rate payment that clears the balance over `left` monthly
// payments at rate R: (B·R as Money, as a double) / 1200 / (1 − g^−left), with
// g = 1 + R/1200 in single precision. A rate of 0 spreads the balance evenly.
// Empty when no payments are left or the result cannot be held. Deliberately
// not withoutPrepaymentsPayment: the schedule's payments have always been
// worked out from the Money-rounded interest and a single-precision growth,
// and stored files hold those payments.
std::optional<Money> adjustablePayment(Money balance, float rate, std::int64_t left);

// The balance without prepayments, which the summary totals and the
// adjustable-rate chart follow in double precision (unlike the schedule, whose
// steps are exact Money):
// the payment that clears the balance over the periods at the annual rate (in
// percent, twelve periods a year); a rate of 0 spreads the balance evenly.
// Empty when no period is left or the result is not finite.
std::optional<double> withoutPrepaymentsPayment(double balance, double rate, double periods);
// One month of it: the balance less the payment plus the month's interest.
double withoutPrepaymentsBalance(double balance, double payment, double rate);

// count × (whole cents of the payment) / 100, exactly.
Money wholeCentsTimes(Money payment, std::int64_t count);

// The summary lines from the total interest, the amount and the total without
// prepayments: the total payment is the amount plus the total interest; the
// interest saved is the total without prepayments less the total payment when
// that exceeds 0.5, otherwise 0.
LoanSummary summaryOf(Money totalInterest, Money amount, Money withoutPrepayments);

// A header's term as the summary totals count it: the payments and the years
// of the term, unrounded (a term of 186 months is 186 payments and 15.5 years;
// one of 15.5 years is 186 payments).
struct HeaderTerm {
    double payments = 0;
    double years = 0;
};
HeaderTerm headerTerm(const LoanHeader& header);

// Which rate the balance without prepayments earns within a loan year.
enum class GroupRate { FirstOfYear, EachRecord };

struct GroupedTotals {
    Money totalInterest;       // every record's interest once
    Money withoutPrepayments;  // the total of the level payments without prepayments
};

// The monthly summary totals: the records in loan years of twelve; at each
// year's first record, the payment that clears the balance without
// prepayments over the years still to come at that record's rate; that
// balance and the total without prepayments advance by the payment for every
// record; after the last record, the payment once more for each payment of the
// term still to come. A rate of 0 spreads the balance evenly; where no payment
// can be computed (no periods left) the previous year's stays.
GroupedTotals groupedTotals(const std::vector<PaymentRecord>& records, Money amount, double paymentsInTerm,
                            double yearsInTerm, GroupRate groupRate);

// ---- a lender's rules -------------------------------------------------------

// A payment in whole cents by the lender's rule: the nearest cent (halves
// away from zero) or the next cent up.
Money paymentInCents(Money payment, PaymentRounding rule);

// numerator / denominator (denominator above 0) in whole cents by the rule,
// as Money.
Money centsOfQuotient(__int128 numerator, std::int64_t denominator, InterestRounding rule);

// The interest of each period under a loan's rules. Exact: periodInterest
// with the divisor (1200 or 2600). Cents: the balance times the rate over the
// periods of a year (30/360), or times the days since the previous payment
// over 365 (actual/365), or times the period rate (1 + rate/2)^(2/periods
// a year) − 1 (semi-annual compounding), rounded to the cent by the rule.
class LenderInterest {
public:
    LenderInterest(const LenderRules& rules, float rate, int periodsPerYear);
    // Inline for exact rules, the interest of every period of most loans.
    Money interest(Money balance, Date previous, Date date) const {
        if (rules_.isExact()) return periodInterest(balance, rate_, divisor_);
        return interestInCents(balance, previous, date);
    }
    bool inCents() const { return !rules_.isExact(); }
    // The rate of one period that the level payment is worked out from.
    double periodRate() const { return periodRate_; }

private:
    Money interestInCents(Money balance, Date previous, Date date) const;

    LenderRules rules_;
    Money rate_;  // the annual rate in percent as Money
    int periodsPerYear_ = 12;
    std::int64_t divisor_ = kMonthlyDivisor;
    double periodRate_ = 0;
};

// The level payment of a new schedule under the rules: exact, levelPayment;
// cents, the annuity payment at the period rate rounded to the cent by the
// payment rule (without interest, the amount in equal parts rounded alike).
std::optional<Money> levelPaymentUnder(const LenderRules& rules, Money amount, double amountAsDouble, double rate,
                                       int periodsPerYear, std::int64_t periods);

// The last payment of the term under cents rules: it pays the balance left
// (less the extra paid with it) and its interest, so that the loan ends at 0.
PaymentStep applyLastPayment(Money balance, Money interest, Money extra);

// One payment of an update under the loan's rules: the interest of the
// period from `previous` to `date`, then applyPayment, or under cents rules
// for the term's last payment applyLastPayment.
inline PaymentStep applyPaymentUnder(const LenderInterest& lender, Money balance, Money scheduled, Money extra,
                                     Date previous, Date date, bool lastOfTerm) {
    const Money interest = lender.interest(balance, previous, date);
    if (lender.inCents() && lastOfTerm) return applyLastPayment(balance, interest, extra);
    return applyPayment(balance, scheduled, interest, extra);
}

}  // namespace quorvale::schedule
