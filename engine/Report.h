// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printed amortization reports as a stream of printer operations: fonts,
// text at character columns, line ends, new pages and the page number. The
// same stream goes to the printer (render/) and to plain text (the command line).

#include "engine/Inputs.h"
#include "engine/LoanFile.h"
#include "engine/LocaleRules.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale {

enum class ReportKind {
    EntireLoanByAnniversaryYear,  // Command2
    EntireLoanByCalendarYear,     // Command3
    AnniversaryYear,              // Command5, the year typed into CAYear
    CalendarYear,                 // Command4, the year typed into CYear
};

struct ReportFont {
    std::string name = "Arial";
    double points = 10;
    bool bold = true;
    bool operator==(const ReportFont&) const = default;
};

struct ReportOp {
    enum class Kind {
        Font,        // the font in force from here on
        Text,        // `text` at `column` (1-based; 0 = straight after the previous item)
        PageNumber,  // the current page number as a plain number, at `column` as Text
        EndLine,     // to column 1 of the next line
        BlankLine,   // an empty line in the size in force
        NewPage,
        // The operations up to RunningHeadEnd are not printed here: they are
        // the head of every page that a printer starts by itself because the
        // page is full (the page number, the loan block, the column heading).
        RunningHeadBegin,
        RunningHeadEnd,
        // The lines up to KeepEnd go on one page: when they do not fit on
        // what is left of the page, a printer starts the next page for them.
        KeepBegin,
        KeepEnd,
    };
    Kind kind = Kind::EndLine;
    int column = 0;
    std::string text;  // UTF-8
    ReportFont font;
    // The table column of a heading, payment row or group total item
    // (TableCell); kNoCell for every other item.
    int cell = kNoCell;

    static constexpr int kNoCell = -1;

    bool operator==(const ReportOp&) const = default;
};

using ReportStream = std::vector<ReportOp>;

// The columns of the table, left to right. The items of one column (its
// heading, the rows' values, the group totals) move together when a wide
// figure needs room.
enum TableCell : int {
    kYearCell,
    kPayNumberCell,
    kDateCell,
    kRateCell,
    kPaymentCell,
    kInterestCell,
    kPrincipalCell,
    kExtraCell,
    kBalanceCell,
    kTableCells
};

// An item of the table as placed at its column, before any move: on which
// line, in which column, where it starts and how wide it is drawn.
struct TableItem {
    std::size_t line = 0;
    int cell = 0;
    double x = 0;
    double width = 0;
};

// How far each table column moves right so that on every line each item
// starts at least `gap` after the item before it ends. Items are given line
// by line, left to right. The moves never decrease from column to column, so
// the columns keep their order and every gap in the table only grows; they
// are all zero when the figures fit their columns.
std::vector<double> tableCellShifts(const std::vector<TableItem>& items, double gap);

struct ReportRequest {
    ReportKind kind = ReportKind::EntireLoanByAnniversaryYear;
    // The loan kind shown in the main window: Biweekly selects the biweekly
    // layout, any other the monthly one.
    StatedKind shownKind;
    // The text of CAYear or CYear as typed (the single-year reports).
    std::string yearText;
};

// The layout constants of a loan kind.
struct ReportLayout {
    int paymentsPerGroup;      // 12 or 26
    int groupsPerPage;         // 4 or 2 (whole-loan reports)
    int paymentHeadingColumn;  // 50 or 48
    std::string_view paymentHeading;
    static ReportLayout forShownKind(const StatedKind& shownKind);
};

// The report of a loan read from its file.
ReportStream buildReport(const LoanFile& loan, const ReportRequest& request, const LocaleRules& locale);

// What a report prints when the work file is missing or is not a loan file:
// the report's heading and one line saying there is nothing to print.
inline constexpr std::string_view kNoLoanToPrint =
    "Nothing to print: there is no loan schedule. Compute a new loan or open a loan file first.";
ReportStream buildNothingToPrintReport(const ReportRequest& request);

// The report of the work file's bytes; empty bytes (no work file) and bytes
// that are not a loan file give the nothing-to-print report.
ReportStream buildReportFromWorkFile(const std::optional<std::string>& workFileBytes, const ReportRequest& request,
                                     const LocaleRules& locale);

// The year a single-year report selects: the integer part of the number typed.
std::optional<int> selectedReportYear(std::string_view typed, const LocaleRules& locale);
// Whether a single-year report finds any payment of its year.
bool reportYearHasPayments(const LoanFile& loan, const ReportRequest& request, const LocaleRules& locale);

// A number printed plainly: a blank (or "-") for the sign, the digits, a blank.
std::string plainPrintedNumber(double value, int significantDigits = 15);
std::string plainPrintedNumber(Money value);

// The stream as plain text: one line per printed line, items at their
// character columns (an item whose column is already passed goes to that
// column of the next line), pages separated by a form feed. Table columns
// move right where a figure is too long for its column, so that the values
// of a row stay on one line, two blanks apart.
std::string renderReportText(const ReportStream& stream);

// ---- the lists of frmPrint --------------------------------------------------

struct ReportYearLists {
    std::vector<std::string> anniversaryYears;  // CAYear: "1", "2", ...
    std::vector<std::string> calendarYears;     // CYear: "1997", "1998", ...
    std::string calendarYearText;               // CYear's text: the current year, or the loan's year nearest to it
};

// Longest list offered: the years a 16-bit payment count can reach.
inline constexpr int kMaxListedYears = 32767 / 12 + 1;

// Fills the lists from the main window's inputs. A term or starting date that
// does not read fills no list.
ReportYearLists reportYearLists(const MainInputs& inputs, std::string_view yearOrMonthCaption, Date today,
                                const LocaleRules& locale);

}  // namespace quorvale
