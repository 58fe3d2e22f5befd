// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two chart windows live in a module of their own, loaded the first time a
// chart is shown: Qt Charts and the libraries it needs are then not loaded at
// every start of the program, only by those who look at a chart.

#include "engine/Compare.h"

#include <QStringList>

#include <vector>

class QWidget;

namespace quorvale {

class MainWindowAccess;
struct WindowHooks;

// What the module hands out. The module and the program are built together;
// the version guards against a stale module left beside a newer program.
struct ChartModuleFunctions {
    int version;
    void (*showMortgageChart)(MainWindowAccess& main, bool rebuild);
    void (*showSummaryChart)(MainWindowAccess& main, bool rebuild);
    void (*closeChartWindows)(MainWindowAccess& main);
    // The compare window's balance chart: made as a child of `parent`, then
    // given the options' lines as they change.
    QWidget* (*makeBalanceChart)(QWidget* parent);
    void (*showBalanceLines)(QWidget* chart, const std::vector<BalanceLine>& lines);
};

inline constexpr int kChartModuleVersion = 2;
// The module's one exported function: returns its ChartModuleFunctions.
inline constexpr char kChartModuleEntry[] = "quorvale_chart_module";
using ChartModuleEntry = const ChartModuleFunctions* (*)();

// Sets showMortgageChart, showSummaryChart, makeBalanceChart and showBalanceLines, and closes the charts
// before every change of the work file (LoanSession::aboutToChange). The first chart
// shown loads the module from the first of `moduleFiles` that exists; closing
// the charts before then loads nothing, as there is nothing to close. A module
// that cannot be loaded is reported on the platform's message box, and that
// chart is not shown.
void installChartWindowsOnDemand(MainWindowAccess& main, WindowHooks& hooks, QStringList moduleFiles);

}  // namespace quorvale
