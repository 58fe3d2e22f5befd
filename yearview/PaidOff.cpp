#include "yearview/PaidOff.h"

#include "mainwindow/Fonts.h"
#include "mainwindow/Platform.h"

#include <QLabel>
#include <QMouseEvent>

namespace quorvale {

PaidOff::PaidOff(const QString& text, std::function<void()> onClick, QWidget* parent)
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
    label_->move(twips(2235), twips(1680));
    label_->adjustSize();   // sizes itself to its text
    // A click on the label is a click on the notice.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Designed 9660 x 5190 twips, white on the white child area: it ends a
    // little beyond its label so that the area needs no scroll bars.
    setFixedSize(std::min(visibleSize().width(), twips(9660)), std::min(visibleSize().height(), twips(5190)));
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
