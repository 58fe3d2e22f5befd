// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/PanelFocus.h"

#include "mainwindow/InputPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QTimer>

namespace quorvale {

namespace {

bool takesKeyboardFocus(const QWidget* w) {
    return w != nullptr && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

}  // namespace

PanelFocus::PanelFocus(QMainWindow& window, InputPanel& panel, QMdiArea& childArea)
    : QObject(&window), window_(window), panel_(panel), childArea_(childArea) {
    for (const QKeySequence& key :
         {QKeySequence(Qt::Key_F6), QKeySequence(Qt::SHIFT | Qt::Key_F6), QKeySequence(Qt::CTRL | Qt::Key_Tab),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)}) {
        auto* shortcut = new QShortcut(key, &window);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &PanelFocus::switchSides);
    }
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
}

void PanelFocus::switchSides() {
    QWidget* focused = QApplication::focusWidget();
    if (focused != nullptr && childArea_.isAncestorOf(focused)) {
        focusPanel();
        return;
    }
    if (!focusChildWindow()) focusPanel();
}

bool PanelFocus::focusChildWindow() {
    QMdiSubWindow* sub = childArea_.activeSubWindow();
    if (sub == nullptr) {
        const QList<QMdiSubWindow*> open = childArea_.subWindowList(QMdiArea::ActivationHistoryOrder);
        if (open.isEmpty()) return false;
        sub = open.last();
    }
    childArea_.setActiveSubWindow(sub);
    QWidget* target = sub->widget() != nullptr ? sub->widget()->focusWidget() : nullptr;
    for (QWidget* next = sub->widget(); target == nullptr && next != nullptr;) {
        next = next->nextInFocusChain();
        if (next == sub->widget() || !sub->isAncestorOf(next)) break;
        if (takesKeyboardFocus(next)) target = next;
    }
    if (target == nullptr) return false;
    target->setFocus(Qt::TabFocusReason);
    return true;
}

QWidget* PanelFocus::firstPanelControl() const {
    if (takesKeyboardFocus(panel_.loanType())) return panel_.loanType();
    for (QWidget* next = panel_.loanType()->nextInFocusChain(); next != panel_.loanType();
         next = next->nextInFocusChain())
        if (panel_.isAncestorOf(next) && takesKeyboardFocus(next)) return next;
    return nullptr;
}

void PanelFocus::focusPanel() {
    QWidget* target = takesKeyboardFocus(lastInPanel_) ? lastInPanel_.data() : firstPanelControl();
    if (target != nullptr) target->setFocus(Qt::TabFocusReason);
}

// A window that closes may leave the focus nowhere (or on the bare child
// area): once the close has run its course, the panel takes it.
void PanelFocus::focusChanged(QWidget* now) {
    if (now != nullptr && panel_.isAncestorOf(now)) lastInPanel_ = now;
    if (!isLost(now) || restoreQueued_) return;
    restoreQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        restoreQueued_ = false;
        if (isLost(QApplication::focusWidget()) && window_.isActiveWindow()) focusPanel();
    });
}

bool PanelFocus::isLost(const QWidget* focused) const {
    return focused == nullptr || focused == &childArea_ || focused == childArea_.viewport();
}

}  // namespace quorvale
