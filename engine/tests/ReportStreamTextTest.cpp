// SPDX-License-Identifier: GPL-3.0-or-later
// The report handed to the PDF printer program reads back as the very same
// printer operations.

#include "engine/ReportStreamText.h"

#include "LoanExamples.h"

#include <gtest/gtest.h>

namespace quorvale {
namespace {

using examples::homeLoan;

TEST(ReportStreamText, EveryReportOfBothKindsReadsBackTheSame) {
    const ReportKind reportKinds[] = {ReportKind::EntireLoanByAnniversaryYear, ReportKind::EntireLoanByCalendarYear,
                                      ReportKind::AnniversaryYear, ReportKind::CalendarYear};
    for (const LoanKind loanKind : {LoanKind::Fixed, LoanKind::Biweekly}) {
        const LoanFile loan = examples::newLoan(homeLoan(loanKind)).file;
        for (const ReportKind kind : reportKinds) {
            ReportRequest request;
            request.kind = kind;
            request.yearText = kind == ReportKind::CalendarYear ? "2001" : "3";
            request.shownKind = loan.header.kind;
            const ReportStream stream = buildReport(loan, request, examples::us());
            ASSERT_GT(stream.size(), 20u) << loanKindText(loanKind);
            const auto read = readReportStreamText(reportStreamText(stream));
            ASSERT_TRUE(read) << read.error().message;
            EXPECT_EQ(*read, stream) << loanKindText(loanKind);
        }
    }
}

TEST(ReportStreamText, TextsWithSeparatorsReadBackTheSame) {
    ReportStream stream(3);
    stream[0].kind = ReportOp::Kind::Font;
    stream[0].font = ReportFont{"Arial", 12, false};
    stream[1].kind = ReportOp::Kind::Text;
    stream[1].column = 120;
    stream[1].cell = 4;
    stream[1].text = "a\\tb\tc\nd\r\\ \xE2\x80\x9Dquoted\xE2\x80\x9D";
    stream[2].kind = ReportOp::Kind::EndLine;
    const auto read = readReportStreamText(reportStreamText(stream));
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(*read, stream);
    EXPECT_EQ(*readReportStreamText(""), ReportStream());
}

// Every refusal names the line at fault; nothing read from the stream sizes
// anything before it is checked against what a report holds.
TEST(ReportStreamText, LinesItDoesNotWriteAreRefusedNamingTheLine) {
    const std::string good = reportStreamText(ReportStream(1));  // an EndLine
    ASSERT_TRUE(readReportStreamText(good));
    const std::string text = "1\t5\t3\tArial\t10\t1\tx\n";
    const std::string longText(kLongestReportText + 1, 'x');
    struct Case {
        std::string stream;
        std::string message;  // the start of the refusal
    };
    const Case cases[] = {
        {good.substr(0, good.size() - 1), "line 1: the last operation has no line end"},
        {good + "99\t0\t-1\tArial\t10\t1\t\n", "line 2: \"99\" is not an operation"},
        {good + "1\t0\t-1\tArial\t10\t2\t\n", "line 2: the font is not one a report uses"},
        {"1\t0\t-1\tArial\tten\t1\t\n", "line 1: the font"},
        {"0\t0\t-1\tLiberation Sans\t10\t1\t\n", "line 1: the font"},
        {"0\t0\t-1\tArial\t1e300\t1\t\n", "line 1: the font"},
        {"1\t0\t-1\tArial\t10\t1\n", "line 1: an operation has 7 fields"},
        {"1\t0\t-1\tArial\t10\t1\ttrailing\\\n", "line 1: the text ends in a lone backslash"},
        // Cells are the table's nine columns: 50,000 once sized a 40 GB table,
        // and the largest int overflowed the count of cells.
        {text + "1\t5\t50000\tArial\t10\t1\tx\n", "line 2: the table column \"50000\""},
        {"1\t5\t2147483647\tArial\t10\t1\tx\n", "line 1: the table column"},
        {"1\t5\t9\tArial\t10\t1\tx\n", "line 1: the table column"},
        {"1\t5\t-2\tArial\t10\t1\tx\n", "line 1: the table column"},
        {"1\t161\t-1\tArial\t10\t1\tx\n", "line 1: the column \"161\""},
        {"1\t-1\t-1\tArial\t10\t1\tx\n", "line 1: the column"},
        {"1\t1\t-1\tArial\t10\t1\t" + longText + "\n", "line 1: the text is longer"},
        // Blocks: closed before another opens, no page inside, a page's worth at most.
        {"6\t0\t-1\tArial\t10\t1\t\n" + good, "line 2: the block opened on line 1 is never closed"},
        {"7\t0\t-1\tArial\t10\t1\t\n", "line 1: a block ends that was not opened"},
        {"8\t0\t-1\tArial\t10\t1\t\n7\t0\t-1\tArial\t10\t1\t\n", "line 2: a block ends that was not"},
        {"6\t0\t-1\tArial\t10\t1\t\n8\t0\t-1\tArial\t10\t1\t\n", "line 2: a block opens inside"},
        {"8\t0\t-1\tArial\t10\t1\t\n5\t0\t-1\tArial\t10\t1\t\n", "line 2: a new page inside"},
    };
    for (const Case& c : cases) {
        const auto read = readReportStreamText(c.stream);
        ASSERT_FALSE(read) << c.stream.substr(0, 80);
        EXPECT_EQ(read.error().message.rfind(c.message, 0), 0u) << read.error().message;
    }
    // A running head of a page's worth of lines reads; one more is refused.
    std::string head = "6\t0\t-1\tArial\t10\t1\t\n";
    for (int i = 0; i < kLongestReportBlock; ++i) head += good;
    ASSERT_TRUE(readReportStreamText(head + "7\t0\t-1\tArial\t10\t1\t\n"));
    const auto tooLong = readReportStreamText(head + good + "7\t0\t-1\tArial\t10\t1\t\n");
    ASSERT_FALSE(tooLong);
    EXPECT_EQ(tooLong.error().message, "line " + std::to_string(kLongestReportBlock + 2) +
                                           ": the block opened on line 1 has more than " +
                                           std::to_string(kLongestReportBlock) + " lines.");
}

}  // namespace
}  // namespace quorvale
