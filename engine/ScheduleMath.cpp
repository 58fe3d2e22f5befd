// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ScheduleMath.h"

#include "engine/DecimalDigits.h"
#include "engine/LoanLimits.h"

#include <algorithm>
#include <cmath>

namespace quorvale::schedule {

Money toMoney(double value) {
    const auto m = Money::fromDouble(value);
    if (!m) throwAmountOverflow("a computed amount");
    return *m;
}

Money rateToMoney(float rate) { return toMoney(static_cast<double>(rate)); }

Money periodInterest(Money balance, float rate, std::int64_t divisor) {
    return periodInterest(balance, rateToMoney(rate), divisor);
}

namespace {
// Everything of a record but its tags.
void setFigures(PaymentRecord& r, Date date, float rate, const PaymentStep& step) {
    r.date = date;
    r.rate = rate;
    r.payment = step.payment;
    r.interest = step.interest;
    r.principal = step.principal;
    r.extra = step.extra;
    r.balance = step.balance;
}
}  // namespace

PaymentRecord makeRecord(int year, int number, Date date, float rate, const PaymentStep& step) {
    PaymentRecord r;
    r.yearTag = yearTagText(year);
    r.setPaymentNumber(number);
    setFigures(r, date, rate, step);
    return r;
}

namespace {

// Tags numbered as yearTagText and paymentTagText number them.
constexpr std::string_view kYearWord = "Year ";
constexpr std::string_view kPaymentWord = "Payment ";
// The largest year whose tag fits a block.
constexpr int kMaxBlockYear = 999'999'999;

void writeTag(TagBlock& tag, std::string_view word, int number) {
    char* const begin = tag.chars.data();
    char* const end =
        digits::writeWhole(std::copy(word.begin(), word.end(), begin), static_cast<std::uint64_t>(number));
    tag.length = static_cast<std::size_t>(end - begin);
}

// The next number over the digits in place; false, leaving the tag as it
// was, where it would need another digit.
bool countUp(TagBlock& tag, std::size_t digitsFrom) {
    std::size_t end = tag.length;
    while (end > digitsFrom && tag.chars[end - 1] == '9') --end;
    if (end == digitsFrom) return false;
    ++tag.chars[end - 1];
    std::fill(tag.chars.begin() + static_cast<std::ptrdiff_t>(end),
              tag.chars.begin() + static_cast<std::ptrdiff_t>(tag.length), '0');
    return true;
}

}  // namespace

bool RecordAppender::setTags(int year, int number) {
    if (year < 1 || year > kMaxBlockYear || number < 1 || number > kMaxPayments) {
        year_ = 0;
        number_ = 0;
        return false;
    }
    if (year != year_) {
        writeTag(yearTag_, kYearWord, year);
        year_ = year;
    }
    if (number != number_) {
        if (number_ == 0 || number != number_ + 1 || !countUp(paymentTag_, kPaymentWord.size()))
            writeTag(paymentTag_, kPaymentWord, number);
        number_ = number;
    }
    return true;
}

void RecordAppender::appendOther(int year, int number, Date date, float rate, const PaymentStep& step) {
    records_.push_back(makeRecord(year, number, date, rate, step));
}

// Flattened: the tags' copies of a fixed size then take a few moves.
[[gnu::flatten]] void RecordAppender::append(int year, int number, Date date, float rate, const PaymentStep& step) {
    if (!setTags(year, number)) return appendOther(year, number, date, rate, step);
    setFigures(records_.emplace_back(yearTag_, paymentTag_, number), date, rate, step);
}

double compoundGrowth(double growth, double periods) { return std::pow(growth, periods); }

double discountFactor(double growth, double periods) { return 1.0 / compoundGrowth(growth, periods); }

std::optional<double> annuityPayment(double interestOfOnePeriod, double growth, double periods) {
    // Written as a negation so that NaN periods are refused too; a growth of exactly 1 would
    // divide by zero below. For interest 10, growth 1.01 and 12 periods the payment is about
    // 88.85.
    if (!(periods > 0) || growth == 1.0) return std::nullopt;
    const double payment = interestOfOnePeriod / (1.0 - discountFactor(growth, periods));
    if (!std::isfinite(payment)) return std::nullopt;
    return payment;
}

std::optional<Money> levelPayment(Money amount, double amountAsDouble, double rate, std::int64_t divisor,
                                  std::int64_t periods) {
    const double d = static_cast<double>(divisor);
    if (const auto m = annuityPayment(amountAsDouble * rate / d, 1 + rate / d, static_cast<double>(periods))) {
        return Money::fromDouble(*m);
    }
    // Reached when the formula gives nothing, as at rate 0: 1200 over 12 periods is 100 each. The
    // periods must be above 0 here.
    return amount.dividedBy(periods);
}

std::optional<double> withoutPrepaymentsPayment(double balance, double rate, double periods) {
    if (const auto p = annuityPayment(balance * rate / kMonthlyDivisor, 1 + rate / kMonthlyDivisor, periods)) return p;
    if (rate == 0 && periods > 0) return balance / periods;
    return std::nullopt;
}

double withoutPrepaymentsBalance(double balance, double payment, double rate) {
    return balance - payment + rate * balance / kMonthlyDivisor;
}

std::optional<Money> adjustablePayment(Money balance, float rate, std::int64_t left) {
    if (left <= 0) return std::nullopt;
    // Kept in single precision, so a rate such as 0.00001 vanishes against 1 and takes the even
    // split below. Widening it would change the computed payments.
    const float growth = 1.0f + rate / 1200.0f;
    if (growth == 1.0f) return balance.dividedBy(left);
    const double interest = balance.times(rateToMoney(rate)).toDouble() / kMonthlyDivisor;
    const auto payment = annuityPayment(interest, static_cast<double>(growth), static_cast<double>(left));
    if (!payment) return std::nullopt;
    return Money::fromDouble(*payment);
}

// For a payment of 12.34 and a count of 3: 1234 cents, 3702 cents, then 370200 units, which is
// 37.02.
Money wholeCentsTimes(Money payment, std::int64_t count) {
    // Whole cents C, then count × C / 100 dollars = count × C × 100 units.
    return Money::fromUnits(payment.wholeCents()).times(count).times(100);
}

LoanSummary summaryOf(Money totalInterest, Money amount, Money withoutPrepayments) {
    LoanSummary s;
    s.totalInterest = totalInterest;
    s.totalPayment = amount + totalInterest;
    s.withoutPrepayments = withoutPrepayments;
    const Money saved = withoutPrepayments - s.totalPayment;
    // The comparison is strict: exactly 0.50 saved counts as 0, as does a negative difference.
    s.interestSaved = saved > Money::fromUnits(Money::kScale / 2) ? saved : Money();
    return s;
}

HeaderTerm headerTerm(const LoanHeader& header) {
    if (header.unit() == TermUnit::Years) return {12 * header.term, header.term};
    return {header.term, header.term / 12};
}

GroupedTotals groupedTotals(const std::vector<PaymentRecord>& records, Money amount, double paymentsInTerm,
                            double yearsInTerm, GroupRate groupRate) {
    GroupedTotals totals;
    double balance = amount.toDouble();  // the balance without prepayments
    double payment = 0;                  // the level payment of the current year
    double years = yearsInTerm;          // the years still to come
    for (std::size_t first = 0; first < records.size(); first += 12) {
        const double yearRate = records[first].rate;
        const double periods = 12 * years;
        // Where no payment can be computed (no period left) the previous year's stays.
        payment = withoutPrepaymentsPayment(balance, yearRate, periods).value_or(payment);
        const std::size_t end = std::min(records.size(), first + 12);
        const Money paymentOfYear = toMoney(payment);  // the same for each payment of the year
        for (std::size_t i = first; i < end; ++i) {
            const double r = groupRate == GroupRate::EachRecord ? records[i].rate : yearRate;
            totals.totalInterest += records[i].interest;
            balance = withoutPrepaymentsBalance(balance, payment, r);
            totals.withoutPrepayments += paymentOfYear;
        }
        years -= 1;
    }
    if (!records.empty()) {
        const double left = std::max(0.0, paymentsInTerm - records.back().number());
        totals.withoutPrepayments += toMoney(payment * left);
    }
    return totals;
}

// ---- a lender's rules -------------------------------------------------------

Money paymentInCents(Money payment, PaymentRounding rule) {
    if (rule == PaymentRounding::Nearest) return Money::fromUnits(payment.centsHalfAwayFromZero()).times(100);
    return centsOfQuotient(payment.units(), 100, InterestRounding::Down) +
           (payment.units() % 100 == 0 ? Money() : Money::fromUnits(100));
}

Money centsOfQuotient(__int128 numerator, std::int64_t denominator, InterestRounding rule) {
    const __int128 d = denominator;
    __int128 q = numerator / d;
    if (numerator % d != 0 && numerator < 0) q -= 1;  // towards minus infinity
    const __int128 twiceRest = 2 * (numerator - q * d);
    if (rule == InterestRounding::HalfUp && twiceRest >= d) q += 1;
    if (rule == InterestRounding::HalfEven && (twiceRest > d || (twiceRest == d && q % 2 != 0))) q += 1;
    constexpr __int128 kLimit = Money::kMaxAbsUnits / 100;
    if (q > kLimit || q < -kLimit) throwAmountOverflow("a period's interest");
    return Money::fromUnits(static_cast<std::int64_t>(q)).times(100);
}

namespace {

// Money units times rate units are 10^8 times dollars times percent: the
// interest in cents is that product over 10^6 times the divisor in percent
// (1200 for a month of 30/360; 36500 for one day of actual/365).
constexpr std::int64_t kUnitsTimesRatePerCent = 1'000'000;
constexpr std::int64_t kPercentDaysOfYear = 36'500;

Money centsOfDouble(double cents, InterestRounding rule) {
    double whole = std::floor(cents);
    if (rule == InterestRounding::HalfUp) whole = std::floor(cents + 0.5);
    if (rule == InterestRounding::HalfEven) whole = std::nearbyint(cents);
    return toMoney(whole / 100);
}

int daysFrom(Date previous, Date date) {
    return static_cast<int>((std::chrono::sys_days(date) - std::chrono::sys_days(previous)).count());
}

}  // namespace

LenderInterest::LenderInterest(const LenderRules& rules, float rate, int periodsPerYear)
    : rules_(rules),
      rate_(rateToMoney(rate)),
      periodsPerYear_(periodsPerYear),
      divisor_(100 * static_cast<std::int64_t>(periodsPerYear)) {
    const double annual = rate_.toDouble() / 100;
    periodRate_ = rules.compounding == Compounding::SemiAnnual && !rules.isExact()
                      ? compoundGrowth(1 + annual / 2, 2.0 / periodsPerYear) - 1
                      : annual / periodsPerYear;
}

Money LenderInterest::interestInCents(Money balance, Date previous, Date date) const {
    if (rules_.compounding == Compounding::SemiAnnual)
        return centsOfDouble(balance.toDouble() * periodRate_ * 100, rules_.interest);
    const __int128 product = static_cast<__int128>(balance.units()) * rate_.units();
    if (rules_.dayCount == DayCount::Actual365)
        return centsOfQuotient(product * daysFrom(previous, date), kUnitsTimesRatePerCent * kPercentDaysOfYear,
                               rules_.interest);
    return centsOfQuotient(product, kUnitsTimesRatePerCent * divisor_, rules_.interest);
}

std::optional<Money> levelPaymentUnder(const LenderRules& rules, Money amount, double amountAsDouble, double rate,
                                       int periodsPerYear, std::int64_t periods) {
    const std::int64_t divisor = 100 * static_cast<std::int64_t>(periodsPerYear);
    if (rules.isExact()) return levelPayment(amount, amountAsDouble, rate, divisor, periods);
    const LenderInterest lender(rules, static_cast<float>(rate), periodsPerYear);
    const double i = lender.periodRate();
    std::optional<Money> payment = amount.dividedBy(periods);
    if (const auto m = annuityPayment(amountAsDouble * i, 1 + i, static_cast<double>(periods)))
        payment = Money::fromDouble(*m);
    if (!payment) return std::nullopt;
    return paymentInCents(*payment, rules.payment);
}

PaymentStep applyLastPayment(Money balance, Money interest, Money extra) {
    PaymentStep s;
    s.interest = interest;
    s.extra = extra;
    s.principal = balance - extra;
    s.payment = interest + s.principal;
    s.balance = Money();
    return s;
}

}  // namespace quorvale::schedule
