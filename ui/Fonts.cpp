#include "ui/Fonts.h"

#include <QStringList>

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

}  // namespace quorvale
