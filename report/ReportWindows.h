// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Registers the print dialog and Printer Setup with the main window.

namespace quorvale {

class MainWindowAccess;
class WindowOpeners;

// Print (menu, toolbar) shows frmPrint modeless, or brings the one already
// open to the front; Printer Setup (menu, toolbar) shows the system's setup
// dialog for the printer the reports use. `main` must outlive the openers.
void installReportWindows(MainWindowAccess& main, WindowOpeners& openers);

}  // namespace quorvale
