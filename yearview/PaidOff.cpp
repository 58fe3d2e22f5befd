// SPDX-License-Identifier: GPL-3.0-or-later
#include "yearview/PaidOff.h"

#include "ui/Fonts.h"
#include "ui/Platform.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

namespace quorvale {

PaidOff::PaidOff(const QString& text, std::function<void()> onClick, int availableWidth, QWidget* parent)
    : QWidget(parent), onClick_(std::move(onClick)) {
    setObjectName(QStringLiteral("PaidOff"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    label_ = new QLabel(text, this);
    label_->setObjectName(QStringLiteral("LabPaidOff"));
    label_->setFont(msSansSerif(13.5, false));
    QPalette text_pal = label_->palette();
    text_pal.setColor(QPalette::WindowText, Qt::blue);
    label_->setPalette(text_pal);
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    // A click on the label is a click on the notice.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeLabel(availableWidth > 0 ? availableWidth : twips(9660));
}

// The label takes its text's width, centred across the room there is, and
// wraps onto more lines where one line does not fit: its whole text shows
// for every month name and day. The notice ends a little beyond its label,
// inside the room, so that the child area needs no scroll bars.
void PaidOff::placeLabel(int availableWidth) {
    const int margin = twips(120);
    const int room = std::max(availableWidth - 2 * margin, twips(1500));
    const int oneLine = label_->fontMetrics().horizontalAdvance(label_->text()) + 2 * label_->margin() + 2;
    const int width = std::min(oneLine, room);
    const int height = label_->heightForWidth(width);
    const int left = margin + (room - width) / 2;
    label_->setGeometry(left, twips(1680), width, height > 0 ? height : label_->sizeHint().height());
    setFixedSize(std::min(availableWidth, std::max(twips(9660), visibleSize().width())), visibleSize().height());
}

QString PaidOff::text() const { return label_->text(); }

QSize PaidOff::visibleSize() const {
    const QRect r = label_->geometry();
    return {r.right() + 1 + twips(120), r.bottom() + 1 + twips(120)};
}

void PaidOff::mousePressEvent(QMouseEvent* event) { event->accept(); }

void PaidOff::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick_) onClick_();
}

}  // namespace quorvale
