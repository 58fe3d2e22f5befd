// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/ReportPrinter.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <tuple>

namespace quorvale {

namespace {

// Weights per thousand of the letters a..z and the space in English text, by
// which a font's average character width was classically defined.
constexpr std::array<int, 26> kLetterWeights = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6, 35, 20,
                                                56, 56, 17, 4,  49,  56, 71, 31, 10, 18, 3, 18, 2};
constexpr int kSpaceWeight = 166;

using Kind = ReportOp::Kind;

// The index of the operation that closes the block opened at `begin`, or the
// stream's end.
std::size_t closingOf(const ReportStream& stream, std::size_t begin, Kind closing) {
    std::size_t i = begin + 1;
    while (i < stream.size() && stream[i].kind != closing) ++i;
    return i;
}

// A text shaped in a font: its width and its glyphs, placed on the baseline
// at x = 0.
struct ShapedText {
    qreal width = 0;
    QList<QGlyphRun> glyphs;
};

ShapedText shape(const QString& text, const QFont& font, const QPaintDevice& device) {
    QTextLayout layout(text, font, &device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);  // a text's blanks move what follows
    layout.setTextOption(option);
    layout.setCacheEnabled(true);  // the glyphs below come from this shaping, not a second one
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    ShapedText shaped{line.horizontalAdvance(), layout.glyphRuns()};
    for (QGlyphRun& run : shaped.glyphs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions) p.ry() -= line.ascent();
        run.setPositions(positions);
    }
    return shaped;
}

// The report's fonts as printed on one device, each measured once, and each
// text in each font, shaped once: the table pass, the layout, a kept block's
// trial run, a layout shrunk to fit and the drawing all ask again for the
// same fonts and texts.
class Measures {
public:
    struct Font {
        QFont font;
        QFontMetricsF metrics;
        qreal columnWidth;
        qreal spaceWidth;
        const QPaintDevice* device;
        mutable QHash<QString, ShapedText> shaped;  // a cache: the font stays as measured

        const ShapedText& shaping(const QString& text) const {
            auto found = shaped.constFind(text);
            if (found == shaped.cend()) found = shaped.insert(text, shape(text, font, *device));
            return *found;
        }
        qreal width(const QString& text) const { return shaping(text).width; }
    };

    explicit Measures(const QPaintDevice& device) : device_(device) {}
    Measures(const Measures&) = delete;
    Measures& operator=(const Measures&) = delete;

    // The reference stays valid as long as the measures.
    const Font& of(const ReportFont& font) {
        const Key key{font.name, font.points, font.bold};
        auto found = fonts_.find(key);
        if (found == fonts_.end()) {
            const QFont printed = reportFont(font);
            QFontMetricsF metrics(printed, &device_);
            const qreal columnWidth = reportColumnWidth(metrics);
            const qreal spaceWidth = metrics.horizontalAdvance(QLatin1Char(' '));
            found = fonts_.emplace(key, Font{printed, metrics, columnWidth, spaceWidth, &device_, {}}).first;
        }
        return found->second;
    }

private:
    using Key = std::tuple<std::string, double, bool>;
    const QPaintDevice& device_;
    std::map<Key, Font> fonts_;
};

// The table items as they sit at their columns in the report's fonts.
std::vector<TableItem> tableItems(const ReportStream& stream, Measures& measures) {
    std::vector<TableItem> items;
    const Measures::Font* font = &measures.of(ReportFont{});
    std::size_t line = 0;
    for (std::size_t i = 0; i < stream.size(); ++i) {
        const ReportOp& op = stream[i];
        switch (op.kind) {
        case Kind::RunningHeadBegin: i = closingOf(stream, i, Kind::RunningHeadEnd); break;
        case Kind::Font: font = &measures.of(op.font); break;
        case Kind::EndLine:
        case Kind::BlankLine:
        case Kind::NewPage: ++line; break;
        case Kind::Text:
            if (op.cell != ReportOp::kNoCell && op.column > 0)
                items.push_back(
                    {line, op.cell, (op.column - 1) * font->columnWidth, font->width(QString::fromStdString(op.text))});
            break;
        default: break;
        }
    }
    return items;
}

// Tracks the print position while the stream is laid out.
class Layout {
public:
    Layout(Measures& measures, qreal pageHeight, std::vector<double> cellShifts)
        : measures_(measures), pageHeight_(pageHeight), cellShifts_(std::move(cellShifts)) {
        report_.pages.emplace_back();
        setFont(ReportFont{});
    }

    void run(const ReportStream& stream) {
        for (std::size_t i = 0; i < stream.size(); ++i) {
            const ReportOp& op = stream[i];
            if (op.kind == Kind::RunningHeadBegin) {
                const std::size_t end = closingOf(stream, i, Kind::RunningHeadEnd);
                runningHead_.assign(stream.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                    stream.begin() + static_cast<std::ptrdiff_t>(end));
                runningHeadFits_ = fitsWithALine(runningHead_);
                i = end;
            } else if (op.kind == Kind::KeepBegin) {
                const std::size_t end = closingOf(stream, i, Kind::KeepEnd);
                keepTogether(stream, i + 1, end);
                i = end;
            } else {
                apply(op);
            }
        }
    }

    PlacedReport take() { return std::move(report_); }

private:
    void apply(const ReportOp& op) {
        switch (op.kind) {
        case Kind::Font: setFont(op.font); break;
        case Kind::Text:
            moveTo(op.column, op.cell);
            put(QString::fromStdString(op.text));
            break;
        case Kind::PageNumber:
            moveTo(op.column, ReportOp::kNoCell);  // may start the page whose number this is
            put(QString::fromStdString(plainPrintedNumber(static_cast<double>(report_.pages.size()))));
            break;
        case Kind::EndLine: endLine(); break;
        case Kind::BlankLine:
            if (lineStarted_) endLine();
            endLine();
            break;
        case Kind::NewPage: newPage(); break;
        default: break;  // markers are handled by run()
        }
    }

    void setFont(const ReportFont& font) {
        reportFont_ = font;
        font_ = &measures_.of(font);
    }

    // Column n is (n - 1) column widths of the font in force, moved right
    // with its table column. An item whose column is passed, or so nearly
    // reached that it would touch the text before it, goes to that column of
    // the next line.
    void moveTo(int column, int cell) {
        if (column > 0) {
            qreal target = (column - 1) * font_->columnWidth;
            if (cell >= 0 && static_cast<std::size_t>(cell) < cellShifts_.size()) target += cellShifts_[cell];
            if (lineStarted_ && x_ + font_->spaceWidth > target + kTolerance) endLine();
            x_ = target;
        }
        if (!lineStarted_ && !inRunningHead_ && y_ > pageTop_ && y_ + font_->metrics.height() > pageHeight_) {
            const qreal x = x_;
            continueOnNewPage();
            x_ = x;
        }
    }

    // How far the operations take the print position down from a page's top.
    qreal heightOf(const ReportStream& stream, std::size_t begin, std::size_t end) const {
        Layout block(measures_, std::numeric_limits<qreal>::max(), cellShifts_);
        block.setFont(reportFont_);
        for (std::size_t i = begin; i < end; ++i) block.apply(stream[i]);
        return block.y_ + (block.lineStarted_ ? block.font_->metrics.height() : 0);
    }

    // A running head is printed only where it leaves room for a line of the
    // page's own: one that fills the page would start a page for every line.
    bool fitsWithALine(const ReportStream& head) const {
        return heightOf(head, 0, head.size()) + 2 * font_->metrics.height() <= pageHeight_;
    }

    // The lines from `begin` to `end` start a new page when they do not fit
    // on this one, unless they already start one.
    void keepTogether(const ReportStream& stream, std::size_t begin, std::size_t end) {
        const qreal height = heightOf(stream, begin, end);
        if (!lineStarted_ && y_ > pageTop_ && y_ + height > pageHeight_) continueOnNewPage();
        for (std::size_t i = begin; i < end; ++i) apply(stream[i]);
    }

    // A page started because the last one is full: it gets the running head,
    // and the font in force goes on after it.
    void continueOnNewPage() {
        const ReportFont font = reportFont_;
        newPage();
        inRunningHead_ = true;
        if (runningHeadFits_)
            for (const ReportOp& op : runningHead_) apply(op);
        inRunningHead_ = false;
        if (lineStarted_) endLine();
        setFont(font);
        pageTop_ = y_;
    }

    void put(const QString& text) {
        const ShapedText& shaped = font_->shaping(text);
        const qreal width = shaped.width;
        report_.pages.back().push_back(
            {QPointF(x_, y_ + font_->metrics.ascent()), font_->font, text, width, shaped.glyphs});
        x_ += width;
        report_.rightEdge = std::max(report_.rightEdge, x_);
        lineStarted_ = true;
    }

    void endLine() {
        y_ += font_->metrics.height();
        x_ = 0;
        lineStarted_ = false;
    }

    void newPage() {
        report_.pages.emplace_back();
        x_ = y_ = pageTop_ = 0;
        lineStarted_ = false;
    }

    static constexpr qreal kTolerance = 1e-6;
    Measures& measures_;
    const qreal pageHeight_;
    const std::vector<double> cellShifts_;
    ReportStream runningHead_;
    bool runningHeadFits_ = true;
    bool inRunningHead_ = false;
    ReportFont reportFont_;
    const Measures::Font* font_ = nullptr;
    qreal x_ = 0, y_ = 0;
    qreal pageTop_ = 0;  // where the page's own lines start, below its running head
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
    f.setKerning(false);  // items are measured one by one; keep them as measured
    return f;
}

namespace {

PlacedReport layoutReport(const ReportStream& stream, Measures& measures, qreal pageHeight) {
    // The table's figures stay two columns apart, so that no two run together.
    const qreal gap = 2 * measures.of({"Arial", 10, false}).columnWidth;
    Layout layout(measures, pageHeight, tableCellShifts(tableItems(stream, measures), gap));
    layout.run(stream);
    return layout.take();
}

}  // namespace

PlacedReport layoutReport(const ReportStream& stream, const QPaintDevice& device, qreal pageHeight) {
    Measures measures(device);
    return layoutReport(stream, measures, pageHeight);
}

bool paintReport(QPagedPaintDevice& device, const ReportStream& stream) {
    device.setPageOrientation(QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const QRectF area = device.pageLayout().paintRectPixels(device.logicalDpiX());
    Measures measures(device);
    PlacedReport placed = layoutReport(stream, measures, area.height());
    qreal scale = 1;
    if (placed.rightEdge > area.width() && placed.rightEdge > 0) {
        // A line too long for the page (narrow paper, wide margins, a huge
        // loan): shrink the whole report rather than cut it off.
        scale = area.width() / placed.rightEdge;
        placed = layoutReport(stream, measures, area.height() / scale);
    }
    // The PDF engine (files and printers) writes glyphs as given, the very
    // output drawText gives. The print preview records the text itself, and
    // would get glyph outlines in place of text.
    const bool drawShaped = painter.paintEngine()->type() == QPaintEngine::Pdf;
    bool ok = true;
    for (std::size_t i = 0; i < placed.pages.size() && ok; ++i) {
        if (i > 0) ok = device.newPage();
        painter.save();
        painter.scale(scale, scale);
        for (const PlacedText& item : placed.pages[i]) {
            painter.setFont(item.font);
            if (drawShaped) {
                for (const QGlyphRun& run : item.glyphs) painter.drawGlyphRun(item.baseline, run);
            } else {
                painter.drawText(item.baseline, item.text);
            }
        }
        painter.restore();
    }
    return painter.end() && ok;
}

}  // namespace quorvale
