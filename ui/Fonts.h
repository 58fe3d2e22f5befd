#pragma once
// The faces the windows ask for, mapped to installed ones.

#include <QFont>

namespace quorvale {

// "MS Sans Serif" and "Arial" resolve to Liberation Sans (fonts-liberation);
// safe to call more than once.
void installFontSubstitutes();

// "MS Sans Serif" at the given size in points (8.25 for the input panel).
QFont msSansSerif(qreal points, bool bold);
// "Arial" at the given size in points.
QFont arialFont(qreal points, bool bold);

}  // namespace quorvale
