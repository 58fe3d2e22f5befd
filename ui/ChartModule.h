// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two chart windows live in a module of their own, a Qt plugin loaded the
// first time a chart is shown: Qt Charts and the libraries it needs are then
// not loaded at every start of the program, only by those who look at a chart.
// The module carries its own copy of engine/ and ui/: the rule this imposes on
// them is written at the module's target in charts/CMakeLists.txt.

#include "engine/Compare.h"

#include <QObject>
#include <QStringList>
#include <QtPlugin>

#include <vector>

class QWidget;

namespace quorvale {

class MainWindowAccess;
class WindowOpeners;

// What the module's plugin object offers (charts/ChartModulePlugin.cpp).
class ChartModuleInterface {
public:
    virtual ~ChartModuleInterface() = default;
    // Shows the chart, or brings an open one to the front; rebuilding closes it and opens it afresh.
    virtual void showMortgageChart(MainWindowAccess& main, bool rebuild) = 0;
    virtual void showSummaryChart(MainWindowAccess& main, bool rebuild) = 0;
    virtual void closeChartWindows(MainWindowAccess& main) = 0;
    // The compare window's balance chart: made as a child of `parent`, then
    // given the options' lines as they change.
    virtual QWidget* makeBalanceChart(QWidget* parent) = 0;
    virtual void showBalanceLines(QWidget* chart, const std::vector<BalanceLine>& lines) = 0;
};

// Registers the four chart commands and the balance charts on `openers`, and
// closes the charts before every change of the work file
// (LoanSession::aboutToChange). The first chart shown loads the module from
// the first of `moduleFiles` that exists; closing the charts before then
// loads nothing, as there is nothing to close. A module that cannot be loaded,
// or that belongs to another version of the program, is reported on the
// platform's message box, and that chart is not shown.
void installChartWindowsOnDemand(MainWindowAccess& main, WindowOpeners& openers, QStringList moduleFiles);

}  // namespace quorvale

// The module and the program are built together; the version at the end of
// the interface's id turns away a stale module left beside a newer program.
#define QUORVALE_CHART_MODULE_IID "org.quorvale.Quorvale.ChartModule/3"
Q_DECLARE_INTERFACE(quorvale::ChartModuleInterface, QUORVALE_CHART_MODULE_IID)
