// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `Chart`, "Mortgage Chart": the remaining principal after each payment, as
// scheduled (with the early payments) and without any early payment.

#include "engine/ChartSeries.h"

#include <QWidget>

class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QPushButton;

namespace quorvale {

class ChartTip;
class MainWindowAccess;

class Chart : public QWidget {
    Q_OBJECT
public:
    // Reads the work file and the main window's inputs and draws the chart once.
    explicit Chart(MainWindowAccess& main, QWidget* parent = nullptr);

    const MortgageChartSeries& values() const { return values_; }
    QChart* chart() const { return chart_; }
    QLineSeries* actualLine() const { return actualLine_; }
    QLineSeries* withoutEarlyLine() const { return withoutEarlyLine_; }
    // What the chart, its titles and legend look like, without the "X" button.
    QWidget* canvas() const { return canvas_; }
    // The text shown while the pointer is over the given payment.
    QString hoverText(int paymentNumber) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildChart();
    void buildTitles();
    void buildLegend();
    void showTipAt(const QPoint& viewportPos);
    QString principalText(const std::vector<Money>& series, int paymentNumber) const;

    MainWindowAccess& main_;
    MortgageChartSeries values_;
    QWidget* canvas_ = nullptr;
    QChartView* view_ = nullptr;
    QChart* chart_ = nullptr;
    QLineSeries* actualLine_ = nullptr;
    QLineSeries* withoutEarlyLine_ = nullptr;
    ChartTip* tip_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace quorvale
