#include "ui/Fonts.h"

#include "ui/Platform.h"

#include <QWidget>

namespace quorvale {

void installFontSubstitutes() {
    const QString liberation = QStringLiteral("Liberation Sans");
    if (!QFont::substitutes(QStringLiteral("MS Sans Serif")).contains(liberation))
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), liberation);
    if (!QFont::substitutes(QStringLiteral("Arial")).contains(liberation))
        QFont::insertSubstitution(QStringLiteral("Arial"), liberation);
}

namespace {
QFont face(const QString& family, qreal points, bool bold) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}
}  // namespace

QFont msSansSerif(qreal points, bool bold) { return face(QStringLiteral("MS Sans Serif"), points, bold); }

QFont arialFont(qreal points, bool bold) { return face(QStringLiteral("Arial"), points, bold); }

void placeTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(twips(left), twips(top), twips(width), twips(height));
}

void centreOnScreenTwips(QWidget* window, QSize screenTwips) {
    const int left = (screenTwips.width() - window->width() * 15) / 2;
    const int top = (screenTwips.height() - window->height() * 15) / 2;
    window->move(left / 15, top / 15);
}

}  // namespace quorvale
