// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of the charts module that the program loads the first time a chart
// is shown (ui/ChartModule.h).

#include "charts/BalanceChart.h"
#include "charts/ChartWindows.h"
#include "ui/ChartModule.h"

namespace {

constexpr quorvale::ChartModuleFunctions kFunctions{
    quorvale::kChartModuleVersion, &quorvale::showMortgageChart, &quorvale::showSummaryChart,
    &quorvale::closeChartWindows,  &quorvale::makeBalanceChart,  &quorvale::showBalanceLines,
};

}  // namespace

extern "C" Q_DECL_EXPORT const quorvale::ChartModuleFunctions* quorvale_chart_module() { return &kFunctions; }
