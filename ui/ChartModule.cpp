// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ChartModule.h"

#include "ui/BusyPointer.h"
#include "ui/MainWindowAccess.h"

#include <QFileInfo>
#include <QLibrary>

#include <memory>
#include <utility>

namespace quorvale {

namespace {

// Loads the module once; later calls give what the first one found.
class ChartModule {
public:
    explicit ChartModule(QStringList files) : files_(std::move(files)) {}

    [[nodiscard]] bool loaded() const { return functions_ != nullptr; }

    // The module's functions, or null after telling the user why not.
    const ChartModuleFunctions* functions(MainWindowAccess& main) {
        if (!functions_) {
            const BusyPointer busy(main.platform());
            QString problem;
            functions_ = load(&problem);
            if (!functions_)
                main.platform().message(main.mainWidget(),
                                        QStringLiteral("The charts cannot be shown: %1").arg(problem),
                                        MessageButtons::Ok);
        }
        return functions_;
    }

private:
    const ChartModuleFunctions* load(QString* problem) const {
        QString file;
        for (const QString& candidate : files_) {
            if (QFileInfo::exists(candidate)) {
                file = candidate;
                break;
            }
        }
        if (file.isEmpty()) {
            *problem = QStringLiteral("the charts module was not found (%1).").arg(files_.join(QStringLiteral(", ")));
            return nullptr;
        }
        // Never unloaded: the hooks and the chart windows run its code until the program ends.
        QLibrary library(file);
        const auto entry = reinterpret_cast<ChartModuleEntry>(library.resolve(kChartModuleEntry));
        if (!entry) {
            *problem = library.errorString() + QLatin1Char('.');
            return nullptr;
        }
        const ChartModuleFunctions* functions = entry();
        if (!functions || functions->version != kChartModuleVersion) {
            *problem = QStringLiteral("the charts module %1 belongs to another version of the program.").arg(file);
            return nullptr;
        }
        return functions;
    }

    QStringList files_;
    const ChartModuleFunctions* functions_ = nullptr;
};

}  // namespace

void installChartWindowsOnDemand(MainWindowAccess& main, WindowHooks& hooks, QStringList moduleFiles) {
    const auto module = std::make_shared<ChartModule>(std::move(moduleFiles));
    hooks.showMortgageChart = [&main, module](bool rebuild) {
        if (const ChartModuleFunctions* f = module->functions(main)) f->showMortgageChart(main, rebuild);
    };
    hooks.showSummaryChart = [&main, module](bool rebuild) {
        if (const ChartModuleFunctions* f = module->functions(main)) f->showSummaryChart(main, rebuild);
    };
    hooks.makeBalanceChart = [&main, module](QWidget* parent) -> QWidget* {
        const ChartModuleFunctions* f = module->functions(main);
        return f ? f->makeBalanceChart(parent) : nullptr;
    };
    hooks.showBalanceLines = [&main, module](QWidget* chart, const std::vector<BalanceLine>& lines) {
        if (chart && module->loaded()) module->functions(main)->showBalanceLines(chart, lines);
    };
    // The charts show the schedule about to be replaced; no module yet means no chart window is open.
    QObject::connect(&main.session(), &LoanSession::aboutToChange, &main.session(), [&main, module] {
        if (module->loaded()) module->functions(main)->closeChartWindows(main);
    });
}

}  // namespace quorvale
