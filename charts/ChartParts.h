// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pieces both chart windows are made of: colours, the white canvas, the chart and its view, the "X" button and the
// label that shows the figures under the pointer.

#include "engine/AxisScale.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>

class QChart;
class QValueAxis;
class QChartView;
class QPushButton;
class QWidget;

namespace quorvale {

class LocaleRules;

inline const QColor kDarkGreen{0, 128, 0};

// The right edge of what is in view: the main window's child area ends near
// the "X" button (9400 twips), short of the windows' own width.
inline constexpr int kVisibleRight = 627;

// The white canvas of a chart window, as large as the window: it holds what
// a picture of the chart shows (the chart, its titles and legend).
QWidget* addWhiteCanvas(QWidget* window, const char* name);

// A chart without a legend of its own or outer margins, whose axis numbers
// are grouped as the program's locale groups them.
QChart* newChart(const LocaleRules& rules);
// The label format of an amount axis: the currency sign and the decimals its ticks need.
QString dollarAxisFormat(const LocaleRules& rules, int decimals);
// An amount axis from 0 to the scale's top with a labelled tick at every step, the top included.
void setAmountAxis(QValueAxis* axis, const AxisScale& scale, const LocaleRules& rules);
// The view of `chart`, filling `canvas`.
QChartView* addChartView(QChart* chart, QWidget* canvas, const char* name);

// The "X" button (Command1) at the top right: closes the window, with its
// child-window frame when it has one.
QPushButton* addCloseButton(QWidget* window);

// The figures under the pointer: a label inside the window rather than a tool
// tip, whose own window would take the pointer from the chart and hide it again.
// Its object name is kChartTipName.
inline constexpr char kChartTipName[] = "HoverTip";
class ChartTip : public QLabel {
public:
    explicit ChartTip(QWidget* canvas);
    // Shows the text beside `pointer` (canvas coordinates), inside the part in view.
    void showNear(const QPoint& pointer, const QString& text);

protected:
    // Hidden when the canvas opens its right-click menu.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace quorvale
