// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work the first picture of a window does not need, run once it is shown.

#include <functional>

class QWidget;

namespace quorvale {

// Runs `action` once, from the event loop, after the window's first paint
// (or after a second, should the window not be painted). Owned by the window:
// nothing runs once it is gone.
void runAfterFirstPaint(QWidget* window, std::function<void()> action);

// Runs at once what waits for the window's first paint: for a window that is
// started without being shown (tests).
void runFirstPaintWorkNow(QWidget* window);

}  // namespace quorvale
