// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ChartSeries.h"

#include "engine/Rounding.h"
#include "engine/ScheduleMath.h"

#include <algorithm>
#include <variant>

namespace quorvale {

namespace {

using schedule::kBiweeklyDivisor;
using schedule::kMonthlyDivisor;
constexpr int kBiweeksPerYear = 26;
// Below this the adjustable series counts the loan as paid off.
constexpr double kPaidOffThreshold = 0.1;

// The chart ends where the balance leaves the range in which Money products
// stay exact, rather than failing the whole series as a schedule would.
bool withinProductRange(Money value) {
    return value.units() <= Money::kMaxAbsUnits && value.units() >= -Money::kMaxAbsUnits;
}

// The balances of a schedule at a fixed payment: the amount, then less the
// payment's principal (payment less the schedule's period interest) per
// payment. The series stops where the interest cannot be computed exactly.
std::vector<Money> levelPaymentBalances(Money amount, Money payment, float rate, std::int64_t divisor,
                                        std::int64_t payments) {
    std::vector<Money> points{amount};
    const auto rateMoney = Money::fromDouble(rate);
    if (!rateMoney) return points;
    points.reserve(static_cast<std::size_t>(payments) + 1);
    Money balance = amount;
    try {
        for (std::int64_t k = 1; k <= payments && withinProductRange(balance); ++k) {
            balance -= payment - schedule::periodInterest(balance, *rateMoney, divisor);
            points.push_back(balance);
        }
    } catch (const AmountOverflow&) {
        // The points so far stand.
    }
    return points;
}

bool usableTerm(const std::optional<std::int64_t>& term) { return term && *term > 0 && *term <= kMaxChartTerm; }

bool usableAmount(const std::optional<Money>& amount) { return amount && withinProductRange(*amount); }

// One month of the adjustable series: the balance without prepayments,
// rounded to Money at every point (the summary totals keep it unrounded).
std::optional<Money> adjustableStep(Money balance, double payment, float rate) {
    return Money::fromDouble(schedule::withoutPrepaymentsBalance(balance.toDouble(), payment, rate));
}

void truncate(std::vector<Money>& series, int points) {
    if (series.size() > static_cast<std::size_t>(points)) series.resize(static_cast<std::size_t>(points));
}

}  // namespace

ChartLoanInputs chartLoanInputs(const MainInputs& inputs, const LocaleRules& locale) {
    ChartLoanInputs in;
    in.amount = locale.parseMoney(inputs.amount);
    in.amountDouble = locale.parseNumber(inputs.amount);
    in.rate = locale.parseNumber(inputs.rate);
    in.kind = inputs.kind;
    in.unitYears = inputs.unitYears;
    if (const auto term = locale.parseNumber(inputs.term)) {
        in.term = roundHalfEven(inputs.unitYears ? 12 * *term : *term);
    }
    return in;
}

std::vector<Money> actualPrincipalSeries(const LoanFile& file) {
    std::vector<Money> points;
    points.reserve(file.records.size() + 1);
    points.push_back(file.header.amount);
    for (const PaymentRecord& record : file.records) {
        if (record.balance < Money{}) break;
        points.push_back(record.balance);
    }
    return points;
}

std::vector<Money> fixedRateSeries(const ChartLoanInputs& in) {
    if (!usableAmount(in.amount) || !in.amountDouble || !in.rate || !usableTerm(in.term)) return {};
    const std::int64_t n = *in.term;
    const auto payment = schedule::levelPayment(*in.amount, *in.amountDouble, *in.rate, kMonthlyDivisor, n);
    if (!payment) return {};
    return levelPaymentBalances(*in.amount, *payment, static_cast<float>(*in.rate), kMonthlyDivisor, n);
}

std::vector<Money> adjustableRateSeries(const LoanFile& file, const ChartLoanInputs& in) {
    if (!usableAmount(in.amount) || !usableTerm(in.term)) return {};
    const std::int64_t n = *in.term;
    const std::size_t maxPoints = static_cast<std::size_t>(n) + 1;
    std::vector<Money> points{*in.amount};
    points.reserve(maxPoints);
    Money balance = *in.amount;
    double yearsLeft = static_cast<double>(n) / 12;
    double payment = 0;    // the payment of the current year
    float rate = 0;        // the rate of the current year
    std::size_t next = 0;  // the next record to read
    const auto& records = file.records;
    // Writes the next point; false when it cannot be computed or the chart is full.
    auto step = [&]() {
        if (points.size() >= maxPoints) return false;
        const auto b = adjustableStep(balance, payment, rate);
        if (!b) return false;
        balance = *b;
        points.push_back(balance);
        return true;
    };

    bool recordsEnded = false;
    while (!recordsEnded) {
        // The first payment of a year sets the rate and the payment for the rest of the term.
        if (next >= records.size()) break;
        rate = records[next++].rate;
        // Where no payment can be worked out (no payment left in the term), the last one stays.
        payment = schedule::withoutPrepaymentsPayment(balance.toDouble(), rate, 12 * yearsLeft).value_or(payment);
        if (!step()) return points;
        for (int month = 2; month <= 12; ++month) {
            recordsEnded = next >= records.size();
            if (!recordsEnded) ++next;
            if (!step()) return points;
            if (recordsEnded) break;
            // The older layout has no end marker: its last record ends the series.
            if (!file.summary && next >= records.size()) return points;
        }
        yearsLeft -= 1;
    }
    // A file of the older layout ends with its records: nothing follows them.
    if (!file.summary) return points;
    // After the records: the last payment and rate until the loan is paid off.
    while (balance.toDouble() > kPaidOffThreshold && step()) {
    }
    return points;
}

std::vector<Money> biweeklySeries(const ChartLoanInputs& in, int* pointCount) {
    if (!usableAmount(in.amount) || !in.amountDouble || !in.rate || !usableTerm(in.term)) return {};
    const std::int64_t n = *in.term;
    // m, the biweekly payments: 26 a year for a term in years (the term in
    // months times 26 / 12, 780 for 30 years, 403 for 15.5), else the biweeks.
    // The payment spreads the amount over exactly these payments, as the new
    // schedule does, so that both lines coincide when there are no extras.
    const std::int64_t payments =
        in.unitYears ? roundHalfEven(static_cast<double>(n) * kBiweeksPerYear / 12).value_or(0) : n;
    if (payments < 1 || payments > kMaxChartTerm) return {};
    if (pointCount) *pointCount = static_cast<int>(payments + 1);
    const auto payment = schedule::levelPayment(*in.amount, *in.amountDouble, *in.rate, kBiweeklyDivisor, payments);
    if (!payment) return {};
    return levelPaymentBalances(*in.amount, *payment, static_cast<float>(*in.rate), kBiweeklyDivisor, payments);
}

MortgageChartSeries mortgageChartSeries(const std::optional<std::string>& workFileBytes, const MainInputs& inputs,
                                        const LocaleRules& locale) {
    MortgageChartSeries chart;
    if (!workFileBytes) return chart;
    const auto read = readLoanFile(*workFileBytes);
    const LoanFile* file = read ? &*read : nullptr;
    if (!file) return chart;

    chart.actual = actualPrincipalSeries(*file);
    const ChartLoanInputs in = chartLoanInputs(inputs, locale);
    std::optional<int> points;  // N as series 2 sets it
    if (in.kind == LoanKind::Fixed) {
        chart.withoutEarly = fixedRateSeries(in);
        if (usableTerm(in.term)) points = static_cast<int>(*in.term + 1);
    } else if (in.kind == LoanKind::Adjustable) {
        chart.withoutEarly = adjustableRateSeries(*file, in);
        if (usableTerm(in.term)) points = static_cast<int>(*in.term + 1);
    } else if (in.kind == LoanKind::Biweekly) {
        int m = 0;
        chart.withoutEarly = biweeklySeries(in, &m);
        if (m > 0) points = m;
    }
    // Without a series 2 the axis spans the schedule itself.
    chart.pointCount = points.value_or(static_cast<int>(chart.actual.size()));
    truncate(chart.actual, chart.pointCount);
    truncate(chart.withoutEarly, chart.pointCount);

    chart.axisTop = in.amount.value_or(file->header.amount);
    chart.tickSpacing = chartTickSpacing(chart.pointCount);
    chart.labelSpacing = chartLabelSpacing(chart.pointCount);
    return chart;
}

std::vector<Money> SummaryChartValues::values() const {
    std::vector<Money> v{amount};
    if (summary) {
        v.push_back(summary->withoutPrepayments);
        v.push_back(summary->totalPayment);
        v.push_back(summary->totalInterest);
        v.push_back(summary->interestSaved);
    }
    return v;
}

std::optional<SummaryChartValues> summaryChartValues(const std::optional<std::string>& workFileBytes) {
    if (!workFileBytes) return std::nullopt;
    const auto read = readLoanFile(*workFileBytes);
    const LoanFile* file = read ? &*read : nullptr;
    if (!file) return std::nullopt;
    return SummaryChartValues{file->header.amount, file->summary};
}

}  // namespace quorvale
