// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loan prequalifier: the largest home loan a household's income and debts
// carry, the least down payment for it and the price of house it affords.
// The model of the window: it holds the texts of the nine input boxes and of
// the result labels and recomputes on every change, as the window does.

#include "engine/LocaleRules.h"
#include "engine/Money.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quorvale {

enum class PrequalInput {
    GrossSalary,
    OtherSalary,
    AdditionalIncome,
    AutomobilePayment,
    CreditCardPayment,
    OtherLoanPayment,
    Years,
    Rate,
    DownPayment,
};
inline constexpr std::size_t kPrequalInputCount = 9;

// The six boxes that are rewritten in the "currency" format when left.
bool isIncomeOrDebt(PrequalInput input);

// The texts of the result labels, as the window shows them.
struct PrequalResults {
    std::string totalIncome;               // TotalIncome
    std::string totalDebts;                // TotalDebts
    std::string monthlyMortgage;           // MonthlyMortgage
    std::string monthlyPrincipleInterest;  // MonthlyPrincipleInterest
    std::string maxHomeLoan;               // MaxHomeLoan
    std::string minimumDownPayment;        // MDP
    std::string affordHouseCost;           // AffordHouseCost
    std::string downPayEx;                 // DownPayEx (its text while shown)
    bool downPayExShown = false;
};

// The largest loan that `payment` a month repays over `months` at
// `annualRate` percent, in whole dollars rounded down. The rate is taken in
// single precision; a rate of 0 gives the loan repaid without interest
// (payment x months). Empty when the figures give no finite result.
std::optional<std::int64_t> maximumLoan(Money payment, std::int64_t months, float annualRate);
// 5 % of the price of a house of which `loan` is 95 %.
Money minimumDownPayment(std::int64_t loan);

class Prequalifier {
public:
    explicit Prequalifier(LocaleRules locale = {}, std::function<void()> beep = {});

    // The text of a box changed (typed or set): the results are recomputed.
    // A change of DownPayment first hides DownPayEx. The same text again is no change.
    void setText(PrequalInput input, std::string text);
    // The focus leaves a box: an income or debt box holding a number is
    // rewritten in the "currency" format; DownPayment confirms the down payment.
    void leave(PrequalInput input);
    // Clear: every box and every result empty, DownPayEx hidden.
    void clear();

    const std::string& text(PrequalInput input) const { return texts_[index(input)]; }
    const PrequalResults& results() const { return results_; }
    // The house cost of the last complete recomputation (down payment +
    // maximum loan), shown in AffordHouseCost only when the down payment is confirmed.
    std::optional<Money> houseCost() const { return houseCost_; }

private:
    static std::size_t index(PrequalInput input) { return static_cast<std::size_t>(input); }
    // Partial: a number whose groups are not yet whole ("1,00" on the way to "1,000").
    enum class Read { Number, Empty, NotANumber, Partial };
    Read readAmount(PrequalInput input, Money& value) const;
    void recompute();
    bool sumAmounts(PrequalInput first, Money& sum);
    void emptyRunningTotals();
    void confirmDownPayment();
    void rewriteAsCurrency(PrequalInput input);
    void beep() const;

    LocaleRules locale_;
    std::function<void()> beep_;
    std::array<std::string, kPrequalInputCount> texts_;
    PrequalResults results_;
    std::optional<Money> houseCost_;
    bool minimumCurrent_ = false;  // MDP shows the minimum of the present inputs
};

}  // namespace quorvale
