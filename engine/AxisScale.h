// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The amount axis of a chart: where its ticks lie and how many decimals their
// labels need.

namespace quorvale {

struct AxisScale {
    double top = 1;     // the upper end; the lower end is 0
    int intervals = 1;  // ticks at top / intervals apart, the top one included
    int decimals = 0;   // decimals a label needs to show its tick exactly (at most 2)

    double step() const { return top / intervals; }
};

// An axis whose top is `top` itself (the amount of the loan), labelled: the
// number of parts (3 to 6, five preferred) whose tick values need the fewest
// decimals.
AxisScale exactTopAxis(double top);

// An axis over 0..largest whose top is the next multiple of a round step
// (1, 2, 2.5 or 5 times a power of ten) that splits it into at most five parts.
AxisScale roundStepAxis(double largest);

// The decimals (0, 1 or 2) that show `value` to the cent without a rounding
// that hides a difference; 2 for anything finer.
int decimalsNeeded(double value);

}  // namespace quorvale
