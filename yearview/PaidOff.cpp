#include "yearview/PaidOff.h"

#include "mainwindow/Fonts.h"
#include "mainwindow/Platform.h"

#include <QLabel>
#include <QMouseEvent>

namespace quorvale {

PaidOff::PaidOff(const QString& text, std::function<void()> onClick, QWidget* parent)
    : QWidget(parent), onClick_(std::move(onClick)) {
    setObjectName(QStringLiteral("PaidOff"));
    setFixedSize(twips(9660), twips(5190));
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
}

QString PaidOff::text() const { return label_->text(); }

void PaidOff::mousePressEvent(QMouseEvent* event) { event->accept(); }

void PaidOff::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick_) onClick_();
}

}  // namespace quorvale
