// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loan file text: header, one record per payment, summary.

#include "engine/Date.h"
#include "engine/LenderRules.h"
#include "engine/LoanKind.h"
#include "engine/Money.h"
#include "engine/Result.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale {

namespace labels {
inline constexpr std::string_view kLoanName = "Loan Name: ";
inline constexpr std::string_view kAmount = "Amount of Loan ($): ";
inline constexpr std::string_view kRate = "Initial Interest Rate (%): ";
inline constexpr std::string_view kYears = "Years in Loan: ";
inline constexpr std::string_view kMonths = "Months in Loan: ";
inline constexpr std::string_view kBiweeks = "Biweeks in Loan: ";
inline constexpr std::string_view kStart = "Loan Starting Date: ";
inline constexpr std::string_view kType = "Loan Type: ";
inline constexpr std::string_view kEndMarker = "*****";
inline constexpr std::string_view kSummary = "Loan Summary";
inline constexpr std::string_view kTotalInterest = "Interest Payment for the Entire Loan($): ";
inline constexpr std::string_view kTotalPayment = "Payment for the Entire Loan($): ";
inline constexpr std::string_view kWithout = "Payment without Any Prepayments($): ";
inline constexpr std::string_view kSaved = "Interest Saved($): ";
// The lender rules block after the summary; a file without it is exact.
inline constexpr std::string_view kLenderRules = "Lender Rules";
inline constexpr std::string_view kRounding = "Rounding: ";
inline constexpr std::string_view kPaymentRounding = "Payment Rounding: ";
inline constexpr std::string_view kInterestRounding = "Interest Rounding: ";
inline constexpr std::string_view kDayCount = "Day Count: ";
inline constexpr std::string_view kCompounding = "Compounding: ";
}  // namespace labels

enum class TermUnit { Years, Months, Biweeks, Other };
std::string_view termLabel(TermUnit unit);
TermUnit termUnitFromLabel(std::string_view label);

// How a term value is written: New Loan Calculation keeps the years as
// entered (a Single, 15.5); integral counts are written as Integers.
enum class TermForm { Single, Integer };

struct LoanHeader {
    std::string name;  // UTF-8
    Money amount;
    float rate = 0;
    std::string termLabel{labels::kYears};  // as read; one of the three labels when written by us
    double term = 0;
    TermForm termForm = TermForm::Single;
    Date start{};
    std::string typeLabel{labels::kType};  // empty for the older layout
    StatedKind kind;                       // the loan kind as read, may be an empty text

    TermUnit unit() const { return termUnitFromLabel(termLabel); }
    bool isOldLayout() const { return typeLabel != labels::kType; }
};

// A tag's text in a block of fixed size: a schedule's records are made from
// blocks with copies of that fixed size, which need no call to the C library
// (a schedule makes two tags a record).
struct TagBlock {
    static constexpr std::size_t kSize = 15;  // what a std::string holds in place
    std::array<char, kSize> chars{};
    std::size_t length = 0;  // at most kSize
};

struct PaymentRecord {
    PaymentRecord() = default;
    // The tags from their blocks; `number` is the number the payment tag holds.
    PaymentRecord(const TagBlock& yearBlock, const TagBlock& paymentBlock, int number)
        : yearTag(yearBlock.chars.data(), TagBlock::kSize),
          paymentTag_(paymentBlock.chars.data(), TagBlock::kSize),
          number_(number) {
        yearTag.resize(yearBlock.length);
        paymentTag_.resize(paymentBlock.length);
    }

    std::string yearTag;  // "Year 3"
    Date date{};
    float rate = 0;
    Money payment, interest, principal, extra, balance;

    // The number in a tag, read from the tag's sixth (year) or ninth (payment)
    // character on; -1 when that text is not a whole number up to 32767 (the
    // most payments a loan has: a larger one numbers no payment or year).
    // The payment number is read once, when the tag is set.
    int year() const;
    int number() const { return number_; }

    const std::string& paymentTag() const { return paymentTag_; }  // "Payment 25"
    void setPaymentTag(std::string tag);
    void setPaymentNumber(int number);  // the tag paymentTagText(number)
    // The next payment number written over the tag's digits in place; false,
    // leaving the record as it was, where the tag would need another digit.
    bool countUpPaymentNumber();

private:
    std::string paymentTag_;
    int number_ = -1;
};

struct LoanSummary {
    Money totalInterest;
    Money totalPayment;
    Money withoutPrepayments;
    Money interestSaved;  // written as the Integer 0 when not above 0.5

    // The total interest as shown: a file written before the whole-cents
    // totals were bounded by the amount may hold a little below zero.
    Money shownTotalInterest() const { return totalInterest < Money() ? Money() : totalInterest; }
};

struct LoanFile {
    LoanHeader header;
    std::vector<PaymentRecord> records;
    std::optional<LoanSummary> summary;  // empty for the older layout
    // Written as a block after the summary unless exact, so that an exact
    // loan's bytes are what they always were; readers that take the file by
    // position stop at the summary and never see it.
    LenderRules rules;
    // What the reader changed in what it read, in sentences for the user.
    std::vector<std::string> notes;
};

// The longest loan description a person would type, in characters: New Loan
// Calculation refuses a longer one, and the readers cut one read from a file.
inline constexpr std::size_t kMaxDescriptionLength = 1000;
std::size_t characterCount(std::string_view utf8);
// Cuts a longer description to kMaxDescriptionLength characters and returns
// the note that says so; empty when it was not longer.
std::optional<std::string> cutLongDescription(std::string& utf8);

std::string yearTagText(int year);
std::string paymentTagText(int number);

// ---- writing ---------------------------------------------------------------

// The exact bytes of the file: CRLF line ends, the description in Windows-1252.
// A double quote in the description cannot be stored and becomes the
// typographic closing quote; line breaks become blanks.
std::string writeLoanFile(const LoanFile& file);
std::string headerLines(const LoanHeader& header);
std::string recordLine(const PaymentRecord& record);
std::string summaryLines(const LoanSummary& summary);
// "Lender Rules" and one labelled line a rule; empty for the exact rules.
std::string lenderRulesLines(const LenderRules& rules);

// ---- reading ---------------------------------------------------------------

// Reads a whole file in the current or older layout. A file that is not a loan
// file (wrong labels, an item that does not convert, a missing end marker or
// summary) is an error with a message that says what is wrong.
Result<LoanFile> readLoanFile(std::string_view bytes);
// The same reading taking every record item by item, without the short cut
// for record lines in the writer's own form: the reference that readLoanFile
// is checked against, result for result and message for message.
Result<LoanFile> readLoanFileItemByItem(std::string_view bytes);
// The reading that stops at the summary and takes nothing after it, as the
// program did before loans had lender rules: a file with the block reads
// the same as without it, with the exact rules.
Result<LoanFile> readLoanFileToSummary(std::string_view bytes);
// The rules of the block at the end of the file without reading the records
// (the panel takes them when a loan is opened); exact when there is no block
// or it does not read.
LenderRules lenderRulesAtEnd(std::string_view bytes);

// What the opening of a loan shows, read without the records between: the
// header, the first `firstRecords` records, the last record, the summary and
// the lender rules after it (every record when there are no more). Start-up shows This Year from it,
// the whole file being read once the window is on the screen: the longest
// loan's file is some 2.5 MB. `head` holds the file's first bytes and `tail`
// its last ones, or `head` the whole file and `tail` nothing. An error when
// one of these parts does not read from them, when the first records are not
// numbered from 1 on, and for the older layout; the limits are not checked.
// `firstRecords` tells from the header how many.
Result<LoanFile> readLoanFileOpening(std::string_view head, std::optional<std::string_view> tail,
                                     const std::function<int(const LoanHeader&)>& firstRecords);
// The same for a page further on: the records numbered `skipped` + 1 to
// `upTo` are read, the lines of those before passed over unread (all read
// when the end marker or the end of the head comes among them). An error also
// when the records read are not numbered on from `skipped` + 1, as when the
// lines passed over are not one record each.
struct OpeningRecords {
    int skipped = 0;
    int upTo = 0;
};
Result<LoanFile> readLoanFileOpening(std::string_view head, std::optional<std::string_view> tail,
                                     const std::function<OpeningRecords(const LoanHeader&)>& shownRecords);

// Whether an opening read holds what the whole file read does: the same
// header, records read (by their numbers), last record, summary and lender rules. Only a file with more
// after its summary, which the whole read leaves aside, gives other ones.
bool sameOpening(const LoanFile& opening, const LoanFile& whole);

// The items of the file as a flat sequence, as every reader takes them.
struct Item {
    enum class Kind { Quoted, DateLiteral, Bare };  // DateLiteral: a date between number signs
    Kind kind = Kind::Bare;
    std::string text;  // quoted text in UTF-8; a date without its number signs
};

// An item where it stands in the bytes, without a copy: quoted text is still
// in Windows-1252 (an ASCII label compares equal either way).
struct ItemView {
    Item::Kind kind = Item::Kind::Bare;
    std::string_view raw;  // quoted text undecoded; a date without its number signs
    // The text an Item has: quoted text in UTF-8.
    std::string text() const;
};

class ItemReader {
public:
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // A UTF-8 byte order mark that an editor put before the first item is
    // read past: the file is the same loan (and its bytes stay as they are).
    explicit ItemReader(std::string_view bytes) : bytes_(bytes) {
        if (bytes_.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes_.remove_prefix(kByteOrderMark.size());
    }
    // The next item, or empty at the end of the bytes.
    std::optional<Item> next();
    // The same without copying its text; valid as long as the bytes are.
    std::optional<ItemView> nextView();
    bool atEnd();
    std::size_t position() const { return pos_; }
    // The bytes from the position on, and a move past `n` of them, for a
    // reader that takes a whole line at once.
    std::string_view rest() const { return bytes_.substr(pos_); }
    void skip(std::size_t n) { pos_ += std::min(n, bytes_.size() - pos_); }

private:
    // The next position at or after pos_ that holds `c` (the end when none).
    // Each search goes on from where the previous one stopped, so that a
    // whole file is scanned once for each separator.
    struct NextOf {
        char c;
        std::size_t at = 0;
        bool searched = false;
    };
    std::size_t nextOf(NextOf& next);

    std::string_view bytes_;
    std::size_t pos_ = 0;
    NextOf comma_{','}, cr_{'\r'}, lf_{'\n'}, quote_{'"'};
};

// ---- text encoding of the description ---------------------------------------
std::string utf8ToWindows1252(std::string_view utf8);
std::string windows1252ToUtf8(std::string_view bytes);

}  // namespace quorvale
