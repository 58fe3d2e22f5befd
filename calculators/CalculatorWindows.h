// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two side calculators, opened from the Calculate menu and the toolbar.

namespace quorvale {

class MainWindowAccess;
struct WindowHooks;

// Registers the loan calculator and the prequalifier on the main window's
// hooks. Each is a separate modeless window; showing an open one brings it
// to the front, and closing it forgets everything it held.
void installCalculatorWindows(MainWindowAccess& access, WindowHooks& hooks);

}  // namespace quorvale
