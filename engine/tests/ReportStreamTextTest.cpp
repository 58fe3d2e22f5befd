// The report handed to the PDF printer program reads back as the very same
// printer operations.

#include "engine/ReportStreamText.h"

#include "LoanExamples.h"

#include <gtest/gtest.h>

namespace quorvale {
namespace {

using examples::homeLoan;

// Writes each of the four report kinds, for a fixed and a biweekly loan, as text and compares what
// is read back with the original. The year text has to suit the kind: a calendar year such as
// 2001, otherwise a loan year.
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
            // Almost any reader would get a nearly empty stream right, so the length is checked
            // before the comparison.
            ASSERT_GT(stream.size(), 20u) << loanKindText(loanKind);
            EXPECT_EQ(readReportStreamText(reportStreamText(stream)), stream) << loanKindText(loanKind);
        }
    }
}

TEST(ReportStreamText, TextsWithSeparatorsAndOddFontsReadBackTheSame) {
    ReportStream stream(3);
    stream[0].kind = ReportOp::Kind::Font;
    stream[0].font = ReportFont{"Liberation\tSans", 10.25, false};
    stream[1].kind = ReportOp::Kind::Text;
    stream[1].column = 120;
    stream[1].cell = 4;
    // A backslash followed by the letter t must stay distinct from a real tab, and a line feed
    // inside the text must not end the operation's line.
    stream[1].text = "a\\tb\tc\nd\r\\ \xE2\x80\x9Dquoted\xE2\x80\x9D";
    stream[2].kind = ReportOp::Kind::KeepEnd;
    EXPECT_EQ(readReportStreamText(reportStreamText(stream)), stream);
    // Empty input gives an empty stream, which is not the same as the refusal tested below.
    EXPECT_EQ(readReportStreamText(""), ReportStream());
}

TEST(ReportStreamText, LinesItDoesNotWriteAreRefused) {
    const std::string good = reportStreamText(ReportStream(1));
    ASSERT_TRUE(readReportStreamText(good));
    // A good line has seven fields between tabs and ends in a line feed. In the last string a
    // backslash has nothing left to escape.
    for (const std::string& bad : {good.substr(0, good.size() - 1),      // no line end
                                  std::string("99\t0\t-1\tArial\t10\t1\t\n"),   // no such operation
                                  std::string("1\t0\t-1\tArial\t10\t2\t\n"),    // bold is 0 or 1
                                  std::string("1\t0\t-1\tArial\tten\t1\t\n"),
                                  std::string("1\t0\t-1\tArial\t10\t1\n"),      // a field short
                                  std::string("1\t0\t-1\tArial\t10\t1\ttrailing\\\n")})
        EXPECT_FALSE(readReportStreamText(bad)) << bad;
}

}  // namespace
}  // namespace quorvale
