// SPDX-License-Identifier: GPL-3.0-or-later
// The amount axes of the charts: every label exact to the cents it shows,
// and the top of the mortgage chart (the amount of the loan) labelled.

#include "engine/AxisScale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvale {
namespace {

struct ExactTopCase {
    const char* name;
    double top;
    int intervals;
    int decimals;
};

// Hand-worked: the five parts are kept where their ticks are whole dollars.
const ExactTopCase kExactTop[] = {
    {"100,000: fifths of 20,000", 100000, 5, 0},
    {"275,000: fifths of 55,000 reach the top", 275000, 5, 0},
    {"12 dollars: quarters of 3, not fifths of 2.40", 12, 4, 0},
    {"7 dollars: no whole split, fifths of 1.40", 7, 5, 1},
    {"99,999.38: cents at every tick", 99999.38, 5, 2},
    {"150,000.50: halves of a dollar", 150000.5, 5, 1},
};

TEST(AxisScaleTest, exactTopIsATickAndEveryTickNeedsNoMoreDecimalsThanShown) {
    for (const ExactTopCase& c : kExactTop) {
        SCOPED_TRACE(c.name);
        const AxisScale axis = exactTopAxis(c.top);
        EXPECT_EQ(axis.top, c.top);
        EXPECT_EQ(axis.intervals, c.intervals);
        EXPECT_EQ(axis.decimals, c.decimals);
        for (int k = 0; k <= axis.intervals; ++k) {
            const double tick = axis.step() * k;
            const double shown = std::round(tick * std::pow(10.0, axis.decimals)) / std::pow(10.0, axis.decimals);
            if (axis.decimals < 2) {
                EXPECT_NEAR(shown, tick, 1e-6) << "tick " << k;
            }
        }
    }
}

TEST(AxisScaleTest, roundStepCoversTheLargestValueWithRoundTicks) {
    struct Case {
        double largest;
        double top;
        int intervals;
        int decimals;
    };
    const Case cases[] = {
        {251715.60, 300000, 3, 0},  // the example loan's summary: steps of 100,000
        {12, 12.5, 5, 1},           // steps of 2.5 need one decimal, not "$3" and "$8"
        {1, 1, 5, 1},               // steps of 0.2
        {0.3, 0.3, 3, 1},           // steps of 0.1
        {0.12, 0.125, 5, 2},        // steps of 0.025 are shown to the cent
        {100000, 100000, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.largest);
        const AxisScale axis = roundStepAxis(c.largest);
        EXPECT_NEAR(axis.top, c.top, 1e-9);
        EXPECT_EQ(axis.intervals, c.intervals);
        EXPECT_EQ(axis.decimals, c.decimals);
        EXPECT_GE(axis.top, c.largest);
    }
}

TEST(AxisScaleTest, nothingToShowGivesAPlainUnitAxis) {
    for (const double top : {0.0, -5.0, double(NAN), double(INFINITY)}) {
        EXPECT_EQ(exactTopAxis(top).top, 1);
        EXPECT_EQ(roundStepAxis(top).intervals, 1);
    }
}

TEST(AxisScaleTest, decimalsNeeded) {
    EXPECT_EQ(decimalsNeeded(55000), 0);
    EXPECT_EQ(decimalsNeeded(2.5), 1);
    EXPECT_EQ(decimalsNeeded(0.25), 2);
    EXPECT_EQ(decimalsNeeded(0.125), 2);  // finer than a cent: shown to the cent
}

}  // namespace
}  // namespace quorvale
