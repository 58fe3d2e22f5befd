// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// StatusBar1: the "Time" and "Date" panels, which keep themselves current.

#include "engine/LocaleRules.h"
#include "ui/Platform.h"

#include <QLabel>
#include <QWidget>

class QTimer;

namespace quorvale {

class StatusPanel : public QLabel {
    Q_OBJECT
public:
    StatusPanel(const QString& key, QWidget* parent);
    QString key() const { return objectName(); }
signals:
    void clicked(const QString& key);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class StatusPanels : public QWidget {
    Q_OBJECT
public:
    StatusPanels(Platform& platform, const LocaleRules& locale, QWidget* parent = nullptr);
    StatusPanel* timePanel() const { return time_; }
    StatusPanel* datePanel() const { return date_; }
    // Shows the platform's current time and date.
    void refresh();
    // A note over both panels until the next one or kMessageMilliseconds
    // later; the bar widens to the left to show it whole.
    void showMessage(const QString& text);
    QString message() const;  // the note shown; empty when none
    static constexpr int kMessageMilliseconds = 8000;

signals:
    void panelClicked(const QString& key);

private:
    void layoutPanels();

    Platform& platform_;
    const LocaleRules& locale_;
    StatusPanel* time_ = nullptr;
    StatusPanel* date_ = nullptr;
    QTimer* timer_ = nullptr;
    QLabel* message_ = nullptr;
    QTimer* messageTimer_ = nullptr;
    QRect panelsGeometry_;  // where the bar stands without a note
};

// The time form of United States settings, such as 8:23 PM.
QString timeText(const QTime& time);
// The time form of the locale's settings (8:23 PM; 20:23 in Germany).
QString timeText(const QTime& time, const LocaleRules& locale);

}  // namespace quorvale
