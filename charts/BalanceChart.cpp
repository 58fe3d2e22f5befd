// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/BalanceChart.h"

#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>

#include <algorithm>
#include <iterator>

namespace quorvale {

namespace balance_chart {

qreal msecsOf(Date date) {
    const QDate day(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                    static_cast<int>(static_cast<unsigned>(date.day())));
    return static_cast<qreal>(QDateTime(day, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch());
}

// Keep in grey, the options in colours apart even in print.
QColor colourOf(std::size_t index) {
    static const QColor kColours[] = {QColor(0x70, 0x70, 0x70), QColor(0x1f, 0x5f, 0xbf), QColor(0xd0, 0x6a, 0x00),
                                      QColor(0x2a, 0x8f, 0x2a)};
    return kColours[index % std::size(kColours)];
}

QLineSeries* seriesOf(const BalanceLine& line, QColor colour, QChart* chart) {
    auto* series = new QLineSeries(chart);
    series->setName(QString::fromStdString(line.caption));
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(line.points.size()));
    for (const BalancePoint& p : line.points) points.append(QPointF(msecsOf(p.date), p.balance.toDouble()));
    series->replace(points);
    QPen pen(colour);
    pen.setWidthF(line.best ? 3.0 : 1.5);
    series->setPen(pen);
    return series;
}

}  // namespace balance_chart

QWidget* makeBalanceChart(QWidget* parent) {
    auto* chart = new QChart();
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    auto* view = new QChartView(chart, parent);  // the view owns the chart
    view->setObjectName(QStringLiteral("BalanceChart"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(220);
    return view;
}

void showBalanceLines(QWidget* widget, const std::vector<BalanceLine>& lines) {
    auto* view = qobject_cast<QChartView*>(widget);
    if (!view) return;
    QChart* chart = view->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    auto* x = new QDateTimeAxis(chart);
    x->setFormat(QStringLiteral("yyyy"));
    x->setTitleText(QStringLiteral("Date"));
    auto* y = new QValueAxis(chart);
    y->setLabelFormat(QStringLiteral("%.0f"));
    y->setTitleText(QStringLiteral("Balance"));
    y->setMin(0);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    double top = 0;
    qreal first = 0;
    qreal last = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        QLineSeries* series = balance_chart::seriesOf(lines[i], balance_chart::colourOf(i), chart);
        chart->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
        for (const BalancePoint& p : lines[i].points) {
            top = std::max(top, p.balance.toDouble());
            const qreal when = balance_chart::msecsOf(p.date);
            first = first == 0 ? when : std::min(first, when);
            last = std::max(last, when);
        }
    }
    if (last > first) {
        x->setRange(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(first), Qt::UTC),
                    QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(last), Qt::UTC));
        // Years apart on a long axis; months on one of a few years.
        constexpr qreal kThreeYears = 3 * 365.25 * 24 * 3600 * 1000;
        if (last - first < kThreeYears) x->setFormat(QStringLiteral("MMM yyyy"));
    }
    y->setMax(top > 0 ? top * 1.05 : 1);
    y->applyNiceNumbers();
    y->setMin(0);
}

}  // namespace quorvale
