// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The windows' geometry is given in twips, as their layouts were drawn: 1440
// a logical inch, 15 to a device-independent pixel at 96 dpi. Every
// conversion between twips and pixels is here.

#include <QPoint>
#include <QSize>

class QWidget;

namespace quorvale {

inline constexpr int kTwipsPerPixel = 15;

// Twips to pixels, to the nearest pixel (halves away from zero).
constexpr int twips(int value) { return (value + (value >= 0 ? 7 : -7)) / kTwipsPerPixel; }
// Pixels to twips, exactly.
constexpr int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

// Places a child at a rectangle given in twips.
void placeTwips(QWidget* widget, int left, int top, int width, int height);

// Moves a window to the middle of a screen whose size is given in twips:
// left = (screen width - window width) / 2, top likewise.
void centreOnScreenTwips(QWidget* window, QSize screenTwips);

// A window's position (its frame's top left) in twips, as the list file keeps it.
QPoint positionTwips(const QWidget& window);

}  // namespace quorvale
