// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The windows' colours: the program's own fixed colours (the default), or the
// desktop's palette (`--system-colours`, Help > Use System Colours), under
// which every control draws its text in the desktop's colours, as a
// high-contrast desktop theme has them.

#include <QColor>

class QWidget;

namespace quorvale {

// The focus frames of the fixed colours: a darker highlight than the style's,
// so that a focused box's frame stands out 3:1 from an unfocused one (and
// from white). Called once before the first window is shown.
void useVisibleFocusFrames();

// Whether the desktop's colours are in use.
bool systemColoursInUse();
// Switches to the desktop's colours or back, also for the windows already
// open: each control's own palette is set aside and comes back with `false`.
void useSystemColours(bool on);

// A colour swatch that means something (a chart's legend): under the
// desktop's colours it keeps its background, and its text turns black or
// white, whichever stands out more.
void keepColourUnderSystemColours(QWidget* swatch);

// The contrast of two colours as WCAG 2.1 measures it: 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

}  // namespace quorvale
