// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard's way between the main window's panel and its child windows:
// F6 and Shift+F6 (and Ctrl+Tab, Ctrl+Shift+Tab) move between the panel and
// the active child window, and a focus that a closing window leaves nowhere
// goes back to the panel control that had it last, or the panel's first box.

#include <QObject>
#include <QPointer>

class QMainWindow;
class QMdiArea;
class QWidget;

namespace quorvale {

class InputPanel;

class PanelFocus : public QObject {
public:
    PanelFocus(QMainWindow& window, InputPanel& panel, QMdiArea& childArea);

    // The other side: the panel when the focus is in a child window, else the active child.
    void switchSides();
    // The panel control that had the focus last, or the first box that takes it.
    void focusPanel();

private:
    void focusChanged(QWidget* now);
    // The focus is nowhere, or on the bare child area.
    bool isLost(const QWidget* focused) const;
    bool focusChildWindow();
    QWidget* firstPanelControl() const;

    QMainWindow& window_;
    InputPanel& panel_;
    QMdiArea& childArea_;
    QPointer<QWidget> lastInPanel_;
    bool restoreQueued_ = false;
};

}  // namespace quorvale
