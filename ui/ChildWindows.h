// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening the windows that live in or over the main window: one of each kind
// at a time, brought to the front when asked for again.

#include <QPointer>
#include <QString>

#include <utility>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace quorvale {

// Shows the window, puts it on top and gives it the focus; a child of the
// main window's area also becomes the area's active child.
void bringToFront(QWidget* window);

// Brings the open window to the front, or first opens one made by `open()`.
template <typename Window, typename Open>
Window* showOrRaise(QPointer<Window>& slot, Open&& open) {
    if (slot == nullptr) slot = std::forward<Open>(open)();
    bringToFront(slot);
    return slot;
}

// Puts `window` into the area as a child without a frame, deleted when it
// closes, at the area's top left. The child's object name is the window's
// followed by `frameSuffix` ("Frame", "Window"), by which tests find it.
QMdiSubWindow* addFramelessChild(QMdiArea& area, QWidget* window, const QString& frameSuffix);

}  // namespace quorvale
