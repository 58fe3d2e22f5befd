// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for the PDF report: bare Qt printing PAGES pages of report-like
// text (LINES lines of ITEMS figures each, Arial 10 pt) with a QPainter on a
// high-resolution PDF QPrinter, the way quorvale-pdf prints, but with no
// layout of its own: one drawText per item at fixed columns.
//
//   quorvale_bare_pdf PAGES LINES ITEMS OUTPUT

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace {

// A figure of the kind a schedule line holds; different on every item, as
// the report's amounts are.
QString figure(int page, int line, int item) {
    const int cents = (page * 7919 + line * 104729 + item * 1299709) % 100000000;
    return QStringLiteral("$%L1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

bool printPages(QPrinter& printer, int pages, int lines, int items) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10);
    font.setKerning(false);
    painter.setFont(font);
    const QRectF area = printer.pageRect(QPrinter::DevicePixel);
    const qreal lineHeight = area.height() / (lines + 1);
    const qreal columnWidth = area.width() / (items + 1);
    bool ok = true;
    for (int page = 0; page < pages && ok; ++page) {
        if (page > 0) ok = printer.newPage();
        for (int line = 0; line < lines; ++line)
            for (int item = 0; item < items; ++item)
                painter.drawText(QPointF(item * columnWidth, (line + 1) * lineHeight), figure(page, line, item));
    }
    return painter.end() && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: quorvale_bare_pdf PAGES LINES ITEMS OUTPUT\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(argv[4]));
    printer.setPageSize(QPageSize(QPageSize::Letter));
    return printPages(printer, std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3])) ? 0 : 2;
}
