// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two side calculators, opened from the Calculate menu and the toolbar.

namespace quorvale {

class MainWindowAccess;
class WindowOpeners;

// Registers the openers of the loan calculator and the prequalifier
// (LoanCalculator, Prequalifier). Each is a separate modeless window; showing an open one brings it
// to the front, and closing it forgets everything it held.
void installCalculatorWindows(MainWindowAccess& access, WindowOpeners& openers);

}  // namespace quorvale
