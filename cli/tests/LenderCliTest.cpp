// SPDX-License-Identifier: GPL-3.0-or-later
// quorvale-cli new with lender rules, and quorvale-cli check.

#include "engine/LoanFile.h"

#include "CliRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace quorvale;

using cli_testing::CliRun;
using cli_testing::slurp;

class LenderCliTest : public cli_testing::CliFolderTest {
protected:
    static std::string seedLoan(const std::string& rules) {
        return "new --amount '$100,000.00' --rate 7.5 --term 30 --start 11/10/1997 " + rules;
    }
    LoanFile written(const CliRun& r) const {
        EXPECT_EQ(r.code, 0) << r.err;
        auto read = readLoanFile(r.out);
        EXPECT_TRUE(read) << (read ? "" : read.error().message);
        return read ? *read : LoanFile{};
    }
};

std::string balanceAfter(const LoanFile& f, int payment) {
    return f.records.at(static_cast<std::size_t>(payment - 1)).balance.fileText();
}

TEST_F(LenderCliTest, CentsReproduceTheLendersTable) {
    const LoanFile cents = written(run(seedLoan("--rounding cents")));
    const LoanFile exact = written(run(seedLoan("")));
    // Lender: lender_schedule.py 100000 7.5 360 1997-11-10 --after 12,60,120,240,359.
    // Exact: the worked example's schedule (699.2145 a month).
    struct Row {
        int payment;
        const char* lender;
        const char* exact;
    };
    for (const Row& row :
         {Row{12, "99078.23", "99078.1657"}, Row{60, "94617.8", "94617.437"}, Row{120, "86795.89", "86794.9886"},
          Row{240, "58907.78", "58905.1502"}, Row{359, "701.22", "694.8798"}}) {
        EXPECT_EQ(balanceAfter(cents, row.payment), row.lender) << row.payment;
        EXPECT_EQ(balanceAfter(exact, row.payment), row.exact) << row.payment;
    }
    EXPECT_EQ(cents.records.back().payment.fileText(), "705.6");
    EXPECT_EQ(cents.records.back().balance.fileText(), "0");
}

TEST_F(LenderCliTest, EveryRowAgreesWithTheIndependentSchedule) {
    if (std::system("python3 -c '' 2>/dev/null") != 0) GTEST_SKIP() << "no python3";
    struct Case {
        const char* options;
        const char* script;
    };
    const Case cases[] = {
        {"--rounding cents", "100000 7.5 360 1997-11-10"},
        {"--rounding cents --kind biweekly", "100000 7.5 780 1997-11-10 --biweekly"},
        {"--rounding cents --day-count actual/365 --payment-rounding up --interest-rounding half-even",
         "100000 7.5 360 1997-11-10 --day-count actual/365 --payment-rounding up --interest-rounding half-even"},
        {"--rounding cents --compounding semi-annual --interest-rounding down",
         "100000 7.5 360 1997-11-10 --compounding semi-annual --interest-rounding down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const LoanFile f = written(run(seedLoan(c.options)));
        FILE* pipe = ::popen(("python3 " LENDER_SCHEDULE " " + std::string(c.script)).c_str(), "r");
        ASSERT_TRUE(pipe);
        std::string rows;
        std::array<char, 4096> buf{};
        for (std::size_t n; (n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0;) rows.append(buf.data(), n);
        ASSERT_EQ(::pclose(pipe), 0);
        std::istringstream lines(rows);
        std::size_t i = 0;
        for (std::string line; std::getline(lines, line); ++i) {
            ASSERT_LT(i, f.records.size());
            const PaymentRecord& r = f.records[i];
            // number,date,payment,interest,principal,balance with two decimals
            std::vector<std::string> cells;
            std::istringstream cellsOf(line);
            for (std::string cell; std::getline(cellsOf, cell, ',');) cells.push_back(cell);
            ASSERT_EQ(cells.size(), 6u) << line;
            EXPECT_EQ(cells[0], std::to_string(r.number()));
            EXPECT_EQ(cells[1], isoDateText(r.date));
            for (std::size_t k = 0; k < 4; ++k) {
                const Money m = k == 0 ? r.payment : k == 1 ? r.interest : k == 2 ? r.principal : r.balance;
                ASSERT_EQ(Money::fromDecimalText(cells[2 + k]), m) << line;
            }
        }
        EXPECT_EQ(i, f.records.size());
    }
}

TEST_F(LenderCliTest, RuleOptionsAreRefusedWhereTheyDoNotApply) {
    for (const char* options : {"--payment-rounding up", "--day-count actual/365", "--compounding semi-annual",
                                "--rounding cents --day-count actual/365 --compounding semi-annual"}) {
        const CliRun r = run(seedLoan(options));
        EXPECT_EQ(r.code, 1) << options;
        EXPECT_NE(r.err.find("--"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    const CliRun bad = run(seedLoan("--rounding pennies"));
    EXPECT_NE(bad.code, 0);
    EXPECT_NE(bad.err.find("--rounding"), std::string::npos) << bad.err;
}

TEST_F(LenderCliTest, CheckFindsTheLendersRulesAndUsesTheStatementsBalance) {
    ASSERT_EQ(run(seedLoan("-o " + path("home.qvr").string())).code, 0);
    const std::string exactBytes = slurp(path("home.qvr"));
    // The lender's balance after payment 12 and the interest of 1998 up to it
    // (lender_schedule.py 100000 7.5 360 1997-11-10, payments 2 to 12).
    const CliRun check = run("check " + path("home.qvr").string() +
                             " --date 12/1/1998 --balance '$99,078.23' --interest-this-year 6843.75");
    ASSERT_EQ(check.code, 0) << check.err;
    EXPECT_NE(check.out.find("Payment 12 on 11/10/1998"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("Schedule balance:  $99,078.17"), std::string::npos);
    EXPECT_NE(check.out.find("Difference:        $0.06"), std::string::npos);
    EXPECT_NE(check.out.find("Matches: cents, payment nearest, interest half-up, 30/360, monthly"), std::string::npos);
    EXPECT_EQ(slurp(path("home.qvr")), exactBytes);  // a check alone changes nothing

    const CliRun use = run("check " + path("home.qvr").string() + " --date 1998-12-01 --balance 99078.23 --use");
    ASSERT_EQ(use.code, 0) << use.err;
    const auto used = readLoanFile(slurp(path("home.qvr")));
    ASSERT_TRUE(used);
    EXPECT_TRUE(!used->rules.isExact());
    EXPECT_EQ(balanceAfter(*used, 12), "99078.23");
    EXPECT_EQ(balanceAfter(*used, 120), "86795.89");  // the lender's, as above
    EXPECT_EQ(used->records.back().balance.fileText(), "0");
}

TEST_F(LenderCliTest, CheckRefusalsNameTheOption) {
    ASSERT_EQ(run(seedLoan("-o " + path("home.qvr").string())).code, 0);
    const std::string file = path("home.qvr").string();
    struct Case {
        std::string args;
        const char* option;
    };
    for (const Case& c :
         {Case{"--date 1/1/1990 --balance 5", "--date:"}, Case{"--date 1/1/2030 --balance 5", "--date:"},
          Case{"--date 13/45/2000 --balance 5", "--date:"}, Case{"--date 1/1/2000 --balance abc", "--balance:"},
          Case{"--date 1/1/2000 --balance 5 --interest-this-year x", "--interest-this-year:"}}) {
        const CliRun r = run("check " + file + " " + c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.err.find(c.option), std::string::npos) << r.err;
    }
}

}  // namespace
