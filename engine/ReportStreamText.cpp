// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ReportStreamText.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>
#include <vector>

namespace quorvale {
namespace {

using Kind = ReportOp::Kind;
constexpr int kLastKind = static_cast<int>(Kind::KeepEnd);

bool isReportFont(std::string_view name, double points) {
    return name == kReportFontName &&
           std::find(std::begin(kReportPointSizes), std::end(kReportPointSizes), points) != std::end(kReportPointSizes);
}

// Tabs and line breaks separate the fields and the operations.
void appendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
        // Doubled so that a backslash followed by the letter t comes back as those two characters
        // and not as a tab.
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
}

std::optional<std::string> unescaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps to the character after the backslash; a backslash at the very end has none, so the
        // text is refused.
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

template <typename Number>
void appendNumber(std::string& out, Number value) {
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back to the same double,
    // so 0.1 stays "0.1".
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, written.ptr);
}

template <typename Number>
std::optional<Number> numberOf(std::string_view text) {
    Number value{};
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole field: "12x" stops before the x and an empty field has no
    // digits, so both are refused.
    if (read.ec != std::errc() || read.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        // For the last field tab is npos, and substr cuts the oversized count to what is left. A
        // line ending in a tab yields a final empty field, which an operation without text needs.
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

std::string lineError(std::size_t line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

// One operation, its numbers checked against what a report holds.
Result<ReportOp> operationOf(std::string_view line, std::size_t number) {
    const std::vector<std::string_view> f = fieldsOf(line);
    if (f.size() != 7)
        return failure(lineError(
            number, "an operation has 7 fields separated by tabs, this line has " + std::to_string(f.size()) + "."));
    const auto kind = numberOf<int>(f[0]);
    if (!kind || *kind < 0 || *kind > kLastKind)
        return failure(lineError(number, "\"" + std::string(f[0].substr(0, 20)) + "\" is not an operation (0-" +
                                             std::to_string(kLastKind) + ")."));
    const auto column = numberOf<int>(f[1]);
    if (!column || *column < 0 || *column > kLastReportColumn)
        return failure(lineError(number, "the column \"" + std::string(f[1].substr(0, 20)) +
                                             "\" is not one of a report's (0-" + std::to_string(kLastReportColumn) +
                                             ")."));
    const auto cell = numberOf<int>(f[2]);
    if (!cell || *cell < ReportOp::kNoCell || *cell >= kTableCells)
        return failure(lineError(number, "the table column \"" + std::string(f[2].substr(0, 20)) +
                                             "\" is not one of a report's (-1 for none, 0-" +
                                             std::to_string(kTableCells - 1) + ")."));
    auto fontName = unescaped(f[3]);
    const auto points = numberOf<double>(f[4]);
    if (!fontName || !points || (f[5] != "0" && f[5] != "1") || !isReportFont(*fontName, *points))
        return failure(lineError(number, "the font is not one a report uses (" + std::string(kReportFontName) +
                                             " 10, 12 or 18 points, bold 0 or 1)."));
    auto text = unescaped(f[6]);
    if (!text) return failure(lineError(number, "the text ends in a lone backslash or an unknown escape."));
    if (text->size() > kLongestReportText)
        return failure(
            lineError(number, "the text is longer than a report's " + std::to_string(kLongestReportText) + " bytes."));
    ReportOp op;
    op.kind = static_cast<ReportOp::Kind>(*kind);
    op.column = *column;
    op.cell = *cell;
    op.font = ReportFont{std::move(*fontName), *points, f[5] == "1"};
    op.text = std::move(*text);
    return op;
}

// Running heads and kept blocks: each closed before another opens, no new
// page inside, and no more lines than fit on a page with room to spare.
class BlockCheck {
public:
    Result<void> next(const ReportOp& op, std::size_t number) {
        if (isOpen_ && ++operations_ > kMostBlockOperations)
            return failure(lineError(number, "the block opened on line " + std::to_string(openedOn_) +
                                                 " has more than " + std::to_string(kMostBlockOperations) +
                                                 " operations."));
        switch (op.kind) {
        case Kind::RunningHeadBegin:
        case Kind::KeepBegin:
            if (isOpen_)
                return failure(lineError(
                    number, "a block opens inside the block opened on line " + std::to_string(openedOn_) + "."));
            isOpen_ = true;
            open_ = op.kind;
            openedOn_ = number;
            lines_ = 0;
            operations_ = 0;
            return {};
        case Kind::RunningHeadEnd:
        case Kind::KeepEnd: {
            const Kind opening = op.kind == Kind::RunningHeadEnd ? Kind::RunningHeadBegin : Kind::KeepBegin;
            if (!isOpen_ || open_ != opening) return failure(lineError(number, "a block ends that was not opened."));
            isOpen_ = false;
            return {};
        }
        case Kind::NewPage:
            if (isOpen_)
                return failure(
                    lineError(number, "a new page inside the block opened on line " + std::to_string(openedOn_) + "."));
            return {};
        case Kind::EndLine:
        case Kind::BlankLine:
            if (isOpen_ && ++lines_ > kLongestReportBlock)
                return failure(lineError(number, "the block opened on line " + std::to_string(openedOn_) +
                                                     " has more than " + std::to_string(kLongestReportBlock) +
                                                     " lines."));
            return {};
        default: return {};
        }
    }

    Result<void> end(std::size_t lastLine) const {
        if (isOpen_)
            return failure(
                lineError(lastLine, "the block opened on line " + std::to_string(openedOn_) + " is never closed."));
        return {};
    }

private:
    bool isOpen_ = false;
    Kind open_ = Kind::EndLine;
    std::size_t openedOn_ = 0;
    int lines_ = 0;
    int operations_ = 0;
};

}  // namespace

std::string reportStreamText(const ReportStream& stream) {
    std::string out;
    for (const ReportOp& op : stream) {
        appendNumber(out, static_cast<int>(op.kind));
        out += '\t';
        appendNumber(out, op.column);
        out += '\t';
        appendNumber(out, op.cell);
        out += '\t';
        appendEscaped(out, op.font.name);
        out += '\t';
        appendNumber(out, op.font.points);
        out += op.font.bold ? "\t1\t" : "\t0\t";
        appendEscaped(out, op.text);
        out += '\n';
    }
    return out;
}

Result<ReportStream> readReportStreamText(std::string_view text) {
    ReportStream stream;
    BlockCheck blocks;
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) return failure(lineError(number, "the last operation has no line end."));
        auto op = operationOf(text.substr(0, end), number);
        if (!op) return op.error();
        if (Result<void> st = blocks.next(*op, number); !st) return st.error();
        stream.push_back(std::move(*op));
        text.remove_prefix(end + 1);
    }
    if (Result<void> st = blocks.end(number); !st) return st.error();
    return stream;
}

}  // namespace quorvale
