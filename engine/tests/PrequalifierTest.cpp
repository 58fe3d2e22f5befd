// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Prequalifier.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace quorvale {
namespace {

using In = PrequalInput;

class PrequalifierTest : public ::testing::Test {
protected:
    // The callback counts beeps in a member that is initialised after model, so it must not run
    // while model is being constructed.
    Prequalifier model{LocaleRules{}, [this] { ++beeps; }};
    int beeps = 0;

    // Enters the texts in the order listed, recalculating after each, so the model passes through
    // half-filled states. Boxes still empty don't beep, which lets the tests count beeps from zero
    // after typing valid figures.
    void type(std::initializer_list<std::pair<In, const char*>> entries) {
        for (const auto& [input, text] : entries) model.setText(input, text);
    }
    const PrequalResults& r() const { return model.results(); }
};

// The figures by hand, with Python's decimal: 33 % of the income less the
// debts, 80 % of that for principal and interest, and the loan that payment
// repays, P · (1 − (1 + i)^−n) / i with i = 8 / 1200, rounded down: 1,320 over
// 360 months is 179,894.21, 1,080 is 147,186.17, 1,320 over 180 is 138,125.58;
// the minimum down payment is 5 / 95 of the loan (9,468.1053). The house costs
// add the down payment to the loan.
TEST_F(PrequalifierTest, SalaryOfFiveThousandOverThirtyYearsAtEight) {
    type({{In::GrossSalary, "5000"}, {In::Years, "30"}, {In::Rate, "8"}});
    EXPECT_EQ(r().totalIncome, "$1,650.00");
    EXPECT_EQ(r().totalDebts, "$0.00");
    EXPECT_EQ(r().monthlyMortgage, "$1,650.00");
    EXPECT_EQ(r().monthlyPrincipleInterest, "$1,320.00");
    // 1320 a month for 360 months at 8/12 % a month is worth about 179,894.2 today, rounded down
    // to whole dollars. The minimum down payment is a nineteenth of that loan, 9468.1053, shown to
    // the cent.
    EXPECT_EQ(r().maxHomeLoan, "$179,894.00");
    EXPECT_EQ(r().minimumDownPayment, "$9,468.11");
    EXPECT_EQ(r().affordHouseCost, "");
    EXPECT_EQ(beeps, 0);

    // A car payment of 300.
    model.setText(In::AutomobilePayment, "300");
    EXPECT_EQ(r().totalDebts, "$300.00");
    EXPECT_EQ(r().monthlyMortgage, "$1,350.00");
    EXPECT_EQ(r().monthlyPrincipleInterest, "$1,080.00");
    EXPECT_EQ(r().maxHomeLoan, "$147,186.00");
}

TEST_F(PrequalifierTest, IncomeFromAllThreeBoxesAndDebtsFromAllThree) {
    type({{In::GrossSalary, "$3,000.00"},
          {In::OtherSalary, "1500"},
          {In::AdditionalIncome, "500.50"},
          {In::AutomobilePayment, "100"},
          {In::CreditCardPayment, "50.25"},
          {In::OtherLoanPayment, "25"}});
    EXPECT_EQ(r().totalIncome, "$1,650.17");  // 5000.50 x 33 % = 1650.165
    EXPECT_EQ(r().totalDebts, "$175.25");
    EXPECT_EQ(r().monthlyMortgage, "$1,474.92");           // 1650.165 - 175.25
    EXPECT_EQ(r().monthlyPrincipleInterest, "$1,179.93");  // x 0.8 = 1179.932
    EXPECT_EQ(r().maxHomeLoan, "");                        // years and rate missing
}

TEST_F(PrequalifierTest, FractionOfAYearIsDropped) {
    type({{In::GrossSalary, "5000"}, {In::Years, "15.5"}, {In::Rate, "8"}});
    // Copied as a string because r() refers to the model's live results, which the next setText
    // replaces.
    const std::string fractional = r().maxHomeLoan;
    model.setText(In::Years, "15");
    EXPECT_EQ(r().maxHomeLoan, fractional);
    EXPECT_EQ(maximumLoan(Money::fromWhole(1320), 180, 8.0f), 138125);
    EXPECT_EQ(fractional, "$138,125.00");
}

TEST_F(PrequalifierTest, DebtsAboveTheShareGiveNegativeResults) {
    type({{In::GrossSalary, "1000"}, {In::CreditCardPayment, "500"}, {In::Years, "30"}, {In::Rate, "8"}});
    EXPECT_EQ(r().monthlyMortgage, "($170.00)");
    EXPECT_EQ(r().monthlyPrincipleInterest, "($136.00)");
    EXPECT_EQ(r().maxHomeLoan, "($18,535.00)");  // floor(-18534.7...)
    EXPECT_EQ(r().minimumDownPayment, "($975.53)");
}

TEST_F(PrequalifierTest, ZeroRateRepaysWithoutInterest) {
    type({{In::GrossSalary, "5000"}, {In::Years, "30"}, {In::Rate, "0"}});
    EXPECT_EQ(r().maxHomeLoan, "$475,200.00");  // 1320 x 360
    EXPECT_EQ(r().minimumDownPayment, "$25,010.53");
    EXPECT_EQ(maximumLoan(Money::fromUnits(13'200'001), 360, 0.0f), 475200);  // 1320.0001 x 360 rounded down
    EXPECT_EQ(maximumLoan(-Money::fromUnits(13'200'001), 360, 0.0f), -475201);
}

TEST_F(PrequalifierTest, NonNumbersBeepAndEmptyWhatTheStepsSay) {
    type({{In::GrossSalary, "5000"}, {In::Years, "30"}, {In::Rate, "8"}});
    model.setText(In::OtherSalary, "abc");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(r().totalIncome, "");
    EXPECT_EQ(r().totalDebts, "");
    EXPECT_EQ(r().monthlyMortgage, "");
    EXPECT_EQ(r().monthlyPrincipleInterest, "");
    EXPECT_EQ(r().maxHomeLoan, "$179,894.00");  // the later results keep what they show
    EXPECT_EQ(r().minimumDownPayment, "$9,468.11");

    model.setText(In::OtherSalary, "");
    model.setText(In::OtherLoanPayment, "1x");
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(r().totalIncome, "");
    model.setText(In::OtherLoanPayment, "");

    model.setText(In::Rate, "8%");
    EXPECT_EQ(beeps, 3);
    EXPECT_EQ(r().monthlyPrincipleInterest, "$1,320.00");
    EXPECT_EQ(r().maxHomeLoan, "");
    EXPECT_EQ(r().minimumDownPayment, "$9,468.11");  // MDP keeps what it shows

    model.setText(In::Rate, "");  // empty: no beep, all three loan results empty
    EXPECT_EQ(beeps, 3);
    EXPECT_EQ(r().minimumDownPayment, "");

    model.setText(In::Rate, "8");
    model.setText(In::DownPayment, "ten");
    EXPECT_EQ(beeps, 4);
    EXPECT_FALSE(model.houseCost());
}

TEST_F(PrequalifierTest, LeavingAnIncomeOrDebtBoxRewritesItAsCurrency) {
    type({{In::GrossSalary, "5000.555"}, {In::CreditCardPayment, "12"}, {In::Years, "30"}});
    model.leave(In::GrossSalary);
    model.leave(In::CreditCardPayment);
    model.leave(In::Years);
    EXPECT_EQ(model.text(In::GrossSalary), "$5,000.56");
    EXPECT_EQ(model.text(In::CreditCardPayment), "$12.00");
    EXPECT_EQ(model.text(In::Years), "30");
    EXPECT_EQ(r().totalIncome, "$1,650.18");  // recomputed from the rewritten text

    model.setText(In::OtherSalary, "n/a");
    model.leave(In::OtherSalary);
    EXPECT_EQ(model.text(In::OtherSalary), "n/a");
}

TEST_F(PrequalifierTest, DownPaymentBelowTheMinimumIsRefused) {
    type({{In::GrossSalary, "5000"}, {In::Years, "30"}, {In::Rate, "8"}, {In::DownPayment, "9000"}});
    EXPECT_EQ(model.houseCost(), Money::fromWhole(188894));
    model.leave(In::DownPayment);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(r().downPayExShown);
    EXPECT_EQ(r().downPayEx, "Your down payment should be at least $9,468.11");
    EXPECT_EQ(r().affordHouseCost, "");
    EXPECT_EQ(model.text(In::DownPayment), "9000");

    model.setText(In::DownPayment, "90000");  // typing again hides the red line
    EXPECT_FALSE(r().downPayExShown);
    model.leave(In::DownPayment);
    EXPECT_EQ(model.text(In::DownPayment), "$90,000.00");
    EXPECT_EQ(r().affordHouseCost, "$269,894.00");
}

TEST_F(PrequalifierTest, DownPaymentAtTheMinimumIsAccepted) {
    type({{In::GrossSalary, "5000"}, {In::Years, "30"}, {In::Rate, "8"}});
    // The minimum is compared as shown, rounded to the cent. 9468.1099 lies above the unrounded
    // 9468.1053 but below 9468.11, so it is refused further down; in single precision it would
    // equal 9468.11 and pass.
    model.setText(In::DownPayment, r().minimumDownPayment);
    model.leave(In::DownPayment);
    EXPECT_EQ(beeps, 0);
    EXPECT_FALSE(r().downPayExShown);
    EXPECT_EQ(r().affordHouseCost, "$189,362.11");
    // A cent less is refused; the amounts compare exactly, not in single precision.
    model.setText(In::DownPayment, "9468.1099");
    model.leave(In::DownPayment);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(r().downPayExShown);
}

// 17,989,416 is today's output, kept to catch a change: the single-precision
// factor puts it below the decimal 17,989,421.23.
TEST_F(PrequalifierTest, DownPaymentKeepsItsCents) {
    // A large down payment in single precision would lose its cents.
    type({{In::GrossSalary, "500000"}, {In::Years, "30"}, {In::Rate, "8"}, {In::DownPayment, "20000000.37"}});
    model.leave(In::DownPayment);
    EXPECT_EQ(r().maxHomeLoan, "$17,989,416.00");
    EXPECT_EQ(r().affordHouseCost, "$37,989,416.37");
}

TEST_F(PrequalifierTest, EmptyDownPaymentLeftWithAMinimumShown) {
    type({{In::GrossSalary, "5000"}, {In::Years, "30"}, {In::Rate, "8"}});
    // An empty box is refused like an amount below the minimum, not skipped, as long as a current
    // minimum exists.
    model.leave(In::DownPayment);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(r().downPayExShown);
    EXPECT_EQ(r().affordHouseCost, "");
}

TEST_F(PrequalifierTest, ShownHouseCostWaitsForTheNextConfirmation) {
    type({{In::GrossSalary, "5000"}, {In::Years, "30"}, {In::Rate, "8"}, {In::DownPayment, "20000"}});
    model.leave(In::DownPayment);
    EXPECT_EQ(r().affordHouseCost, "$199,894.00");
    model.setText(In::AutomobilePayment, "300");
    EXPECT_EQ(r().maxHomeLoan, "$147,186.00");
    EXPECT_EQ(r().affordHouseCost, "$199,894.00");
    model.leave(In::DownPayment);
    EXPECT_EQ(r().affordHouseCost, "$167,186.00");
    model.setText(In::Years, "");  // step 6 empties it
    EXPECT_EQ(r().affordHouseCost, "");
}

TEST_F(PrequalifierTest, NoStaleHouseCostWithoutACurrentMinimum) {
    type({{In::GrossSalary, "5000"}, {In::Years, "30"}, {In::Rate, "8"}, {In::DownPayment, "20000"}});
    // The rate is no number: the minimum shown is left over from before.
    model.setText(In::Rate, "x");
    // With no valid loan behind it, the leftover minimum must neither refuse the down payment nor
    // produce a house cost.
    model.leave(In::DownPayment);
    EXPECT_EQ(r().affordHouseCost, "");
    EXPECT_FALSE(r().downPayExShown);

    // Years missing: no minimum at all; the box is still tidied.
    model.setText(In::Rate, "8");
    model.setText(In::Years, "");
    const int before = beeps;
    model.leave(In::DownPayment);
    EXPECT_EQ(beeps, before);
    EXPECT_EQ(model.text(In::DownPayment), "$20,000.00");
    EXPECT_EQ(r().affordHouseCost, "");

    // An income that is no number stops before the loan: the old minimum is stale too.
    model.setText(In::Years, "30");
    model.setText(In::GrossSalary, "5000?");
    model.leave(In::DownPayment);
    EXPECT_EQ(r().affordHouseCost, "");

    // A down payment that is no number.
    model.setText(In::GrossSalary, "5000");
    model.setText(In::DownPayment, "lots");
    // Taken after typing, which can beep by itself, so the check below counts just the beep from
    // leaving the box.
    const int typed = beeps;
    model.leave(In::DownPayment);
    EXPECT_EQ(beeps, typed + 1);
    EXPECT_EQ(r().affordHouseCost, "");
    EXPECT_FALSE(r().downPayExShown);
}

TEST_F(PrequalifierTest, ClearEmptiesEverything) {
    type({{In::GrossSalary, "5000"}, {In::Years, "30"}, {In::Rate, "8"}});
    // Leaving the empty box brings up the refusal line first; otherwise the check that clear()
    // hides it would prove nothing.
    model.leave(In::DownPayment);
    ASSERT_TRUE(r().downPayExShown);
    model.clear();
    for (std::size_t k = 0; k < kPrequalInputCount; ++k) EXPECT_EQ(model.text(static_cast<In>(k)), "");
    const PrequalResults empty;
    EXPECT_EQ(r().totalIncome, empty.totalIncome);
    EXPECT_EQ(r().totalDebts, "");
    EXPECT_EQ(r().monthlyMortgage, "");
    EXPECT_EQ(r().monthlyPrincipleInterest, "");
    EXPECT_EQ(r().maxHomeLoan, "");
    EXPECT_EQ(r().minimumDownPayment, "");
    EXPECT_EQ(r().affordHouseCost, "");
    EXPECT_FALSE(r().downPayExShown);
    EXPECT_FALSE(model.houseCost());
}

TEST(Prequalification, FiguresBeyondAnyLoanShowNothing) {
    Prequalifier model;
    model.setText(In::GrossSalary, "5000");
    model.setText(In::Years, "1e9");
    model.setText(In::Rate, "8");
    EXPECT_EQ(model.results().maxHomeLoan, "");  // "1e9" is no number
    model.setText(In::Years, "100000000");
    EXPECT_EQ(model.results().maxHomeLoan, "");
    EXPECT_EQ(model.results().minimumDownPayment, "");
    model.setText(In::Years, "30");
    model.setText(In::Rate, "-1200");
    EXPECT_EQ(model.results().maxHomeLoan, "");
    EXPECT_FALSE(maximumLoan(Money::fromWhole(1000), 360, -1200.0f));
    EXPECT_EQ(maximumLoan(Money::fromWhole(1000), 0, 8.0f), 0);
}

TEST(Prequalification, MinimumDownPaymentIsFivePercentOfTheHouse) {
    // The loan is the other 95 % of the price, so the minimum is loan / 19, kept here to four
    // decimals: a 19,000 loan plus 1,000 down buys a 20,000 house.
    EXPECT_EQ(minimumDownPayment(179894), Money::fromDecimalText("9468.1053"));
    EXPECT_EQ(minimumDownPayment(19000), Money::fromWhole(1000));
}

// Typed key by key, a group on its way to three digits is no mistake; a
// misplaced one never reads as another amount.
TEST_F(PrequalifierTest, AGroupBeingTypedIsNoMistake) {
    for (const char* typed : {"5", "5,", "5,0", "5,00", "5,000"}) model.setText(In::GrossSalary, typed);
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(r().totalIncome, "$1,650.00");  // 33 % of 5,000, as in the worked case above
    model.setText(In::GrossSalary, "5,00");
    EXPECT_EQ(r().totalIncome, "");
    model.leave(In::GrossSalary);
    EXPECT_EQ(model.text(In::GrossSalary), "5,00");  // not rewritten as $500.00
    EXPECT_EQ(beeps, 0);
}

}  // namespace
}  // namespace quorvale
