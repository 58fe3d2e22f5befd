// SPDX-License-Identifier: GPL-3.0-or-later
// The list file's one line: the loan file's path and the window's position.

#include "engine/ListFile.h"

#include "engine/LoanFile.h"
#include "engine/LocaleRules.h"
#include "engine/Rounding.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <vector>

namespace quorvale {

namespace {

// Marks an unquoted path as percent-encoded UTF-8. readListFile compares the start of the item
// with this exact text, so changing it makes stored paths read back as plain Windows-1252 with
// their escapes still in them.
constexpr std::string_view kEncodedPrefix = "utf8:";

// Quoted in Windows-1252 the path comes back exactly: every character has a
// code there and none ends the line.
bool storableAsQuoted(std::string_view path) {
    for (char c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    // A character without a Windows-1252 code turns into "?", so the text that comes back differs
    // and writeListFile takes the encoded form instead.
    return windows1252ToUtf8(utf8ToWindows1252(path)) == path;
}

// Comma, quote, blank and "%" are not in this set and get encoded, so an encoded path can't end
// early at the comma readListFile searches for, lose blanks to trimming or hold a stray "%".
bool keptAsIs(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}

// Works on bytes, not characters: a two-byte é becomes %C3%A9, and "C:\a" becomes C%3A%5Ca.
std::string percentEncoded(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : bytes) {
        // A negative char would shift to a negative value and index before kHex.
        const auto c = static_cast<unsigned char>(ch);
        if (keptAsIs(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A "%" not followed by two hex digits stands for itself.
std::string percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                // Together with the loop's own step this passes the "%" and both digits.
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The whole trimmed text must convert: "12" gives 12, while "12x" or an empty text gives no value.
std::optional<double> positionItem(std::string_view text) {
    const std::string_view digits = trimBlanks(text);
    double value = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size()) return std::nullopt;
    return value;
}

template <typename Number>
std::optional<Number> integerItem(std::string_view text, int base) {
    Number value{};
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// The items after the path, each after a comma.
std::vector<std::string_view> itemsAfterPath(std::string_view rest) {
    std::vector<std::string_view> items;
    if (rest.empty() || rest.front() != ',') return items;
    rest.remove_prefix(1);
    while (true) {
        const std::size_t comma = rest.find(',');
        items.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) return items;
        rest.remove_prefix(comma + 1);
    }
}

// ",left,top" after the path: both numbers, or neither; then the loan
// file's stamp ",size,time,hash": all three, or none.
void readPositionAndStamp(std::string_view rest, ListFileContent& c) {
    const std::vector<std::string_view> items = itemsAfterPath(rest);
    if (items.size() < 2) return;
    const auto left = positionItem(items[0]);
    const auto top = positionItem(items[1]);
    if (left && top) {
        c.left = left;
        c.top = top;
    }
    if (items.size() < 5) return;
    const auto size = integerItem<std::int64_t>(trimBlanks(items[2]), 10);
    const auto time = integerItem<std::int64_t>(trimBlanks(items[3]), 10);
    const auto hash = integerItem<std::uint64_t>(trimBlanks(items[4]), 16);
    if (!size || !time || !hash) return;
    FileStamp stamp;
    stamp.identity.size = *size;
    stamp.identity.modifiedNs = *time;
    stamp.hash = *hash;
    c.loanFileStamp = stamp;
}

std::string hexText(std::uint64_t value) {
    std::array<char, 16> digits{};
    const auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), value, 16);
    return std::string(digits.data(), end);
}

}  // namespace

std::string writeListFile(const ListFileContent& c) {
    std::string line = storableAsQuoted(c.loanFilePath) ? "\"" + utf8ToWindows1252(c.loanFilePath) + "\""
                                                        : std::string(kEncodedPrefix) + percentEncoded(c.loanFilePath);
    const bool position = c.left && c.top;
    if (position) {
        line +=
            "," + plainNumberText(*c.left, 7, LeadingZero::Keep) + "," + plainNumberText(*c.top, 7, LeadingZero::Keep);
    }
    if (c.loanFileStamp) {
        const FileStamp& stamp = *c.loanFileStamp;
        line += std::string(position ? "" : ",,") + "," + std::to_string(stamp.identity.size) + "," +
                std::to_string(stamp.identity.modifiedNs) + "," + hexText(stamp.hash);
    }
    return line + "\r\n";
}

ListFileContent readListFile(std::string_view bytes) {
    ListFileContent c;
    const std::string_view line = bytes.substr(0, bytes.find_first_of("\r\n"));
    if (line.empty()) return c;
    if (line.front() == '"') {
        // The path runs to the line's last quote, so that one holding a
        // quote reads back whole; the position follows it.
        const std::size_t close = line.rfind('"');
        const std::size_t end = close == 0 ? line.size() : close;
        c.loanFilePath = windows1252ToUtf8(line.substr(1, end - 1));
        if (close != 0) readPositionAndStamp(line.substr(close + 1), c);
        return c;
    }
    const std::size_t comma = line.find(',');
    const std::string_view item = trimBlanks(line.substr(0, comma));
    c.loanFilePath = item.substr(0, kEncodedPrefix.size()) == kEncodedPrefix
                         ? percentDecoded(item.substr(kEncodedPrefix.size()))
                         : windows1252ToUtf8(item);
    if (comma != std::string_view::npos) readPositionAndStamp(line.substr(comma), c);
    return c;
}

}  // namespace quorvale
