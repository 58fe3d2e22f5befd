// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The compare window's balance chart, which the charts module draws
// (ui/ChartModule implements it; charts/ChartWindows in the tests).

#include "engine/Compare.h"

#include <vector>

class QWidget;

namespace quorvale {

class BalanceCharts {
public:
    // A balance chart as a child of `parent`; null when the charts cannot be shown.
    virtual QWidget* makeBalanceChart(QWidget* parent) = 0;
    // Draws the options' lines in a chart that makeBalanceChart made.
    virtual void showBalanceLines(QWidget* chart, const std::vector<BalanceLine>& lines) = 0;

protected:
    ~BalanceCharts() = default;
};

}  // namespace quorvale
