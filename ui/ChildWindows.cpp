// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ChildWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace quorvale {

void bringToFront(QWidget* window) {
    if (window == nullptr) return;
    window->show();
    window->raise();
    window->activateWindow();
    if (auto* child = qobject_cast<QMdiSubWindow*>(window)) {
        if (QMdiArea* area = child->mdiArea()) area->setActiveSubWindow(child);
    }
}

QMdiSubWindow* addFramelessChild(QMdiArea& area, QWidget* window, const QString& frameSuffix) {
    QMdiSubWindow* child = area.addSubWindow(window, Qt::SubWindow | Qt::FramelessWindowHint);
    // Deletion on close clears a QPointer to the child, so showOrRaise then opens a new one.
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->setObjectName(window->objectName() + frameSuffix);
    child->move(0, 0);
    return child;
}

}  // namespace quorvale
