// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The floor a year change is measured against: plain Qt widgets in the same
// numbers and kinds as a yearly window (framed labels, line edits, buttons,
// placed by hand in a frameless child window of an MDI area), either built
// once and given new texts or closed and built again.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <vector>

namespace quorvale::testing {

class BareWindow {
public:
    // `labels`, `boxes` and `buttons` as the yearly window has them.
    BareWindow(int labels, int boxes, int buttons) : labels_(labels), boxes_(boxes), buttons_(buttons) {
        main_.resize(800, 600);
        main_.setCentralWidget(area_);
        main_.show();
        build();
    }

    // New texts in every label and box, as a year change gives them.
    void refill(int round) {
        const QString suffix = QString::number(round % 2);
        for (int i = 0; i < static_cast<int>(labelWidgets_.size()); ++i)
            labelWidgets_[static_cast<std::size_t>(i)]->setText(QStringLiteral("$%1.0").arg(i) + suffix);
        for (int i = 0; i < static_cast<int>(boxWidgets_.size()); ++i)
            boxWidgets_[static_cast<std::size_t>(i)]->setText(QStringLiteral("$%1.0").arg(i) + suffix);
        boxWidgets_.front()->setFocus();
    }

    // The child window closed and a new one built, filled and shown.
    void rebuild(int round) {
        sub_->hide();
        area_->removeSubWindow(sub_);
        sub_->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        build();
        refill(round);
    }

    QWidget* content() const { return content_; }
    int widgetCount() const { return static_cast<int>(content_->findChildren<QWidget*>().size()); }

private:
    void build() {
        content_ = new QWidget;
        labelWidgets_.clear();
        boxWidgets_.clear();
        const int columns = 8;
        auto place = [columns](QWidget* w, int index) {
            w->setGeometry(3 + (index % columns) * 75, 3 + (index / columns) * 19, 73, 18);
        };
        int index = 0;
        for (int i = 0; i < labels_; ++i) {
            auto* l = new QLabel(content_);
            l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            l->setAutoFillBackground(true);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            place(l, index++);
            labelWidgets_.push_back(l);
        }
        for (int i = 0; i < boxes_; ++i) {
            auto* e = new QLineEdit(content_);
            place(e, index++);
            boxWidgets_.push_back(e);
        }
        for (int i = 0; i < buttons_; ++i) place(new QPushButton(QStringLiteral("Button"), content_), index++);
        // The yearly window's visible size: what lies below is clipped, as the
        // rows of Biweekly are.
        content_->setFixedSize(632, 317);
        sub_ = area_->addSubWindow(content_, Qt::SubWindow | Qt::FramelessWindowHint);
        sub_->adjustSize();
        sub_->move(0, 0);
        sub_->show();
    }

    int labels_;
    int boxes_;
    int buttons_;
    QMainWindow main_;
    QMdiArea* area_ = new QMdiArea(&main_);
    QMdiSubWindow* sub_ = nullptr;
    QWidget* content_ = nullptr;
    std::vector<QLabel*> labelWidgets_;
    std::vector<QLineEdit*> boxWidgets_;
};

}  // namespace quorvale::testing
