// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/LoanCalculator.h"

#include "engine/ScheduleMath.h"

#include <cmath>

namespace quorvale {

namespace {

std::optional<double> finite(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// a / b, empty for a zero divisor or a result that is not finite.
std::optional<double> quotient(double a, double b) {
    if (b == 0.0) return std::nullopt;
    return finite(a / b);
}

// Turns a yearly percentage into a monthly fraction: 6 gives 0.005.
double monthlyRate(double annualRate) { return annualRate / 1200.0; }

LoanCalculation failed(LoanCalculatorFailure why) { return LoanCalculation{std::nullopt, why}; }

LoanCalculation solved(LoanCalculatorResult result) { return LoanCalculation{std::move(result), {}}; }

// The number of monthly payments the term box stands for.
double termMonths(double term, bool inYears) { return inYears ? 12.0 * term : term; }

}  // namespace

// The calculator's own evaluation order, kept on purpose: the monthly rate
// i = rate / 1200 first, then amount · i. A schedule's levelPayment multiplies
// amount · rate first; the two can differ in the last bit.
std::optional<double> loanPayment(double amount, double annualRate, double months) {
    // At rate 0 the general formula would divide zero by zero, so the amount is simply spread over
    // the months.
    if (annualRate == 0.0) return quotient(amount, months);
    const double i = monthlyRate(annualRate);
    // The present value of 1 paid after the last month. For 100000 at 8 percent over 360 months it
    // is about 0.0914, and 666.67 / 0.9086 gives 733.76.
    const auto discount = quotient(1.0, schedule::compoundGrowth(1.0 + i, months));
    if (!discount) return std::nullopt;
    return quotient(amount * i, 1.0 - *discount);
}

// The inverse of loanPayment, with its own zero-rate case because the last step divides by i.
std::optional<double> loanAmount(double payment, double annualRate, double months) {
    if (annualRate == 0.0) return finite(payment * months);
    const double i = monthlyRate(annualRate);
    const auto discount = quotient(1.0, schedule::compoundGrowth(1.0 + i, months));
    if (!discount) return std::nullopt;
    return quotient(payment * (1.0 - *discount), i);
}

// Uses the same expression as loanTermYears, where it becomes the argument of a logarithm. With
// 100000 at 6 percent, a payment of 500 gives exactly 0 and counts as never repaying; 501 gives
// about 0.002 and passes.
bool paymentNeverRepays(double amount, double annualRate, double payment) {
    return 1.0 - amount * annualRate / (1200.0 * payment) <= 0.0;
}

double minimumPayment(double amount, double annualRate) { return amount * annualRate / 1200.0; }

std::optional<double> loanTermYears(double amount, double annualRate, double payment) {
    if (annualRate == 0.0) {
        const auto months = quotient(amount, payment);
        return months ? finite(*months / 12.0) : std::nullopt;
    }
    // The part of the payment that the first month's interest uses up. For 100000 at 6 percent and
    // a payment of 1000 it is 0.5.
    const auto share = quotient(amount * annualRate, 1200.0 * payment);
    const auto growth = quotient(1200.0, 1200.0 + annualRate);
    // Both logarithms below need positive arguments; a share of 1 or more means the balance never
    // falls.
    if (!share || !growth || 1.0 - *share <= 0.0 || *growth <= 0.0) return std::nullopt;
    // Despite its name this holds months until the next line divides by 12: log(0.5) / log(1200 /
    // 1206) is about 138.98 months, or 11.58 years.
    const auto years = quotient(std::log(1.0 - *share), std::log(*growth));
    return years ? finite(*years / 12.0) : std::nullopt;
}

std::string currencyWithoutSign(double value, const LocaleRules& locale) {
    if (!std::isfinite(value)) return {};
    std::string text = locale.currency(value);
    const LocaleSettings& s = locale.settings();
    // Only the sign and its spacing go: a bracketed negative keeps both brackets.
    const std::string sign = s.currencyPlacement == CurrencyPlacement::Before ? s.currencySymbol + s.currencySpacing
                                                                              : s.currencySpacing + s.currencySymbol;
    if (const auto at = text.find(sign); !s.currencySymbol.empty() && at != std::string::npos)
        text.erase(at, sign.size());
    return text;
}

LoanCalculation calculateLoan(const LoanCalculatorInput& in, const LocaleRules& locale) {
    LoanCalculatorBox target;
    // The order decides when several boxes are empty: the first one becomes the target, and the
    // others are still parsed as inputs.
    if (in.payment.empty()) target = LoanCalculatorBox::Payment;
    else if (in.amount.empty()) target = LoanCalculatorBox::Amount;
    else if (in.term.empty()) target = LoanCalculatorBox::Term;
    else return failed(LoanCalculatorFailure::NothingToSolve);

    const auto rate = locale.parseNumber(in.rate);
    if (!rate) return failed(LoanCalculatorFailure::NotANumber);

    auto formatted = [&](double value) -> LoanCalculation {
        std::string text = currencyWithoutSign(value, locale);
        // currencyWithoutSign returns an empty text for a value that is not finite, so that is
        // checked before a result is built.
        if (text.empty()) return failed(LoanCalculatorFailure::NotComputable);
        return solved({target, std::move(text), false, {}});
    };

    if (target == LoanCalculatorBox::Payment) {
        const auto amount = locale.parseNumber(in.amount);
        const auto term = locale.parseNumber(in.term);
        if (!amount || !term) return failed(LoanCalculatorFailure::NotANumber);
        const auto payment = loanPayment(*amount, *rate, termMonths(*term, in.termInYears));
        return payment ? formatted(*payment) : failed(LoanCalculatorFailure::NotComputable);
    }
    if (target == LoanCalculatorBox::Amount) {
        const auto payment = locale.parseNumber(in.payment);
        const auto term = locale.parseNumber(in.term);
        if (!payment || !term) return failed(LoanCalculatorFailure::NotANumber);
        const auto amount = loanAmount(*payment, *rate, termMonths(*term, in.termInYears));
        return amount ? formatted(*amount) : failed(LoanCalculatorFailure::NotComputable);
    }

    const auto amount = locale.parseNumber(in.amount);
    const auto payment = locale.parseNumber(in.payment);
    if (!amount || !payment) return failed(LoanCalculatorFailure::NotANumber);
    // Must come before paymentNeverRepays, which divides by the payment.
    if (*payment == 0.0) return failed(LoanCalculatorFailure::NotComputable);
    // An unpayable loan is reported as a result, not a failure: ok() is true and the text carries
    // the least payment, here with its currency sign.
    if (*rate != 0.0 && paymentNeverRepays(*amount, *rate, *payment)) {
        const std::string least = locale.currency(minimumPayment(*amount, *rate));
        if (least.empty()) return failed(LoanCalculatorFailure::NotComputable);
        return solved({target, "Your Minimum Monthly Payment Is " + least, true, "Unpayable Loan !!!"});
    }
    const auto years = loanTermYears(*amount, *rate, *payment);
    if (!years) return failed(LoanCalculatorFailure::NotComputable);
    const std::string yearsText = currencyWithoutSign(*years, locale);
    // Taken from the unrounded years: 11.581 years shows as 11.58 and 138.98 months, where 12
    // times the rounded figure would give 138.96.
    const std::string monthsText = currencyWithoutSign(12.0 * *years, locale);
    if (yearsText.empty() || monthsText.empty()) return failed(LoanCalculatorFailure::NotComputable);
    return solved({target, yearsText + " Years or\n" + monthsText + " Months", true, "Time In Loan"});
}

}  // namespace quorvale
