// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestValues.h"
#include "engine/Report.h"
#include "engine/testing/TestLoans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>

namespace quorvale {
namespace {

using namespace std::chrono;

using namespace test_values;

using test_loans::TestLoan;
using test_loans::workFile;

// The example loan: 100,000 dollars at 7.5 percent for 30 years from November 10,
// 1997, with the summary of the loan file's example as stored.
LoanFile exampleLoan() {
    // The schedule comes from the default TestLoan. Only the summary is replaced, by fixed figures
    // that tests compare to the cent: 100,000 borrowed plus 151,715.60 interest makes 251,715.60
    // paid.
    LoanFile loan = workFile({});
    loan.summary = LoanSummary{m("151715.6"), m("251715.6"), m("251715.6"), Money()};
    return loan;
}

ReportStream report(const LoanFile& loan, ReportKind kind, std::string yearText = {},
                    const std::optional<StatedKind>& shownKind = {}) {
    // Without a shownKind the layout follows the kind stored in the loan; passing one lets a test
    // make the two differ.
    ReportRequest request;
    request.kind = kind;
    request.shownKind = shownKind.value_or(loan.header.kind);
    request.yearText = std::move(yearText);
    return buildReport(loan, request, LocaleRules());
}

using Page = std::vector<std::string>;

// The rendered text, split into pages of lines.
std::vector<Page> pagesOf(const ReportStream& stream) {
    // Starts with one page, so pages.front() and pages[0] exist even for an empty stream.
    std::vector<Page> pages(1);
    std::istringstream in(renderReportText(stream));
    std::string line;
    while (std::getline(in, line)) {
        // The renderer puts the form feed before the first line of the new page, so it arrives
        // here as the first character of a line. It is removed so that columns still count from 1.
        // Two in a row open two pages.
        while (!line.empty() && line.front() == '\f') {
            pages.emplace_back();
            line.erase(0, 1);
        }
        pages.back().push_back(line);
    }
    return pages;
}

bool contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

// Counts lines and not occurrences: a line that holds the text twice adds one.
int countLines(const std::vector<Page>& pages, std::string_view part) {
    int n = 0;
    for (const Page& p : pages)
        for (const std::string& line : p) n += contains(line, part) ? 1 : 0;
    return n;
}

int countLines(const Page& page, std::string_view part) { return countLines(std::vector<Page>{page}, part); }

// The lines that are payment rows: they carry a date at column 25.
std::vector<std::string> rows(const Page& page) {
    // Column 25 is index 24, so the slashes of 12/10/1997 fall on indexes 26 and 29. The date ends
    // at index 33, and a size above 34 asks for more text after it. The Loan Starting Date line
    // has its slashes at 32 and 35 and is not taken for a row.
    std::vector<std::string> out;
    for (const std::string& line : page)
        if (line.size() > 34 && line[26] == '/' && line[29] == '/') out.push_back(line);
    return out;
}

// A string of blanks becomes empty: the first erase removes everything, and in the second npos + 1
// wraps to 0.
std::string trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The group label of a total line: the text from column 6 up to column 50.
std::string label(const std::string& line) { return line.size() > 5 ? trimmed(line.substr(5, 44)) : std::string(); }

// The total lines: a label at column 6 that ends in "Total".
std::vector<std::string> totalLines(const Page& page) {
    // The summary lines begin at column 10 and fail the test for a character at index 5. A payment
    // row that passes it drops out because its label does not end in "Total". The length is
    // checked before the compare, since size() - 5 would wrap for a shorter label.
    std::vector<std::string> out;
    for (const std::string& line : page) {
        const std::string l = label(line);
        if (line.rfind("     ", 0) == 0 && line.size() > 5 && line[5] != ' ' && l.size() > 5 &&
            l.compare(l.size() - 5, 5, "Total") == 0)
            out.push_back(line);
    }
    return out;
}

std::vector<std::string> totalLines(const std::vector<Page>& pages) {
    std::vector<std::string> out;
    for (const Page& p : pages)
        for (const std::string& line : totalLines(p)) out.push_back(line);
    return out;
}

// The text of a line from column `column` to the next run of two blanks.
std::string field(const std::string& line, int column) {
    // Columns count from 1. The search for two blanks starts at index 1, so a value with one or
    // two blanks before it is still found: " 1" at column 6 gives "1". A text with double blanks
    // inside, such as "Year  1  Total", would be cut after "Year", so group labels go through
    // label() instead.
    if (line.size() < static_cast<std::size_t>(column)) return {};
    const std::string rest = line.substr(static_cast<std::size_t>(column - 1));
    return trimmed(rest.substr(0, rest.find("  ", 1)));
}

// A line with the texts at their columns.
std::string lineOf(std::initializer_list<std::pair<int, std::string>> items) {
    // resize pads with blanks up to the column but would also cut a line that is already longer,
    // so items must be given from left to right without overlap. {5, "Year"} and {13, "Pay #"}
    // give four blanks, Year, four blanks, Pay #.
    std::string line;
    for (const auto& [column, text] : items) {
        line.resize(static_cast<std::size_t>(column - 1), ' ');
        line += text;
    }
    return line;
}

// The operations printed where they stand: without the running heads, which
// a printer repeats only at the top of a page it starts itself.
ReportStream withoutRunningHeads(const ReportStream& s) {
    ReportStream out;
    bool inHead = false;
    for (const ReportOp& op : s) {
        if (op.kind == ReportOp::Kind::RunningHeadBegin || op.kind == ReportOp::Kind::RunningHeadEnd)
            inHead = op.kind == ReportOp::Kind::RunningHeadBegin;
        else if (!inHead) out.push_back(op);
    }
    return out;
}

std::vector<ReportOp> textOps(const ReportStream& s) {
    std::vector<ReportOp> out;
    for (const ReportOp& op : withoutRunningHeads(s))
        if (op.kind == ReportOp::Kind::Text) out.push_back(op);
    return out;
}

const ReportOp* findText(const ReportStream& s, std::string_view text) {
    bool inHead = false;
    for (const ReportOp& op : s) {
        if (op.kind == ReportOp::Kind::RunningHeadBegin || op.kind == ReportOp::Kind::RunningHeadEnd)
            inHead = op.kind == ReportOp::Kind::RunningHeadBegin;
        else if (!inHead && op.kind == ReportOp::Kind::Text && op.text == text) return &op;
    }
    return nullptr;
}

// The font in force at the first text op that equals `text`.
std::optional<ReportFont> fontAt(const ReportStream& s, std::string_view text) {
    // Follows the Font operations in order, those inside running heads included, unlike findText.
    // A text that stands both in a head and on the page is judged at whichever comes first.
    ReportFont font;
    for (const ReportOp& op : s) {
        if (op.kind == ReportOp::Kind::Font) font = op.font;
        if (op.kind == ReportOp::Kind::Text && op.text == text) return font;
    }
    return std::nullopt;
}

// ---- the loan block, the heading and the rows -------------------------------
// The figures of the rows come from the worked example, by hand at four
// places: payment 699.2145; the first month's interest 100,000 · 7.5 / 1200 =
// 625.00, principal 74.2145, balance 99,925.7855; the second record 624.5362,
// 99,851.1072; year 1 pays 12 · 699.2145 = 8,390.57, of it 7,468.7397 interest
// and 921.8343 principal. The summary is the example's as stored: 360 · 699.21
// = 251,715.60, less the 100,000 borrowed 151,715.60.

TEST(Report, PrintsTheLoanBlockHeadingAndRowsWithTheirColumnsAndFonts) {
    const ReportStream s = report(exampleLoan(), ReportKind::EntireLoanByAnniversaryYear);
    struct Expected {
        const char* text;
        int column;
        double points;
        bool bold;
    };
    // These are whole operations as the stream holds them. Numbers in the loan block end in a
    // blank, as in "100000 ", the form plainPrintedNumber gives; the rendered lines in the next
    // test have no blank at their end.
    const Expected expected[] = {
        {"page ", 120, 10, false},
        {"Quorvale: Loan Amortization Based on Anniversary Year", 18, 12, true},
        {"Loan Description:   Home", 10, 10, true},
        {"Amount of Loan ($):  100000 ", 10, 10, true},
        {"Initial Interest Rate (%):  7.5 ", 50, 10, true},
        {"Months in Loan:  360 ", 90, 10, true},
        {"Loan Starting Date:  11/10/1997", 10, 10, true},
        {"Loan Type:  Fixed Rate", 50, 10, true},
        {"Year", 5, 10, true},
        {"Pay #", 13, 10, true},
        {"Date", 27, 10, true},
        {"Rate", 38, 10, true},
        {"MonthlyPay", 50, 10, true},
        {"Interest", 65, 10, true},
        {"Principle", 77, 10, true},
        {"Extra Pay", 91, 10, true},
        {"Balance", 107, 10, true},
        // The first payment of the example loan.
        {"12/10/1997", 25, 10, false},
        {" 7.5 %", 40, 10, false},
        {"$699.21", 55, 10, false},
        {"$625.00", 70, 10, false},
        {"$74.21", 83, 10, false},
        {"$99,925.79", 115, 10, false},
        {"Year  1  Total", 6, 10, true},
        {"$8,390.57", 50, 10, true},
        {"Total Interest Payment:  $151,715.60", 10, 10, true},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.text);
        const ReportOp* op = findText(s, e.text);
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->column, e.column);
        const auto font = fontAt(s, e.text);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->name, "Arial");
        EXPECT_EQ(font->points, e.points);
        EXPECT_EQ(font->bold, e.bold);
    }
    // The first row: year and payment number from the tags' fifth and eighth characters.
    const auto ops = textOps(s);
    // Year and payment number are both " 1", so their text cannot tell them apart; they are found
    // by their place before the date. After the date come rate, payment, interest and principal,
    // which puts the extra payment at + 5.
    const auto first = std::find_if(ops.begin(), ops.end(), [](const ReportOp& op) { return op.text == "12/10/1997"; });
    ASSERT_GE(first - ops.begin(), 2);
    EXPECT_EQ((first - 2)->text, " 1");
    EXPECT_EQ((first - 2)->column, 6);
    EXPECT_EQ((first - 1)->text, " 1");
    EXPECT_EQ((first - 1)->column, 13);
    EXPECT_EQ((first + 5)->text, "$0.00");
    EXPECT_EQ((first + 5)->column, 98);
}

TEST(Report, RendersAsTextAtCharacterColumns) {
    const std::vector<Page> pages = pagesOf(report(exampleLoan(), ReportKind::EntireLoanByAnniversaryYear));
    const Page& p = pages.front();
    ASSERT_GE(p.size(), 13u);
    EXPECT_EQ(p[0], std::string(119, ' ') + "page  1");
    EXPECT_EQ(p[1], "");
    EXPECT_EQ(p[3], "");
    EXPECT_EQ(p[4], std::string(17, ' ') + "Quorvale: Loan Amortization Based on Anniversary Year");
    EXPECT_EQ(p[5], std::string(9, ' ') + "Loan Description:   Home");
    EXPECT_EQ(p[6], lineOf({{10, "Amount of Loan ($):  100000"},
                            {50, "Initial Interest Rate (%):  7.5"},
                            {90, "Months in Loan:  360"}}));
    EXPECT_EQ(p[7], lineOf({{10, "Loan Starting Date:  11/10/1997"}, {50, "Loan Type:  Fixed Rate"}}));
    EXPECT_EQ(p[8], "");
    EXPECT_EQ(p[9], lineOf({{5, "Year"},
                            {13, "Pay #"},
                            {27, "Date"},
                            {38, "Rate"},
                            {50, "MonthlyPay"},
                            {65, "Interest"},
                            {77, "Principle"},
                            {91, "Extra Pay"},
                            {107, "Balance"}}));
    EXPECT_EQ(p[10], lineOf({{6, " 1"},
                             {13, " 1"},
                             {25, "12/10/1997"},
                             {40, " 7.5 %"},
                             {55, "$699.21"},
                             {70, "$625.00"},
                             {83, "$74.21"},
                             {98, "$0.00"},
                             {115, "$99,925.79"}}));
    EXPECT_EQ(p[11], lineOf({{6, " 1"},
                             {13, " 2"},
                             {25, "01/10/1998"},
                             {40, " 7.5 %"},
                             {55, "$699.21"},
                             {70, "$624.54"},
                             {83, "$74.68"},
                             {98, "$0.00"},
                             {115, "$99,851.11"}}));
    EXPECT_EQ(p[22],
              lineOf({{6, "Year  1  Total"}, {50, "$8,390.57"}, {64, "$7,468.74"}, {76, "$921.83"}, {90, "$0.00"}}));
}

TEST(Report, TextPutsAnItemWhoseColumnIsPassedOnTheNextLine) {
    ReportStream s;
    auto text = [&s](int column, std::string t) {
        ReportOp op;
        op.kind = ReportOp::Kind::Text;
        op.column = column;
        op.text = std::move(t);
        s.push_back(op);
    };
    auto simple = [&s](ReportOp::Kind kind) {
        ReportOp op;
        op.kind = kind;
        s.push_back(op);
    };
    text(3, "abcdefgh");
    text(5, "x");  // passed: column 5 of the next line
    text(6, "y");  // exactly at the position: stays
    simple(ReportOp::Kind::EndLine);
    simple(ReportOp::Kind::BlankLine);
    text(2, "\xC3\xA9t\xC3\xA9");  // columns count characters, not bytes
    text(6, "z");
    simple(ReportOp::Kind::NewPage);
    text(1, "page");
    simple(ReportOp::Kind::PageNumber);
    simple(ReportOp::Kind::EndLine);
    EXPECT_EQ(renderReportText(s), "  abcdefgh\n    xy\n\n \xC3\xA9t\xC3\xA9 z\n\fpage 2\n");
}

// ---- pages, groups and the end of the loan ------------------------------------

TEST(Report, ThirtyYearLoanByAnniversaryYearPrintsEightPagesWithOneTotalPerYear) {
    const std::vector<Page> pages = pagesOf(report(exampleLoan(), ReportKind::EntireLoanByAnniversaryYear));
    ASSERT_EQ(pages.size(), 8u);
    for (int year = 1; year <= 30; ++year)
        EXPECT_EQ(countLines(pages, "Year  " + std::to_string(year) + "  Total"), 1) << year;
    EXPECT_EQ(totalLines(pages).size(), 30u);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(totalLines(pages[i]).size(), 4u) << i;
        EXPECT_EQ(rows(pages[i]).size(), 48u) << i;
        EXPECT_EQ(countLines(pages[i], "page  " + std::to_string(i + 1)), 1) << i;
        EXPECT_EQ(countLines(pages[i], "Loan Description:"), 1);
        EXPECT_EQ(countLines(pages[i], "MonthlyPay"), 1);
        EXPECT_EQ(countLines(pages[i], "Total Interest Payment:"), 0);
    }
    EXPECT_EQ(countLines(pages, "Based on Anniversary Year"), 1);  // the title on page 1 only
    const std::vector<std::string> lastTotals = totalLines(pages[7]);
    ASSERT_EQ(lastTotals.size(), 2u);
    EXPECT_EQ(label(lastTotals[0]), "Year  29  Total");
    EXPECT_EQ(label(lastTotals[1]), "Year  30  Total");
    EXPECT_EQ(field(lastTotals[1], 50), "$8,390.57");
    EXPECT_EQ(rows(pages[7]).size(), 24u);
    EXPECT_EQ(countLines(pages[7], "page  8"), 1);
    EXPECT_EQ(countLines(pages[7], "Total Interest Payment:  $151,715.60"), 1);
    // The later page head: a blank line, the page number, two blank lines.
    EXPECT_EQ(pages[1][0], "");
    EXPECT_EQ(trimmed(pages[1][1]), "page  2");
    EXPECT_EQ(pages[1][2], "");
    EXPECT_EQ(pages[1][3], "");
    EXPECT_EQ(field(pages[1][4], 10), "Loan Description:");
}

TEST(Report, TwentyYearLoanEndsOnPageFiveWithoutASixthPage) {
    TestLoan terms;
    terms.payments = 240;
    const LoanFile loan = workFile(terms);
    ASSERT_LT(loan.records.back().balance, Money::fromUnits(5000));
    const ReportStream s = report(loan, ReportKind::EntireLoanByAnniversaryYear);
    EXPECT_EQ(std::count_if(s.begin(), s.end(), [](const ReportOp& op) { return op.kind == ReportOp::Kind::NewPage; }),
              4);
    const std::vector<Page> pages = pagesOf(s);
    ASSERT_EQ(pages.size(), 5u);
    EXPECT_EQ(totalLines(pages[4]).size(), 4u);
    EXPECT_EQ(countLines(pages[4], "Year  20  Total"), 1);
    EXPECT_EQ(countLines(pages[4], "Total Payment:  "), 1);
}

TEST(Report, AnUnfinishedBalanceAtThePageEndStartsAnotherPage) {
    // A schedule that stops at 240 payments with money still owed: the next
    // page repeats the loan block and heading, finds the end and prints the summary.
    TestLoan terms;
    LoanFile loan = workFile(terms);
    // Cutting the 360 payments at 240 leaves a large balance in the last record just where the
    // fifth page is full. That balance is what separates this case from the one before.
    loan.records.resize(240);
    const std::vector<Page> pages = pagesOf(report(loan, ReportKind::EntireLoanByAnniversaryYear));
    ASSERT_EQ(pages.size(), 6u);
    EXPECT_TRUE(rows(pages[5]).empty());
    EXPECT_EQ(countLines(pages[5], "MonthlyPay"), 1);
    EXPECT_EQ(countLines(pages[5], "Total Interest Payment:"), 1);
}

TEST(Report, LoanPaidOffMidYearEndsWithAPartialTotalAndTheSavings) {
    TestLoan terms;
    terms.extras = {{1, Money::fromWhole(40000)}, {30, Money::fromWhole(30000)}, {40, Money::fromWhole(25000)}};
    const LoanFile loan = workFile(terms);
    const PaymentRecord& last = loan.records.back();
    ASSERT_EQ(last.balance, Money());
    ASSERT_NE(last.number() % 12, 0);
    const std::vector<Page> pages = pagesOf(report(loan, ReportKind::EntireLoanByAnniversaryYear));
    const std::vector<std::string> totals = totalLines(pages);
    ASSERT_EQ(static_cast<int>(totals.size()), last.year());
    // The partial year sums only its printed payments.
    const int lastYear = last.year();
    {
        Money pay, interest, principal, extra;
        for (const PaymentRecord& r : loan.records)
            if (r.year() == lastYear) {
                pay += r.payment;
                interest += r.interest;
                principal += r.principal;
                extra += r.extra;
            }
        const LocaleRules us;
        const std::string& line = totals.back();
        EXPECT_EQ(label(line), "Year  " + std::to_string(lastYear) + "  Total");
        EXPECT_EQ(field(line, 50), us.currency(pay));
        EXPECT_EQ(field(line, 64), us.currency(interest));
        EXPECT_EQ(field(line, 76), us.currency(principal));
        EXPECT_EQ(field(line, 90), us.currency(extra));
    }
    EXPECT_EQ(rows(pages.back()).size(), static_cast<std::size_t>(last.number() - 48 * (pages.size() - 1)));
    const LocaleRules us;
    EXPECT_EQ(countLines(pages.back(),
                         "Total Payment Without Any Early Payment:  " + us.currency(loan.summary->withoutPrepayments)),
              1);
    EXPECT_EQ(countLines(pages.back(), "Interest Saved From The Extra Principle Payments:  " +
                                           us.currency(loan.summary->interestSaved)),
              1);
}

TEST(Report, NewLoanSummaryShowsOnlyTheTwoTotals) {
    const ReportStream s = report(exampleLoan(), ReportKind::EntireLoanByAnniversaryYear);
    const std::vector<Page> pages = pagesOf(s);
    const Page& last = pages.back();
    const auto at =
        std::find_if(last.begin(), last.end(), [](const std::string& l) { return contains(l, "Year  30  Total"); });
    ASSERT_NE(at, last.end());
    const Page tail(at + 1, last.end());
    EXPECT_EQ(tail, (Page{"", "", std::string(9, ' ') + "Total Interest Payment:  $151,715.60", "",
                          std::string(9, ' ') + "Total Payment:  $251,715.60", ""}));
    EXPECT_EQ(findText(s, "Total Payment Without Any Early Payment:  $251,715.60"), nullptr);
}

TEST(Report, SavingsOfOneDollarOrLessAreNotShown) {
    LoanFile loan = exampleLoan();
    // The limit itself is excluded: exactly 1 hides the line, and 1.0001 below shows it although
    // both would print as $1.00.
    loan.summary->interestSaved = Money::fromWhole(1);
    EXPECT_EQ(countLines(pagesOf(report(loan, ReportKind::EntireLoanByAnniversaryYear)), "Interest Saved From"), 0);
    loan.summary->interestSaved = m("1.0001");
    EXPECT_EQ(countLines(pagesOf(report(loan, ReportKind::EntireLoanByAnniversaryYear)), "Interest Saved From"), 1);
}

TEST(Report, BiweeklyLayoutPrintsTwoGroupsOfTwentySixToAPage) {
    // A biweekly year has 26 payments, so 780 make 30 groups. Two to a page gives 15 pages of 52
    // rows, with no partial group at the end.
    TestLoan terms;
    terms.kind = LoanKind::Biweekly;
    terms.payments = 780;
    const ReportStream s = report(workFile(terms), ReportKind::EntireLoanByAnniversaryYear);
    const ReportOp* heading = findText(s, "BiweeklyPay");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->column, 48);
    EXPECT_EQ(findText(s, "MonthlyPay"), nullptr);
    const std::vector<Page> pages = pagesOf(s);
    ASSERT_EQ(pages.size(), 15u);
    for (const Page& p : pages) {
        EXPECT_EQ(totalLines(p).size(), 2u);
        EXPECT_EQ(rows(p).size(), 52u);
    }
    EXPECT_EQ(label(totalLines(pages[0])[1]), "Year  2  Total");
}

TEST(Report, LayoutFollowsTheShownKindNotTheStoredOne) {
    TestLoan terms;
    terms.payments = 120;
    const LoanFile loan = workFile(terms);  // stored "Fixed Rate"
    const ReportStream s = report(loan, ReportKind::EntireLoanByAnniversaryYear, {}, LoanKind::Biweekly);
    EXPECT_NE(findText(s, "BiweeklyPay"), nullptr);
    EXPECT_NE(findText(s, "Loan Type:  Fixed Rate"), nullptr);
    const std::vector<Page> pages = pagesOf(s);
    EXPECT_EQ(rows(pages[0]).size(), 52u);
    // Groups of 26 records labelled by their last record's year tag.
    EXPECT_EQ(label(totalLines(pages[0])[0]), "Year  3  Total");
    EXPECT_NE(findText(report(loan, ReportKind::EntireLoanByAnniversaryYear, {}, LoanKind::Adjustable), "MonthlyPay"),
              nullptr);
}

// ---- by calendar year ---------------------------------------------------------

TEST(Report, CalendarYearGroupsRunFromJanuaryToDecember) {
    TestLoan terms;
    terms.start = 2020y / May / 15;  // first payment in June 2020
    terms.payments = 180;
    const ReportStream s = report(workFile(terms), ReportKind::EntireLoanByCalendarYear);
    EXPECT_NE(findText(s, "Quorvale: Loan Amortization Based on Calendar Year"), nullptr);
    const std::vector<Page> pages = pagesOf(s);
    const std::vector<std::string> totals = totalLines(pages);
    ASSERT_EQ(totals.size(), 16u);  // Jun 2020 .. May 2035
    EXPECT_EQ(label(totals[0]), "2020  Total");
    EXPECT_EQ(label(totals[1]), "2021  Total");
    EXPECT_EQ(label(totals[15]), "2035  Total");
    const std::vector<std::string> firstPage = rows(pages[0]);
    ASSERT_EQ(firstPage.size(), 7u + 12 + 12 + 12);
    EXPECT_EQ(field(firstPage[0], 25), "06/15/2020");
    EXPECT_EQ(field(firstPage[6], 25), "12/15/2020");
    EXPECT_EQ(field(firstPage[7], 25), "01/15/2021");
    // The year column still shows the loan year.
    EXPECT_EQ(field(firstPage[7], 6), "1");
    EXPECT_EQ(field(firstPage[12], 6), "2");
    // Four groups to a page whatever their length; the last group is Jan..May.
    EXPECT_EQ(pages.size(), 4u);
    EXPECT_EQ(totalLines(pages[3]).size(), 4u);
    EXPECT_EQ(rows(pages[3]).size(), 12u + 12 + 12 + 5);
}

LoanFile biweeklyWith27DatesIn2015() {
    TestLoan terms;
    terms.kind = LoanKind::Biweekly;
    terms.payments = 130;
    terms.start = 2014y / December / 18;  // payments on Jan 1 and Dec 31, 2015
    return workFile(terms);
}

TEST(Report, BiweeklyCalendarYearWithTwentySevenDatesIsSplitTwentySixAndOne) {
    const LoanFile loan = biweeklyWith27DatesIn2015();
    ASSERT_EQ(loan.records[26].date, 2015y / December / 31);
    const std::vector<Page> pages = pagesOf(report(loan, ReportKind::EntireLoanByCalendarYear));
    const std::vector<std::string> firstPage = totalLines(pages[0]);
    // A group holds at most 26 payments, so payment 27 forms a group of its own under the same
    // label. It counts as one of the two groups of the page, which is why 2016 begins on page 2.
    ASSERT_EQ(firstPage.size(), 2u);
    EXPECT_EQ(label(firstPage[0]), "2015  Total");
    EXPECT_EQ(label(firstPage[1]), "2015  Total");
    EXPECT_EQ(rows(pages[0]).size(), 27u);
    const LocaleRules us;
    EXPECT_EQ(field(firstPage[1], 50), us.currency(loan.records[26].payment));
    EXPECT_EQ(field(rows(pages[1])[0], 25), "01/14/2016");
}

TEST(Report, SpecificCalendarYearListsOnlyTheFirstTwentySixPaymentsOfSuchAYear) {
    const LoanFile loan = biweeklyWith27DatesIn2015();
    // The single-year report prints one group of at most 26 and no second one. The payment of
    // December 31 is therefore in neither the rows nor the total here, while the entire-loan
    // report prints it.
    const std::vector<Page> pages = pagesOf(report(loan, ReportKind::CalendarYear, "2015"));
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<std::string> listed = rows(pages[0]);
    ASSERT_EQ(listed.size(), 26u);
    EXPECT_EQ(field(listed.back(), 25), "12/17/2015");
    Money pay;
    for (int i = 0; i < 26; ++i) pay += loan.records[static_cast<std::size_t>(i)].payment;
    const std::vector<std::string> totals = totalLines(pages[0]);
    ASSERT_EQ(totals.size(), 1u);
    // Three blanks stand before Total here and two in the entire-loan report. label() keeps inner
    // blanks, so the difference matters.
    EXPECT_EQ(label(totals[0]), "2015   Total");
    EXPECT_EQ(field(totals[0], 50), LocaleRules().currency(pay));
}

// ---- the single-year reports ----------------------------------------------------

TEST(Report, SingleYearReportHasItsOwnHeadAndNoPageNumber) {
    const ReportStream s = report(exampleLoan(), ReportKind::AnniversaryYear, "5");
    const ReportStream printed = withoutRunningHeads(s);
    EXPECT_EQ(std::count_if(printed.begin(), printed.end(),
                            [](const ReportOp& op) {
                                return op.kind == ReportOp::Kind::PageNumber || op.kind == ReportOp::Kind::NewPage;
                            }),
              0);
    const std::vector<Page> pages = pagesOf(s);
    ASSERT_EQ(pages.size(), 1u);
    const Page& p = pages[0];
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(p[i], "") << i;
    EXPECT_EQ(p[6], std::string(32, ' ') + "Quorvale: Loan Amortization");
    EXPECT_EQ(p[9], std::string(19, ' ') + "Loan Payments for Year 5");
    EXPECT_EQ(p[10], "");
    EXPECT_EQ(field(p[11], 10), "Loan Description:");
    EXPECT_EQ(fontAt(s, "Loan Payments for Year 5"), (ReportFont{"Arial", 18, true}));
    const std::vector<std::string> listed = rows(p);
    ASSERT_EQ(listed.size(), 12u);
    EXPECT_EQ(field(listed[0], 13), "49");
    EXPECT_EQ(field(listed[11], 13), "60");
    EXPECT_EQ(totalLines(p).size(), 1u);
    EXPECT_EQ(label(totalLines(p)[0]), "Year  5  Total");
    EXPECT_EQ(countLines(p, "Total Interest Payment:  $151,715.60"), 1);  // always the whole loan
}

TEST(Report, SpecificAnniversaryYearOfTheLastPartialYear) {
    TestLoan terms;
    terms.payments = 186;  // 15.5 years: year 16 holds six payments
    const LoanFile loan = workFile(terms);
    const std::vector<Page> pages = pagesOf(report(loan, ReportKind::AnniversaryYear, "16"));
    const std::vector<std::string> listed = rows(pages[0]);
    ASSERT_EQ(listed.size(), 6u);
    EXPECT_EQ(field(listed[0], 13), "181");
    EXPECT_EQ(field(listed[5], 13), "186");
    ASSERT_EQ(totalLines(pages[0]).size(), 1u);
    EXPECT_EQ(label(totalLines(pages[0])[0]), "Year  16  Total");
    EXPECT_EQ(countLines(pages[0], "Total Payment:  "), 1);
}

TEST(Report, SpecificCalendarYearOfTheFirstPartialYear) {
    const LoanFile loan = exampleLoan();  // first payment December 1997
    const std::vector<Page> pages = pagesOf(report(loan, ReportKind::CalendarYear, "1997"));
    const std::vector<std::string> listed = rows(pages[0]);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(field(listed[0], 25), "12/10/1997");
    ASSERT_EQ(totalLines(pages[0]).size(), 1u);
    EXPECT_EQ(label(totalLines(pages[0])[0]), "1997   Total");
    EXPECT_EQ(field(totalLines(pages[0])[0], 50), "$699.21");
    // A whole calendar year: January to December.
    const std::vector<std::string> full = rows(pagesOf(report(loan, ReportKind::CalendarYear, "2000"))[0]);
    ASSERT_EQ(full.size(), 12u);
    EXPECT_EQ(field(full.front(), 25), "01/10/2000");
    EXPECT_EQ(field(full.back(), 25), "12/10/2000");
}

TEST(Report, YearWithoutPaymentsPrintsTheLoanBlockAndTheSummaryOnly) {
    const LoanFile loan = exampleLoan();
    struct Case {
        ReportKind kind;
        const char* typed;
    };
    const Case cases[] = {
        {ReportKind::AnniversaryYear, "31"}, {ReportKind::AnniversaryYear, "0"},
        {ReportKind::AnniversaryYear, "-3"}, {ReportKind::AnniversaryYear, "abc"},
        {ReportKind::AnniversaryYear, ""},   {ReportKind::AnniversaryYear, "99999999999999999999"},
        {ReportKind::CalendarYear, "2030"},  {ReportKind::CalendarYear, "1996"},
        {ReportKind::CalendarYear, "x1997"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ReportRequest request{c.kind, LoanKind::Fixed, c.typed};
        EXPECT_FALSE(reportYearHasPayments(loan, request, LocaleRules()));
        const std::vector<Page> pages = pagesOf(buildReport(loan, request, LocaleRules()));
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(countLines(pages[0], trimmed(std::string("Loan Payments for Year ") + c.typed)), 1);
        EXPECT_EQ(countLines(pages[0], "Loan Description:"), 1);
        EXPECT_EQ(countLines(pages[0], "MonthlyPay"), 1);
        EXPECT_TRUE(rows(pages[0]).empty());
        EXPECT_TRUE(totalLines(pages[0]).empty());
        EXPECT_EQ(countLines(pages[0], "Total Payment:  $251,715.60"), 1);
    }
}

TEST(Report, TypedYearUsesTheIntegerPartOfTheNumber) {
    const LoanFile loan = exampleLoan();
    // The fraction is cut, not rounded: 7.9 means year 7. The heading shows what was typed, the
    // total line shows the year used.
    const std::vector<Page> pages = pagesOf(report(loan, ReportKind::AnniversaryYear, "7.9"));
    EXPECT_EQ(countLines(pages[0], "Loan Payments for Year 7.9"), 1);
    EXPECT_EQ(label(totalLines(pages[0])[0]), "Year  7  Total");
    // The comma is read as a digit separator, giving 2027, the year of the last payments.
    EXPECT_TRUE(reportYearHasPayments(loan, {ReportKind::CalendarYear, StatedKind(), "2,027"}, LocaleRules()));
}

TEST(Report, WorkFileMissingOrNotALoanFileSaysThereIsNothingToPrint) {
    // nullopt stands for a missing work file; the others are an empty file, a single quoted line
    // and plain text.
    const std::optional<std::string> inputs[] = {std::nullopt, std::string(), std::string("\"Loan Name: \",\"x\"\r\n"),
                                                 std::string("garbage")};
    for (const auto kind : {ReportKind::EntireLoanByAnniversaryYear, ReportKind::EntireLoanByCalendarYear,
                            ReportKind::AnniversaryYear, ReportKind::CalendarYear}) {
        for (const auto& bytes : inputs) {
            const std::vector<Page> pages =
                pagesOf(buildReportFromWorkFile(bytes, {kind, LoanKind::Fixed, "3"}, LocaleRules()));
            ASSERT_EQ(pages.size(), 1u);
            // The message takes the place of the loan block while the title stays, so each kind of
            // report still gives one page.
            EXPECT_EQ(countLines(pages[0], kNoLoanToPrint), 1);
            EXPECT_EQ(countLines(pages[0], "Quorvale: Loan Amortization"), 1);
            EXPECT_EQ(countLines(pages[0], "Loan Description:"), 0);
        }
    }
}

TEST(Report, WorkFileBytesGiveTheSameReportAsTheLoan) {
    const LoanFile loan = exampleLoan();
    const ReportRequest request{ReportKind::EntireLoanByCalendarYear, LoanKind::Fixed, ""};
    // Streams are compared operation by operation, so a value lost or altered on the way through
    // the bytes fails here as soon as it changes a printed text.
    EXPECT_EQ(buildReportFromWorkFile(writeLoanFile(loan), request, LocaleRules()),
              buildReport(loan, request, LocaleRules()));
}

TEST(Report, ScheduleWithoutPaymentsPrintsTheLoanBlockAndSummary) {
    LoanFile loan = exampleLoan();
    // Without records there is no group to close and so no total line. The summary is stored apart
    // from the records and still prints.
    loan.records.clear();
    for (const auto kind : {ReportKind::EntireLoanByAnniversaryYear, ReportKind::EntireLoanByCalendarYear}) {
        const std::vector<Page> pages = pagesOf(report(loan, kind));
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(countLines(pages[0], "Loan Description:"), 1);
        EXPECT_TRUE(totalLines(pages[0]).empty());
        EXPECT_EQ(countLines(pages[0], "Total Payment:  "), 1);
    }
}

TEST(Report, PlainNumbersCarryASignBlankAndATrailingBlank) {
    // The blank in front takes the place of a minus sign. After a label it yields the double blank
    // seen in "Initial Interest Rate (%):  7.5 ".
    EXPECT_EQ(plainPrintedNumber(7.5, 7), " 7.5 ");
    EXPECT_EQ(plainPrintedNumber(-2.25), "-2.25 ");
    EXPECT_EQ(plainPrintedNumber(0.5, 7), " 0.5 ");
    EXPECT_EQ(plainPrintedNumber(12), " 12 ");
    EXPECT_EQ(plainPrintedNumber(m("100000")), " 100000 ");
    EXPECT_EQ(plainPrintedNumber(m("99925.7855")), " 99925.7855 ");
    EXPECT_EQ(plainPrintedNumber(m("-.0041")), "-0.0041 ");
    EXPECT_EQ(plainPrintedNumber(static_cast<double>(8.125f), 7), " 8.125 ");
}

// ---- the lists of frmPrint ------------------------------------------------------

TEST(ReportYearLists, FilledFromTheTermAndStartingDate) {
    struct Case {
        const char* term;
        const char* caption;
        LoanKind kind;
        std::size_t anniversaryYears;
    };
    const Case cases[] = {
        {"30", "Years", LoanKind::Fixed, 30},      {"7.5", "Years", LoanKind::Fixed, 7},
        {"360", "Months", LoanKind::Fixed, 30},    {"186", "Months", LoanKind::Adjustable, 16},
        {"181", "Months", LoanKind::Fixed, 16},    {"780", "Months", LoanKind::Biweekly, 30},
        {"390", "Months", LoanKind::Biweekly, 15}, {"391", "Months", LoanKind::Biweekly, 16},
        {"365", "Months", LoanKind::Biweekly, 15}, {"392", "Months", LoanKind::Biweekly, 16},
        {"0", "Years", LoanKind::Fixed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.term) + " " + c.caption + " " + std::string(loanKindText(c.kind)));
        MainInputs in;
        in.term = c.term;
        in.start = "11/10/1997";
        in.kind = c.kind;
        const ReportYearLists lists = reportYearLists(in, c.caption, 2024y / March / 5, LocaleRules());
        // This year, or the last year of a loan that ended before it.
        EXPECT_EQ(lists.calendarYearText, std::to_string(std::min(2024, 1997 + static_cast<int>(c.anniversaryYears))));
        ASSERT_EQ(lists.anniversaryYears.size(), c.anniversaryYears);
        ASSERT_EQ(lists.calendarYears.size(), c.anniversaryYears + 1);
        for (std::size_t i = 0; i < c.anniversaryYears; ++i) {
            EXPECT_EQ(lists.anniversaryYears[i], std::to_string(i + 1));
            EXPECT_EQ(lists.calendarYears[i], std::to_string(1997 + i));
        }
        EXPECT_EQ(lists.calendarYears.back(), std::to_string(1997 + c.anniversaryYears));
    }
}

TEST(ReportYearLists, UnreadableInputsFillNothing) {
    // One unreadable input is enough to empty both lists. The proposed year comes from the date
    // passed in and stays.
    const std::pair<const char*, const char*> inputs[] = {
        {"", "11/10/1997"}, {"abc", "11/10/1997"}, {"30", "mm/dd/yyyy"}, {"30", "13/45/1997"}, {"30", ""}};
    for (const auto& [term, start] : inputs) {
        MainInputs in;
        in.term = term;
        in.start = start;
        in.kind = LoanKind::Fixed;
        const ReportYearLists lists = reportYearLists(in, "Years", 2024y / March / 5, LocaleRules());
        EXPECT_TRUE(lists.anniversaryYears.empty()) << term << " " << start;
        EXPECT_TRUE(lists.calendarYears.empty()) << term << " " << start;
        EXPECT_EQ(lists.calendarYearText, "2024");
    }
}

// The calendar year offered first is one the loan has: this year while the
// loan runs, else its last year (paid off) or its first (not begun).
TEST(ReportYearLists, TheCalendarYearOfferedIsOneTheLoanHas) {
    MainInputs in;
    in.term = "30";
    in.start = "11/10/1997";
    in.kind = LoanKind::Fixed;
    const std::pair<Date, const char*> cases[] = {
        {2024y / March / 5, "2024"},    // within the loan
        {2040y / June / 1, "2027"},     // paid off in 2027 (a 30-year loan from November 1997)
        {1990y / January / 1, "1997"},  // before the first payment
    };
    for (const auto& [today, expected] : cases) {
        const ReportYearLists lists = reportYearLists(in, "Years", today, LocaleRules());
        EXPECT_EQ(lists.calendarYearText, expected);
        EXPECT_NE(std::find(lists.calendarYears.begin(), lists.calendarYears.end(), expected),
                  lists.calendarYears.end());
    }
}

TEST(ReportYearLists, AHugeTermIsCutToTheLongestPossibleLoan) {
    MainInputs in;
    // Too large for a 32-bit integer. Such a term is cut to kMaxListedYears, which bounds the
    // lists, and is not treated like the unreadable terms above.
    in.term = "99999999999";
    in.start = "1/1/2000";
    in.kind = LoanKind::Fixed;
    const ReportYearLists lists = reportYearLists(in, "Years", 2024y / March / 5, LocaleRules());
    EXPECT_EQ(lists.anniversaryYears.size(), static_cast<std::size_t>(kMaxListedYears));
    EXPECT_EQ(lists.calendarYears.size(), static_cast<std::size_t>(kMaxListedYears) + 1);
}

}  // namespace
}  // namespace quorvale

namespace quorvale {
namespace {

// ---- room for wide figures ------------------------------------------------------

TEST(ReportTableShifts, FiguresThatFitMoveNothing) {
    // Two lines whose items end well before the next column.
    const std::vector<TableItem> items = {{0, 0, 0, 3}, {0, 1, 10, 4}, {0, 2, 20, 4}, {1, 0, 0, 5}, {1, 2, 20, 2}};
    // An item gives line, column, start and width; the second argument is the smallest gap. Column
    // 1 ends at 10 + 4 = 14, so its neighbour could start at 15 and is already at 20. The result
    // has one shift for each column.
    EXPECT_EQ(tableCellShifts(items, 1), (std::vector<double>{0, 0, 0}));
}

TEST(ReportTableShifts, AWideFigureMovesItsNeighbourAndEveryColumnAfterIt) {
    // Line 0: column 1 ends at 10 + 12 = 22, so column 2 (at 20) must start at
    // 23 with a gap of 1: it moves 3; column 3 keeps its distance from 2.
    // Line 1: a total in column 0 reaching 18 pushes column 2 (at 19) by
    // 0 only, since the move from line 0 is larger already.
    const std::vector<TableItem> items = {{0, 0, 0, 3},  {0, 1, 10, 12}, {0, 2, 20, 4},
                                          {0, 3, 30, 4}, {1, 0, 0, 18},  {1, 2, 19, 3}};
    EXPECT_EQ(tableCellShifts(items, 1), (std::vector<double>{0, 0, 3, 3}));
    // A line whose later columns are closer together needs more: there column
    // 2's item ends at 29, 32 once moved, so column 3 (at 26) starts at 33.
    const std::vector<TableItem> tight = {{0, 0, 0, 3},  {0, 1, 10, 12}, {0, 2, 20, 4},
                                          {0, 3, 30, 4}, {1, 2, 20, 9},  {1, 3, 26, 2}};
    EXPECT_EQ(tableCellShifts(tight, 1), (std::vector<double>{0, 0, 3, 7}));
}

TEST(ReportTableShifts, TheProgramsOwnAmountsKeepTheirColumns) {
    // The example loan prints at the columns of the layout table (the row
    // and total line of RendersAsTextAtCharacterColumns): no column moves.
    const std::string text = renderReportText(report(exampleLoan(), ReportKind::AnniversaryYear, "1"));
    EXPECT_NE(text.find(lineOf({{6, " 1"},
                                {13, " 1"},
                                {25, "12/10/1997"},
                                {40, " 7.5 %"},
                                {55, "$699.21"},
                                {70, "$625.00"},
                                {83, "$74.21"},
                                {98, "$0.00"},
                                {115, "$99,925.79"}}) +
                        "\n"),
              std::string::npos);
}

TEST(ReportTableShifts, AHundredBillionDollarLoanPrintsEachRowOnOneLine) {
    TestLoan terms;
    terms.payments = 48;
    terms.amount = Money::fromWhole(100'000'000'000);
    terms.rate = 24.99f;
    // The level payment leaves a residue of dollars on such an amount: an
    // extra payment with the last one clears it, so that the summary follows
    // on the same page.
    terms.extras[48] = workFile(terms).records.back().balance;
    ASSERT_GT(terms.extras[48], Money());
    const std::vector<Page> pages = pagesOf(report(workFile(terms), ReportKind::EntireLoanByAnniversaryYear));
    ASSERT_EQ(pages.size(), 1u);
    int rowLines = 0;
    for (const std::string& line : pages[0]) {
        if (!std::regex_search(line, std::regex(R"(\d\d/\d\d/\d{4})")) || contains(line, "Starting")) continue;
        ++rowLines;
        // Nine values a blank apart or more: no two run together.
        std::istringstream words(line);
        std::vector<std::string> w{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
        ASSERT_EQ(w.size(), 10u) << line;  // "7.5" and "%" are two words
        EXPECT_EQ(std::count(line.begin(), line.end(), '$'), 5) << line;
    }
    EXPECT_EQ(rowLines, 48);
    // The total lines too: a label and four amounts.
    for (const std::string& line : totalLines(pages)) EXPECT_EQ(std::count(line.begin(), line.end(), '$'), 4) << line;
    EXPECT_EQ(totalLines(pages).size(), 4u);
}

// ---- page heads and the summary -------------------------------------------------

TEST(Report, TheSummaryIsOneBlockWithARunningHeadBeforeIt) {
    for (const ReportKind kind : {ReportKind::EntireLoanByAnniversaryYear, ReportKind::AnniversaryYear}) {
        ReportRequest request{kind, LoanKind::Fixed, "3"};
        const ReportStream s = buildReport(exampleLoan(), request, LocaleRules());
        const auto at = [&s](ReportOp::Kind k) {
            return std::find_if(s.begin(), s.end(), [k](const ReportOp& op) { return op.kind == k; });
        };
        const auto keep = at(ReportOp::Kind::KeepBegin);
        const auto keepEnd = at(ReportOp::Kind::KeepEnd);
        ASSERT_NE(keep, s.end());
        ASSERT_NE(keepEnd, s.end());
        EXPECT_EQ((keep + 1)->text, "Total Interest Payment:  $151,715.60");
        EXPECT_EQ((keepEnd - 2)->text, "Total Payment:  $251,715.60");
        // The first running head: the page number, the loan block and the column heading.
        const auto head = at(ReportOp::Kind::RunningHeadBegin);
        const auto headEnd = at(ReportOp::Kind::RunningHeadEnd);
        ASSERT_LT(head, headEnd);
        ASSERT_EQ((head + 1)->kind, ReportOp::Kind::Font);  // sets its own font
        std::vector<std::string> texts;
        for (auto it = head; it != headEnd; ++it)
            if (it->kind == ReportOp::Kind::Text) texts.push_back(it->text);
        ASSERT_GE(texts.size(), 3u);
        EXPECT_EQ(texts.front(), "page ");
        EXPECT_EQ(texts[1], "Loan Description:   Home");
        EXPECT_EQ(texts.back(), "Balance");
    }
}

}  // namespace
}  // namespace quorvale
