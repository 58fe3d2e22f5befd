/*
 * Turns report operations into tab-separated lines and parses such lines back. Writing puts seven
 * fields on a line: kind, column, cell, font name, points, bold flag and text. Reading cuts off
 * one line at a time, splits it at the tabs before undoing the escapes, and checks the fields
 * before building an operation. The writer and operationOf must agree on the number and order of
 * fields, so a change to one needs the same change in the other.
 */
#include "engine/ReportStreamText.h"

#include <charconv>
#include <vector>

namespace quorvale {
namespace {

// Must name the highest enumerator of Kind: operationOf refuses larger numbers, so a kind added
// after it would be written but not read back.
constexpr int kLastKind = static_cast<int>(ReportOp::Kind::KeepEnd);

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

std::optional<ReportOp> operationOf(std::string_view line) {
    const std::vector<std::string_view> f = fieldsOf(line);
    if (f.size() != 7) return std::nullopt;
    const auto kind = numberOf<int>(f[0]);
    const auto column = numberOf<int>(f[1]);
    const auto cell = numberOf<int>(f[2]);
    auto fontName = unescaped(f[3]);
    const auto points = numberOf<double>(f[4]);
    auto text = unescaped(f[6]);
    if (!kind || *kind < 0 || *kind > kLastKind || !column || !cell || !fontName || !points || !text ||
        (f[5] != "0" && f[5] != "1"))
        return std::nullopt;
    ReportOp op;
    op.kind = static_cast<ReportOp::Kind>(*kind);
    op.column = *column;
    op.cell = *cell;
    op.font = ReportFont{std::move(*fontName), *points, f[5] == "1"};
    op.text = std::move(*text);
    return op;
}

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

std::optional<ReportStream> readReportStreamText(std::string_view text) {
    ReportStream stream;
    // Empty text gives an empty stream; one bad line discards the operations already read.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) return std::nullopt;   // every operation ends its line
        auto op = operationOf(text.substr(0, end));
        if (!op) return std::nullopt;
        stream.push_back(std::move(*op));
        text.remove_prefix(end + 1);
    }
    return stream;
}

}  // namespace quorvale
