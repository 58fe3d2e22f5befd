// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Convert.h"

#include "FailingFileSystem.h"
#include "LoanExamples.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace quorvale {
namespace {

using namespace examples;

// A loan file of the older layout: five header lines, the records, nothing after.
LoanFile oldLayout(LoanFile file) {
    file.header.typeLabel.clear();
    file.header.kind = {};
    file.summary.reset();
    return file;
}

LoanFile readBack(const std::string& bytes) {
    auto read = readLoanFile(bytes);
    if (!read) ADD_FAILURE() << read.error().message;
    return read.ok() ? read.value() : LoanFile{};
}

ConvertedLoan converted(const LoanFile& old) {
    auto result = convertOldLayout(old);
    if (!result) ADD_FAILURE() << result.error().message;
    return result.ok() ? result.value() : ConvertedLoan{};
}

TEST(Convert, OldLayoutFileHasFiveHeaderLinesAndNoSummary) {
    const std::string bytes = writeLoanFile(oldLayout(newLoan(homeLoan()).file));
    const auto lines = linesOf(bytes);
    ASSERT_EQ(lines.size(), 365u);
    EXPECT_EQ(lines[5].substr(0, 20), R"("Year 1","Payment 1")");
    EXPECT_TRUE(readBack(bytes).header.isOldLayout());
}

// All records at the header's rate: "Fixed Rate", and the total without
// prepayments is the first payment of the last year times the payments.
TEST(Convert, SameRateThroughoutIsFixedRate) {
    const LoanFile old = readBack(writeLoanFile(oldLayout(newLoan(homeLoan()).file)));
    const ConvertedLoan c = converted(old);
    EXPECT_EQ(c.kind, LoanKind::Fixed);
    const auto lines = linesOf(writeLoanFile(c.file));
    ASSERT_EQ(lines.size(), 372u);
    EXPECT_EQ(lines[5], R"("Loan Type: ","Fixed Rate")");
    for (std::size_t i = 0; i < old.records.size(); ++i)
        ASSERT_EQ(recordLine(c.file.records[i]), recordLine(old.records[i]));
    ASSERT_TRUE(c.file.summary);
    EXPECT_EQ(ft(c.file.summary->totalInterest), "151717.2283");
    EXPECT_EQ(ft(c.file.summary->totalPayment), "251717.2283");
    EXPECT_EQ(ft(c.file.summary->withoutPrepayments), "251717.22");  // 699.2145 x 360
    EXPECT_EQ(ft(c.file.summary->interestSaved), "0");
}

// Any record at another rate, even the last, makes it "Adjustable Rate"; the
// total without prepayments then follows the records' rates year by year.
TEST(Convert, AnotherRateAnywhereIsAdjustableRate) {
    LoanFile file = oldLayout(newLoan(homeLoan()).file);
    file.records.back().rate = 8;
    const ConvertedLoan last = converted(readBack(writeLoanFile(file)));
    EXPECT_EQ(last.kind, LoanKind::Adjustable);
    EXPECT_EQ(linesOf(writeLoanFile(last.file))[5], R"("Loan Type: ","Adjustable Rate")");
    // The last record's rate only moves the balance after the last payment.
    EXPECT_EQ(ft(last.file.summary->withoutPrepayments), "251717.22");

    for (std::size_t i = 348; i < 360; ++i) file.records[i].rate = 8;
    const ConvertedLoan lastYear = converted(readBack(writeLoanFile(file)));
    EXPECT_EQ(lastYear.kind, LoanKind::Adjustable);
    EXPECT_EQ(ft(lastYear.file.summary->withoutPrepayments), "251739.5616");
}

// An old file paid off early by extra payments: the interest saved shows.
TEST(Convert, ShortenedOldLoanShowsTheInterestSaved) {
    LoanFile file = newLoan(homeLoan()).file;
    file.records.resize(200);
    file.records.back().extra = file.records.back().balance;
    file.records.back().balance = Money();
    const ConvertedLoan c = converted(readBack(writeLoanFile(oldLayout(file))));
    EXPECT_EQ(c.kind, LoanKind::Fixed);
    EXPECT_EQ(ft(c.file.summary->withoutPrepayments), "251717.22");
    EXPECT_EQ(ft(c.file.summary->totalInterest), "110432.6821");
    EXPECT_EQ(ft(c.file.summary->interestSaved), "41284.5379");
}

// Rates that change within a loan year: each year's payment without
// prepayments is taken at the rate of its first record, while the balance
// without prepayments earns every record's own rate.
struct RateChange {
    const char* name;
    int from, to;  // payments carrying the other rate
    float rate;
    const char* withoutPrepayments;
    const char* interestSaved;
};

class ConvertRateChange : public ::testing::TestWithParam<RateChange> {};

TEST_P(ConvertRateChange, TotalWithoutPrepaymentsFollowsEachRecordsRate) {
    const RateChange& c = GetParam();
    LoanFile file = oldLayout(newLoan(homeLoan()).file);
    for (int k = c.from; k <= c.to; ++k) file.records[static_cast<std::size_t>(k - 1)].rate = c.rate;
    const ConvertedLoan result = converted(readBack(writeLoanFile(file)));
    EXPECT_EQ(result.kind, LoanKind::Adjustable);
    ASSERT_TRUE(result.file.summary);
    EXPECT_EQ(ft(result.file.summary->totalInterest), "151717.2283");
    EXPECT_EQ(ft(result.file.summary->withoutPrepayments), c.withoutPrepayments);
    EXPECT_EQ(ft(result.file.summary->interestSaved), c.interestSaved);
}

// The totals are pins of today's output (the double-precision balance
// without prepayments, year by year); the interest of 151717.2283 is the sum
// of the example schedule's interest column.
INSTANTIATE_TEST_SUITE_P(Convert, ConvertRateChange,
                         ::testing::Values(
                             // From the seventh payment of year 3 on (year 3 still pays at 7.5).
                             RateChange{"FromMidYear3", 31, 360, 8.25f, "268532.5608", "16815.3325"},
                             // One record within year 9 moves only the balance.
                             RateChange{"OneRecordWithinAYear", 100, 100, 6.1f, "251498.0556", "0"},
                             // The first record of year 11 sets that year's payment alone.
                             RateChange{"FirstRecordOfAYear", 121, 121, 9.0f, "251009.1732", "0"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Convert, OldFileWithoutRecordsIsRejected) {
    LoanFile file = oldLayout(newLoan(homeLoan()).file);
    file.records.clear();
    const auto result = convertOldLayout(readBack(writeLoanFile(file)));
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().message.find("no payments"), std::string::npos);
}

// Each loan year's level payment without prepayments follows its first
// record's rate (7.5%), while the other records at 9000 percent grow the
// balance eightfold a month: by year 3 that payment is past what an amount
// holds, and the summary cannot be formed exactly.
TEST(Convert, OldFileWhoseTotalsOverflowIsRejected) {
    LoanFile file = oldLayout(newLoan(homeLoan()).file);
    for (std::size_t i = 0; i < file.records.size(); ++i)
        if (i % 12 != 0) file.records[i].rate = 9000;
    const auto result = convertOldLayout(readBack(writeLoanFile(file)));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message,
              "The old loan file holds amounts too large to be summed exactly; it has not been converted.");
}

class ConvertFiles : public ::testing::Test {
protected:
    faults::TempFolder temp;
    ProgramFolder folder{temp.path()};
    std::filesystem::path loanFile = temp.path() / "old.dat";
    std::string oldBytes = writeLoanFile(oldLayout(newLoan(homeLoan(StatedKind(), "15")).file));

    void SetUp() override {
        ASSERT_TRUE(folder.replaceWorkFile(oldBytes));
        ASSERT_TRUE(replaceAtomically(realFileSystem(), loanFile, oldBytes));
        ASSERT_TRUE(replaceAtomically(realFileSystem(), folder.undoFile(), "\"Loan Name: \",\"undo\"\r\n"));
    }
};

TEST_F(ConvertFiles, WorkFileAndLoanFileBecomeTheSameCurrentLayout) {
    const auto result = runConversion(folder, loanFile.string());
    ASSERT_TRUE(result.ok());
    const ConversionRun& run = result.value();
    EXPECT_TRUE(run.loanFileCopy) << run.loanFileCopy.error().message;
    EXPECT_EQ(run.converted.kind, LoanKind::Fixed);
    const std::string work = faults::slurp(folder.workFile());
    EXPECT_EQ(work, writeLoanFile(run.converted.file));
    EXPECT_EQ(faults::slurp(loanFile), work);
    EXPECT_EQ(std::filesystem::last_write_time(loanFile), std::filesystem::last_write_time(folder.workFile()));
    EXPECT_FALSE(readBack(work).header.isOldLayout());
    // No undo copy is made, and a converted file is never converted again.
    EXPECT_EQ(faults::slurp(folder.undoFile()), "\"Loan Name: \",\"undo\"\r\n");
    EXPECT_FALSE(runConversion(folder, loanFile.string()).ok());
    EXPECT_EQ(faults::slurp(folder.workFile()), work);
}

TEST_F(ConvertFiles, EmptyLoanFileNameConvertsOnlyTheWorkFile) {
    const auto result = runConversion(folder, "");
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.value().loanFileCopy);
    EXPECT_EQ(faults::slurp(loanFile), oldBytes);
    EXPECT_FALSE(readBack(faults::slurp(folder.workFile())).header.isOldLayout());
}

TEST_F(ConvertFiles, LoanFileThatCannotBeWrittenIsReported) {
    faults::FailingFileSystem fs;
    fs.makeReadOnly(temp.path() / "locked");
    std::filesystem::create_directories(temp.path() / "locked");
    ProgramFolder watched(temp.path(), fs);
    const auto result = runConversion(watched, (temp.path() / "locked" / "old.dat").string());
    ASSERT_TRUE(result.ok());
    EXPECT_FALSE(result.value().loanFileCopy);
    EXPECT_FALSE(readBack(faults::slurp(folder.workFile())).header.isOldLayout());
}

TEST_F(ConvertFiles, FailedReplaceLeavesTheOldWorkFile) {
    faults::FailingFileSystem fs(faults::FailingFileSystem::Op::Flush, 1);
    ProgramFolder failing(temp.path(), fs);
    EXPECT_FALSE(runConversion(failing, loanFile.string()).ok());
    EXPECT_EQ(faults::slurp(folder.workFile()), oldBytes);
    EXPECT_EQ(faults::slurp(loanFile), oldBytes);
}

}  // namespace
}  // namespace quorvale
