// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestValues.h"
#include "engine/ChartSeries.h"
#include "engine/NewLoan.h"
#include "engine/testing/TestLoans.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace quorvale {
namespace {

using namespace test_values;

using test_loans::panelInputs;
using test_loans::TestLoan;
using test_loans::workFile;

std::optional<std::string> bytes(const LoanFile& file) { return writeLoanFile(file); }

const LocaleRules kLocale;

// The balances are the worked example's first three records.
TEST(MortgageChartSeries, FixedLoanWithoutExtrasGivesTwoEqualLines) {
    const auto chart = mortgageChartSeries(bytes(workFile({})), panelInputs(LoanKind::Fixed), kLocale);
    ASSERT_EQ(chart.withoutEarly.size(), 361u);
    EXPECT_EQ(chart.actual, chart.withoutEarly);
    // The balances of the loan file example.
    EXPECT_EQ(chart.withoutEarly[0], Money::fromWhole(100000));
    EXPECT_EQ(chart.withoutEarly[1], money("99925.7855"));
    EXPECT_EQ(chart.withoutEarly[2], money("99851.1072"));
    EXPECT_EQ(chart.withoutEarly[3], money("99775.9621"));
    EXPECT_EQ(chart.withoutEarly[360], money(".0083"));
    EXPECT_EQ(chart.pointCount, 361);
    EXPECT_EQ(chart.axisTop, Money::fromWhole(100000));
    EXPECT_EQ(chart.tickSpacing, 12);   // every year
    EXPECT_EQ(chart.labelSpacing, 24);  // every two years
}

TEST(MortgageChartSeries, NegativeResidueEndsTheActualLineOnePointEarlier) {
    TestLoan loan;
    loan.rate = 7.0f;  // 100,000 at 7 percent for 30 years leaves -.0056
    const auto chart =
        mortgageChartSeries(bytes(workFile(loan)), panelInputs(LoanKind::Fixed, "30", true, "100000", "7"), kLocale);
    ASSERT_EQ(chart.withoutEarly.size(), 361u);
    EXPECT_EQ(chart.withoutEarly.back(), money("-.0056"));
    ASSERT_EQ(chart.actual.size(), 360u);
    EXPECT_TRUE(std::equal(chart.actual.begin(), chart.actual.end(), chart.withoutEarly.begin()));
    EXPECT_EQ(chart.pointCount, 361);
}

TEST(MortgageChartSeries, LoanPaidOffInYearTwelveStopsTheActualLineAtZero) {
    TestLoan loan;
    loan.extras[133] = Money::fromWhole(80000);  // year 12; the regular payments clear the rest
    const LoanFile file = workFile(loan);
    ASSERT_EQ(file.records.back().yearTag, "Year 12");
    const auto chart = mortgageChartSeries(bytes(file), panelInputs(LoanKind::Fixed), kLocale);
    EXPECT_EQ(chart.actual.size(), file.records.size() + 1);
    EXPECT_EQ(chart.actual.back(), Money{});
    EXPECT_EQ(chart.withoutEarly.size(), 361u);
    EXPECT_EQ(chart.withoutEarly.back(), money(".0083"));
    EXPECT_EQ(chart.pointCount, 361);
}

TEST(MortgageChartSeries, AdjustableLoanFollowsTheRatesOfTheSchedule) {
    TestLoan loan;
    loan.kind = LoanKind::Adjustable;
    loan.yearRates = {{2, 8.0f}, {3, 6.5f}};
    const auto chart = mortgageChartSeries(bytes(workFile(loan)), panelInputs(LoanKind::Adjustable), kLocale);
    ASSERT_EQ(chart.withoutEarly.size(), 361u);
    // Year 1 at 7.5 percent over 30 years: P = 699.21450...; B = 100000 − P + 625.
    EXPECT_EQ(chart.withoutEarly[1], money("99925.7855"));
    // Year 2: the payment at 8 percent for the remaining 29 years, from the balance after payment 12.
    const double b12 = chart.withoutEarly[12].toDouble();
    const double p2 = (8.0 * b12 / 1200) / (1 - 1 / std::pow(1 + 8.0 / 1200, 12 * 29.0));
    EXPECT_EQ(chart.withoutEarly[13], *Money::fromDouble(b12 - p2 + 8.0 * b12 / 1200));
    // Paid off at the end of the term, give or take the rounding residue.
    EXPECT_LE(std::fabs(chart.withoutEarly.back().toDouble()), 0.1);
}

TEST(MortgageChartSeries, AdjustableLoanEndingWithAYearGoesOnAtTheLastRateUntilPaidOff) {
    TestLoan loan;
    loan.kind = LoanKind::Adjustable;
    loan.payments = 120;  // ten years
    loan.yearRates = {{2, 9.0f}, {3, 6.0f}};
    LoanFile file = workFile(loan);
    file.records.resize(36);  // the schedule ends with the last payment of year 3
    const auto chart = mortgageChartSeries(bytes(file), panelInputs(LoanKind::Adjustable, "10"), kLocale);
    // The records end after point 37; the last year's payment and rate carry the line to zero.
    ASSERT_GT(chart.withoutEarly.size(), 37u);
    EXPECT_LE(chart.withoutEarly.size(), 121u);
    EXPECT_LE(chart.withoutEarly.back().toDouble(), 0.1);
    for (std::size_t i = 0; i + 1 < chart.withoutEarly.size(); ++i) {
        EXPECT_GT(chart.withoutEarly[i].toDouble(), 0.1) << "point " << i + 1;
    }
    // Year 4 on: the same payment at 6 percent as in year 3.
    const double p3 = (6.0 * chart.withoutEarly[24].toDouble() / 1200) / (1 - 1 / std::pow(1 + 6.0 / 1200, 12 * 8.0));
    const double b = chart.withoutEarly[40].toDouble();
    EXPECT_EQ(chart.withoutEarly[41], *Money::fromDouble(b - p3 + 6.0 * b / 1200));
}

TEST(MortgageChartSeries, AdjustableContinuationAlwaysEnds) {
    // At this rate the payment for the rest of the term is the interest alone,
    // so the balance never falls: the line stops at the last point of the term.
    TestLoan loan;
    loan.kind = LoanKind::Adjustable;
    loan.payments = 24;
    LoanFile file = workFile(loan);
    file.records.resize(12);
    for (auto& r : file.records) r.rate = 1e6f;
    const auto chart = mortgageChartSeries(bytes(file), panelInputs(LoanKind::Adjustable, "2"), kLocale);
    EXPECT_EQ(chart.withoutEarly.size(), 25u);
    EXPECT_EQ(chart.withoutEarly.back(), Money::fromWhole(100000));

    // Without interest the balance is paid in equal parts over the rest of the term.
    for (auto& r : file.records) r.rate = 0;
    const auto zero = mortgageChartSeries(bytes(file), panelInputs(LoanKind::Adjustable, "2"), kLocale);
    ASSERT_EQ(zero.withoutEarly.size(), 25u);
    EXPECT_EQ(zero.withoutEarly[1], money("95833.3333"));  // 100,000 − 100,000 / 24
    EXPECT_LE(std::fabs(zero.withoutEarly.back().toDouble()), 0.1);
}

TEST(MortgageChartSeries, BiweeklyThirtyYears) {
    TestLoan loan;
    loan.kind = LoanKind::Biweekly;
    const auto chart = mortgageChartSeries(bytes(workFile(loan)), panelInputs(LoanKind::Biweekly), kLocale);
    ASSERT_EQ(chart.withoutEarly.size(), 781u);
    EXPECT_EQ(chart.pointCount, 781);
    EXPECT_EQ(chart.tickSpacing, 26);
    EXPECT_EQ(chart.labelSpacing, 52);
    // First interest: 100000 × 7.5 / 2600 = 288.4615; the payment over 780 biweeks.
    const Money payment = *Money::fromDouble(100000 * 7.5 / 2600 / (1 - 1 / std::pow(1 + 7.5 / 2600, 780.0)));
    EXPECT_EQ(chart.withoutEarly[1], Money::fromWhole(100000) - (payment - money("288.4615")));
    // Paid off within the rounding of the payment over 780 periods.
    EXPECT_LT(std::fabs(chart.withoutEarly.back().toDouble()), 0.1);
}

TEST(MortgageChartSeries, BiweeklyTermsInBiweeksAndFractionalYears) {
    struct Case {
        const char* name;
        std::string term;
        bool years;
        std::size_t values;
        int points;
    };
    const Case cases[] = {
        {"780 biweeks", "780", false, 781, 781},
        {"100 biweeks, four years", "100", false, 101, 101},
        // Every biweek is a payment, also where 26 a year over the rounded-up years leave no room.
        {"365 biweeks", "365", false, 366, 366},
        // 15.5 years: 186 months, 403 biweekly payments.
        {"15.5 years", "15.5", true, 404, 404},
    };
    for (const Case& c : cases) {
        const auto s =
            mortgageChartSeries(bytes(workFile({})), panelInputs(LoanKind::Biweekly, c.term, c.years), kLocale);
        EXPECT_EQ(s.withoutEarly.size(), c.values) << c.name;
        EXPECT_EQ(s.pointCount, c.points) << c.name;
    }
}

// Without early payments the line without them is the new schedule itself,
// for every kind of term the new loan calculation accepts.
TEST(MortgageChartSeries, LineWithoutEarlyPaymentsIsTheNewSchedule) {
    struct Case {
        LoanKind kind;
        const char* term;
        bool years;
        const char* rate;
    };
    const Case cases[] = {
        {LoanKind::Fixed, "30", true, "7.5"},      {LoanKind::Fixed, "15.5", true, "7.37"},
        {LoanKind::Fixed, "180", false, "6"},      {LoanKind::Fixed, "10", true, "0"},
        {LoanKind::Biweekly, "30", true, "7.5"},   {LoanKind::Biweekly, "15.5", true, "8.125"},
        {LoanKind::Biweekly, "365", false, "7.5"}, {LoanKind::Biweekly, "100", false, "7.5"},
        {LoanKind::Biweekly, "5", true, "0"},      {LoanKind::Adjustable, "30", true, "7.5"},
    };
    for (const Case& c : cases) {
        MainInputs in = panelInputs(c.kind, c.term, c.years, "$123,456.78", c.rate);
        in.start = "01/31/2000";
        const auto made = newLoanCalculation(in, kLocale, std::chrono::year{2024} / 1 / 1);
        ASSERT_TRUE(made.ok()) << loanKindText(c.kind) << " " << c.term;
        const LoanFile& file = made.value().file;
        const auto chart = mortgageChartSeries(writeLoanFile(file), in, kLocale);
        std::vector<Money> balances{file.header.amount};
        for (const PaymentRecord& r : file.records) balances.push_back(r.balance);
        const std::string name =
            std::string(loanKindText(c.kind)) + " " + c.term + (c.years ? " years" : "") + " at " + c.rate;
        EXPECT_EQ(chart.pointCount, static_cast<int>(balances.size())) << name;
        if (c.kind == LoanKind::Adjustable) {
            // Recomputed each year from unrounded payments: the same line within cents.
            ASSERT_EQ(chart.withoutEarly.size(), balances.size()) << name;
            for (std::size_t i = 0; i < balances.size(); ++i)
                EXPECT_NEAR(chart.withoutEarly[i].toDouble(), balances[i].toDouble(), 0.05) << name << " point " << i;
        } else {
            EXPECT_EQ(chart.withoutEarly, balances) << name;
        }
    }
}

TEST(MortgageChartSeries, NoLoanGivesAnEmptyChart) {
    const auto none = mortgageChartSeries(std::nullopt, panelInputs(LoanKind::Fixed), kLocale);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.pointCount, 0);
    const auto notALoan =
        mortgageChartSeries(std::string("\"Something else\",1\r\n"), panelInputs(LoanKind::Fixed), kLocale);
    EXPECT_TRUE(notALoan.empty());
    EXPECT_EQ(notALoan.pointCount, 0);
}

TEST(MortgageChartSeries, InputsThatDoNotConvertLeaveSeriesTwoEmpty) {
    const auto file = bytes(workFile({}));
    const MainInputs cases[] = {
        panelInputs(LoanKind::Fixed, "30", true, ""), panelInputs(LoanKind::Fixed, "30", true, "$100,000.00", ""),
        panelInputs(LoanKind::Biweekly, "", true),    panelInputs(LoanKind::Adjustable, "abc"),
        panelInputs(LoanKind::Fixed, "99999", false), panelInputs(StatedKind())};
    for (const MainInputs& in : cases) {
        const auto chart = mortgageChartSeries(file, in, kLocale);
        EXPECT_TRUE(chart.withoutEarly.empty())
            << in.kind.text() << " '" << in.amount << "' '" << in.rate << "' " << in.term;
        EXPECT_EQ(chart.actual.size(), 361u);
        EXPECT_GT(chart.pointCount, 0);
    }
    // Without a usable amount the axis reaches the amount of the work file.
    EXPECT_EQ(mortgageChartSeries(file, panelInputs(LoanKind::Fixed, "30", true, ""), kLocale).axisTop,
              Money::fromWhole(100000));
}

// The largest amount at 9000 percent keeps every period's interest within
// 64 bits ($100,000,000,000.00 x 9000 = 9e18 units); at 10000 percent the
// first interest is beyond them, and the line without prepayments stops at
// its first point instead of failing the chart.
TEST(MortgageChartSeries, InterestBeyondAnAmountEndsTheLine) {
    const auto file = bytes(workFile({}));
    const auto held =
        mortgageChartSeries(file, panelInputs(LoanKind::Fixed, "30", true, "$100,000,000,000.00", "9000"), kLocale);
    EXPECT_EQ(held.withoutEarly.size(), 361u);
    const auto beyond =
        mortgageChartSeries(file, panelInputs(LoanKind::Fixed, "30", true, "$100,000,000,000.00", "10000"), kLocale);
    EXPECT_EQ(beyond.withoutEarly, std::vector<Money>{Money::fromWhole(100'000'000'000)});
    EXPECT_EQ(beyond.actual.size(), 361u);
}

TEST(MortgageChartSeries, TermInputs) {
    struct Case {
        std::string term;
        bool years;
        std::optional<std::int64_t> n;
    };
    const Case cases[] = {{"30", true, 360},   {"15.5", true, 186}, {"180", false, 180},
                          {"14.5", false, 14}, {"15.5", false, 16}, {"", true, std::nullopt}};
    for (const Case& c : cases) {
        MainInputs in = panelInputs(LoanKind::Fixed, c.term, c.years);
        EXPECT_EQ(chartLoanInputs(in, kLocale).term, c.n) << c.term;
    }
}

TEST(MortgageChartSeries, AxisSpacing) {
    struct Case {
        int points, ticks, labels;
    };
    const Case cases[] = {{361, 12, 24}, {781, 26, 52}, {181, 6, 12}, {187, 6, 12}, {13, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(chartTickSpacing(c.points), c.ticks) << c.points;
        EXPECT_EQ(chartLabelSpacing(c.points), c.labels) << c.points;
    }
}

// The summary of the worked example as stored (360 · 699.21 = 251,715.60); the
// second has the example's 251,717.2231 without early payments and a made-up
// 200,809.10 paid, so 50,908.1231 saved.
TEST(SummaryChartValues, FiveValuesInDrawingOrder) {
    LoanFile file = workFile({});
    file.summary = LoanSummary{money("151715.6"), money("251715.6"), money("251715.6"), Money{}};
    const auto values = summaryChartValues(writeLoanFile(file));
    ASSERT_TRUE(values);
    const std::vector<Money> expected{Money::fromWhole(100000), money("251715.6"), money("251715.6"), money("151715.6"),
                                      Money{}};
    EXPECT_EQ(values->values(), expected);

    file.summary = LoanSummary{money("100809.1"), money("200809.1"), money("251717.2231"), money("50908.1231")};
    EXPECT_EQ(summaryChartValues(writeLoanFile(file))->values()[4], money("50908.1231"));
}

TEST(SummaryChartValues, NoLoanGivesNoValues) {
    EXPECT_FALSE(summaryChartValues(std::nullopt));
    EXPECT_FALSE(summaryChartValues(std::string("garbage")));
}

}  // namespace
}  // namespace quorvale
