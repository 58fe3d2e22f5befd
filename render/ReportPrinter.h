// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Puts a report's operations on paged paper (a printer, its preview or a PDF
// file): each item at (n - 1) column widths
// of the font in force, lines one font height apart, a new page where the
// report starts one or where the next line no longer fits.

#include "engine/Report.h"

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QString>
#include <vector>

class QFontMetricsF;
class QPagedPaintDevice;
class QPaintDevice;

namespace quorvale {

// The column width of a font: the classic average character width, the
// weighted average of the lower-case letters and the space. Qt's
// averageCharWidth() (the mean of all glyphs) and the width of "x" are wider
// and run the 120 columns of a report off a portrait page.
qreal reportColumnWidth(const QFontMetricsF& metrics);

// The printer font of a report font ("Arial" 10 pt bold).
QFont reportFont(const ReportFont& font);

struct PlacedText {
    QPointF baseline;  // device pixels from the printable area's top left
    QFont font;
    QString text;
    qreal width = 0;
    QList<QGlyphRun> glyphs;  // the text as shaped for its width, drawn as measured
};

struct PlacedReport {
    std::vector<std::vector<PlacedText>> pages;
    qreal rightEdge = 0;  // the furthest any text reaches
};

// Lays the stream out for the fonts of `device` on pages `pageHeight` device
// pixels tall. A page number reads the page the item lands on.
PlacedReport layoutReport(const ReportStream& stream, const QPaintDevice& device, qreal pageHeight);

// Paints the report in portrait on the device's printable area, scaled down
// only when a line would run past the right edge. False when the device
// could not start or a page could not be added.
bool paintReport(QPagedPaintDevice& device, const ReportStream& stream);

}  // namespace quorvale
