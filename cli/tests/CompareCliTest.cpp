// SPDX-License-Identifier: GPL-3.0-or-later
// quorvale-cli compare, run as a user runs it: each option saved is the file
// the command it stands for writes, and a refusal writes nothing.

#include "engine/ScheduleCsv.h"

#include "CliRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

// A namespace of its own: the test sources are compiled in combined batches.
namespace compare_cli_test {

namespace fs = std::filesystem;

using quorvale::cli_testing::CliRun;
using quorvale::cli_testing::slurp;

class CompareCli : public quorvale::cli_testing::CliFolderTest {
protected:
    void SetUp() override {
        CliFolderTest::SetUp();
        ASSERT_EQ(run("new --amount 100000 --rate 7.5 --term 30 --start 11/10/1997 --name Home -o " + home()).code, 0);
    }
    std::string home() const { return path("home.qvr").string(); }
    std::string file(const std::string& name) const { return path(name).string(); }

    // The option saved by compare and the file its own command writes, byte for byte.
    void expectSavedIsTheCommand(const std::string& loan, const std::string& compareArgs,
                                 const std::string& command) const {
        const CliRun saved = run("compare " + loan + " " + compareArgs + " -o " + file("saved.qvr"));
        ASSERT_EQ(saved.code, 0) << compareArgs << ": " << saved.err;
        const CliRun made = run(command + " -o " + file("made.qvr"));
        ASSERT_EQ(made.code, 0) << command << ": " << made.err;
        EXPECT_EQ(slurp(file("saved.qvr")), slurp(file("made.qvr"))) << compareArgs << " against " << command;
    }
};

// The example loan after payment 60; the figures are those engine/tests/compare_seed.py works out.
TEST_F(CompareCli, TheTableAndTheJsonOfTheExampleLoan) {
    const std::string options = " --at 60 --refinance 6:25y:3000 --shorten 10000 --recast 10000";
    const CliRun table = run("compare " + home() + options);
    ASSERT_EQ(table.code, 0) << table.err;
    EXPECT_NE(table.out.find("After payment 60 (November 10, 2002) the balance is $94,617.44.\n"), std::string::npos)
        << table.out;
    EXPECT_NE(table.out.find("Saving                                        $23,877.90                $41,040.79"),
              std::string::npos)
        << table.out;
    EXPECT_NE(table.out.find("Break-even                                    payment 26"), std::string::npos)
        << table.out;

    const CliRun json = run("compare " + home() + options + " --json");
    ASSERT_EQ(json.code, 0) << json.err;
    // Exact decimals as written, not the nearest binary fraction.
    for (const char* exact : {"\"balance\": 94617.437", "\"date\": \"2002-11-10\"", "\"paid\": 185886.45",
                              "\"saving\": 41040.7926", "\"interest\": 102977.1789", "\"breakEven\": 26",
                              "\"breakEven\": null", "\"payoffDate\": \"2021-11-10\"", "\"kind\": \"recast\""})
        EXPECT_NE(json.out.find(exact), std::string::npos) << exact << "\n" << json.out;
    EXPECT_LT(json.out.find("\"kind\": \"keep\""), json.out.find("\"kind\": \"refinance\""));

    // The same keys and numbers under every locale.
    for (const char* locale : {"de_DE", "fr_FR", "ja_JP"}) {
        const CliRun other = run(std::string("--locale ") + locale + " compare " + home() + options + " --json");
        EXPECT_EQ(other.out, json.out) << locale;
    }

    const CliRun csv = run("compare " + home() + options + " --csv");
    ASSERT_EQ(csv.code, 0) << csv.err;
    EXPECT_NE(csv.out.find("refinance,609.6215,2027-11-10,300,88268.9938,185886.45,23877.9,26\r\n"), std::string::npos)
        << csv.out;
}

TEST_F(CompareCli, EachSavedOptionIsTheFileOfItsCommand) {
    const std::string seed = " --at 60 --refinance 6:25y:3000 --shorten 10000 --recast 10000 --extra 200";
    expectSavedIsTheCommand(home(), seed + " --save 1",
                            "new --amount 94617.437 --rate 6 --term 25 --start 2002-11-10 --kind fixed "
                            "--name 'Home: refinanced after payment 60 at 6% for 25 years'");
    expectSavedIsTheCommand(home(), seed + " --save 2", "update " + home() + " --year 6 --extra 61=10000");
    expectSavedIsTheCommand(home(), seed + " --save 3",
                            "new --amount 84617.437 --rate 7.5 --term 300 --unit months --start 2002-11-10 "
                            "--kind fixed --name 'Home: recast after payment 60 with a lump sum of $10,000.00'");
    expectSavedIsTheCommand(home(), seed + " --save 4", "plan " + home() + " --amount 200 --every payment --from 61");
    // Costs added to the loan, a term in months.
    expectSavedIsTheCommand(home(), "--at 60 --refinance 5.25:180m:2500.50:added --save 1",
                            "new --amount 97117.937 --rate 5.25 --term 180 --unit months --start 2002-11-10 "
                            "--name 'Home: refinanced after payment 60 at 5.25% for 180 months'");

    // A biweekly loan: the recast spreads over the biweeks left.
    const std::string biweekly = file("biweekly.qvr");
    ASSERT_EQ(
        run("new --amount 250000 --rate 6.5 --term 20 --start 3/31/2010 --kind biweekly --name B -o " + biweekly).code,
        0);
    const CliRun shown = run("compare " + biweekly + " --at 100 --json");
    const auto item = [&shown](const std::string& key) {
        const std::size_t at = shown.out.find("\"" + key + "\": ") + key.size() + 4;
        return shown.out.substr(at, shown.out.find_first_of(",\n", at) - at);
    };
    const auto left = *quorvale::Money::fromDecimalText(item("balance")) - quorvale::Money::fromWhole(5000);
    std::string date = item("date");
    date = date.substr(1, date.size() - 2);
    expectSavedIsTheCommand(biweekly, "--at 100 --recast 5000 --save 1",
                            "new --amount " + quorvale::exactAmountText(left) +
                                " --rate 6.5 --term 420 --unit biweeks --start " + date +
                                " --kind biweekly --name 'B: recast after payment 100 with a lump sum of $5,000.00'");
    expectSavedIsTheCommand(biweekly, "--at 100 --shorten 5000 --save 1",
                            "update " + biweekly + " --year 4 --extra 101=5000");
    expectSavedIsTheCommand(biweekly, "--at 100 --extra 75.25 --save 1",
                            "plan " + biweekly + " --amount 75.25 --every payment --from 101");

    // An adjustable loan whose rate went up in year 3: the recast takes the rate in force.
    const std::string adjustable = file("adjustable.qvr");
    ASSERT_EQ(
        run("new --amount 180000 --rate 5 --term 30 --start 1/15/2015 --kind adjustable --name A -o " + adjustable)
            .code,
        0);
    ASSERT_EQ(run("update " + adjustable + " --year 3 --rate 7.25").code, 0);
    expectSavedIsTheCommand(adjustable, "--at 40 --shorten 20000 --save 1",
                            "update " + adjustable + " --year 4 --extra 41=20000");
    expectSavedIsTheCommand(adjustable, "--at 40 --extra 100 --save 1",
                            "plan " + adjustable + " --amount 100 --every payment --from 41");
}

// One line naming the option, exit 2, and nothing written.
TEST_F(CompareCli, RefusalsNameTheOptionAndWriteNothing) {
    const std::string before = slurp(home());
    struct Case {
        std::string args;
        std::string start;
    };
    const Case cases[] = {
        {"--at 360 --extra 100", "--at: "},
        {"--at 60 --refinance 6", "--refinance 6: "},
        {"--at 60 --refinance 6:25x", "--refinance 6:25x: "},
        {"--at 60 --refinance -6:25y", "--refinance -6:25y: "},
        {"--at 60 --refinance 6:0y", "--refinance 6:0y: "},
        {"--at 60 --refinance 6:25y:3000:later", "--refinance 6:25y:3000:later: "},
        {"--at 60 --shorten 1000000", "--shorten 1000000: "},
        {"--at 60 --shorten 100 --recast 200000", "--recast 200000: "},
        {"--at 60 --recast 100:-1", "--recast 100:-1: "},
        {"--at 60 --extra 1.001", "--extra 1.001: "},
        {"--at 60 --extra 100 --save 2", "--save: "},
        {"--at 60 --extra 100 --save 1", "--save: "},  // without -o
    };
    for (const Case& c : cases) {
        const bool withOutput = c.args.find("--save 2") != std::string::npos;
        const CliRun r = run("compare " + home() + " " + c.args + (withOutput ? " -o " + file("out.qvr") : ""));
        EXPECT_EQ(r.code, 2) << c.args << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_EQ(r.err.rfind("quorvale-cli: " + c.start, 0), 0u) << c.args << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(fs::exists(file("out.qvr"))) << c.args;
    }
    const CliRun refused = run("compare " + home() + " --at 60 --shorten 1000000 --save 1 -o " + file("out.qvr"));
    EXPECT_EQ(refused.code, 2);
    EXPECT_FALSE(fs::exists(file("out.qvr")));
    EXPECT_EQ(slurp(home()), before);
}

}  // namespace compare_cli_test
