// SPDX-License-Identifier: GPL-3.0-or-later
// quorvale-cli plan and summary, run as a user runs them.

#include "engine/LoanFile.h"

#include "CliRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

// A namespace of its own: the test sources are compiled in combined batches.
namespace plan_cli_test {

namespace fs = std::filesystem;
using namespace quorvale;

using cli_testing::CliRun;
using cli_testing::slurp;

// Fixture whose SetUp makes a new $100,000 loan at 7.5 percent over 30 years before each test, so
// a test may overwrite the file without affecting the next one.
class PlanCli : public cli_testing::CliFolderTest {
protected:
    // The base class's SetUp runs first, because the loan file is written under the path that
    // path() gives.
    void SetUp() override {
        CliFolderTest::SetUp();
        // A fatal assertion here makes GoogleTest skip the test body, so no test goes on without
        // its loan file. The first payment falls one month after the start, on December 10, 1997,
        // and the dates expected below count from there.
        ASSERT_EQ(run("new --amount 100000 --rate 7.5 --term 30 --start 11/10/1997 --name Home -o " + home()).code, 0);
    }

    std::string home() const { return path("home.qvr").string(); }
};

// $200 with every payment from payment 13, tried first and then written.
// By hand with Python's decimal at four places: the seed schedule with $200
// more from payment 13 pays off at payment 200 with 76,790.3213 interest; the
// worked example pays 151,717.2283 (151,717.2231 from its 251,717.2231 total),
// so the saving is 151,717.2231 − 76,790.3213 = 74,926.9018.
TEST_F(PlanCli, DryRunComparesAndWritesNothingThenThePlanReplacesTheFile) {
    const std::string before = slurp(home());
    CliRun r = run("plan " + home() + " --amount 200 --every payment --from 13 --dry-run --json");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(slurp(home()), before);
    const auto json = nlohmann::json::parse(r.out);
    EXPECT_EQ(json["before"]["payoffPayment"], 360);
    EXPECT_EQ(json["after"]["payoffPayment"], 200);
    EXPECT_EQ(json["after"]["payoffDate"], "2014-07-10");
    EXPECT_EQ(json["monthsSooner"], 160);
    EXPECT_EQ(json["after"]["interestSaved"], 74926.9018);
    EXPECT_EQ(json["written"], false);

    r = run("plan " + home() + " --amount 200 --every payment --from 13");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("Paid off in       Nov. 2027         Jul. 2014\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("160 months sooner"), std::string::npos) << r.out;
    // One saving, the difference of the two figures shown above it.
    EXPECT_NE(r.out.find("Interest paid     $151,717.23       $76,790.32\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Interest saved by the plan: $74,926.91.\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Interest saved  "), std::string::npos) << r.out;
    const auto written = readLoanFile(slurp(home()));
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(written.value().records.size(), 200u);
}

TEST_F(PlanCli, AYearlyPlanByMonthGoesToTheOutputFile) {
    const CliRun r =
        run("plan " + home() + " --amount 2000 --every year --month march --from 13 -o " + path("march.qvr").string());
    ASSERT_EQ(r.code, 0) << r.err;
    const auto loan = readLoanFile(slurp(path("march.qvr"))).value();
    // Payment 16 is March 10, 1999; every twelfth payment after it carries $2,000.
    EXPECT_EQ(loan.records[15].extra, Money::fromWhole(2000));
    EXPECT_EQ(loan.records[27].extra, Money::fromWhole(2000));
    EXPECT_EQ(loan.records[16].extra, Money());
}

// Exit code 2 stands for values the plan cannot use, such as payment 400 of a 360-payment loan,
// and 1 for options that are malformed or do not go together.
TEST_F(PlanCli, BadPlansAreRefusedAndLeaveTheFileAlone) {
    const std::string before = slurp(home());
    const struct {
        const char* args;
        int code;
        const char* message;
    } cases[] = {
        {"--amount -5 --every once --from 13", 2, "The Amount cannot be negative; \"-5\" was entered."},
        {"--amount ten --every payment --from 13", 2, "The Amount \"ten\" is not an amount."},
        {"--amount 5 --every payment --from 40 --to 30", 2, "comes before the First payment"},
        {"--amount 5 --every once --from 400", 2, "is not a payment of the loan"},
        {"--amount 5 --every weekly", 1, "--every"},
        {"--amount 5 --every once --to 4", 1, "--to does not go with --every once"},
        {"--amount 5 --every year --month Smarch", 1, "--month"},
    };
    // The checks in the loop are non-fatal, so one failing case does not hide the others, and each
    // failure prints its arguments.
    for (const auto& c : cases) {
        const CliRun r = run("plan " + home() + " " + c.args);
        EXPECT_EQ(r.code, c.code) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    }
    // One comparison after the loop covers all the refused plans, since none of them may write.
    EXPECT_EQ(slurp(home()), before);
}

// The worked example: its first record, and its first loan year by hand
// (12 · 699.2145 = 8,390.574, of it 7,468.7397 interest).
TEST_F(PlanCli, SummaryByCalendarYearAsTextCsvAndJson) {
    CliRun r = run("summary " + home() + " --by calendar");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(
        r.out.find(
            "1997              1         $625.00          $74.21           $0.00         $699.21      $99,925.79\n"),
        std::string::npos)
        << r.out;
    r = run("summary " + home() + " --by anniversary --csv");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find("\r\n2,")),
              "Loan Year,Payments,Interest,Principal,Extra,Total Paid,Balance\r\n"
              "1,12,7468.7397,921.8343,0,8390.574,99078.1657");
    r = run("summary " + home() + " --by calendar --json");
    ASSERT_EQ(r.code, 0) << r.err;
    const auto json = nlohmann::json::parse(r.out);
    EXPECT_EQ(json["years"].size(), 31u);
    EXPECT_EQ(json["years"][1]["year"], 1998);
    EXPECT_EQ(json["years"][1]["payments"], 12);
    EXPECT_EQ(run("summary " + home() + " --by fiscal").code, 1);
    EXPECT_EQ(run("summary " + path("missing.qvr").string() + " --by calendar").code, 2);
}

}  // namespace plan_cli_test
