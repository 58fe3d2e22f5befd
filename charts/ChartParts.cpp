// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/ChartParts.h"

#include "engine/LocaleRules.h"
#include "ui/Fonts.h"
#include "ui/Twips.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QValueAxis>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace quorvale {

namespace {

// Qt formats the axis numbers; group them as the program's locale does.
QLocale axisLocale(const LocaleRules& rules) {
    QLocale locale(QString::fromStdString(rules.settings().name));
    // A name Qt does not know gives the C locale, which writes 100000 without separators; US
    // English writes 100,000.
    if (locale.language() == QLocale::C) locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

}  // namespace

QWidget* addWhiteCanvas(QWidget* window, const char* name) {
    auto* canvas = new QWidget(window);
    canvas->setObjectName(QString::fromLatin1(name));
    // The size is taken once: the canvas keeps it even when the window is made smaller later.
    canvas->setFixedSize(window->size());
    canvas->setAutoFillBackground(true);
    QPalette white = canvas->palette();
    white.setColor(QPalette::Window, Qt::white);
    canvas->setPalette(white);
    return canvas;
}

QChart* newChart(const LocaleRules& rules) {
    auto* chart = new QChart();
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setLocalizeNumbers(true);
    chart->setLocale(axisLocale(rules));
    return chart;
}

// With "$" before the number, no spacing and two decimals the result is "$%.2f". The symbol's
// percent signs are doubled before the parts are joined, so the number's own one still formats.
QString dollarAxisFormat(const LocaleRules& rules, int decimals) {
    const LocaleSettings& s = rules.settings();
    // The label format is printf-like: a percent sign in the symbol is doubled.
    const QString symbol = QString::fromStdString(s.currencySymbol).replace(QLatin1Char('%'), QStringLiteral("%%"));
    const QString spacing = QString::fromStdString(s.currencySpacing);
    const QString number = QStringLiteral("%.%1f").arg(decimals);
    return s.currencyPlacement == CurrencyPlacement::Before ? symbol + spacing + number : number + spacing + symbol;
}

void setAmountAxis(QValueAxis* axis, const AxisScale& scale, const LocaleRules& rules) {
    axis->setTickType(QValueAxis::TicksFixed);
    axis->setRange(0, scale.top);
    // Both ends count as ticks: 5 intervals need 6 ticks.
    axis->setTickCount(scale.intervals + 1);
    axis->setLabelFormat(dollarAxisFormat(rules, scale.decimals));
}

QChartView* addChartView(QChart* chart, QWidget* canvas, const char* name) {
    auto* view = new QChartView(chart, canvas);
    view->setObjectName(QString::fromLatin1(name));
    view->setAccessibleName(canvas->parentWidget()->windowTitle());
    view->viewport()->setAccessibleName(view->accessibleName());
    view->setFocusPolicy(Qt::NoFocus);  // it takes no keys: no tab stop that shows nothing
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::NoFrame);
    // A change of the layout (the legend hidden or shown) moves every bar and
    // label: the whole view is drawn again, so that nothing of the earlier
    // drawing stays behind.
    view->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    view->setGeometry(canvas->rect());
    return view;
}

QPushButton* addCloseButton(QWidget* window) {
    auto* close = new QPushButton(QStringLiteral("X"), window);
    close->setObjectName(QStringLiteral("Command1"));
    close->setFont(msSansSerif(9.75, true));
    close->setStyleSheet(QStringLiteral("padding: 0px;"));
    placeTwips(close, 9100, 0, 300, 255);
    QObject::connect(close, &QPushButton::clicked, window, [window] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) sub->close();
        else window->close();
    });
    return close;
}

ChartTip::ChartTip(QWidget* canvas) : QLabel(canvas) {
    setObjectName(QString::fromLatin1(kChartTipName));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(
        QStringLiteral("QLabel { background: #ffffe1; color: black; border: 1px solid #767676; padding: 3px; }"));
    hide();
    canvas->installEventFilter(this);
}

bool ChartTip::eventFilter(QObject* watched, QEvent* event) {
    // The right-click menu covers the pointer: a figure left beside it would be stale.
    if (watched == parentWidget() && event->type() == QEvent::ContextMenu) hide();
    return QLabel::eventFilter(watched, event);
}

void ChartTip::showNear(const QPoint& pointer, const QString& text) {
    setText(text);
    adjustSize();
    QWidget* canvas = parentWidget();
    QPoint at = pointer + QPoint(14, 14);
    // With the limit at 627, a pointer at x 600 and a label 100 wide, 614 + 100 is too far, so the
    // label moves left to 486. The text and adjustSize() come first because width() decides this.
    if (at.x() + width() > std::min(canvas->width(), kVisibleRight)) at.setX(pointer.x() - 14 - width());
    if (at.y() + height() > canvas->height()) at.setY(pointer.y() - 14 - height());
    move(at);
    raise();
    show();
}

}  // namespace quorvale
