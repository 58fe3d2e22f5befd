// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/AxisScale.h"

#include <algorithm>
#include <cmath>

namespace quorvale {

namespace {

// A step of 1, 2, 2.5 or 5 times a power of ten that splits 0..top into at most five parts.
double roundStep(double top) {
    const double raw = top / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 2.5, 5.0}) {
        // The small tolerance keeps a factor that equals the raw step except for floating-point
        // error. For a top of 230 the raw step is 46 and the magnitude 10, so 5 is taken and the
        // step is 50.
        if (factor * magnitude >= raw * (1 - 1e-9)) return factor * magnitude;
    }
    // Reached when the raw step is above 5 magnitudes: a top of 300 gives 60, so the step becomes
    // 100.
    return 10 * magnitude;
}

bool usable(double value) { return value > 0 && std::isfinite(value); }

}  // namespace

int decimalsNeeded(double value) {
    for (int decimals = 0; decimals < 2; ++decimals) {
        const double scaled = value * std::pow(10.0, decimals);
        if (std::abs(scaled - std::round(scaled)) <= 1e-9 * std::max(1.0, std::abs(scaled))) return decimals;
    }
    return 2;
}

AxisScale exactTopAxis(double top) {
    if (!usable(top)) return {};
    AxisScale best{top, 5, decimalsNeeded(top / 5)};
    // Fewer decimals are required to displace five parts, so ties keep the earlier choice. For
    // 1002, five parts need one decimal (200.4) and six need none (167), so six wins.
    for (const int parts : {4, 6, 3}) {
        const int decimals = decimalsNeeded(top / parts);
        if (decimals < best.decimals) best = {top, parts, decimals};
    }
    best.decimals = std::max(best.decimals, decimalsNeeded(top));
    return best;
}

AxisScale roundStepAxis(double largest) {
    if (!usable(largest)) return {};
    const double step = roundStep(largest);
    // Shrinking the quotient slightly stops rounding error just above a whole number from adding
    // an empty part. For 230 and a step of 50 it is 4.6, giving 5 parts and a top of 250.
    const int parts = std::max(1, static_cast<int>(std::ceil(largest / step * (1 - 1e-12))));
    return {step * parts, parts, decimalsNeeded(step)};
}

}  // namespace quorvale
