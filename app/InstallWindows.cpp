// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/InstallWindows.h"

#include "calculators/CalculatorWindows.h"
#include "help/HelpCommands.h"
#include "mainwindow/MDIForm1.h"
#include "report/ReportWindows.h"
#include "ui/ChartModule.h"
#include "yearview/CompareOptions.h"
#include "yearview/ExtraPaymentPlan.h"
#include "yearview/YearViews.h"

namespace quorvale {

void installWindows(MDIForm1& mainWindow, const QStringList& chartModuleFiles) {
    WindowOpeners& openers = mainWindow.openers();
    installYearViews(mainWindow, openers);
    installCalculatorWindows(mainWindow, openers);
    installHelpWindows(mainWindow, openers);
    installReportWindows(mainWindow, openers);
    installChartWindowsOnDemand(mainWindow, openers, chartModuleFiles);
    installPlanWindows(mainWindow, openers);
    installCompareWindow(mainWindow, openers);
}

}  // namespace quorvale
