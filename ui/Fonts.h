// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The faces the windows ask for, mapped to installed ones.

#include <QFont>

namespace quorvale {

// The program's default face is the windows' own, 8.25-point "MS Sans
// Serif": the menus, messages and dialogs are in the face of the windows,
// and no second face is loaded at start for the menu bar alone. Called
// before the first widget is made, which would keep the menu bar's own face.
void useWindowsFace();

// "MS Sans Serif" and "Arial" resolve to Liberation Sans (fonts-liberation);
// safe to call more than once.
void installFontSubstitutes();

// "MS Sans Serif" at the given size in points (8.25 for the input panel).
QFont msSansSerif(qreal points, bool bold);
// "Arial" at the given size in points.
QFont arialFont(qreal points, bool bold);

}  // namespace quorvale
