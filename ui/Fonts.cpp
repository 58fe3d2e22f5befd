// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStringList>

namespace quorvale {

void useWindowsFace() {
    installFontSubstitutes();
    QApplication::setFont(msSansSerif(8.25, false));  // also in place of the menu bar's and title bars' own faces
}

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

// The face itself when the machine has it, else Liberation Sans, whose
// letters have the same widths. A family the machine lacks would cost Qt a
// search for stand-ins for every new face, and the same letters loaded a
// second time under the other name.
QString installedFamily(const QString& family) {
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive) ? family : QStringLiteral("Liberation Sans");
}
}  // namespace

QFont msSansSerif(qreal points, bool bold) {
    static const QString family = installedFamily(QStringLiteral("MS Sans Serif"));
    return face(family, points, bold);
}

QFont arialFont(qreal points, bool bold) {
    static const QString family = installedFamily(QStringLiteral("Arial"));
    return face(family, points, bold);
}

}  // namespace quorvale
