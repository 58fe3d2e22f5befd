// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ChartModule.h"

#include "engine/Result.h"
#include "ui/BalanceCharts.h"
#include "ui/BusyPointer.h"
#include "ui/Conversions.h"
#include "ui/MainWindowAccess.h"
#include "ui/WindowOpeners.h"

#include <QFileInfo>
#include <QPluginLoader>
#include <QWidget>

#include <utility>

namespace quorvale {

namespace {

// Loads the module once; later calls give what the first one found. Owned by
// the main window, as the openers that use it are.
class ChartModuleLoader final : public QObject, public BalanceCharts {
public:
    ChartModuleLoader(MainWindowAccess& main, QStringList files)
        : QObject(main.mainWidget()), main_(main), files_(std::move(files)) {}

    [[nodiscard]] bool loaded() const { return module_ != nullptr; }

    // The module, or null after telling the user why not.
    ChartModuleInterface* module() {
        if (!module_) {
            const BusyPointer busy(main_.platform());
            auto loaded = load();
            if (loaded) module_ = *loaded;
            else
                main_.platform().message(
                    main_.mainWidget(),
                    QStringLiteral("The charts cannot be shown: ") + fromUtf8(loaded.error().message),
                    MessageButtons::Ok);
        }
        return module_;
    }

    QWidget* makeBalanceChart(QWidget* parent) override {
        ChartModuleInterface* charts = module();
        return charts ? charts->makeBalanceChart(parent) : nullptr;
    }

    void showBalanceLines(QWidget* chart, const std::vector<BalanceLine>& lines) override {
        if (chart && module_) module_->showBalanceLines(chart, lines);
    }

private:
    Result<ChartModuleInterface*> load() {
        QString file;
        for (const QString& candidate : files_) {
            if (QFileInfo::exists(candidate)) {
                file = candidate;
                break;
            }
        }
        if (file.isEmpty())
            return failure(
                toUtf8(QStringLiteral("the charts module was not found (%1).").arg(files_.join(QStringLiteral(", ")))));
        // Never unloaded: the openers and the chart windows run its code until the program ends.
        loader_.setFileName(file);
        QObject* plugin = loader_.instance();
        if (!plugin) {
            QString why = loader_.errorString();
            if (!why.endsWith(QLatin1Char('.'))) why += QLatin1Char('.');
            return failure(toUtf8(why));
        }
        auto* charts = qobject_cast<ChartModuleInterface*>(plugin);
        if (!charts)
            return failure(
                toUtf8(QStringLiteral("the charts module %1 belongs to another version of the program.").arg(file)));
        return charts;
    }

    MainWindowAccess& main_;
    QStringList files_;
    QPluginLoader loader_;
    ChartModuleInterface* module_ = nullptr;
};

using ChartShow = void (ChartModuleInterface::*)(MainWindowAccess&, bool);

void addChartCommand(WindowOpeners& openers, WindowCommand command, MainWindowAccess& main, ChartModuleLoader* charts,
                     ChartShow show, bool rebuild) {
    openers.add(command, [&main, charts, show, rebuild] {
        if (ChartModuleInterface* module = charts->module()) (module->*show)(main, rebuild);
    });
}

}  // namespace

void installChartWindowsOnDemand(MainWindowAccess& main, WindowOpeners& openers, QStringList moduleFiles) {
    auto* charts = new ChartModuleLoader(main, std::move(moduleFiles));
    addChartCommand(openers, WindowCommand::MortgageChart, main, charts, &ChartModuleInterface::showMortgageChart,
                    false);
    addChartCommand(openers, WindowCommand::RebuildMortgageChart, main, charts,
                    &ChartModuleInterface::showMortgageChart, true);
    addChartCommand(openers, WindowCommand::SummaryChart, main, charts, &ChartModuleInterface::showSummaryChart, false);
    addChartCommand(openers, WindowCommand::RebuildSummaryChart, main, charts, &ChartModuleInterface::showSummaryChart,
                    true);
    openers.setBalanceCharts(*charts);
    // The charts show the schedule about to be replaced; no module yet means no chart window is open.
    QObject::connect(&main.session(), &LoanSession::aboutToChange, charts, [&main, charts] {
        if (charts->loaded()) charts->module()->closeChartWindows(main);
    });
}

}  // namespace quorvale
