// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Twips.h"

#include <QWidget>

namespace quorvale {

void placeTwips(QWidget* widget, int left, int top, int width, int height) {
    // Left and width are rounded separately: 7 and 7 twips give 0 pixels each, though 14 twips
    // give 1.
    widget->setGeometry(twips(left), twips(top), twips(width), twips(height));
}

void centreOnScreenTwips(QWidget* window, QSize screenTwips) {
    const int left = (screenTwips.width() - pixelsToTwips(window->width())) / 2;
    const int top = (screenTwips.height() - pixelsToTwips(window->height())) / 2;
    // Whole pixels towards zero, as the window's position was always rounded.
    window->move(left / kTwipsPerPixel, top / kTwipsPerPixel);
}

QPoint positionTwips(const QWidget& window) {
    return {pixelsToTwips(window.pos().x()), pixelsToTwips(window.pos().y())};
}

}  // namespace quorvale
