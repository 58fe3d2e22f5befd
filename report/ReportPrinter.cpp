#include "report/ReportPrinter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <array>
#include <optional>

namespace quorvale {

namespace {

// Weights per thousand of the letters a..z and the space in English text, by
// which a font's average character width was classically defined.
constexpr std::array<int, 26> kLetterWeights = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20,
                                                56, 56, 17, 4,  49, 56, 71,  31, 10, 18, 3, 18, 2};
constexpr int kSpaceWeight = 166;

// Tracks the print position while the stream is laid out.
class Layout {
public:
    Layout(const QPaintDevice& device, qreal pageHeight) : device_(device), pageHeight_(pageHeight) {
        report_.pages.emplace_back();
        setFont(ReportFont{});
    }

    void apply(const ReportOp& op) {
        switch (op.kind) {
        case ReportOp::Kind::Font: setFont(op.font); break;
        case ReportOp::Kind::Text:
            moveTo(op.column);
            put(QString::fromStdString(op.text));
            break;
        case ReportOp::Kind::PageNumber:
            moveTo(op.column);   // may start the page whose number this is
            put(QString::fromStdString(plainPrintedNumber(static_cast<double>(report_.pages.size()))));
            break;
        case ReportOp::Kind::EndLine: endLine(); break;
        case ReportOp::Kind::BlankLine:
            if (lineStarted_) endLine();
            endLine();
            break;
        case ReportOp::Kind::NewPage: newPage(); break;
        }
    }

    PlacedReport take() { return std::move(report_); }

private:
    void setFont(const ReportFont& font) {
        font_ = reportFont(font);
        metrics_.emplace(font_, &device_);
        columnWidth_ = reportColumnWidth(*metrics_);
    }

    // Column n is (n - 1) column widths of the font in force; an item whose
    // column is already passed goes to that column of the next line.
    void moveTo(int column) {
        if (column > 0) {
            const qreal target = (column - 1) * columnWidth_;
            if (lineStarted_ && x_ > target + kTolerance) endLine();
            x_ = target;
        }
        if (!lineStarted_ && y_ > 0 && y_ + metrics_->height() > pageHeight_) {
            const qreal x = x_;
            newPage();
            x_ = x;
        }
    }

    void put(const QString& text) {
        const qreal width = metrics_->horizontalAdvance(text);
        report_.pages.back().push_back({QPointF(x_, y_ + metrics_->ascent()), font_, text, width});
        x_ += width;
        report_.rightEdge = std::max(report_.rightEdge, x_);
        lineStarted_ = true;
    }

    void endLine() {
        y_ += metrics_->height();
        x_ = 0;
        lineStarted_ = false;
    }

    void newPage() {
        report_.pages.emplace_back();
        x_ = y_ = 0;
        lineStarted_ = false;
    }

    static constexpr qreal kTolerance = 1e-6;
    const QPaintDevice& device_;
    const qreal pageHeight_;
    QFont font_;
    std::optional<QFontMetricsF> metrics_;
    qreal columnWidth_ = 0;
    qreal x_ = 0, y_ = 0;
    bool lineStarted_ = false;
    PlacedReport report_;
};

}  // namespace

qreal reportColumnWidth(const QFontMetricsF& metrics) {
    qreal sum = kSpaceWeight * metrics.horizontalAdvance(QLatin1Char(' '));
    for (std::size_t i = 0; i < kLetterWeights.size(); ++i)
        sum += kLetterWeights[i] * metrics.horizontalAdvance(QLatin1Char(static_cast<char>('a' + i)));
    return sum / 1000;
}

QFont reportFont(const ReportFont& font) {
    QFont f(QString::fromStdString(font.name));
    f.setPointSizeF(font.points);
    f.setBold(font.bold);
    f.setKerning(false);   // items are measured one by one; keep them as measured
    return f;
}

PlacedReport layoutReport(const ReportStream& stream, const QPaintDevice& device, qreal pageHeight) {
    Layout layout(device, pageHeight);
    for (const ReportOp& op : stream) layout.apply(op);
    return layout.take();
}

bool printReport(QPrinter& printer, const ReportStream& stream) {
    printer.setPageOrientation(QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRectF area = printer.pageRect(QPrinter::DevicePixel);
    PlacedReport placed = layoutReport(stream, printer, area.height());
    qreal scale = 1;
    if (placed.rightEdge > area.width() && placed.rightEdge > 0) {
        // A line too long for the page (narrow paper, wide margins, a huge
        // loan): shrink the whole report rather than cut it off.
        scale = area.width() / placed.rightEdge;
        placed = layoutReport(stream, printer, area.height() / scale);
    }
    bool ok = true;
    for (std::size_t i = 0; i < placed.pages.size() && ok; ++i) {
        if (i > 0) ok = printer.newPage();
        painter.save();
        painter.scale(scale, scale);
        for (const PlacedText& item : placed.pages[i]) {
            painter.setFont(item.font);
            painter.drawText(item.baseline, item.text);
        }
        painter.restore();
    }
    ok = painter.end() && ok;
    return ok && printer.printerState() != QPrinter::Error;
}

}  // namespace quorvale
