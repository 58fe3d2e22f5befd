// SPDX-License-Identifier: GPL-3.0-or-later
// Inputs that once broke a fuzz target, replayed through the same checks the
// targets run (FuzzChecks.h), so that they stay fixed.
#include "engine/LoanFile.h"
#include "engine/NewLoan.h"
#include "engine/ReportStreamText.h"
#include "engine/tests/FuzzChecks.h"
#include "engine/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quorvale {
namespace {

namespace fs = std::filesystem;

// The file being replayed, for the failure message.
std::string& current() {
    static std::string name;
    return name;
}

void recordFailure(const char* what) { ADD_FAILURE() << current() << ": " << what; }

int replayFolder(const char* name, void (*check)(std::string_view, fuzzchecks::Fail)) {
    const fs::path folder = fs::path(QUORVALE_TEST_DATA) / "fuzz-regressions" / name;
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        ++seen;
        current() = entry.path().filename().string();
        check(faults::slurp(entry.path()), recordFailure);
    }
    return seen;
}

// Each input as the fuzz target ran it (its steps sampled by the input's
// hash), then with every step.
void everyLoanFileCheck(std::string_view bytes, fuzzchecks::Fail fail) {
    fuzzchecks::loanFile(bytes, fail, fuzzchecks::Depth::Sampled);
    fuzzchecks::loanFile(bytes, fail, fuzzchecks::Depth::Full);
}

TEST(FuzzRegressions, LoanFileInputs) { EXPECT_GT(replayFolder("loanfile", everyLoanFileCheck), 0); }

TEST(FuzzRegressions, LocaleInputs) { EXPECT_GT(replayFolder("locale", fuzzchecks::localeText), 0); }

// The PDF printer's reader (the layout is replayed by the fuzz run itself):
// a refusal names its line, and what is read writes back to what reads the same.
void reportStreamCheck(std::string_view bytes, fuzzchecks::Fail fail) {
    const auto stream = readReportStreamText(bytes);
    if (!stream) {
        if (stream.error().message.rfind("line ", 0) != 0) fail("a refusal names no line");
        return;
    }
    const auto again = readReportStreamText(reportStreamText(*stream));
    if (!again || *again != *stream) fail("a stream read does not read back");
}

TEST(FuzzRegressions, ReportStreamInputs) { EXPECT_GT(replayFolder("reportstream", reportStreamCheck), 0); }

// A loan whose payments would run past the year 9999 is refused by New Loan
// Calculation, naming the starting date: the file's dates have four-digit years.
TEST(FuzzRegressions, ScheduleRunningPastTheYear9999IsRefused) {
    MainInputs in;
    in.amount = "1000";
    in.rate = "5";
    in.term = "1";
    in.start = "06/30/9999";
    in.kind = LoanKind::Fixed;
    const Date today{std::chrono::year(2026), std::chrono::month(12), std::chrono::day(20)};
    const auto made = newLoanCalculation(in, LocaleRules(), today);
    ASSERT_FALSE(made);
    EXPECT_EQ(made.error().field, fields::kStart);
    EXPECT_NE(made.error().message.find("12/31/9999"), std::string::npos);
    // The last start whose payments all fall by the end of 9999 is taken.
    in.start = "12/31/9998";
    EXPECT_TRUE(newLoanCalculation(in, LocaleRules(), today).ok());
}

// Year 0 is no date: the ISO form and the short form agree on it.
TEST(FuzzRegressions, YearZeroIsNoDate) {
    EXPECT_FALSE(parseIsoDate("0000-05-01"));
    EXPECT_FALSE(
        LocaleRules().parseDate("0000-5-1", Date{std::chrono::year(2026), std::chrono::month(1), std::chrono::day(1)}));
    EXPECT_FALSE(
        readLoanFile("\"Loan Name: \",\"\"\r\n\"Amount of Loan ($): \",1\r\n\"Initial Interest Rate (%): \",1\r\n"
                     "\"Months in Loan: \",1\r\n\"Loan Starting Date: \",#0000-01-01#\r\n")
            .ok());
}

}  // namespace
}  // namespace quorvale
