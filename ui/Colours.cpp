// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Colours.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace quorvale {

namespace {

const char* const kSystemColoursProperty = "quorvaleSystemColours";
const char* const kOwnPaletteProperty = "quorvaleOwnPalette";
const char* const kSwatchProperty = "quorvaleColourSwatch";
const char* const kFilterName = "quorvaleSystemColoursFilter";
const char* const kDesktopPaletteProperty = "quorvaleDesktopPalette";

// Dark enough for 3:1 against the style's grey frame (Fusion draws the frame
// a quarter darker than this).
const QColor kFocusHighlight(0x1F, 0x5F, 0x99);

double relativeLuminance(const QColor& colour) {
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

void takeDesktopColours(QWidget* w) {
    if (w->property(kOwnPaletteProperty).isValid()) return;  // already
    if (!w->testAttribute(Qt::WA_SetPalette)) {
        w->setProperty(kOwnPaletteProperty, QVariant::fromValue(false));
        return;
    }
    const QPalette own = w->palette();
    w->setProperty(kOwnPaletteProperty, QVariant::fromValue(own));
    if (w->property(kSwatchProperty).toBool()) {
        QPalette swatch;  // the desktop's, with the swatch's background
        const QColor background = own.color(QPalette::Window);
        swatch.setColor(QPalette::Window, background);
        swatch.setColor(QPalette::WindowText,
                        contrastRatio(background, Qt::black) >= contrastRatio(background, Qt::white)
                            ? QColor(Qt::black)
                            : QColor(Qt::white));
        w->setPalette(swatch);
        return;
    }
    w->setPalette(QPalette());  // inherits the desktop's palette again
}

void giveBackOwnColours(QWidget* w) {
    const QVariant own = w->property(kOwnPaletteProperty);
    if (!own.isValid()) return;
    w->setProperty(kOwnPaletteProperty, QVariant());
    if (own.canConvert<QPalette>() && own.typeId() == QMetaType::QPalette) w->setPalette(own.value<QPalette>());
}

// Each widget takes the desktop's colours when it is first polished, after
// its window has set its own.
class DesktopColoursOnPolish : public QObject {
public:
    explicit DesktopColoursOnPolish(QObject* parent) : QObject(parent) { setObjectName(QLatin1String(kFilterName)); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish && watched->isWidgetType())
            takeDesktopColours(static_cast<QWidget*>(watched));
        return false;
    }
};

}  // namespace

// The desktop's own palette, kept when the fixed colours first change it.
QPalette desktopPalette() {
    const QVariant kept = qApp->property(kDesktopPaletteProperty);
    return kept.isValid() ? kept.value<QPalette>() : QApplication::palette();
}

void setFixedFocusHighlight() {
    QPalette palette = desktopPalette();
    palette.setColor(QPalette::Highlight, kFocusHighlight);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    // Set again unchanged, it would still be sent to every control built since.
    if (palette == QApplication::palette()) return;
    QApplication::setPalette(palette);
}

void useVisibleFocusFrames() {
    if (!qApp->property(kDesktopPaletteProperty).isValid())
        qApp->setProperty(kDesktopPaletteProperty, QVariant::fromValue(QApplication::palette()));
    if (!systemColoursInUse()) setFixedFocusHighlight();
}

bool systemColoursInUse() { return qApp->property(kSystemColoursProperty).toBool(); }

void useSystemColours(bool on) {
    if (on == systemColoursInUse()) return;
    qApp->setProperty(kSystemColoursProperty, on);
    if (on) {
        QApplication::setPalette(desktopPalette());
        qApp->installEventFilter(new DesktopColoursOnPolish(qApp));
        for (QWidget* w : QApplication::allWidgets()) takeDesktopColours(w);
        return;
    }
    delete qApp->findChild<QObject*>(QLatin1String(kFilterName), Qt::FindDirectChildrenOnly);
    if (qApp->property(kDesktopPaletteProperty).isValid()) setFixedFocusHighlight();
    for (QWidget* w : QApplication::allWidgets()) giveBackOwnColours(w);
}

void keepColourUnderSystemColours(QWidget* swatch) { swatch->setProperty(kSwatchProperty, true); }

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace quorvale
