#pragma once
// The faces the windows ask for, mapped to installed ones.

#include <QFont>
#include <QSize>

class QWidget;

namespace quorvale {

// "MS Sans Serif" and "Arial" resolve to Liberation Sans (fonts-liberation);
// safe to call more than once.
void installFontSubstitutes();

// "MS Sans Serif" at the given size in points (8.25 for the input panel).
QFont msSansSerif(qreal points, bool bold);
// "Arial" at the given size in points.
QFont arialFont(qreal points, bool bold);

// Places a child at a rectangle given in twips.
void placeTwips(QWidget* widget, int left, int top, int width, int height);

// Moves a window to the middle of a screen whose size is given in twips:
// left = (screen width - window width) / 2, top likewise.
void centreOnScreenTwips(QWidget* window, QSize screenTwips);

}  // namespace quorvale
