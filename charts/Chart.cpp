// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/Chart.h"

#include "charts/ChartImage.h"
#include "charts/ChartParts.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/MainWindowAccess.h"
#include "ui/Twips.h"

#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPushButton>
#include <QValueAxis>

namespace quorvale {

namespace {

// Each name serves as the series name, the legend text and the start of a hover line, so a change
// here shows in all three.
const QString kActualName = QStringLiteral("Actural Remaining Principle");
const QString kWithoutName = QStringLiteral("Without Any Early Payment");

// Window and controls, in twips.
constexpr int kChartWidthTwips = 10500, kChartHeightTwips = 5130;
// The chart leaves the top to the vertical axis title and the bottom to the horizontal one.
constexpr int kChartTop = 26, kChartBottom = 54;
// The plot ends short of the part in view.
constexpr int kChartRight = 700 - (kVisibleRight - 5);

// The index becomes x, so entry 0 stands at payment 0, before the first payment: {1000, 900} gives
// (0, 1000) and (1, 900).
QList<QPointF> linePoints(const std::vector<Money>& series) {
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(series.size()));
    for (std::size_t i = 0; i < series.size(); ++i) points.append(QPointF(double(i), series[i].toDouble()));
    return points;
}

QLabel* axisTitle(QWidget* parent, const char* name, const QString& text, const QColor& colour) {
    auto* title = new QLabel(text, parent);
    title->setObjectName(QString::fromLatin1(name));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(arialFont(14.25, true));
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, colour);
    title->setPalette(palette);
    return title;
}

QWidget* legendLine(QWidget* parent, const char* name, const QColor& colour, int y) {
    auto* line = new QWidget(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, colour);
    line->setPalette(palette);
    keepColourUnderSystemColours(line);  // the series' colour
    // From 90 to 480 twips, 3 pixels wide, centred on y.
    line->setGeometry(twips(90), twips(y) - 1, twips(480) - twips(90), 3);
    return line;
}

QLabel* legendLabel(QWidget* parent, const char* name, const QString& text, const QColor& colour) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(msSansSerif(8.25, true));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

}  // namespace

Chart::Chart(MainWindowAccess& main, QWidget* parent) : QWidget(parent), main_(main) {
    setObjectName(QStringLiteral("Chart"));
    setWindowTitle(QStringLiteral("Mortgage Chart"));
    resize(twips(kChartWidthTwips), twips(kChartHeightTwips));
    // Must come before buildChart, which takes the points, the axis ranges and the empty state
    // from values_.
    values_ = mortgageChartSeries(main_.programFolder().readWorkFile(), main_.inputs(), main_.locale());

    canvas_ = addWhiteCanvas(this, "ChartCanvas");

    // The chart goes first because later siblings are stacked above earlier ones: the titles and
    // the legend have to lie over the view.
    buildChart();
    buildTitles();
    buildLegend();
    // The window title becomes the suggested file name, so it has to be set before this call.
    addImageSaveActions(main_, canvas_, windowTitle());

    close_ = addCloseButton(this);
}

void Chart::buildChart() {
    chart_ = newChart(main_.locale());
    // These margins are in pixels, while the titles placed over them are in twips.
    chart_->setMargins(QMargins(6, kChartTop, kChartRight, kChartBottom));

    auto* x = new QValueAxis(chart_);
    auto* y = new QValueAxis(chart_);
    x->setLabelFormat(QStringLiteral("%.0f"));
    // Dynamic ticks stand at multiples of the interval counted from the anchor 0, so labels fall
    // on whole payment numbers instead of dividing the range evenly.
    x->setTickType(QValueAxis::TicksDynamic);
    x->setTickAnchor(0);
    chart_->addAxis(x, Qt::AlignBottom);
    chart_->addAxis(y, Qt::AlignLeft);

    // The line without early payments lies under the actual one and is wider,
    // so that both stay visible where they coincide.
    withoutEarlyLine_ = new QLineSeries(chart_);
    withoutEarlyLine_->setName(kWithoutName);
    withoutEarlyLine_->setPen(QPen(Qt::red, 4));
    actualLine_ = new QLineSeries(chart_);
    actualLine_->setName(kActualName);
    actualLine_->setPen(QPen(kDarkGreen, 2));
    withoutEarlyLine_->replace(linePoints(values_.withoutEarly));
    actualLine_->replace(linePoints(values_.actual));
    // A series must be in the chart before an axis can be attached to it. The order of this list
    // also sets the drawing order, with the later line on top.
    for (QLineSeries* line : {withoutEarlyLine_, actualLine_}) {
        chart_->addSeries(line);
        line->attachAxis(x);
        line->attachAxis(y);
    }

    const bool empty = values_.empty();
    // With 361 points the axis runs from 0 to 360. With none or one, the minimum of 1 keeps the
    // range from having no width.
    const int lastPoint = std::max(1, values_.pointCount - 1);
    x->setRange(0, lastPoint);
    // The minimum of 1 here and below rules out a zero tick interval and a division by zero in the
    // minor tick count.
    const int labelEvery = std::max(1, values_.labelSpacing);
    const int tickEvery = std::max(1, values_.tickSpacing);
    x->setTickInterval(labelEvery);
    // Labels every 12 with ticks every 3 give 12 / 3 - 1 = 3 minor ticks, at 3, 6 and 9. Ticks
    // every 5 do not divide 12, so a single one stands halfway. Ticks no closer than the labels
    // add none.
    x->setMinorTickCount(tickEvery >= labelEvery ? 0 : labelEvery % tickEvery == 0 ? labelEvery / tickEvery - 1 : 1);
    // Without a positive top the axis falls back to 1, so that it still has a height.
    const double top = values_.axisTop.toDouble() > 0 ? values_.axisTop.toDouble() : 1;
    // The top is the amount of the loan, and it is labelled.
    setAmountAxis(y, exactTopAxis(top), main_.locale());
    // An empty chart keeps its layout: the labels are there but not seen.
    if (empty) {
        x->setLabelsBrush(Qt::transparent);
        y->setLabelsBrush(Qt::transparent);
    }

    view_ = addChartView(chart_, canvas_, "Graph1");
    // Without tracking, move events come only while a button is held down.
    view_->viewport()->setMouseTracking(true);
    // The viewport, not the view, receives the mouse events, so the filter has to sit there.
    view_->viewport()->installEventFilter(this);

    tip_ = new ChartTip(canvas_);
}

// These are plain labels over the margins that kChartTop and kChartBottom keep free, so a taller
// title needs a larger margin too.
void Chart::buildTitles() {
    placeTwips(axisTitle(canvas_, "Text1", QStringLiteral("Remaining Principle"), kDarkGreen), 3360, 0, 2955, 345);
    placeTwips(axisTitle(canvas_, "Text2", QStringLiteral("Payment Number"), Qt::blue), 3240, 4350, 3135, 360);
}

void Chart::buildLegend() {
    auto* legend = new QWidget(canvas_);
    legend->setObjectName(QStringLiteral("Picture1"));
    legend->setAutoFillBackground(true);
    // The lines and labels below are children of this panel, so their positions count from its
    // corner, not from the canvas.
    placeTwips(legend, 6010, 520, 2990, 495);
    legendLine(legend, "Line1", Qt::red, 120);
    placeTwips(legendLabel(legend, "Label1", kWithoutName, Qt::red), 600, 0, 2415, 255);
    legendLine(legend, "Line2", kDarkGreen, 360);
    placeTwips(legendLabel(legend, "Label2", kActualName, kDarkGreen), 570, 240, 2415, 375);
}

// The two lines may differ in length: with 121 actual entries and 361 points, payment 200 takes
// the default Money for the actual line and a stored balance for the other.
QString Chart::principalText(const std::vector<Money>& series, int paymentNumber) const {
    // Past the end of a line the loan is paid off.
    const auto index = static_cast<std::size_t>(paymentNumber);
    const Money value = index < series.size() ? series[index] : Money{};
    return QString::fromStdString(main_.locale().currency(value));
}

QString Chart::hoverText(int paymentNumber) const {
    if (values_.empty() || paymentNumber < 0 || paymentNumber >= values_.pointCount) return {};
    QStringList lines;
    lines << (paymentNumber == 0 ? QStringLiteral("Before the first payment")
                                 : QStringLiteral("Payment %1").arg(paymentNumber));
    if (!values_.actual.empty())
        lines << kActualName + QStringLiteral(": ") + principalText(values_.actual, paymentNumber);
    if (!values_.withoutEarly.empty())
        lines << kWithoutName + QStringLiteral(": ") + principalText(values_.withoutEarly, paymentNumber);
    return lines.join(QLatin1Char('\n'));
}

// The tip appears anywhere in the plot area, not just near a line; over the margins and axis
// labels it is hidden.
void Chart::showTipAt(const QPoint& viewportPos) {
    const QPointF inChart = chart_->mapFromScene(view_->mapToScene(viewportPos));
    QString text;
    if (chart_->plotArea().contains(inChart)) {
        // Both lines share the same axes, so either would give the same value. Rounding picks the
        // nearest payment: x = 11.6 shows payment 12.
        const QPointF value = chart_->mapToValue(inChart, actualLine_);
        text = hoverText(qRound(value.x()));
    }
    if (text.isEmpty()) {
        tip_->hide();
        return;
    }
    // The tip is placed in canvas coordinates, so the viewport position has to be mapped first.
    tip_->showNear(view_->viewport()->mapTo(canvas_, viewportPos), text);
}

// Moves and leaves are only observed: the event still goes to the base class, which does not
// consume it, so the view handles it as usual.
bool Chart::eventFilter(QObject* watched, QEvent* event) {
    if (view_ && watched == view_->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            showTipAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        } else if (event->type() == QEvent::Leave) {
            // No move event follows once the pointer has left, so the tip would otherwise stay on
            // screen.
            tip_->hide();
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quorvale
