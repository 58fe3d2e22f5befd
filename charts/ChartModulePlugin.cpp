// SPDX-License-Identifier: GPL-3.0-or-later
// The plugin object of the charts module that the program loads the first
// time a chart is shown (ui/ChartModule.h).

#include "charts/BalanceChart.h"
#include "charts/ChartWindows.h"
#include "ui/ChartModule.h"

#include <QObject>

namespace quorvale {

class ChartModulePlugin final : public QObject, public ChartModuleInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QUORVALE_CHART_MODULE_IID)
    Q_INTERFACES(quorvale::ChartModuleInterface)

public:
    void showMortgageChart(MainWindowAccess& main, bool rebuild) override {
        quorvale::showMortgageChart(main, rebuild);
    }
    void showSummaryChart(MainWindowAccess& main, bool rebuild) override { quorvale::showSummaryChart(main, rebuild); }
    void closeChartWindows(MainWindowAccess& main) override { quorvale::closeChartWindows(main); }
    QWidget* makeBalanceChart(QWidget* parent) override { return quorvale::makeBalanceChart(parent); }
    void showBalanceLines(QWidget* chart, const std::vector<BalanceLine>& lines) override {
        quorvale::showBalanceLines(chart, lines);
    }
};

}  // namespace quorvale

#include "ChartModulePlugin.moc"
