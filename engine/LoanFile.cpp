// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/LoanFile.h"

#include "engine/DecimalDigits.h"
#include "engine/FileNumbers.h"
#include "engine/LoanLimits.h"
#include "engine/Rounding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace quorvale {

namespace {

// Windows-1252 0x80..0x9F; 0 marks the five unassigned bytes, which read as
// the control characters of the same number (U+0081 ...) and write back as
// those bytes, so that every text read writes back unchanged (a tag's number
// is taken at a fixed byte position).
constexpr std::array<char32_t, 32> kCp1252High = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool isUnassignedByte(char32_t c) { return c >= 0x80 && c < 0xA0 && kCp1252High[c - 0x80] == 0; }

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence; an invalid byte decodes as U+FFFD.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    char32_t c = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return c;
}

// Whether the text is all ASCII, tested eight bytes at a time (the last word
// ends with the text and may overlap the one before; a short text is tested
// in two words of four): the reader and the writer pass most texts through
// unchanged, and tags are a few bytes long.
template <typename Word>
std::uint64_t wordAt(std::string_view s, std::size_t at) {
    Word word = 0;
    std::memcpy(&word, s.data() + at, sizeof word);
    return word;
}

bool isAscii(std::string_view s) {
    std::uint64_t high = 0;
    if (s.size() >= 8) {
        for (std::size_t i = 0; i + 8 < s.size(); i += 8) high |= wordAt<std::uint64_t>(s, i);
        high |= wordAt<std::uint64_t>(s, s.size() - 8);
    } else if (s.size() >= 4) {
        high = wordAt<std::uint32_t>(s, 0) | wordAt<std::uint32_t>(s, s.size() - 4);
    } else {
        for (const char c : s) high |= static_cast<unsigned char>(c);
    }
    return (high & 0x8080808080808080ULL) == 0;
}

std::string termText(const LoanHeader& h) {
    if (h.termForm == TermForm::Integer) {
        const auto whole = roundHalfEven(h.term);
        return std::to_string(whole.value_or(0));
    }
    return plainNumberText(static_cast<float>(h.term), 7);
}

// A description safe to store: the format has no escape for a double quote.
std::string storableName(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c == '"') out += "\xE2\x80\x9D";  // U+201D, the typographic closing quote
        else if (c == '\r' || c == '\n') out += ' ';
        else out += c;
    }
    return out;
}

// Digits only, read by hand: the update looks up every old record by its
// number. Past kMaxPayments the value only grows, so reading stops there.
int tagNumber(std::string_view tag, std::size_t from) {
    if (tag.size() <= from) return -1;
    const std::string_view digits = tag.substr(from);
    // Every tag the program writes has at most five digits: read them without
    // the general parser, which runs for every record of a file read.
    constexpr std::size_t kMaxDigits = 5;
    if (digits.size() <= kMaxDigits) {
        int number = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9') return -1;
            number = number * 10 + (c - '0');
        }
        return number <= kMaxPayments ? number : -1;
    }
    const auto number = parseCountNumber(digits);
    return number && *number <= kMaxPayments ? *number : -1;
}

}  // namespace

std::string utf8ToWindows1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char32_t c = nextCodePoint(utf8, i);
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(c);
            continue;
        }
        if (isUnassignedByte(c)) {
            out += static_cast<char>(c);
            continue;
        }
        char replacement = '?';
        for (std::size_t k = 0; k < kCp1252High.size(); ++k)
            if (kCp1252High[k] == c && c != 0) replacement = static_cast<char>(0x80 + k);
        out += replacement;
    }
    return out;
}

std::string windows1252ToUtf8(std::string_view bytes) {
    if (isAscii(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0) {
            const char32_t c = kCp1252High[b - 0x80];
            appendUtf8(out, c != 0 ? c : b);
        } else {
            appendUtf8(out, b);
        }
    }
    return out;
}

std::size_t characterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;  // not a continuation byte
    return count;
}

std::optional<std::string> cutLongDescription(std::string& utf8) {
    const std::size_t length = characterCount(utf8);
    if (length <= kMaxDescriptionLength) return std::nullopt;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
        if (characters++ == kMaxDescriptionLength) {
            utf8.resize(i);
            break;
        }
    }
    return "The loan description has " + std::to_string(length) + " characters; only its first " +
           std::to_string(kMaxDescriptionLength) + " are kept.";
}

std::string_view termLabel(TermUnit unit) {
    switch (unit) {
    case TermUnit::Years: return labels::kYears;
    case TermUnit::Months: return labels::kMonths;
    case TermUnit::Biweeks: return labels::kBiweeks;
    case TermUnit::Other: break;
    }
    return {};
}

TermUnit termUnitFromLabel(std::string_view label) {
    if (label == labels::kYears) return TermUnit::Years;
    if (label == labels::kMonths) return TermUnit::Months;
    if (label == labels::kBiweeks) return TermUnit::Biweeks;
    return TermUnit::Other;
}

int PaymentRecord::year() const { return tagNumber(yearTag, 5); }

void PaymentRecord::setPaymentTag(std::string tag) {
    number_ = tagNumber(tag, 8);
    paymentTag_ = std::move(tag);
}

void PaymentRecord::setPaymentNumber(int number) {
    paymentTag_ = paymentTagText(number);
    number_ = number >= 0 && number <= kMaxPayments ? number : tagNumber(paymentTag_, 8);
}

bool PaymentRecord::countUpPaymentNumber() {
    if (number_ < 0 || number_ >= kMaxPayments) return false;
    auto digit = paymentTag_.rbegin();
    while (digit != paymentTag_.rend() && *digit == '9') ++digit;
    // All nines: the tag grows a digit, which paymentTagText does.
    if (digit == paymentTag_.rend() || *digit < '0' || *digit > '8') return false;
    ++*digit;
    std::fill(paymentTag_.rbegin(), digit, '0');
    ++number_;
    return true;
}

namespace {
// "<word> <number>" built in place: every record has two of these.
std::string numberedTag(std::string_view word, int number) {
    char buf[32];
    char* p = std::copy(word.begin(), word.end(), buf);
    *p++ = ' ';
    if (number > 0) p = digits::writeWhole(p, static_cast<std::uint64_t>(number));
    else p = std::to_chars(p, buf + sizeof buf, number).ptr;
    return std::string(buf, p);
}
}  // namespace

std::string yearTagText(int year) { return numberedTag("Year", year); }
std::string paymentTagText(int number) { return numberedTag("Payment", number); }

// ---- writing ---------------------------------------------------------------
//
// The writers put every item straight into one output buffer: a loan of
// 32,767 payments is written without a temporary string per item.

namespace {

// The bytes a quoted item keeps as they stand: ASCII but the double quote and
// the line breaks.
constexpr std::array<bool, 256> kPlainQuotable = [] {
    std::array<bool, 256> plain{};
    for (std::size_t c = 0; c < 0x80; ++c) plain[c] = c != '"' && c != '\r' && c != '\n';
    return plain;
}();

// The file text as it grows. Lines are written into a block of scratch
// room, which is appended to the text whenever it fills: the text is reserved
// once and never filled ahead (zeroing megabytes only to overwrite them costs
// a tenth of the writing), and the copies are few and short.
class TextBuffer {
public:
    explicit TextBuffer(std::size_t expected) { text_.reserve(expected); }
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    // The position to write at, with room for `n` characters; wrote() keeps them.
    char* room(std::size_t n) {
        if (block_.size() - used_ < n) flush();
        inLongPiece_ = n > block_.size();
        if (!inLongPiece_) return block_.data() + used_;
        longPiece_.resize(n);
        return longPiece_.data();
    }
    void wrote(const char* end) {
        if (inLongPiece_) text_.append(longPiece_.data(), static_cast<std::size_t>(end - longPiece_.data()));
        else used_ = static_cast<std::size_t>(end - block_.data());
    }
    void append(std::string_view piece) { wrote(std::copy(piece.begin(), piece.end(), room(piece.size()))); }
    std::string take() {
        flush();
        return std::move(text_);
    }

private:
    void flush() {
        text_.append(block_.data(), used_);
        used_ = 0;
    }

    std::string text_;
    // Below the size from which the C library copies byte by byte with one instruction.
    std::array<char, 1024> block_;  // written before it is read: no need to clear it
    std::size_t used_ = 0;
    std::string longPiece_;  // for a piece longer than the block: a long description
    bool inLongPiece_ = false;
};

// Zero when the bytes of a word are all ASCII from the blank on, none a double quote.
template <typename Word>
Word unquotableBits(Word word) {
    constexpr Word kOnes = static_cast<Word>(0x0101010101010101ULL);
    constexpr Word kHigh = static_cast<Word>(0x8080808080808080ULL);
    // With bit 1 of each byte flipped, the control characters (line breaks
    // among them) and the double quote, and only they, are below 0x21: a byte
    // below it has its high bit set by the subtraction, and a borrow only ever
    // starts at such a byte. The careful way keeps the others as they are.
    const Word flipped = word ^ static_cast<Word>(kOnes * 0x02);
    const Word below = static_cast<Word>((flipped - static_cast<Word>(kOnes * 0x21)) & ~flipped & kHigh);
    return static_cast<Word>((word & kHigh) | below);
}

// Checks and copies the word of `text` at `at` to the same place after `out`.
template <typename Word>
bool copyPlainQuotableWord(char* out, std::string_view text, std::size_t at) {
    Word word = 0;
    std::memcpy(&word, text.data() + at, sizeof word);
    if (unquotableBits(word) != 0) return false;
    std::memcpy(out + at, &word, sizeof word);
    return true;
}

// Checks and copies a text of `sizeof(Word)` up to twice as many bytes as its
// first and last word, which may overlap, with one test.
template <typename Word>
bool copyPlainQuotableTwoWords(char* out, std::string_view text) {
    Word first = 0;
    Word last = 0;
    const std::size_t lastAt = text.size() - sizeof(Word);
    std::memcpy(&first, text.data(), sizeof first);
    std::memcpy(&last, text.data() + lastAt, sizeof last);
    if ((unquotableBits(first) | unquotableBits(last)) != 0) return false;
    std::memcpy(out, &first, sizeof first);
    std::memcpy(out + lastAt, &last, sizeof last);
    return true;
}

// Checks and copies a text of `sizeof(Word)` bytes or more in whole words; the
// last word ends with the text and may overlap the one before.
template <typename Word>
bool copyPlainQuotableWords(char* out, std::string_view text) {
    constexpr std::size_t kSize = sizeof(Word);
    if (text.size() <= 2 * kSize) return copyPlainQuotableTwoWords<Word>(out, text);
    for (std::size_t at = 0; at + kSize < text.size(); at += kSize)
        if (!copyPlainQuotableWord<Word>(out, text, at)) return false;
    return copyPlainQuotableWord<Word>(out, text, text.size() - kSize);
}

// Copies a text kept as it stands inside quotes and returns the end; nullptr
// when a byte needs the safe form or the encoding. Tags are a few bytes long:
// words of eight or four bytes, without a loop over the bytes.
inline char* copyPlainQuotable(char* out, std::string_view text) {
    bool plain = true;
    if (text.size() >= 8) {
        plain = copyPlainQuotableWords<std::uint64_t>(out, text);
    } else if (text.size() >= 4) {
        plain = copyPlainQuotableTwoWords<std::uint32_t>(out, text);
    } else {
        for (std::size_t i = 0; i < text.size() && plain; ++i) {
            plain = kPlainQuotable[static_cast<unsigned char>(text[i])];
            out[i] = text[i];
        }
    }
    return plain ? out + text.size() : nullptr;
}

// A quoted item, with room for 2 + utf8.size() characters: its text in the
// safe form and the text encoding is never longer than the UTF-8 it comes from.
[[gnu::noinline]] char* writeStored(char* out, std::string_view utf8) {
    const std::string stored = utf8ToWindows1252(storableName(utf8));
    return std::copy(stored.begin(), stored.end(), out);
}

inline char* writeQuoted(char* out, std::string_view utf8) {
    *out++ = '"';
    char* end = copyPlainQuotable(out, utf8);
    out = end ? end : writeStored(out, utf8);
    *out++ = '"';
    return out;
}

// The longest date item: a five-digit negative year and three-digit fields, signs included.
constexpr std::size_t kMaxDateItemLength = 16;

// "#yyyy-mm-dd#"; years and fields beyond the four and two digits as isoDateText writes them.
[[gnu::noinline]] char* writeIsoDate(char* out, Date d) {
    const std::string text = isoDateText(d);  // at most 14 characters
    return std::copy(text.begin(), text.end(), out);
}

inline char* writeDateItem(char* out, Date d) {
    const int year = static_cast<int>(d.year());
    const auto month = static_cast<unsigned>(d.month());
    const auto day = static_cast<unsigned>(d.day());
    *out++ = '#';
    if (year >= 0 && year <= 9999 && month < 100 && day < 100) {
        out = digits::writeTwo(out, static_cast<unsigned>(year) / 100);
        out = digits::writeTwo(out, static_cast<unsigned>(year) % 100);
        *out++ = '-';
        out = digits::writeTwo(out, month);
        *out++ = '-';
        out = digits::writeTwo(out, day);
    } else {
        out = writeIsoDate(out, d);
    }
    *out++ = '#';
    return out;
}

// A rate's text, computed once for each run of equal rates: a loan has few
// distinct rates and thousands of rows. A text of up to kBlock bytes is
// copied as a whole block into room that the rest of the line then overwrites.
class RateTexts {
public:
    static constexpr std::size_t kBlock = 16;

    // The text of the rate last asked for (text()); needs max(kBlock, its
    // length) bytes of room at `out`.
    char* write(char* out) const {
        if (block_) {
            std::memcpy(out, text_.data(), kBlock);
            return out + length_;
        }
        return std::copy(text_.begin(), text_.end(), out);
    }
    std::string_view text(float rate) {
        if (!valid_ || std::bit_cast<std::uint32_t>(rate) != bits_) refresh(rate);
        return std::string_view(text_.data(), length_);
    }

private:
    // Out of line, so that the lines written between runs stay lean.
    [[gnu::noinline]] void refresh(float rate) {
        text_ = rateFileText(rate);
        length_ = text_.size();
        block_ = length_ <= kBlock;
        if (block_) text_.resize(kBlock);
        bits_ = std::bit_cast<std::uint32_t>(rate);
        valid_ = true;
    }

    bool valid_ = false;
    bool block_ = false;
    std::uint32_t bits_ = 0;
    std::string text_;  // the text, padded to kBlock bytes where it is not longer
    std::size_t length_ = 0;
};

// The payment's text, written once for each run of equal payments (all of a
// fixed-rate loan's but the last): copied as a whole block of kBlock bytes,
// more than the text, into room that the rest of the line then overwrites.
class PaymentText {
public:
    static constexpr std::size_t kBlock = 24;
    static_assert(kBlock >= Money::kMaxFileTextLength);

    // Needs kBlock bytes of room at `out`.
    char* write(char* out, Money payment) {
        if (!valid_ || payment != payment_) refresh(payment);
        std::memcpy(out, text_.data(), kBlock);
        return out + length_;
    }

private:
    [[gnu::noinline]] void refresh(Money payment) {
        length_ = static_cast<std::size_t>(payment.writeFileText(text_.data()) - text_.data());
        payment_ = payment;
        valid_ = true;
    }

    bool valid_ = false;
    Money payment_;
    std::array<char, kBlock> text_{};
    std::size_t length_ = 0;
};

// What the lines of a file's records share.
struct RecordTexts {
    RateTexts rates;
    PaymentText payment;
};

void writeRecordLine(TextBuffer& out, const PaymentRecord& r, RecordTexts& texts) {
    constexpr std::size_t kRecordMoneys = 5;
    const std::size_t rateRoom = std::max(RateTexts::kBlock, texts.rates.text(r.rate).size());  // then write()
    // The payment's block stays within the room of the line's amounts and its end.
    static_assert(PaymentText::kBlock <= kRecordMoneys * (1 + Money::kMaxFileTextLength) - 1 + 2);
    const std::size_t longest = r.yearTag.size() + r.paymentTag().size() + rateRoom + 6 + kMaxDateItemLength +
                                kRecordMoneys * (1 + Money::kMaxFileTextLength) + 4;
    char* p = out.room(longest);
    p = writeQuoted(p, r.yearTag);
    *p++ = ',';
    p = writeQuoted(p, r.paymentTag());
    *p++ = ',';
    p = writeDateItem(p, r.date);
    *p++ = ',';
    p = texts.rates.write(p);
    *p++ = ',';
    p = texts.payment.write(p, r.payment);
    *p++ = ',';
    p = r.interest.writeFileText(p);
    *p++ = ',';
    p = r.principal.writeFileText(p);
    *p++ = ',';
    p = r.extra.writeFileText(p);
    *p++ = ',';
    p = r.balance.writeFileText(p);
    *p++ = '\r';
    *p++ = '\n';
    out.wrote(p);
}

void writeQuotedItem(TextBuffer& out, std::string_view utf8) {
    out.wrote(writeQuoted(out.room(utf8.size() + 2), utf8));
}

void writeLabelled(TextBuffer& out, std::string_view label, std::string_view bareItem) {
    writeQuotedItem(out, label);
    out.append(",");
    out.append(bareItem);
    out.append("\r\n");
}

void writeLabelled(TextBuffer& out, std::string_view label, Money value) {
    char text[Money::kMaxFileTextLength];
    writeLabelled(out, label, std::string_view(text, value.writeFileText(text)));
}

void writeHeader(TextBuffer& out, const LoanHeader& h) {
    writeQuotedItem(out, labels::kLoanName);
    out.append(",");
    writeQuotedItem(out, h.name);
    out.append("\r\n");
    writeLabelled(out, labels::kAmount, h.amount);
    writeLabelled(out, labels::kRate, rateFileText(h.rate));
    writeLabelled(out, h.termLabel, termText(h));
    char date[kMaxDateItemLength];
    writeLabelled(out, labels::kStart, std::string_view(date, writeDateItem(date, h.start)));
    if (!h.isOldLayout()) {
        writeQuotedItem(out, labels::kType);
        out.append(",");
        writeQuotedItem(out, h.kind.text());
        out.append("\r\n");
    }
}

void writeSummary(TextBuffer& out, const LoanSummary& s) {
    writeQuotedItem(out, labels::kEndMarker);
    out.append("\r\n");
    writeQuotedItem(out, labels::kSummary);
    out.append("\r\n");
    writeLabelled(out, labels::kTotalInterest, s.totalInterest);
    writeLabelled(out, labels::kTotalPayment, s.totalPayment);
    writeLabelled(out, labels::kWithout, s.withoutPrepayments);
    const bool saved = s.interestSaved > Money::fromUnits(5000);
    if (saved) writeLabelled(out, labels::kSaved, s.interestSaved);
    else writeLabelled(out, labels::kSaved, std::string_view("0"));
}

void writeLenderRules(TextBuffer& out, const LenderRules& r) {
    if (r.isExact()) return;
    writeQuotedItem(out, labels::kLenderRules);
    out.append("\r\n");
    const auto line = [&](std::string_view label, std::string_view value) {
        writeQuotedItem(out, label);
        out.append(",");
        writeQuotedItem(out, value);
        out.append("\r\n");
    };
    line(labels::kRounding, ruleText(r.rounding));
    line(labels::kPaymentRounding, ruleText(r.payment));
    line(labels::kInterestRounding, ruleText(r.interest));
    line(labels::kDayCount, ruleText(r.dayCount));
    line(labels::kCompounding, ruleText(r.compounding));
}

}  // namespace

std::string lenderRulesLines(const LenderRules& rules) {
    TextBuffer out(160);
    writeLenderRules(out, rules);
    return out.take();
}

std::string headerLines(const LoanHeader& h) {
    TextBuffer out(256 + h.name.size());
    writeHeader(out, h);
    return out.take();
}

std::string recordLine(const PaymentRecord& r) {
    TextBuffer out(128);
    RecordTexts texts;
    writeRecordLine(out, r, texts);
    return out.take();
}

std::string summaryLines(const LoanSummary& s) {
    TextBuffer out(256);
    writeSummary(out, s);
    return out.take();
}

std::string writeLoanFile(const LoanFile& file) {
    // A record line of a long loan is about 90 bytes: room for more than that
    // is one allocation for the whole file, without copying it as it grows.
    constexpr std::size_t kTypicalRecordLength = 96;
    TextBuffer out(512 + file.header.name.size() + kTypicalRecordLength * file.records.size());
    writeHeader(out, file.header);
    RecordTexts texts;
    for (const auto& r : file.records) writeRecordLine(out, r, texts);
    if (file.summary) {
        writeSummary(out, *file.summary);
        writeLenderRules(out, file.rules);
    }
    return out.take();
}

// ---- reading ---------------------------------------------------------------

bool ItemReader::atEnd() {
    while (pos_ < bytes_.size() &&
           (bytes_[pos_] == ' ' || bytes_[pos_] == '\t' || bytes_[pos_] == '\r' || bytes_[pos_] == '\n'))
        ++pos_;
    return pos_ >= bytes_.size();
}

inline std::size_t ItemReader::nextOf(NextOf& next) {
    if (!next.searched || next.at < pos_) {
        const std::size_t found = bytes_.find(next.c, pos_);
        next.at = found == std::string_view::npos ? bytes_.size() : found;
        next.searched = true;
    }
    return next.at;
}

std::string ItemView::text() const { return kind == Item::Kind::Quoted ? windows1252ToUtf8(raw) : std::string(raw); }

std::optional<Item> ItemReader::next() {
    const auto view = nextView();
    if (!view) return std::nullopt;
    return Item{view->kind, view->text()};
}

std::optional<ItemView> ItemReader::nextView() {
    // Blank lines are skipped like blanks; a line break ends an item as a comma does.
    if (atEnd()) return std::nullopt;
    ItemView item;
    auto separatorAtOrAfter = [this] { return std::min(nextOf(comma_), std::min(nextOf(cr_), nextOf(lf_))); };
    auto skipPastComma = [this] {
        if (pos_ < bytes_.size() && bytes_[pos_] == ',') ++pos_;
    };
    if (bytes_[pos_] == '"') {
        ++pos_;
        const std::size_t close = nextOf(quote_);
        item.kind = Item::Kind::Quoted;
        item.raw = bytes_.substr(pos_, close - pos_);
        // Anything after the closing quote up to the separator is ignored.
        pos_ = close == bytes_.size() ? close : close + 1;
        pos_ = separatorAtOrAfter();
        skipPastComma();
        return item;
    }
    const std::size_t end = separatorAtOrAfter();
    std::string_view raw = bytes_.substr(pos_, end - pos_);
    while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t')) raw.remove_suffix(1);
    pos_ = end;
    skipPastComma();
    if (raw.size() >= 2 && raw.front() == '#' && raw.back() == '#') {
        item.kind = Item::Kind::DateLiteral;
        item.raw = raw.substr(1, raw.size() - 2);
    } else {
        item.kind = Item::Kind::Bare;
        item.raw = raw;
    }
    return item;
}

namespace {

class Parser {
public:
    explicit Parser(std::string_view bytes) : items_(bytes) {}

    std::optional<std::string> error;

    std::optional<ItemView> take(const char* what) {
        auto item = items_.nextView();
        if (!item && !error) error = std::string("The file ends early, before ") + what + ".";
        return item;
    }
    bool expectLabel(std::string_view label) {
        auto item = take(std::string("the label \"" + std::string(label) + "\"").c_str());
        if (!item) return false;
        if (item->raw != label) {  // the labels are ASCII: the bytes are the text
            error = "Expected \"" + std::string(label) + "\" but found \"" + item->text().substr(0, 60) + "\".";
            return false;
        }
        return true;
    }
    std::optional<Money> money(const char* what) {
        auto item = take(what);
        if (!item) return std::nullopt;
        auto m = item->kind == Item::Kind::Bare ? parseFileMoney(item->raw) : std::nullopt;
        if (!m) refuse(what, *item, "is not an amount");
        return m;
    }
    std::optional<double> number(const char* what) {
        auto item = take(what);
        if (!item) return std::nullopt;
        auto v = item->kind == Item::Kind::Bare ? parseFileDouble(item->raw) : std::nullopt;
        if (!v) refuse(what, *item, "is not a number");
        return v;
    }
    std::optional<float> rate(const char* what) {
        auto item = take(what);
        if (!item) return std::nullopt;
        auto v = item->kind == Item::Kind::Bare ? parseFileSingle(item->raw) : std::nullopt;
        if (!v) refuse(what, *item, "is not a number a rate can hold");
        return v;
    }
    std::optional<Date> date(const char* what, int maxYearDigits) {
        auto item = take(what);
        if (!item) return std::nullopt;
        auto d = item->kind == Item::Kind::DateLiteral ? parseFileDate(item->raw, maxYearDigits) : std::nullopt;
        if (!d) refuse(what, *item, "is not a date");
        return d;
    }
    ItemReader& items() { return items_; }

private:
    void refuse(const char* what, const ItemView& item, const char* because) {
        error = std::string("The ") + what + " \"" + item.text().substr(0, 60) + "\" " + because + ".";
    }

    ItemReader items_;
};

// ---- record lines in the writer's own form -----------------------------------
//
// Nearly every line of a file is a record exactly as the writer put it:
// "Year 3","Payment 25",#1999-12-10#,7.5,699.2145,580.3,118.9145,0,92728.9 and
// CR LF. Such a line is read in one pass over its bytes, each field parsed
// where it stands straight into the record. Any other line (blanks, other
// separators, text outside ASCII, longer numbers, a field that does not
// convert) is read item by item, from its start, with the same result and the
// same messages: the short cut only takes lines whose result it knows.

// The line being read: `at` moves over the bytes as the fields are taken.
struct LineCursor {
    const char* at;
    const char* end;
    bool next(char c) {
        if (at == end || *at != c) return false;
        ++at;
        return true;
    }
};

// A quoted ASCII text followed by a comma. An ASCII tag reads as the same
// bytes in UTF-8 and is kept in place; only text outside ASCII needs decoding.
bool takeAsciiTag(LineCursor& line, std::string_view& tag) {
    if (!line.next('"')) return false;
    const void* close = std::memchr(line.at, '"', static_cast<std::size_t>(line.end - line.at));
    if (close == nullptr) return false;
    tag = std::string_view(line.at, static_cast<std::size_t>(static_cast<const char*>(close) - line.at));
    if (!isAscii(tag)) return false;
    line.at = static_cast<const char*>(close) + 1;
    return line.next(',');
}

// "#yyyy-mm-dd#," with four, two and two digits, a date that exists from the year 1.
bool takeDate(LineCursor& line, Date& date) {
    constexpr std::size_t kLength = 13;
    const char* p = line.at;
    if (static_cast<std::size_t>(line.end - p) < kLength || p[0] != '#' || p[5] != '-' || p[8] != '-' || p[11] != '#' ||
        p[12] != ',')
        return false;
    int fields[3] = {0, 0, 0};
    constexpr int kFieldStart[3] = {1, 6, 9};
    constexpr int kFieldDigits[3] = {4, 2, 2};
    for (int f = 0; f < 3; ++f) {
        for (int k = 0; k < kFieldDigits[f]; ++k) {
            const char c = p[kFieldStart[f] + k];
            if (c < '0' || c > '9') return false;
            fields[f] = fields[f] * 10 + (c - '0');
        }
    }
    date = Date{std::chrono::year(fields[0]), std::chrono::month(static_cast<unsigned>(fields[1])),
                std::chrono::day(static_cast<unsigned>(fields[2]))};
    if (fields[0] < 1 || !date.ok()) return false;
    line.at = p + kLength;
    return true;
}

// An unquoted item that ends at a comma, with no blank around it.
bool takeBareBeforeComma(LineCursor& line, std::string_view& raw) {
    const char* start = line.at;
    while (line.at != line.end && *line.at != ',' && *line.at != '\r' && *line.at != '\n') ++line.at;
    if (line.at == start || line.at == line.end || *line.at != ',') return false;
    const char first = *start;
    const char last = line.at[-1];
    if (first == ' ' || first == '\t' || first == '"' || first == '#' || last == ' ' || last == '\t') return false;
    raw = std::string_view(start, static_cast<std::size_t>(line.at - start));
    ++line.at;
    return true;
}

// The longest amount taken: a sign, 14 whole digits, the point, four decimals
// and the one character that stops the digits.
constexpr std::ptrdiff_t kLongestAmountScan = 21;

// An amount in the form the writer gives it: an optional minus, at most 14
// whole digits and at most four decimals, at least one digit. Fourteen whole
// digits keep every value within 64 bits; a longer text is read item by item.
// `end` is only looked at when fewer bytes than the longest amount are left,
// so that the usual case runs unchecked.
template <bool kCheckEnd>
bool scanAmount(const char*& p, const char* end, Money& amount) {
    auto isDigitAt = [end](const char* at) { return (!kCheckEnd || at != end) && *at >= '0' && *at <= '9'; };
    const bool negative = (!kCheckEnd || p != end) && *p == '-';
    if (negative) ++p;
    std::int64_t whole = 0;
    int wholeDigits = 0;
    for (; isDigitAt(p); ++p) {
        if (++wholeDigits > 14) return false;
        whole = whole * 10 + (*p - '0');
    }
    std::int64_t fraction = 0;
    int fractionDigits = 0;
    if ((!kCheckEnd || p != end) && *p == '.') {
        for (++p; isDigitAt(p); ++p) {
            if (++fractionDigits > 4) return false;
            fraction = fraction * 10 + (*p - '0');
        }
    }
    if (wholeDigits + fractionDigits == 0) return false;
    constexpr std::int64_t kDecimalScale[] = {10000, 1000, 100, 10, 1};
    const std::int64_t units = whole * Money::kScale + fraction * kDecimalScale[fractionDigits];
    amount = Money::fromUnits(negative ? -units : units);
    return true;
}

bool takeAmount(LineCursor& line, Money& amount) {
    const char* p = line.at;
    const bool taken = line.end - p > kLongestAmountScan ? scanAmount<false>(p, line.end, amount)
                                                         : scanAmount<true>(p, line.end, amount);
    if (taken) line.at = p;
    return taken;
}

bool takeAmountThen(LineCursor& line, Money& amount, char separator) {
    return takeAmount(line, amount) && line.next(separator);
}

// A loan has few distinct rates and thousands of records: a rate's text equal
// to the one before converts to the same number.
class RateReader {
public:
    bool read(std::string_view raw, float& rate) {
        if (!valid_ || raw != text_) {
            const auto parsed = parseFileSingle(raw);
            if (!parsed) return false;
            text_ = raw;
            rate_ = *parsed;
            valid_ = true;
        }
        rate = rate_;
        return true;
    }

private:
    bool valid_ = false;
    std::string_view text_;  // in the bytes being read
    float rate_ = 0;
};

// The record at the reader's position when its line is in the writer's form,
// appended to `records`; false, with nothing taken, for any other line and
// for the end marker.
bool readWriterFormRecord(ItemReader& items, std::vector<PaymentRecord>& records, RateReader& rates) {
    if (items.atEnd()) return false;
    const std::string_view rest = items.rest();
    LineCursor line{rest.data(), rest.data() + rest.size()};
    std::string_view yearTag, paymentTag, rate;
    Date date{};
    float rateValue = 0;
    if (!takeAsciiTag(line, yearTag) || yearTag == labels::kEndMarker || !takeAsciiTag(line, paymentTag) ||
        !takeDate(line, date) || !takeBareBeforeComma(line, rate) || !rates.read(rate, rateValue))
        return false;
    Money amounts[5];
    if (!takeAmountThen(line, amounts[0], ',') || !takeAmountThen(line, amounts[1], ',') ||
        !takeAmountThen(line, amounts[2], ',') || !takeAmountThen(line, amounts[3], ',') ||
        !takeAmountThen(line, amounts[4], '\r') || !line.next('\n'))
        return false;
    PaymentRecord& r = records.emplace_back();
    r.yearTag = yearTag;
    r.setPaymentTag(std::string(paymentTag));
    r.date = date;
    r.rate = rateValue;
    r.payment = amounts[0];
    r.interest = amounts[1];
    r.principal = amounts[2];
    r.extra = amounts[3];
    r.balance = amounts[4];
    items.skip(static_cast<std::size_t>(line.at - rest.data()));
    return true;
}

// ---- the steps of reading a file ---------------------------------------------

// Lines 1 to 5: the description, the amount, the rate, the term and the start.
bool readHeaderLines(Parser& p, LoanFile& file) {
    LoanHeader& h = file.header;
    if (!p.expectLabel(labels::kLoanName)) return false;
    auto name = p.take("the loan name");
    if (!name) return false;
    h.name = name->text();
    if (auto note = cutLongDescription(h.name)) file.notes.push_back(std::move(*note));
    if (!p.expectLabel(labels::kAmount)) return false;
    auto amount = p.money("amount of the loan");
    if (!amount) return false;
    h.amount = *amount;
    if (!p.expectLabel(labels::kRate)) return false;
    auto rate = p.rate("interest rate");
    if (!rate) return false;
    h.rate = *rate;
    auto term = p.take("the term label");
    if (!term) return false;
    h.termLabel = term->text();
    if (h.unit() == TermUnit::Other) {
        p.error = "Unknown term label \"" + h.termLabel.substr(0, 60) + "\".";
        return false;
    }
    auto termValue = p.number("term");
    if (!termValue) return false;
    h.term = *termValue;
    h.termForm = std::floor(h.term) == h.term ? TermForm::Integer : TermForm::Single;
    if (!p.expectLabel(labels::kStart)) return false;
    auto start = p.date("starting date", 4);
    if (!start) return false;
    h.start = *start;
    return true;
}

// The eleventh item tells the layout: "Loan Type: " and the kind, or (the
// older layout) the first record's year tag, which is handed back in `pending`.
bool readLoanType(Parser& p, LoanHeader& h, std::optional<ItemView>& pending) {
    auto eleventh = p.items().nextView();
    if (eleventh && eleventh->raw == labels::kType) {
        auto kind = p.take("the loan type");
        if (!kind) return false;
        h.kind = StatedKind::fromText(kind->text());
        return true;
    }
    h.typeLabel.clear();
    pending = eleventh;
    return true;
}

// One record item by item, its year tag already taken as `first`.
bool readRecordItems(Parser& p, const ItemView& first, std::vector<PaymentRecord>& records) {
    PaymentRecord r;
    r.yearTag = first.text();
    auto tag = p.take("a payment tag");
    if (!tag) return false;
    r.setPaymentTag(tag->text());
    // Five-digit years read, so that a date past 9999 is refused by the limits, saying so.
    auto d = p.date("payment date", 5);
    auto rt = d ? p.rate("payment rate") : std::nullopt;
    auto pay = rt ? p.money("payment") : std::nullopt;
    auto in = pay ? p.money("interest") : std::nullopt;
    auto pr = in ? p.money("principal") : std::nullopt;
    auto ex = pr ? p.money("extra payment") : std::nullopt;
    auto bal = ex ? p.money("balance") : std::nullopt;
    if (!bal) {
        p.error = "Payment " + std::to_string(records.size() + 1) + ": " + p.error.value_or("");
        return false;
    }
    r.date = *d;
    r.rate = *rt;
    r.payment = *pay;
    r.interest = *in;
    r.principal = *pr;
    r.extra = *ex;
    r.balance = *bal;
    records.push_back(std::move(r));
    return true;
}

enum class RecordLines { WriterFormAtOnce, ItemByItem };

// The records up to the end marker (taken) or, in the older layout, the end of the items.
bool readRecords(Parser& p, LoanFile& file, std::optional<ItemView> pending, RecordLines lines) {
    constexpr auto kMaxRecords = static_cast<std::size_t>(kMaxPayments);
    // A record line is some 75 bytes: room for all at once, within the most a loan has.
    file.records.reserve(std::min(p.items().rest().size() / 64, kMaxRecords));
    RateReader rates;
    while (true) {
        const bool below = file.records.size() < kMaxRecords;
        if (!pending && below && lines == RecordLines::WriterFormAtOnce &&
            readWriterFormRecord(p.items(), file.records, rates))
            continue;
        std::optional<ItemView> first = pending ? pending : p.items().nextView();
        pending.reset();
        if (!first) {
            if (file.header.isOldLayout()) return true;  // the older layout ends with its records
            p.error = "The end marker and the loan summary are missing.";
            return false;
        }
        if (first->raw == labels::kEndMarker) break;
        if (!below) {
            p.error =
                "The file holds more than " + std::to_string(kMaxPayments) + " payments, the most a loan can have.";
            return false;
        }
        if (!readRecordItems(p, *first, file.records)) return false;
    }
    if (file.header.isOldLayout()) {
        p.error = "An end marker without a loan type.";
        return false;
    }
    return true;
}

// The summary after the end marker: its label and four labelled amounts.
bool readSummary(Parser& p, LoanFile& file) {
    LoanSummary s;
    if (!p.expectLabel(labels::kSummary) || !p.expectLabel(labels::kTotalInterest)) return false;
    auto ti = p.money("total interest");
    if (!ti || !p.expectLabel(labels::kTotalPayment)) return false;
    auto tp = p.money("total payment");
    if (!tp || !p.expectLabel(labels::kWithout)) return false;
    auto wp = p.money("total without prepayments");
    if (!wp || !p.expectLabel(labels::kSaved)) return false;
    auto sv = p.money("interest saved");
    if (!sv) return false;
    s.totalInterest = *ti;
    s.totalPayment = *tp;
    s.withoutPrepayments = *wp;
    s.interestSaved = *sv;
    file.summary = s;
    return true;
}

// One labelled rule of the block, its value one of the rule's words.
template <class Rule>
bool readRule(Parser& p, std::string_view label, std::optional<Rule> (*fromText)(std::string_view), Rule& rule) {
    if (!p.expectLabel(label)) return false;
    auto item = p.take("a lender rule");
    if (!item) return false;
    const auto value = fromText(item->raw);
    if (!value) {
        p.error = "The lender rule \"" + std::string(label) + item->text().substr(0, 60) +
                  "\" is not one this program knows.";
        return false;
    }
    rule = *value;
    return true;
}

// The lender rules after the summary, when the block is there; anything else
// after the summary is left unread, as it always was.
bool readLenderRules(Parser& p, LoanFile& file) {
    ItemReader ahead = p.items();
    const auto first = ahead.nextView();
    if (!first || first->kind != Item::Kind::Quoted || first->raw != labels::kLenderRules) return true;
    p.items() = ahead;
    LenderRules r;
    if (!readRule(p, labels::kRounding, roundingRuleFromText, r.rounding) ||
        !readRule(p, labels::kPaymentRounding, paymentRoundingFromText, r.payment) ||
        !readRule(p, labels::kInterestRounding, interestRoundingFromText, r.interest) ||
        !readRule(p, labels::kDayCount, dayCountFromText, r.dayCount) ||
        !readRule(p, labels::kCompounding, compoundingFromText, r.compounding))
        return false;
    if (const Result<void> together = checkRulesGoTogether(r); !together) {
        p.error = "The lender rules do not go together. " + together.error().message;
        return false;
    }
    file.rules = r;
    return true;
}

enum class AfterSummary { LenderRules, Nothing };

// The items read and converted; the limits are checked afterwards.
Result<LoanFile> parseLoanFile(std::string_view bytes, RecordLines lines,
                               AfterSummary after = AfterSummary::LenderRules) {
    Parser p(bytes);
    LoanFile file;
    std::optional<ItemView> pending;
    const bool read = readHeaderLines(p, file) && readLoanType(p, file.header, pending) &&
                      readRecords(p, file, pending, lines) &&
                      (file.header.isOldLayout() ||
                       (readSummary(p, file) && (after == AfterSummary::Nothing || readLenderRules(p, file))));
    if (!read) return failure("The file is not a valid Loan File. " + p.error.value_or(""));
    return file;
}

// ---- the part of a file the opening of a loan shows -----------------------------

enum class FirstRecords { Wanted, AllRead, Failed };

constexpr std::string_view kMarkerItem = "\"*****\"";

// Up to `wanted` records from the first on; AllRead when the end marker (then
// taken) comes before.
FirstRecords readFirstRecords(Parser& p, LoanFile& file, std::size_t wanted) {
    RateReader rates;
    while (file.records.size() < wanted) {
        if (readWriterFormRecord(p.items(), file.records, rates)) continue;
        const std::optional<ItemView> first = p.items().nextView();
        if (!first) return FirstRecords::Failed;
        if (first->raw == labels::kEndMarker) return FirstRecords::AllRead;
        if (!readRecordItems(p, *first, file.records)) return FirstRecords::Failed;
    }
    return FirstRecords::Wanted;
}

// The summary from the end marker on, and the lender rules after it.
bool readMarkerAndSummary(std::string_view fromMarker, LoanFile& file) {
    Parser p(fromMarker);
    const std::optional<ItemView> marker = p.items().nextView();
    return marker && marker->raw == labels::kEndMarker && readSummary(p, file) && readLenderRules(p, file);
}

// The last record and the summary, found from the end of the bytes: the
// record is the line in the writer's form before the end marker's line. When
// that record is the one read last (at `readUpTo`), only the summary is read.
bool readLastRecordAndSummary(std::string_view bytes, std::size_t readUpTo, LoanFile& file) {
    constexpr std::string_view kMarkerLine = "\r\n\"*****\"\r\n";
    const std::size_t marker = bytes.rfind(kMarkerLine);
    if (marker == std::string_view::npos || marker + 2 < readUpTo) return false;
    const std::size_t summary = marker + 2;
    if (summary > readUpTo) {
        if (marker == 0) return false;
        const std::size_t newline = bytes.rfind('\n', marker - 1);
        const std::size_t lineStart = newline == std::string_view::npos ? 0 : newline + 1;
        if (lineStart < readUpTo) return false;
        ItemReader line(bytes.substr(lineStart, summary - lineStart));
        RateReader rates;
        if (!readWriterFormRecord(line, file.records, rates) || !line.atEnd()) return false;
    }
    return readMarkerAndSummary(bytes.substr(summary), file);
}

// Whether the first `count` records are numbered on from `skipped` + 1.
bool numberedAfter(const std::vector<PaymentRecord>& records, std::size_t skipped, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (records[i].number() != static_cast<int>(skipped + i) + 1) return false;
    return true;
}

// Moves past `lines` whole lines of records without reading them; false
// (having moved nowhere) when the head ends first or the end marker comes
// before, when the records have to be read from the first.
bool skipRecordLines(ItemReader& items, std::size_t lines) {
    const std::string_view rest = items.rest();
    // The reader may stand before the line end of the header's last item.
    std::size_t at = std::min(rest.find_first_not_of("\r\n"), rest.size());
    for (std::size_t i = 0; i < lines; ++i) {
        if (rest.substr(at).starts_with(kMarkerItem)) return false;
        const std::size_t end = rest.find('\n', at);
        if (end == std::string_view::npos) return false;
        at = end + 1;
    }
    items.skip(at);
    return true;
}

Result<LoanFile> readWithinLimits(std::string_view bytes, RecordLines lines,
                                  AfterSummary after = AfterSummary::LenderRules) {
    auto parsed = parseLoanFile(bytes, lines, after);
    if (parsed)
        if (const auto limit = checkLoanLimits(*parsed); !limit)
            return failure("The file is not a valid Loan File. " + limit.error().message);
    return parsed;
}

}  // namespace

Result<LoanFile> readLoanFile(std::string_view bytes) { return readWithinLimits(bytes, RecordLines::WriterFormAtOnce); }

Result<LoanFile> readLoanFileItemByItem(std::string_view bytes) {
    return readWithinLimits(bytes, RecordLines::ItemByItem);
}

LenderRules lenderRulesAtEnd(std::string_view bytes) {
    // The block's own lines are a few dozen bytes: it begins near the end.
    constexpr std::size_t kBlockSearch = 512;
    const std::size_t from = bytes.size() > kBlockSearch ? bytes.size() - kBlockSearch : 0;
    const std::size_t at = bytes.substr(from).rfind("\"" + std::string(labels::kLenderRules) + "\"");
    if (at == std::string_view::npos) return kExactRules;
    Parser p(bytes.substr(from + at));
    LoanFile file;
    if (!readLenderRules(p, file)) return kExactRules;
    return file.rules;
}

Result<LoanFile> readLoanFileToSummary(std::string_view bytes) {
    return readWithinLimits(bytes, RecordLines::WriterFormAtOnce, AfterSummary::Nothing);
}

Result<LoanFile> readLoanFileOpening(std::string_view head, std::optional<std::string_view> tail,
                                     const std::function<int(const LoanHeader&)>& firstRecords) {
    return readLoanFileOpening(head, tail, [&firstRecords](const LoanHeader& header) {
        return OpeningRecords{.skipped = 0, .upTo = firstRecords(header)};
    });
}

Result<LoanFile> readLoanFileOpening(std::string_view head, std::optional<std::string_view> tail,
                                     const std::function<OpeningRecords(const LoanHeader&)>& shownRecords) {
    if (tail) {
        // Whole lines only: a line cut at either end would read as another.
        const std::size_t headEnd = head.rfind('\n');
        head = headEnd == std::string_view::npos ? std::string_view() : head.substr(0, headEnd + 1);
        const std::size_t tailStart = tail->find('\n');
        tail = tailStart == std::string_view::npos ? std::string_view() : tail->substr(tailStart + 1);
    }
    Parser p(head);
    LoanFile file;
    std::optional<ItemView> pending;
    if (!readHeaderLines(p, file) || !readLoanType(p, file.header, pending) || file.header.isOldLayout())
        return failure("The opening of the file does not read.");
    const OpeningRecords shown = shownRecords(file.header);
    const auto upTo = static_cast<std::size_t>(std::clamp(shown.upTo, 0, kMaxPayments));
    std::size_t skipped = static_cast<std::size_t>(std::clamp(shown.skipped, 0, shown.upTo));
    // The records before are one line each in the writer's form: the whole
    // read after the first paint checks them.
    if (!skipRecordLines(p.items(), skipped)) skipped = 0;
    const std::size_t wanted = upTo - skipped;
    file.records.reserve(wanted + 1);
    bool read = false;
    switch (readFirstRecords(p, file, wanted)) {
    case FirstRecords::AllRead: read = readSummary(p, file) && readLenderRules(p, file); break;
    case FirstRecords::Wanted:
        read = tail ? readLastRecordAndSummary(*tail, 0, file)
                    : readLastRecordAndSummary(head, p.items().position(), file);
        break;
    case FirstRecords::Failed: break;
    }
    if (!read || !numberedAfter(file.records, skipped, std::min(wanted, file.records.size())))
        return failure("The opening of the file does not read.");
    return file;
}

bool sameOpening(const LoanFile& opening, const LoanFile& whole) {
    const auto& first = opening.records;
    const auto& all = whole.records;
    if (headerLines(opening.header) != headerLines(whole.header) || !opening.summary || !whole.summary ||
        summaryLines(*opening.summary) != summaryLines(*whole.summary) ||
        lenderRulesLines(opening.rules) != lenderRulesLines(whole.rules) || first.size() > all.size())
        return false;
    if (first.empty()) return all.empty();
    // Every record but the last is the file's record of its number; the last is the file's last.
    for (std::size_t i = 0; i + 1 < first.size(); ++i) {
        const int number = first[i].number();
        if (number < 1 || static_cast<std::size_t>(number) > all.size() ||
            recordLine(first[i]) != recordLine(all[static_cast<std::size_t>(number) - 1]))
            return false;
    }
    return recordLine(first.back()) == recordLine(all.back());
}

}  // namespace quorvale
