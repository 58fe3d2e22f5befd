// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every layer above the main window registers its windows on it.

#include <QStringList>

namespace quorvale {

class MDIForm1;

// The yearly windows, calculators, help, reports, charts (the module, loaded
// from the first of `chartModuleFiles` that exists when a chart is first
// shown), plan windows and the compare window. In any order: each registers
// only the openers of its own commands.
void installWindows(MDIForm1& mainWindow, const QStringList& chartModuleFiles);

}  // namespace quorvale
