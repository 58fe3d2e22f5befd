// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the main window opens and closes the two chart windows.

namespace quorvale {

class MainWindowAccess;
class WindowOpeners;

// The charts built into the caller rather than loaded as the module (the
// tests): registers the four chart commands and the balance chart of the
// compare window, and closes the charts before every change of the work file.
// Showing brings an open chart to the front unchanged; rebuilding closes it
// and opens it afresh.
void installChartWindows(MainWindowAccess& main, WindowOpeners& openers);

// The same operations, for the module's plugin object.
void showMortgageChart(MainWindowAccess& main, bool rebuild);
void showSummaryChart(MainWindowAccess& main, bool rebuild);
void closeChartWindows(MainWindowAccess& main);

}  // namespace quorvale
