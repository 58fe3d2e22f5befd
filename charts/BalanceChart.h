// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The compare window's chart: every option's balance over time, one line
// each, the option with the largest saving drawn thicker.

#include "engine/Compare.h"

#include <vector>

class QWidget;

namespace quorvale {

QWidget* makeBalanceChart(QWidget* parent);
// Replaces the chart's lines; `chart` is one makeBalanceChart made.
void showBalanceLines(QWidget* chart, const std::vector<BalanceLine>& lines);

}  // namespace quorvale
