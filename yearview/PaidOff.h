// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The paid-off notice: shown in place of a year that lies beyond the last
// payment. A click anywhere on it runs This Year.

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace quorvale {

class PaidOff final : public QWidget {
    Q_OBJECT
public:
    // `availableWidth`: the width of the child area the notice opens in (pixels).
    PaidOff(const QString& text, std::function<void()> onClick, int availableWidth, QWidget* parent = nullptr);
    QString text() const;
    // The part that must stay visible: up to the label's lower right corner.
    QSize visibleSize() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void placeLabel(int availableWidth);

    QLabel* label_ = nullptr;
    std::function<void()> onClick_;
};

}  // namespace quorvale
