// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded into the real `quorvale` with LD_PRELOAD by bench/startup.py: notes
// the moment the main window is first painted, then optionally clicks year
// buttons and the yearly window's Update as a user would, timing each until
// the event queue is empty again, writes the figures to
// $QUORVALE_PROBE_OUT and ends the program. Nothing in the program knows it.
//
// $QUORVALE_PROBE: "start" (start-up only) or "navigate" (also year changes
// and updates).

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double nowMs() { return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count(); }

std::string envOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : fallback;
}

QWidget* findWidget(const QString& name) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == name) return top;
        if (auto* w = top->findChild<QWidget*>(name)) return w;
    }
    return nullptr;
}

// The open yearly window's widget of that name (a closed window may linger
// until its deferred deletion).
template <class T>
T* inYearView(const QString& name) {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QWidget* view : top->findChildren<QWidget*>())
            if ((view->objectName() == QLatin1String("YearItem") || view->objectName() == QLatin1String("Biweekly")) &&
                view->isVisible())
                if (T* w = view->findChild<T*>(name)) return w;
    return nullptr;
}

// Everything an action queued: closing, deleting, showing, painting. (The
// probe runs inside the event loop, where deferred deletions would otherwise
// wait for it to return.)
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Runs the action and what it queued.
double timed(const std::function<void()>& action) {
    const double t0 = nowMs();
    action();
    settle();
    return nowMs() - t0;
}

class Probe : public QObject {
public:
    explicit Probe(QObject* parent)
        : QObject(parent), out_(std::getenv("QUORVALE_PROBE_OUT")), mode_(envOr("QUORVALE_PROBE", "start")) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!done_ && event->type() == QEvent::Paint && watched->objectName() == QLatin1String("MDIForm1")) {
            done_ = true;
            shownAt_ = nowMs();
            QTimer::singleShot(0, this, [this] { afterShown(); });
        }
        return false;
    }

private:
    void afterShown() {
        std::string report = "shown_ms " + std::to_string(shownAt_) + "\n";
        const bool yearShown = inYearView<QWidget>(QStringLiteral("Command2")) != nullptr;
        report += std::string("year_view_shown ") + (yearShown ? "1" : "0") + "\n";
        if (mode_ == "navigate") report += navigate();
        if (FILE* f = std::fopen(out_.c_str(), "w")) {
            std::fputs(report.c_str(), f);
            std::fclose(f);
        }
        QCoreApplication::exit(0);
    }

    // Year buttons 1 to 30 in turn, then an update with an extra payment in
    // each of ten years.
    std::string navigate() {
        std::string r;
        for (int round = 0; round < 2; ++round)
            for (int year = 1; year <= 30; ++year) {
                auto* button = qobject_cast<QPushButton*>(findWidget(QStringLiteral("YearButton%1").arg(year)));
                if (button == nullptr || !button->isEnabled()) continue;
                r += "year_change_ms " + std::to_string(timed([button] { button->click(); })) + "\n";
            }
        for (int year = 2; year <= 30; year += 3) {
            auto* button = qobject_cast<QPushButton*>(findWidget(QStringLiteral("YearButton%1").arg(year)));
            if (button == nullptr || !button->isEnabled()) continue;
            button->click();
            settle();
            auto* extra = inYearView<QLineEdit>(QStringLiteral("e1(0)"));
            auto* update = inYearView<QPushButton>(QStringLiteral("Command2"));
            if (extra == nullptr || update == nullptr) continue;
            extra->setFocus();
            QTest::keyClicks(extra, QStringLiteral("100"));
            settle();
            if (!update->isEnabled()) {
                r += "update_disabled 1\n";
                continue;
            }
            r += "update_ms " + std::to_string(timed([update] { update->click(); })) + "\n";
        }
        return r;
    }

    std::string out_;
    std::string mode_;
    bool done_ = false;
    double shownAt_ = 0;
};

void installProbe() {
    if (std::getenv("QUORVALE_PROBE_OUT") == nullptr) return;
    // Owned by the application, so it lives as long as the program.
    QCoreApplication::instance()->installEventFilter(new Probe(QCoreApplication::instance()));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
