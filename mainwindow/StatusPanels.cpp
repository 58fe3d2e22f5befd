// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/StatusPanels.h"

#include "ui/Conversions.h"
#include "ui/Fonts.h"
#include "ui/Twips.h"

#include <QLocale>
#include <QMouseEvent>
#include <QTimer>

namespace quorvale {

namespace {
constexpr int kMinimumPanelTwips = 800;
constexpr int kPanelGapPixels = 2;
}  // namespace

QString timeText(const QTime& time, const LocaleRules& locale) {
    const std::string& name = locale.settings().name;
    if (name != LocaleSettings().name)
        return QLocale(QString::fromStdString(name)).toString(time, QLocale::ShortFormat);
    return timeText(time);
}

QString timeText(const QTime& time) {
    // Hours 0 and 12 both read 12: 0:05 gives 12:05 AM, 13:05 gives 1:05 PM.
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour12)
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

StatusPanel::StatusPanel(const QString& key, QWidget* parent) : QLabel(parent) {
    setObjectName(key);
    setAlignment(Qt::AlignCenter);
    setFrameStyle(QFrame::Panel | QFrame::Raised);  // raised bevel
    setLineWidth(1);
    setMinimumWidth(twips(kMinimumPanelTwips));
}

void StatusPanel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Letting go outside the panel drops the click, as with a button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked(key());
}

StatusPanels::StatusPanels(Platform& platform, const LocaleRules& locale, QWidget* parent)
    : QWidget(parent), platform_(platform), locale_(locale) {
    setObjectName(QStringLiteral("StatusBar1"));
    setFont(msSansSerif(8.25, false));
    time_ = new StatusPanel(QStringLiteral("Time"), this);
    date_ = new StatusPanel(QStringLiteral("Date"), this);
    for (StatusPanel* panel : {time_, date_}) connect(panel, &StatusPanel::clicked, this, &StatusPanels::panelClicked);
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &StatusPanels::refresh);
    timer_->start();
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("StatusMessage"));
    message_->setAlignment(Qt::AlignCenter);
    message_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    message_->setAutoFillBackground(true);
    message_->hide();
    messageTimer_ = new QTimer(this);
    messageTimer_->setSingleShot(true);
    connect(messageTimer_, &QTimer::timeout, this, [this] {
        message_->hide();
        message_->clear();
        if (panelsGeometry_.isValid()) setGeometry(panelsGeometry_);
    });
    refresh();
}

void StatusPanels::showMessage(const QString& text) {
    if (!message_->isVisible()) panelsGeometry_ = geometry();
    const int wanted = message_->fontMetrics().horizontalAdvance(text) + 16;
    const int width = qMin(qMax(panelsGeometry_.width(), wanted), panelsGeometry_.right() + 1);
    setGeometry(panelsGeometry_.right() + 1 - width, panelsGeometry_.top(), width, panelsGeometry_.height());
    raise();
    message_->setText(text);
    message_->setGeometry(rect());
    message_->show();
    message_->raise();
    messageTimer_->start(kMessageMilliseconds);
}

QString StatusPanels::message() const { return message_->isVisible() ? message_->text() : QString(); }

void StatusPanels::refresh() {
    time_->setText(timeText(platform_.now(), locale_));
    date_->setText(fromUtf8(locale_.shortDate(toEngineDate(platform_.today()))));
    layoutPanels();
}

// Each panel is as wide as its text, at least 800 twips; together they fill
// the bar from the left.
void StatusPanels::layoutPanels() {
    int left = 0;
    for (StatusPanel* panel : {time_, date_}) {
        const int width = qMax(panel->minimumWidth(), panel->sizeHint().width() + 8);
        panel->setGeometry(left, 0, width, height());
        left += width + kPanelGapPixels;
    }
}

}  // namespace quorvale
