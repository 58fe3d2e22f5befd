#include "charts/ChartParts.h"

#include "engine/LocaleRules.h"
#include "mainwindow/Fonts.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace quorvale {

namespace {

// Qt formats the axis numbers; group them as the program's locale does.
QLocale axisLocale(const LocaleRules& rules) {
    switch (rules.settings().thousandsSeparator) {
    case ',': return QLocale(QLocale::English, QLocale::UnitedStates);
    case '.': return QLocale(QLocale::German, QLocale::Germany);
    default: {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::OmitGroupSeparator);
        return c;
    }
    }
}

}  // namespace

QWidget* addWhiteCanvas(QWidget* window, const char* name) {
    auto* canvas = new QWidget(window);
    canvas->setObjectName(QString::fromLatin1(name));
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

QString dollarAxisFormat(const LocaleRules& rules) {
    return QString::fromStdString(rules.settings().currencySymbol) + QStringLiteral("%.0f");
}

QChartView* addChartView(QChart* chart, QWidget* canvas, const char* name) {
    auto* view = new QChartView(chart, canvas);
    view->setObjectName(QString::fromLatin1(name));
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::NoFrame);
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
    setStyleSheet(QStringLiteral("QLabel { background: #ffffe1; color: black; border: 1px solid #767676; padding: 3px; }"));
    hide();
}

void ChartTip::showNear(const QPoint& pointer, const QString& text) {
    setText(text);
    adjustSize();
    QWidget* canvas = parentWidget();
    QPoint at = pointer + QPoint(14, 14);
    if (at.x() + width() > std::min(canvas->width(), kVisibleRight)) at.setX(pointer.x() - 14 - width());
    if (at.y() + height() > canvas->height()) at.setY(pointer.y() - 14 - height());
    move(at);
    raise();
    show();
}

double niceAxisStep(double top) {
    if (!(top > 0) || !std::isfinite(top)) return 1;
    const double raw = top / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (factor * magnitude >= raw * (1 - 1e-9)) return factor * magnitude;
    }
    return 10 * magnitude;
}

}  // namespace quorvale
