// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FirstPaint.h"

#include <QEvent>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace quorvale {

namespace {

class FirstPaint final : public QObject {
public:
    FirstPaint(QWidget* window, std::function<void()> action)
        : QObject(window), window_(window), action_(std::move(action)) {
        setObjectName(kName);
        window->installEventFilter(this);
        QTimer::singleShot(1000, this, [this] { run(); });
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Paint) {
            window_->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { run(); });
        }
        return false;
    }

    static constexpr const char* kName = "FirstPaintWork";

    void run() {
        if (!action_) return;
        window_->removeEventFilter(this);
        std::exchange(action_, nullptr)();
    }

private:
    QWidget* window_;
    std::function<void()> action_;
};

}  // namespace

void runFirstPaintWorkNow(QWidget* window) {
    for (QObject* child :
         window->findChildren<QObject*>(QString::fromLatin1(FirstPaint::kName), Qt::FindDirectChildrenOnly))
        if (auto* work = dynamic_cast<FirstPaint*>(child)) work->run();
}

void runAfterFirstPaint(QWidget* window, std::function<void()> action) {
    new FirstPaint(window, std::move(action));  // owned by the window
}

}  // namespace quorvale
