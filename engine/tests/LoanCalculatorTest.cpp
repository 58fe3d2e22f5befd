// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/LoanCalculator.h"

#include <gtest/gtest.h>

namespace quorvale {
namespace {

LoanCalculation calc(std::string amount, std::string rate, std::string term, std::string payment, bool years = true) {
    return calculateLoan({std::move(amount), std::move(rate), std::move(term), std::move(payment), years},
                         LocaleRules{});
}

struct SolvedCase {
    const char* name;
    LoanCalculatorInput input;
    LoanCalculatorBox box;
    // An empty text marks a case that must fail; its box is then not compared.
    const char* text;
};

// The figures by hand, with Python's decimal at 40 digits: i = 8 / 1200,
// payment = 100000 · i / (1 − (1 + i)^−360) = 733.7646; amount =
// payment · (1 − (1 + i)^−360) / i = 99,999.3767 for 733.76 and
// 200,000.1161 for 1,467.53; each shown to the cent.
TEST(LoanCalculator, SolvesTheFirstEmptyBox) {
    // The amounts come out below 100,000 because the payment is rounded to cents: 733.76 is about
    // half a cent short of 733.7646, which over 360 payments costs 62 cents of the amount. Without
    // interest, 10 years are 120 payments, so 120000 / 120 = 1,000.00.
    const SolvedCase cases[] = {
        {"payment over 30 years", {"100000", "8", "30", "", true}, LoanCalculatorBox::Payment, "733.76"},
        {"payment over 360 months", {"100000", "8", "360", "", false}, LoanCalculatorBox::Payment, "733.76"},
        {"amount over 30 years", {"", "8", "30", "733.76", true}, LoanCalculatorBox::Amount, "99,999.38"},
        {"amount over 360 months", {"", "8", "360", "733.76", false}, LoanCalculatorBox::Amount, "99,999.38"},
        {"results read back as input", {"$100,000.00", "8", "30", "", true}, LoanCalculatorBox::Payment, "733.76"},
        {"thousands in the payment", {"", "8", "30", "1,467.53", true}, LoanCalculatorBox::Amount, "200,000.12"},
        {"payment first even when the amount is empty", {"", "8", "30", "", true}, LoanCalculatorBox::Payment, ""},
        // A negative result keeps both brackets; only the currency sign goes.
        {"negative amount", {"-100000", "8", "30", "", true}, LoanCalculatorBox::Payment, "(733.76)"},
        // Without interest: payment = amount / n, amount = payment x n.
        {"zero rate payment", {"120000", "0", "10", "", true}, LoanCalculatorBox::Payment, "1,000.00"},
        {"zero rate amount", {"", "0", "360", "500", false}, LoanCalculatorBox::Amount, "180,000.00"},
    };
    for (const auto& c : cases) {
        const auto r = calculateLoan(c.input, LocaleRules{});
        if (*c.text == '\0') {
            // Amount and payment are both empty here, so there is no amount to work the payment
            // out from.
            EXPECT_FALSE(r.ok()) << c.name;
            continue;
        }
        ASSERT_TRUE(r.ok()) << c.name;
        EXPECT_EQ(r.result->box, c.box) << c.name;
        EXPECT_EQ(r.result->text, c.text) << c.name;
        // Solving for amount or payment leaves the term's options and caption alone; the tests
        // below show that a term result changes both.
        EXPECT_FALSE(r.result->clearsTermOptions) << c.name;
        EXPECT_EQ(r.result->termCaption, "") << c.name;
    }
}

// By hand as above: n = −ln(1 − 100000 · i / 733.76) / ln(1 + i) = 360.0093
// months, 30.0008 years.
TEST(LoanCalculator, TermResultHasTwoLines) {
    const auto r = calc("100000", "8", "", "733.76");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.result->box, LoanCalculatorBox::Term);
    // The payment is slightly below the exact 733.7646, so the term runs just past 360 months:
    // 30.000777 years is 30.00 when rounded, but times 12 it is 360.0093, shown as 360.01.
    EXPECT_EQ(r.result->text, "30.00 Years or\n360.01 Months");
    EXPECT_TRUE(r.result->clearsTermOptions);
    EXPECT_EQ(r.result->termCaption, "Time In Loan");
}

// Without interest: 100,000 / 1,000 = 100 months, 8.33 years.
TEST(LoanCalculator, ZeroRateTermIsAmountOverPayment) {
    const auto r = calc("100000", "0", "", "1,000");
    ASSERT_TRUE(r.ok());
    // 100000 / 1000 = 100 months, and 100 / 12 = 8.33 years. The general formula divides by the
    // logarithm of 1 + i, which is zero at this rate.
    EXPECT_EQ(r.result->text, "8.33 Years or\n100.00 Months");
    EXPECT_EQ(r.result->termCaption, "Time In Loan");
}

// The first month's interest: 100,000 · 8 / 1200 = 666.67 to the cent.
TEST(LoanCalculator, PaymentNotAboveTheFirstInterestIsUnpayable) {
    // The first month's interest is 100000 x 8 / 1200 = 666.67, so with any of these payments the
    // debt never shrinks. That counts as a result and not as a failure: the term box gets the
    // message, and the caption changes with it.
    for (const char* payment : {"600", "$666.00", "0.01"}) {
        const auto r = calc("100000", "8", "", payment);
        ASSERT_TRUE(r.ok()) << payment;
        EXPECT_EQ(r.result->box, LoanCalculatorBox::Term);
        EXPECT_EQ(r.result->text, "Your Minimum Monthly Payment Is $666.67") << payment;
        EXPECT_TRUE(r.result->clearsTermOptions);
        EXPECT_EQ(r.result->termCaption, "Unpayable Loan !!!");
    }
    // Just above the first month's interest it is a (very long) loan.
    const auto r = calc("100000", "8", "", "666.68");
    ASSERT_TRUE(r.ok());
    // 666.68 repays little more than one cent in the first month, which makes the loan run for
    // about 1,628 months, or 136 years.
    EXPECT_EQ(r.result->termCaption, "Time In Loan");
}

TEST(LoanCalculator, FailuresComputeNothing) {
    const struct {
        const char* name;
        LoanCalculatorInput input;
        LoanCalculatorFailure why;
    } cases[] = {
        {"all boxes filled", {"100000", "8", "30", "733.76", true}, LoanCalculatorFailure::NothingToSolve},
        {"rate empty", {"100000", "", "30", "", true}, LoanCalculatorFailure::NotANumber},
        {"rate not a number", {"100000", "8x", "30", "", true}, LoanCalculatorFailure::NotANumber},
        {"term not a number", {"100000", "8", "thirty", "", true}, LoanCalculatorFailure::NotANumber},
        {"two-line term result read as a term",
         {"100000", "8", "30.00 Years or\n360.01 Months", "", false},
         LoanCalculatorFailure::NotANumber},
        {"unpayable text read as a payment",
         {"", "8", "30", "Your Minimum Monthly Payment Is $666.67", true},
         LoanCalculatorFailure::NotANumber},
        {"zero term", {"100000", "8", "0", "", true}, LoanCalculatorFailure::NotComputable},
        {"zero term without interest", {"100000", "0", "0", "", true}, LoanCalculatorFailure::NotComputable},
        {"zero payment", {"100000", "8", "", "0", true}, LoanCalculatorFailure::NotComputable},
        {"zero payment without interest", {"100000", "0", "", "0", true}, LoanCalculatorFailure::NotComputable},
        {"exponent form", {"1e300", "8", "30", "", true}, LoanCalculatorFailure::NotANumber},
        {"amount too large to show", {"900000000000000000", "8", "30", "", true}, LoanCalculatorFailure::NotComputable},
        {"rate of -1200", {"100000", "-1200", "", "700", true}, LoanCalculatorFailure::NotComputable},
    };
    for (const auto& c : cases) {
        const auto r = calculateLoan(c.input, LocaleRules{});
        EXPECT_FALSE(r.ok()) << c.name;
        EXPECT_EQ(r.failure, c.why) << c.name;
    }
}

// The by-hand figures of the first table, unrounded.
TEST(LoanCalculator, FormulasInDoublePrecision) {
    EXPECT_NEAR(*loanPayment(100000, 8, 360), 733.764573, 1e-6);
    EXPECT_NEAR(*loanAmount(733.76, 8, 360), 99999.376656, 1e-6);
    // The first two formulas take the term as a number of payments, but this one returns years.
    EXPECT_NEAR(*loanTermYears(100000, 8, 733.76), 30.000777, 1e-6);
    EXPECT_DOUBLE_EQ(*loanPayment(1000, 0, 4), 250);
    EXPECT_DOUBLE_EQ(*loanAmount(250, 0, 4), 1000);
    // 1200 / 100 = 12 months, returned as 1 year.
    EXPECT_DOUBLE_EQ(*loanTermYears(1200, 0, 100), 1);
    EXPECT_DOUBLE_EQ(minimumPayment(100000, 8), 100000.0 * 8 / 1200);
    // The limit itself counts as never repaying: a payment equal to the interest leaves the debt
    // unchanged. The expression is the same as for minimumPayment above, so that both give the
    // same double.
    EXPECT_TRUE(paymentNeverRepays(100000, 8, 100000.0 * 8 / 1200));
    // Below the minimum payment there is no term, and the optional comes back empty.
    EXPECT_FALSE(loanTermYears(100000, 8, 600));
}

TEST(LoanCalculator, CurrencyWithoutSign) {
    const LocaleRules us;
    EXPECT_EQ(currencyWithoutSign(733.764573, us), "733.76");
    EXPECT_EQ(currencyWithoutSign(-1234.5, us), "(1,234.50)");
    EXPECT_EQ(currencyWithoutSign(0.005, us), "0.01");
    LocaleSettings euro;
    euro.currencySymbol = "EUR ";
    EXPECT_EQ(currencyWithoutSign(99999.3771, LocaleRules(euro)), "99,999.38");
    LocaleSettings german;  // "99.999,38 €"
    german.decimalSeparator = ",";
    german.thousandsSeparator = ".";
    german.currencySymbol = "\xE2\x82\xAC";
    german.currencyPlacement = CurrencyPlacement::After;
    german.currencySpacing = "\xC2\xA0";
    german.negativeCurrency = NegativeCurrency::LeadingMinus;
    EXPECT_EQ(currencyWithoutSign(99999.3771, LocaleRules(german)), "99.999,38");
    EXPECT_EQ(currencyWithoutSign(-1234.5, LocaleRules(german)), "-1.234,50");
}

}  // namespace
}  // namespace quorvale
