// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Frame and placement of the calculators' separate windows.

#include <Qt>

class QDialog;
class QString;
class QWidget;

namespace quorvale {

// A fixed dialog frame: title and close box, no minimise or maximise.
Qt::WindowFlags fixedDialogFlags();
// A calculator's window: named, captioned, modeless, in the input panel's
// face, and deleted when closed (nothing carries over to the next opening).
void setUpCalculatorWindow(QDialog* window, const char* name, const QString& caption);
// Fixes the window at the given size in pixels, or larger when its contents
// need more (the height their width needs, for wrapped text).
void fixSizeAtLeast(QWidget* window, int width, int height);

}  // namespace quorvale
