// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The values the two chart windows draw, computed from the work file and the
// main window's inputs.

#include "engine/Inputs.h"
#include "engine/LoanFile.h"
#include "engine/LocaleRules.h"
#include "engine/Money.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale {

// ---- mortgage chart ----------------------------------------------------------

// The main window's inputs as series 2 takes them; empty where the text does
// not convert.
struct ChartLoanInputs {
    std::optional<Money> amount;         // p
    std::optional<double> amountDouble;  // p, for the payment formulas
    std::optional<double> rate;          // r
    std::optional<std::int64_t> term;    // n: months, or biweeks for a biweekly loan counted in biweeks
    StatedKind kind;                     // LoanType
    bool unitYears = true;               // OptionYear
};
ChartLoanInputs chartLoanInputs(const MainInputs& inputs, const LocaleRules& locale);

// The longest term the charts follow, in payments (the term count is a 16-bit number).
inline constexpr std::int64_t kMaxChartTerm = 32767;

// Point 1 is the principal before the first payment, point k + 1 the principal after payment k.
struct MortgageChartSeries {
    std::vector<Money> actual;        // series 1: the schedule in the work file
    std::vector<Money> withoutEarly;  // series 2: the same loan without early payments
    int pointCount = 0;               // N: the points of the horizontal axis
    Money axisTop;                    // upper end of the vertical axis (its lower end is 0)
    int tickSpacing = 0;              // integer part of N / 30
    int labelSpacing = 0;             // integer part of N / 15

    bool empty() const { return actual.empty() && withoutEarly.empty(); }
};

// Series 1: the amount, then every Balance up to the end marker or the first
// negative Balance.
std::vector<Money> actualPrincipalSeries(const LoanFile& file);

// Series 2 of a "Fixed Rate" loan: the balances of the new loan calculation of
// the same inputs, n + 1 points. Empty when an input is missing.
std::vector<Money> fixedRateSeries(const ChartLoanInputs& inputs);

// Series 2 of an "Adjustable Rate" loan: the rates of the schedule year by year,
// the payment worked out again at the start of every year for the rest of the
// term; after the records end the last payment and rate go on until the
// principal is 0.1 or less. At most n + 1 points.
std::vector<Money> adjustableRateSeries(const LoanFile& file, const ChartLoanInputs& inputs);

// Series 2 of a "Biweekly" loan, one point per biweekly payment of the term
// as the new loan calculation counts them: 26 a year for a term in years
// (the months times 26 / 12), else the number of biweeks. `pointCount`
// receives m + 1, the points the axis spans.
std::vector<Money> biweeklySeries(const ChartLoanInputs& inputs, int* pointCount = nullptr);

// The whole mortgage chart. No work file, or one that is not a loan file,
// gives an empty chart.
MortgageChartSeries mortgageChartSeries(const std::optional<std::string>& workFileBytes, const MainInputs& inputs,
                                        const LocaleRules& locale);

// Axis spacing of the horizontal axis for N points.
inline int chartTickSpacing(int pointCount) { return pointCount / 30; }
inline int chartLabelSpacing(int pointCount) { return pointCount / 15; }

// ---- summary chart -------------------------------------------------------------

// The five values, in the order they are drawn. A file without a summary
// gives the amount alone.
struct SummaryChartValues {
    Money amount;                        // fourth header item
    std::optional<LoanSummary> summary;  // items 4, 6, 8 and 10 of the summary

    // amount, without early payment, with early payment, interest, interest saved
    std::vector<Money> values() const;
};

// Empty when there is no work file or it is not a loan file.
std::optional<SummaryChartValues> summaryChartValues(const std::optional<std::string>& workFileBytes);

}  // namespace quorvale
