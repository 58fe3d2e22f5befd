// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Prequalifier.h"

#include "engine/Rounding.h"
#include "engine/ScheduleMath.h"

#include <cmath>

namespace quorvale {

namespace {

constexpr std::int64_t kLargestDollars = Money::kMaxAbsUnits / Money::kScale;
// More years than anyone borrows for; beyond it the powers lose all meaning.
constexpr double kLargestYears = 1.0e6;

bool withinRange(Money value) { return value.units() <= Money::kMaxAbsUnits && value.units() >= -Money::kMaxAbsUnits; }

}  // namespace

bool isIncomeOrDebt(PrequalInput input) {
    return input != PrequalInput::Years && input != PrequalInput::Rate && input != PrequalInput::DownPayment;
}

// Gives the loan in whole dollars that a monthly payment repays over the given months, or nothing
// when it passes the limit in either direction. A negative payment, from debts above the income
// share, gives a negative loan.
std::optional<std::int64_t> maximumLoan(Money payment, std::int64_t months, float annualRate) {
    std::optional<std::int64_t> loan;
    if (annualRate == 0.0f) {
        // Without interest the loan is what the payments add up to.
        const __int128 units = static_cast<__int128>(payment.units()) * months;
        __int128 dollars = units / Money::kScale;
        // Integer division drops toward zero, so negative amounts need one more step down to be
        // floored: -1.50 is -15000 units, which divides to -1 with a remainder and becomes -2.
        if (units % Money::kScale != 0 && units < 0) --dollars;
        if (dollars > kLargestDollars || dollars < -kLargestDollars) return std::nullopt;
        return static_cast<std::int64_t>(dollars);
    }
    const float i = annualRate / 1200.0f;
    const float onePlusI = 1.0f + i;
    const double power = schedule::compoundGrowth(static_cast<double>(onePlusI), static_cast<double>(months));
    // This is the present value of the payments. At 12 percent over 12 months, i is about 0.01 and
    // the power about 1.1268, so a payment of 1000 supports about 11255 dollars.
    loan = integerPart(payment.toDouble() * (power - 1.0) / (static_cast<double>(i) * power));
    if (!loan || *loan > kLargestDollars || *loan < -kLargestDollars) return std::nullopt;
    return loan;
}

Money minimumDownPayment(std::int64_t loan) {
    const Money housePrice = Money::fromWhole(loan).times(100).dividedBy(95);
    return housePrice.times(Money::fromUnits(500));  // 0.05
}

Prequalifier::Prequalifier(LocaleRules locale, std::function<void()> beep)
    : locale_(std::move(locale)), beep_(std::move(beep)) {}

void Prequalifier::beep() const {
    if (beep_) beep_();
}

void Prequalifier::setText(PrequalInput input, std::string text) {
    std::string& current = texts_[index(input)];
    // An unchanged text ends here, so rewriting an amount already in currency form causes no
    // second recomputation and no second beep.
    if (current == text) return;
    current = std::move(text);
    if (input == PrequalInput::DownPayment) results_.downPayExShown = false;
    recompute();
}

// Leaving the years or rate box does nothing, as neither holds an amount to format.
void Prequalifier::leave(PrequalInput input) {
    if (input == PrequalInput::DownPayment) confirmDownPayment();
    else if (isIncomeOrDebt(input)) rewriteAsCurrency(input);
}

void Prequalifier::clear() {
    // The texts are emptied directly rather than through setText, which would recompute and show
    // zero totals instead of blanks.
    texts_.fill({});
    results_ = {};
    houseCost_.reset();
    minimumCurrent_ = false;
}

void Prequalifier::rewriteAsCurrency(PrequalInput input) {
    Money value;
    if (readAmount(input, value) != Read::Number) return;
    // Going through setText means that a changed text is recomputed, so the results follow the
    // formatted amount and not the typed one.
    setText(input, locale_.currency(value));
}

Prequalifier::Read Prequalifier::readAmount(PrequalInput input, Money& value) const {
    const std::string& text = texts_[index(input)];
    if (text.empty()) {
        value = Money();
        return Read::Empty;
    }
    const auto money = locale_.parseMoney(text);
    // Amounts beyond a hundred billion dollars are not taken as amounts.
    if (!money && locale_.isPartialNumber(text)) return Read::Partial;
    if (!money || !withinRange(*money)) return Read::NotANumber;
    value = *money;
    return Read::Number;
}

void Prequalifier::emptyRunningTotals() {
    results_.totalIncome.clear();
    results_.totalDebts.clear();
    results_.monthlyMortgage.clear();
    results_.monthlyPrincipleInterest.clear();
}

// Adds the three boxes from `first` on; false (after the beep and the
// emptying) when one of them is not a number.
bool Prequalifier::sumAmounts(PrequalInput first, Money& sum) {
    sum = Money();
    for (std::size_t k = 0; k < 3; ++k) {
        Money value;
        const Read read = readAmount(static_cast<PrequalInput>(index(first) + k), value);
        if (read == Read::NotANumber || read == Read::Partial) {
            // A group still being typed is no mistake yet.
            if (read == Read::NotANumber) beep();
            emptyRunningTotals();
            return false;
        }
        sum += value;
    }
    return true;
}

void Prequalifier::recompute() {
    // Only a recomputation that reaches the end leaves a house cost to show.
    houseCost_.reset();
    minimumCurrent_ = false;

    Money income;
    if (!sumAmounts(PrequalInput::GrossSalary, income)) return;
    const Money share = income.times(33).dividedBy(100);
    results_.totalIncome = locale_.currency(share);

    Money debts;
    if (!sumAmounts(PrequalInput::AutomobilePayment, debts)) return;
    results_.totalDebts = locale_.currency(debts);

    const Money mortgage = share - debts;
    results_.monthlyMortgage = locale_.currency(mortgage);
    const Money principalAndInterest = mortgage.times(Money::fromUnits(8000));  // 0.8
    results_.monthlyPrincipleInterest = locale_.currency(principalAndInterest);

    const std::string& yearsText = text(PrequalInput::Years);
    const std::string& rateText = text(PrequalInput::Rate);
    if (yearsText.empty() || rateText.empty()) {
        results_.maxHomeLoan.clear();
        results_.minimumDownPayment.clear();
        results_.affordHouseCost.clear();
        return;
    }
    const auto years = locale_.parseNumber(yearsText);
    const auto rate = locale_.parseRate(rateText);
    if (!years || !rate) {
        beep();
        results_.maxHomeLoan.clear();
        results_.affordHouseCost.clear();
        return;
    }

    const auto wholeYears = std::fabs(*years) < kLargestYears ? integerPart(*years) : std::nullopt;
    const auto loan = wholeYears ? maximumLoan(principalAndInterest, 12 * *wholeYears, *rate) : std::nullopt;
    if (!loan) {
        // Figures beyond any loan: nothing sensible to show.
        results_.maxHomeLoan.clear();
        results_.minimumDownPayment.clear();
        results_.affordHouseCost.clear();
        return;
    }
    results_.maxHomeLoan = locale_.currency(Money::fromWhole(*loan));
    results_.minimumDownPayment = locale_.currency(minimumDownPayment(*loan));
    minimumCurrent_ = true;

    Money down;
    switch (readAmount(PrequalInput::DownPayment, down)) {
    case Read::Empty:
    case Read::Partial: return;
    case Read::NotANumber: beep(); return;
    case Read::Number: houseCost_ = down + Money::fromWhole(*loan); return;
    }
}

void Prequalifier::confirmDownPayment() {
    Money down;
    const Read read = readAmount(PrequalInput::DownPayment, down);
    if (read == Read::NotANumber || read == Read::Partial) {
        beep();
        results_.affordHouseCost.clear();
        return;
    }
    const auto minimum = minimumCurrent_ ? locale_.parseMoney(results_.minimumDownPayment) : std::nullopt;
    if (!minimum) {
        // No minimum for the present inputs (years or rate missing): no house cost either.
        if (read == Read::Number) rewriteAsCurrency(PrequalInput::DownPayment);
        results_.affordHouseCost.clear();
        return;
    }
    if (read == Read::Empty || down < *minimum) {
        beep();
        results_.downPayEx = "Your down payment should be at least " + results_.minimumDownPayment;
        results_.downPayExShown = true;
        results_.affordHouseCost.clear();
        return;
    }
    rewriteAsCurrency(PrequalInput::DownPayment);
    results_.affordHouseCost = houseCost_ ? locale_.currency(*houseCost_) : std::string();
}

}  // namespace quorvale
