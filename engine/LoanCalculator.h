// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loan calculator: a plain fixed-rate loan with monthly payments. Given the
// rate and two of amount, term and payment, it solves the third.

#include "engine/LocaleRules.h"

#include <optional>
#include <string>

namespace quorvale {

// The monthly payment that repays `amount` over `months` payments at
// `annualRate` percent; without interest when the rate is 0. Empty when the
// figures give no finite result.
std::optional<double> loanPayment(double amount, double annualRate, double months);
// The amount that `months` payments of `payment` repay.
std::optional<double> loanAmount(double payment, double annualRate, double months);
// The time in years `payment` needs to repay `amount` (12 times it in months).
// Empty when the payment never repays it or the figures give no finite result.
std::optional<double> loanTermYears(double amount, double annualRate, double payment);
// True when `payment` does not exceed the first month's interest.
bool paymentNeverRepays(double amount, double annualRate, double payment);
// The first month's interest: the least payment that could ever repay.
double minimumPayment(double amount, double annualRate);

// The texts of the calculator's boxes as they stand when Calculate is pressed.
struct LoanCalculatorInput {
    std::string amount;       // P
    std::string rate;         // R
    std::string term;         // Y
    std::string payment;      // M
    bool termInYears = true;  // OptionYear set; otherwise Y counts months
};

enum class LoanCalculatorBox { Payment, Amount, Term };

enum class LoanCalculatorFailure {
    NothingToSolve,  // all of M, P and Y hold text
    NotANumber,      // a box the solution needs is empty or does not read as a number
    NotComputable,   // the figures give no finite result (a zero term or payment, an overflow)
};

// What Calculate puts into the window.
struct LoanCalculatorResult {
    LoanCalculatorBox box = LoanCalculatorBox::Payment;  // the box that receives `text`
    std::string text;
    // Term results clear both option buttons and set the term frame's caption.
    bool clearsTermOptions = false;
    std::string termCaption;  // "Time In Loan" or "Unpayable Loan !!!"; empty otherwise
};

struct LoanCalculation {
    std::optional<LoanCalculatorResult> result;
    LoanCalculatorFailure failure = LoanCalculatorFailure::NothingToSolve;  // when no result
    bool ok() const { return result.has_value(); }
};

// Solves the first empty box among M, P and Y. The term result has two lines
// separated by "\n": "30.00 Years or" and "360.01 Months".
LoanCalculation calculateLoan(const LoanCalculatorInput& input, const LocaleRules& locale);

// The "currency" display format without the currency sign (733.76,
// 99,999.38, (733.76) for a negative value). Empty when the value is not finite.
std::string currencyWithoutSign(double value, const LocaleRules& locale);

}  // namespace quorvale
