// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Report.h"

#include "engine/FileNumbers.h"
#include "engine/Rounding.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace quorvale {

namespace {

using Kind = ReportOp::Kind;

constexpr std::string_view kAnniversaryTitle = "Quorvale: Loan Amortization Based on Anniversary Year";
constexpr std::string_view kCalendarTitle = "Quorvale: Loan Amortization Based on Calendar Year";
constexpr std::string_view kSingleYearTitle = "Quorvale: Loan Amortization";
constexpr std::string_view kSingleYearLine = "Loan Payments for Year ";
constexpr std::string_view kDescriptionLabel = "Loan Description:   ";

// Columns of the rows, the headings and the group totals.
namespace col {
// Columns count from 1; the text renderer subtracts 1 to get the number of characters in front of
// an item.
constexpr int kBlock = 10, kBlockMiddle = 50, kBlockRight = 90;
constexpr int kPageNumber = 120, kWholeLoanTitle = 18, kSingleYearTitle = 33, kSingleYearLine = 20;
constexpr int kYear = 6, kPayNumber = 13, kDate = 25, kRate = 40;
constexpr int kPayment = 55, kInterest = 70, kPrincipal = 83, kExtra = 98, kBalance = 115;
// Group totals start further left than the row figures of the same kind (50 against 55 for the
// payment). They carry the same cell numbers, so both move together when a column is shifted.
constexpr int kTotalPayment = 50, kTotalInterest = 64, kTotalPrincipal = 76, kTotalExtra = 90;
}  // namespace col

bool isWholeLoan(ReportKind kind) {
    return kind == ReportKind::EntireLoanByAnniversaryYear || kind == ReportKind::EntireLoanByCalendarYear;
}

// The text of a tag from its n-th character on (1-based), as the rows print it.
std::string tagFrom(std::string_view tag, std::size_t n) {
    // The size test comes first because substr throws when its start lies past the end. With n =
    // 5, "abcdef" gives "ef" and "abc" gives an empty text.
    return tag.size() >= n ? std::string(tag.substr(n - 1)) : std::string();
}

// The year number of a YearTag, read from its fifth character as a number.
std::optional<int> tagYear(std::string_view yearTag) {
    std::string_view t = yearTag.size() >= 5 ? yearTag.substr(4) : std::string_view();
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    // The limits passed here are those of int, so the narrowing cast below cannot lose digits.
    const auto value = parseWholeNumber(t, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!value) return std::nullopt;
    return static_cast<int>(*value);
}

std::string fourDigits(int year) { return zeroPadded(year, 4); }

int calendarYear(Date d) { return static_cast<int>(d.year()); }

// Sums of the rows printed so far in one group. The count also drives the loops that fill a group,
// so each printed row has to be added exactly once.
struct GroupTotals {
    Money payment, interest, principal, extra;
    int count = 0;
    void add(const PaymentRecord& r) {
        payment += r.payment;
        interest += r.interest;
        principal += r.principal;
        extra += r.extra;
        ++count;
    }
};

// Appends the operations, remembering the font in force.
class StreamWriter {
public:
    void font(double points, bool bold) {
        ReportFont f{"Arial", points, bold};
        // The test for an empty stream matters for the very first call: the remembered font starts
        // as Arial 10 bold, the same as the printer's set-up, and without the test that first font
        // operation would be dropped.
        if (f == current_ && !ops_.empty()) return;
        current_ = f;
        ReportOp op;
        op.kind = Kind::Font;
        op.font = f;
        ops_.push_back(std::move(op));
    }
    // Changes the weight and keeps the size in force; size() does the reverse. Both depend on the
    // remembered font matching the one the stream has really set.
    void bold(bool on) { font(current_.points, on); }
    void size(double points) { font(points, current_.bold); }
    void text(int column, std::string text, int cell = ReportOp::kNoCell) {
        ReportOp op;
        op.kind = Kind::Text;
        op.column = column;
        op.text = std::move(text);
        op.cell = cell;
        ops_.push_back(std::move(op));
    }
    void pageNumber() { simple(Kind::PageNumber); }
    void endLine() { simple(Kind::EndLine); }
    void blankLines(int n) {
        for (int i = 0; i < n; ++i) simple(Kind::BlankLine);
    }
    void newPage() { simple(Kind::NewPage); }
    void line(int column, std::string text, int cell = ReportOp::kNoCell) {
        this->text(column, std::move(text), cell);
        endLine();
    }
    void marker(Kind kind) { simple(kind); }
    // A running head is printed wherever a page fills up, in whatever font is
    // in force there: it sets its own fonts from its first line on, and the
    // font in force after it is the one before it.
    void runningHead(const std::function<void()>& body) {
        // The font operations inside the head do not act at this place in the stream. The
        // remembered font is therefore put back afterwards, or the next font() call would compare
        // with a font that is not in force here.
        const ReportFont before = current_;
        simple(Kind::RunningHeadBegin);
        // No font set by the body equals this nameless one of 0 points, so the first font() call
        // in the head emits an operation even when it asks for the font used just before.
        current_ = ReportFont{"", 0, false};
        body();
        simple(Kind::RunningHeadEnd);
        current_ = before;
    }
    // Moves the operations out, so the writer is finished after this call.
    ReportStream take() { return std::move(ops_); }

private:
    void simple(Kind kind) {
        ReportOp op;
        op.kind = kind;
        ops_.push_back(std::move(op));
    }
    ReportStream ops_;
    ReportFont current_;
};

// The first page's head of a whole-loan report: the page number, then the
// title in 12 pt bold.
void wholeLoanHead(StreamWriter& out, std::string_view title) {
    out.font(10, false);
    out.text(col::kPageNumber, "page ");
    // Given no column, the number follows "page " directly. It brings its own leading blank, so
    // page 1 reads "page  1".
    out.pageNumber();
    out.endLine();
    out.blankLines(3);
    out.font(12, true);
    out.line(col::kWholeLoanTitle, std::string(title));
}

// The head of a single-year report: the title in 12 pt bold between blank lines.
void singleYearTitle(StreamWriter& out) {
    out.font(10, false);
    out.blankLines(2);
    out.font(12, true);
    out.blankLines(4);
    out.line(col::kSingleYearTitle, std::string(kSingleYearTitle));
    out.blankLines(2);
}

bool inSelectedYear(const PaymentRecord& r, int year, bool byCalendarYear) {
    // A year tag that does not read as a number gives an empty optional, which equals no year, so
    // such a record is passed over without an error.
    return byCalendarYear ? calendarYear(r.date) == year : tagYear(r.yearTag) == year;
}

// Builds one report of a loan; the records are read in file order through `next_`.
class ReportBuilder {
public:
    // Keeps references to the loan, the request and the locale, which must outlive the builder.
    // The layout follows the loan kind shown in the window, as given in the request, and not the
    // kind stored in the loan's header.
    ReportBuilder(const LoanFile& loan, const ReportRequest& request, const LocaleRules& locale)
        : loan_(loan), request_(request), locale_(locale), layout_(ReportLayout::forShownKind(request.shownKind)) {}

    ReportStream build() {
        out_.font(10, true);  // the printer's set-up: Arial 10 pt bold
        switch (request_.kind) {
        case ReportKind::EntireLoanByAnniversaryYear: entireLoan(false); break;
        case ReportKind::EntireLoanByCalendarYear: entireLoan(true); break;
        case ReportKind::AnniversaryYear: singleYear(false); break;
        case ReportKind::CalendarYear: singleYear(true); break;
        }
        return out_.take();
    }

private:
    // ---- the records --------------------------------------------------------
    const PaymentRecord* nextRecord() { return next_ < loan_.records.size() ? &loan_.records[next_++] : nullptr; }

    // Tells whether a payment is the last of its calendar year without looking at the next record.
    // In the biweekly layout the date 14 days on must fall in a later year: December 20 leads to
    // January 3 and closes the year, December 10 leads to December 24 and does not. In the monthly
    // layout any December payment closes it.
    bool closesCalendarYear(const PaymentRecord& r) const {
        if (layout_.paymentsPerGroup == 26) return calendarYear(addDays(r.date, 14)) > calendarYear(r.date);
        return static_cast<unsigned>(r.date.month()) == 12;
    }

    // ---- the shared blocks --------------------------------------------------
    void loanBlock() {
        const LoanHeader& h = loan_.header;
        out_.font(10, true);
        out_.line(col::kBlock, std::string(kDescriptionLabel) + h.name);
        out_.text(col::kBlock,
                  locale_.currencyCaption(labels::kAmount) + locale_.plainNumber(plainPrintedNumber(h.amount)));
        out_.text(col::kBlockMiddle, std::string(labels::kRate) + locale_.plainNumber(plainPrintedNumber(h.rate, 7)));
        out_.line(col::kBlockRight, h.termLabel + locale_.plainNumber(plainPrintedNumber(h.term, 7)));
        out_.text(col::kBlock, std::string(labels::kStart) + " " + locale_.shortDate(h.start));
        const std::string typeLabel = h.isOldLayout() ? std::string(labels::kType) : h.typeLabel;
        out_.line(col::kBlockMiddle, typeLabel + " " + std::string(h.kind.text()));
        out_.blankLines(1);
    }

    // Each heading carries the cell number of its column, so it moves along when wide figures push
    // the values to the right. Bold is switched off at the end because the rows that follow are
    // printed in regular weight.
    void columnHeading() {
        out_.font(10, true);
        out_.text(5, "Year", kYearCell);
        out_.text(13, "Pay #", kPayNumberCell);
        out_.text(27, "Date", kDateCell);
        out_.text(38, "Rate", kRateCell);
        out_.text(layout_.paymentHeadingColumn, std::string(layout_.paymentHeading), kPaymentCell);
        out_.text(65, "Interest", kInterestCell);
        out_.text(77, "Principle", kPrincipalCell);
        out_.text(91, "Extra Pay", kExtraCell);
        out_.line(107, "Balance", kBalanceCell);
        out_.bold(false);
    }

    void paymentRow(const PaymentRecord& r, GroupTotals& totals) {
        out_.text(col::kYear, tagFrom(r.yearTag, 5), kYearCell);
        out_.text(col::kPayNumber, tagFrom(r.paymentTag(), 8), kPayNumberCell);
        out_.text(col::kDate, locale_.numericDate(r.date), kDateCell);
        out_.text(col::kRate, locale_.plainNumber(plainPrintedNumber(r.rate, 7)) + "%", kRateCell);
        out_.text(col::kPayment, locale_.currency(r.payment), kPaymentCell);
        out_.text(col::kInterest, locale_.currency(r.interest), kInterestCell);
        out_.text(col::kPrincipal, locale_.currency(r.principal), kPrincipalCell);
        out_.text(col::kExtra, locale_.currency(r.extra), kExtraCell);
        out_.line(col::kBalance, locale_.currency(r.balance), kBalanceCell);
        totals.add(r);
    }

    // Leaves out the pay number, date, rate and balance, so on this line the payment follows the
    // label directly. It expects regular weight to be wanted afterwards and restores it for the
    // next group's rows.
    void totalLine(const std::string& label, const GroupTotals& t) {
        out_.bold(true);
        out_.text(col::kYear, label, kYearCell);
        out_.text(col::kTotalPayment, locale_.currency(t.payment), kPaymentCell);
        out_.text(col::kTotalInterest, locale_.currency(t.interest), kInterestCell);
        out_.text(col::kTotalPrincipal, locale_.currency(t.principal), kPrincipalCell);
        out_.line(col::kTotalExtra, locale_.currency(t.extra), kExtraCell);
        out_.bold(false);
    }

    // The head of a page the printer starts itself: the page number as on
    // the later pages of a whole-loan report, the loan block and, while rows
    // are printed, the column heading.
    void runningHead(bool withColumnHeading) {
        out_.runningHead([&] {
            pageNumberHead();
            loanBlock();
            if (withColumnHeading) columnHeading();
        });
    }

    void pageNumberHead() {
        out_.font(10, false);
        out_.blankLines(1);
        out_.text(col::kPageNumber, "page ");
        out_.pageNumber();
        out_.endLine();
        out_.blankLines(2);
    }

    // Takes the year from the tag of the group's last row, so the caller must have printed at
    // least one row.
    static std::string anniversaryLabel(const PaymentRecord& last) {
        return "Year " + tagFrom(last.yearTag, 5) + "  Total";
    }

    void summaryBlock() {
        out_.bold(false);
        out_.blankLines(1);
        if (!loan_.summary) return;  // the older layout has none
        const LoanSummary& s = *loan_.summary;
        out_.bold(true);
        out_.blankLines(1);
        runningHead(false);
        // The summary lines stay together on one page.
        out_.marker(Kind::KeepBegin);
        out_.line(col::kBlock, "Total Interest Payment:  " + locale_.currency(s.shownTotalInterest()));
        out_.blankLines(1);
        out_.line(col::kBlock, "Total Payment:  " + locale_.currency(s.totalPayment));
        if (s.interestSaved > Money::fromWhole(1)) {
            out_.blankLines(1);
            out_.line(col::kBlock,
                      "Total Payment Without Any Early Payment:  " + locale_.currency(s.withoutPrepayments));
            out_.blankLines(1);
            out_.line(col::kBlock,
                      "Interest Saved From The Extra Principle Payments:  " + locale_.currency(s.interestSaved));
        }
        out_.marker(Kind::KeepEnd);
        out_.blankLines(1);
    }

    // ---- the whole-loan reports ----------------------------------------------
    void firstPageHead(std::string_view title) {
        wholeLoanHead(out_, title);
        // Only the size goes back to 10 points; the bold weight of the title stays in force for
        // the loan block.
        out_.size(10);
    }

    void laterPageHead() {
        out_.newPage();
        pageNumberHead();
    }

    void entireLoan(bool byCalendarYear) {
        firstPageHead(byCalendarYear ? kCalendarTitle : kAnniversaryTitle);
        runningHead(true);
        while (true) {
            loanBlock();
            columnHeading();
            const PaymentRecord* lastOfPage = nullptr;
            bool endReached = false;
            for (int group = 0; group < layout_.groupsPerPage && !endReached; ++group) {
                GroupTotals totals;
                const PaymentRecord* last = nullptr;
                while (totals.count < layout_.paymentsPerGroup) {
                    const PaymentRecord* r = nextRecord();
                    if (!r) {
                        endReached = true;
                        break;
                    }
                    paymentRow(*r, totals);
                    last = r;
                    if (byCalendarYear && closesCalendarYear(*r)) break;
                }
                if (totals.count > 0) {
                    totalLine(
                        byCalendarYear ? fourDigits(calendarYear(last->date)) + "  Total" : anniversaryLabel(*last),
                        totals);
                    lastOfPage = last;
                }
            }
            const bool paidOff = lastOfPage && lastOfPage->balance < Money::fromUnits(5000);
            if (endReached || paidOff) break;
            laterPageHead();
        }
        summaryBlock();
    }

    // ---- the single-year reports ----------------------------------------------
    void singleYearHead() {
        singleYearTitle(out_);
        out_.size(18);
        out_.line(col::kSingleYearLine, std::string(kSingleYearLine) + request_.yearText);
        out_.blankLines(1);
        out_.size(10);
    }

    // Heads and summary are printed whether or not the year is found; a year that does not read or
    // has no payments leaves out just the rows and the total.
    void singleYear(bool byCalendarYear) {
        singleYearHead();
        runningHead(true);
        loanBlock();
        columnHeading();
        const std::optional<int> year = selectedReportYear(request_.yearText, locale_);
        const PaymentRecord* first = nullptr;
        if (year) {
            // The search uses the same record position as the printing. When it stops, the
            // matching record has already been taken, which is why it is printed on its own before
            // the loop below.
            while (const PaymentRecord* r = nextRecord()) {
                if (inSelectedYear(*r, *year, byCalendarYear)) {
                    first = r;
                    break;
                }
            }
        }
        if (first) {
            GroupTotals totals;
            paymentRow(*first, totals);
            const PaymentRecord* last = first;
            while (totals.count < layout_.paymentsPerGroup) {
                const PaymentRecord* r = nextRecord();
                // By calendar year the rows stop at the first date outside the year. By
                // anniversary year the tags are not tested again: the rows run on from the first
                // match until the group is full or the records end. Reading `*year` is allowed
                // because `first` is set only when a year was read.
                if (!r || (byCalendarYear && !inSelectedYear(*r, *year, true))) break;
                paymentRow(*r, totals);
                last = r;
            }
            totalLine(byCalendarYear ? fourDigits(*year) + "   Total" : anniversaryLabel(*last), totals);
        }
        summaryBlock();
    }

    const LoanFile& loan_;
    const ReportRequest& request_;
    const LocaleRules& locale_;
    const ReportLayout layout_;
    StreamWriter out_;
    // Index of the next unread record. It only moves forward, and the year search and the row
    // loops share it.
    std::size_t next_ = 0;
};

// The column must not be less than the length. Both are unsigned, so a smaller column would wrap
// round to a huge count of blanks; the renderer ends the line first in that case.
void appendUntilColumn(std::string& line, std::size_t& length, std::size_t column) {
    line.append(column - length, ' ');
    length = column;
}

// Counts the bytes that do not have the form 10xxxxxx, which in UTF-8 only continue a character. A
// euro sign takes three bytes but counts as one, so amounts with such a symbol still line up.
std::size_t utf8Length(std::string_view s) {
    std::size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// Blanks kept between two figures of the table in plain text, as the
// printer keeps two column widths.
constexpr double kTextTableGap = 2;

// The table items of a stream in plain text: one character per column.
std::vector<TableItem> textTableItems(const ReportStream& stream) {
    std::vector<TableItem> items;
    std::size_t line = 0;
    bool inHead = false;
    for (const ReportOp& op : stream) {
        if (op.kind == Kind::RunningHeadBegin || op.kind == Kind::RunningHeadEnd) {
            inHead = op.kind == Kind::RunningHeadBegin;
            continue;
        }
        if (inHead) continue;
        if (op.kind == Kind::EndLine || op.kind == Kind::BlankLine || op.kind == Kind::NewPage) ++line;
        if (op.kind == Kind::Text && op.cell != ReportOp::kNoCell && op.column > 0)
            items.push_back(
                {line, op.cell, static_cast<double>(op.column - 1), static_cast<double>(utf8Length(op.text))});
    }
    return items;
}

}  // namespace

std::vector<double> tableCellShifts(const std::vector<TableItem>& items, double gap) {
    std::size_t cells = 0;
    for (const TableItem& item : items)
        if (item.cell >= 0) cells = std::max(cells, static_cast<std::size_t>(item.cell) + 1);
    // need[j][i]: how much further right column i must start than column j
    // where an item of j is followed by one of i on a line.
    std::vector<std::vector<std::optional<double>>> need(cells, std::vector<std::optional<double>>(cells));
    for (std::size_t k = 1; k < items.size(); ++k) {
        const TableItem& before = items[k - 1];
        const TableItem& item = items[k];
        if (before.line != item.line || before.cell >= item.cell || before.cell < 0) continue;
        const double wanted = before.x + before.width + gap - item.x;
        std::optional<double>& n = need[static_cast<std::size_t>(before.cell)][static_cast<std::size_t>(item.cell)];
        n = std::max(n.value_or(wanted), wanted);
    }
    std::vector<double> shifts(cells, 0.0);
    for (std::size_t i = 0; i < cells; ++i) {
        double shift = i > 0 ? shifts[i - 1] : 0.0;
        for (std::size_t j = 0; j < i; ++j)
            if (need[j][i]) shift = std::max(shift, shifts[j] + *need[j][i]);
        shifts[i] = shift;
    }
    return shifts;
}

ReportLayout ReportLayout::forShownKind(const StatedKind& shownKind) {
    // A full whole-loan page holds 2 x 26 = 52 biweekly rows or 4 x 12 = 48 monthly ones.
    if (shownKind.biweekly()) return {26, 2, 48, "BiweeklyPay"};
    return {12, 4, 50, "MonthlyPay"};
}

std::string plainPrintedNumber(double value, int significantDigits) {
    const std::string digits = plainNumberText(value, significantDigits, LeadingZero::Keep);
    // The first position is kept for the sign, so the digits "12.5" become " 12.5 " and "-3"
    // becomes "-3 ". Reading the front needs a text that is not empty.
    return (digits.front() == '-' ? "" : " ") + digits + " ";
}

std::string plainPrintedNumber(Money value) {
    std::string digits = value.fileText();
    // A file text without a zero before the point gets one here: ".5" becomes "0.5". The next line
    // does the same behind a minus sign, turning "-.5" into "-0.5".
    if (digits.front() == '.') digits.insert(0, "0");
    if (digits.rfind("-.", 0) == 0) digits.insert(1, "0");
    return (digits.front() == '-' ? "" : " ") + digits + " ";
}

std::optional<int> selectedReportYear(std::string_view typed, const LocaleRules& locale) {
    const std::optional<double> number = locale.parseNumber(typed);
    if (!number) return std::nullopt;
    const std::optional<std::int64_t> whole = integerPart(*number);
    // The bounds, themselves included, keep the cast to int in range; anything beyond them counts
    // as no year.
    if (!whole || *whole < -1'000'000 || *whole > 1'000'000) return std::nullopt;
    return static_cast<int>(*whole);
}

bool reportYearHasPayments(const LoanFile& loan, const ReportRequest& request, const LocaleRules& locale) {
    // The typed year is not looked at for a whole-loan report; one record is enough. Single-year
    // reports use the same test as the builder's search, so the answer agrees with what would be
    // printed.
    if (isWholeLoan(request.kind)) return !loan.records.empty();
    const std::optional<int> year = selectedReportYear(request.yearText, locale);
    if (!year) return false;
    const bool byCalendarYear = request.kind == ReportKind::CalendarYear;
    return std::any_of(loan.records.begin(), loan.records.end(),
                       [&](const PaymentRecord& r) { return inSelectedYear(r, *year, byCalendarYear); });
}

ReportStream buildReport(const LoanFile& loan, const ReportRequest& request, const LocaleRules& locale) {
    return ReportBuilder(loan, request, locale).build();
}

ReportStream buildNothingToPrintReport(const ReportRequest& request) {
    StreamWriter out;
    out.font(10, true);
    if (isWholeLoan(request.kind))
        wholeLoanHead(out, request.kind == ReportKind::EntireLoanByCalendarYear ? kCalendarTitle : kAnniversaryTitle);
    else singleYearTitle(out);
    out.font(10, true);
    out.blankLines(1);
    out.line(col::kBlock, std::string(kNoLoanToPrint));
    return out.take();
}

ReportStream buildReportFromWorkFile(const std::optional<std::string>& workFileBytes, const ReportRequest& request,
                                     const LocaleRules& locale) {
    if (!workFileBytes) return buildNothingToPrintReport(request);
    auto read = readLoanFile(*workFileBytes);
    if (read) return buildReport(*read, request, locale);
    return buildNothingToPrintReport(request);
}

std::string renderReportText(const ReportStream& stream) {
    const std::vector<double> shifts = tableCellShifts(textTableItems(stream), kTextTableGap);
    auto shiftOf = [&shifts](int cell) {
        const auto index = static_cast<std::size_t>(cell);
        return cell >= 0 && index < shifts.size() ? static_cast<std::size_t>(shifts[index]) : 0;
    };
    std::string out;
    std::string line;
    std::size_t length = 0;  // characters on the current line
    bool lineStarted = false;
    int page = 1;
    auto endLine = [&] {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line;
        out += '\n';
        line.clear();
        length = 0;
        lineStarted = false;
    };
    auto place = [&](int column, const std::string& text, int cell) {
        if (column > 0) {
            const auto target = static_cast<std::size_t>(column - 1) + shiftOf(cell);
            if (length > target) endLine();
            appendUntilColumn(line, length, target);
        }
        line += text;
        length += utf8Length(text);
        lineStarted = true;
    };
    bool inHead = false;  // plain text never fills a page: no running heads
    for (const ReportOp& op : stream) {
        if (inHead && op.kind != Kind::RunningHeadEnd) continue;
        switch (op.kind) {
        case Kind::Font: break;
        case Kind::Text: place(op.column, op.text, op.cell); break;
        case Kind::PageNumber: place(op.column, plainPrintedNumber(page), ReportOp::kNoCell); break;
        case Kind::EndLine: endLine(); break;
        case Kind::BlankLine:
            if (lineStarted) endLine();
            endLine();
            break;
        case Kind::NewPage:
            if (lineStarted) endLine();
            out += '\f';
            ++page;
            break;
        case Kind::RunningHeadBegin: inHead = true; break;
        case Kind::RunningHeadEnd: inHead = false; break;
        case Kind::KeepBegin:
        case Kind::KeepEnd: break;
        }
    }
    if (lineStarted) endLine();
    return out;
}

ReportYearLists reportYearLists(const MainInputs& inputs, std::string_view yearOrMonthCaption, Date today,
                                const LocaleRules& locale) {
    ReportYearLists lists;
    lists.calendarYearText = fourDigits(calendarYear(today));
    const std::optional<double> term = locale.parseNumber(inputs.term);
    const std::optional<Date> start = locale.parseDate(inputs.start, today);
    if (!term || !start) return lists;

    std::optional<double> years;
    if (yearOrMonthCaption == "Years") years = *term;
    else if (!isBiweeklyKind(inputs.kind)) years = integerPart((*term + 11) / 12);
    else years = raiseToWhole(*term / 26);  // the schedule's 26 payments a year
    if (!years) return lists;

    const int startYear = calendarYear(*start);
    int i = 0;
    for (; i <= *years - 1 && i < kMaxListedYears; ++i) {
        lists.calendarYears.push_back(std::to_string(startYear + i));
        lists.anniversaryYears.push_back(std::to_string(i + 1));
    }
    lists.calendarYears.push_back(std::to_string(startYear + i));
    // The current year when the loan has it, else the loan's year nearest to it:
    // a loan paid off years ago would otherwise offer an empty page.
    const int thisYear = calendarYear(today);
    lists.calendarYearText = fourDigits(std::clamp(thisYear, startYear, startYear + i));
    return lists;
}

}  // namespace quorvale
