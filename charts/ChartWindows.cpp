// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/ChartWindows.h"

#include "charts/BalanceChart.h"
#include "charts/Chart.h"
#include "charts/SumChart.h"
#include "ui/BalanceCharts.h"
#include "ui/ChildWindows.h"
#include "ui/MainWindowAccess.h"
#include "ui/WindowOpeners.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace quorvale {

namespace {

template <class Window>
QMdiSubWindow* findOpen(QMdiArea* area) {
    for (QMdiSubWindow* sub : area->subWindowList()) {
        if (qobject_cast<Window*>(sub->widget())) return sub;
    }
    return nullptr;
}

// Closes the window at once, so that a new one can take its place in the same command.
void closeNow(QMdiSubWindow* sub) {
    QPointer<QMdiSubWindow> guard(sub);
    sub->close();
    delete guard.data();
}

template <class Window>
void showChart(MainWindowAccess& main, bool rebuild) {
    QMdiArea* area = main.childArea();
    if (!area) return;
    if (QMdiSubWindow* open = findOpen<Window>(area)) {
        if (!rebuild) {
            bringToFront(open);
            return;
        }
        closeNow(open);
    }
    auto* window = new Window(main);
    QMdiSubWindow* sub = addFramelessChild(*area, window, QStringLiteral("Window"));
    sub->setWindowTitle(window->windowTitle());
    sub->setContentsMargins(0, 0, 0, 0);
    // The windows are wider than the main window's child area; what lies
    // beyond its right edge is margin, cut off rather than scrolled to.
    const QSize room = area->viewport()->size();
    sub->resize(room.isEmpty() ? window->size() : window->size().boundedTo(room));
    bringToFront(sub);
}

// The balance charts of the compare window, owned by the main window.
class BuiltInBalanceCharts final : public QObject, public BalanceCharts {
public:
    explicit BuiltInBalanceCharts(QObject* owner) : QObject(owner) {}
    QWidget* makeBalanceChart(QWidget* parent) override { return quorvale::makeBalanceChart(parent); }
    void showBalanceLines(QWidget* chart, const std::vector<BalanceLine>& lines) override {
        quorvale::showBalanceLines(chart, lines);
    }
};

template <class Window>
void closeChart(MainWindowAccess& main) {
    if (QMdiArea* area = main.childArea()) {
        if (QMdiSubWindow* open = findOpen<Window>(area)) closeNow(open);
    }
}

}  // namespace

void showMortgageChart(MainWindowAccess& main, bool rebuild) { showChart<Chart>(main, rebuild); }
void showSummaryChart(MainWindowAccess& main, bool rebuild) { showChart<SumChart>(main, rebuild); }

void closeChartWindows(MainWindowAccess& main) {
    closeChart<Chart>(main);
    closeChart<SumChart>(main);
}

void installChartWindows(MainWindowAccess& main, WindowOpeners& openers) {
    openers.add(WindowCommand::MortgageChart, [&main] { showMortgageChart(main, false); });
    openers.add(WindowCommand::RebuildMortgageChart, [&main] { showMortgageChart(main, true); });
    openers.add(WindowCommand::SummaryChart, [&main] { showSummaryChart(main, false); });
    openers.add(WindowCommand::RebuildSummaryChart, [&main] { showSummaryChart(main, true); });
    openers.setBalanceCharts(*new BuiltInBalanceCharts(main.mainWidget()));
    QObject::connect(&main.session(), &LoanSession::aboutToChange, &main.session(),
                     [&main] { closeChartWindows(main); });
}

}  // namespace quorvale
