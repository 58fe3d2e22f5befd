// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `SumChart`, "Mortgage Summary": the five totals of the loan, one bar each,
// with a legend naming each total and a box stating the interest saved.

#include "engine/ChartSeries.h"

#include <QWidget>

class QBarSeries;
class QChart;
class QChartView;
class QLabel;
class QPushButton;

namespace quorvale {

class ChartTip;
class MainWindowAccess;

class SumChart : public QWidget {
    Q_OBJECT
public:
    // Reads the work file and fills the chart and the legend once.
    explicit SumChart(MainWindowAccess& main, QWidget* parent = nullptr);

    const std::optional<SummaryChartValues>& values() const { return values_; }
    QChart* chart() const { return chart_; }
    QBarSeries* bars() const { return bars_; }
    QWidget* canvas() const { return canvas_; }
    bool legendVisible() const;

public slots:
    // Hides the four legend boxes, or shows them again.
    void toggleLegend();

private:
    void buildChart();
    void buildLegend();
    void fill();
    void placeChart();
    QString currency(Money value) const;

    MainWindowAccess& main_;
    std::optional<SummaryChartValues> values_;
    QWidget* canvas_ = nullptr;
    QChartView* view_ = nullptr;
    QChart* chart_ = nullptr;
    QBarSeries* bars_ = nullptr;
    QList<QLabel*> legend_;    // Text6 to Text9
    QLabel* saved_ = nullptr;  // Text1
    QPushButton* toggle_ = nullptr;
    QPushButton* close_ = nullptr;
    ChartTip* tip_ = nullptr;
};

}  // namespace quorvale
