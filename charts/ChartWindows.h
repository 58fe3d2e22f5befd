// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the main window opens and closes the two chart windows.

namespace quorvale {

class MainWindowAccess;
struct WindowHooks;

// Sets showMortgageChart, showSummaryChart and the balance chart of the compare window, and
// closes the charts before every change of the work file. Showing brings an
// open chart to the front unchanged; rebuilding closes it and opens it afresh.
void installChartWindows(MainWindowAccess& main, WindowHooks& hooks);

// The same operations, for callers without hooks.
void showMortgageChart(MainWindowAccess& main, bool rebuild);
void showSummaryChart(MainWindowAccess& main, bool rebuild);
void closeChartWindows(MainWindowAccess& main);

}  // namespace quorvale
