// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculators/WindowPlacement.h"

#include "ui/Fonts.h"

#include <QDialog>
#include <QLayout>
#include <QWidget>

#include <algorithm>

namespace quorvale {

Qt::WindowFlags fixedDialogFlags() {
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
           Qt::MSWindowsFixedSizeDialogHint;
}

void setUpCalculatorWindow(QDialog* window, const char* name, const QString& caption) {
    window->setObjectName(QString::fromLatin1(name));
    window->setWindowTitle(caption);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setModal(false);
    window->setFont(msSansSerif(8.25, false));
}

void fixSizeAtLeast(QWidget* window, int width, int height) {
    const int w = std::max(width, window->minimumSizeHint().width());
    const QLayout* layout = window->layout();
    const int needed =
        layout != nullptr && layout->hasHeightForWidth() ? layout->totalHeightForWidth(w) : window->sizeHint().height();
    window->setFixedSize(w, std::max(height, needed));
}

}  // namespace quorvale
