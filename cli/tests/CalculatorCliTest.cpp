// SPDX-License-Identifier: GPL-3.0-or-later
// quorvale-cli calc and prequal: the texts the calculator windows show.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace {

// A code of -1 means that the program gave no exit code: the pipe could not be opened or the
// process did not end normally.
struct CalcRun {
    int code = -1;
    std::string out;
};

// Runs the command line with standard error folded into the output; `then`
// redirects standard output afterwards (standard error still comes back).
CalcRun cli(const std::string& args, const std::string& then = "") {
    // The shell applies redirections from left to right. "2>&1" first ties standard error to the
    // pipe, then a suffix such as " >/dev/full" moves standard output alone; the other way round,
    // the error message would be lost too. As a shell reads the arguments, texts with $ or
    // parentheses need single quotes.
    const std::string command = std::string(QUORVALE_CLI) + " " + args + " 2>&1" + then;
    CalcRun r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return r;
    std::array<char, 4096> buf{};
    std::size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
    // Called after the output has been read to its end, so the program is not cut off while
    // writing. The result is a wait status, from which the exit code still has to be extracted.
    const int status = ::pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The by-hand figures of the engine's LoanCalculatorTest: at 8 % over 360
// months 100,000 pays 733.7646, 733.76 repays 99,999.3767 in 360.0093 months,
// the first month's interest is 666.67; without interest amount over payment.
TEST(CalcCommand, PrintsWhatTheSolvedBoxReceives) {
    // The cases check each other. The exact payment for 100,000 at 8% over 360 months is about
    // 733.7646, so the rounded 733.76 takes 360.01 months or repays only 99,999.38. A payment of
    // 600 is below the first month's interest, 100000 * 0.08 / 12 = 666.67, and gets the minimum
    // payment as its answer, with exit code 0. At rate 0 the division is plain: 120000 / 120 =
    // 1000.
    const struct {
        const char* args;
        const char* out;
    } cases[] = {
        {"--rate 8 --amount 100000 --years 30", "733.76\n"},
        {"--rate 8 --amount 100000 --payment 733.76", "30.00 Years or\n360.01 Months\n"},
        {"--rate 8 --amount 100000 --payment 600", "Your Minimum Monthly Payment Is $666.67\n"},
        {"--rate 8 --months 360 --payment 733.76", "99,999.38\n"},
        {"--rate 8 --years 30 --payment 733.76", "99,999.38\n"},
        {"--rate 8 --amount '$99,999.38' --years 30", "733.76\n"},
        {"--rate 0 --amount 100000 --payment 1000", "8.33 Years or\n100.00 Months\n"},
        {"--rate 0 --amount 120000 --years 10", "1,000.00\n"},
    };
    for (const auto& c : cases) {
        const CalcRun r = cli(std::string("calc ") + c.args);
        EXPECT_EQ(r.code, 0) << c.args << "\n" << r.out;
        EXPECT_EQ(r.out, c.out) << c.args;
    }
}

TEST(CalcCommand, RefusesWhatCannotBeSolved) {
    // Code 1 stands for a wrong combination of options, code 2 for a figure that is unreadable,
    // negative or without a solution.
    const struct {
        const char* args;
        int code;
        const char* message;
    } cases[] = {
        {"--rate 8 --amount 100000 --years 30 --payment 700", 1, "exactly two"},
        {"--rate 8 --amount 100000", 1, "exactly two"},
        {"--amount 100000 --years 30", 1, "--rate"},
        {"--rate 8 --years 30 --months 360 --amount 1", 1, "excludes"},
        {"--rate eight --amount 100000 --years 30", 2, "\"eight\" is not a number"},
        {"--rate 8 --amount 100000 --years 0", 2, "cannot be computed"},
        {"--rate 8 --amount 100000 --payment 0", 2, "cannot be computed"},
        // Negative figures are refused rather than solved.
        {"--rate 8 --amount -100000 --years 30", 2, "--amount: \"-100000\" is negative"},
        {"--rate 8 --amount '(100000)' --years 30", 2, "\"(100000)\" is negative"},
        {"--rate -8 --amount 100000 --years 30", 2, "--rate: \"-8\" is negative"},
        {"--rate 8 --amount 100000 --years -30", 2, "--years: \"-30\" is negative"},
        {"--rate 8 --amount 100000 --months -360", 2, "--months: \"-360\" is negative"},
        {"--rate 8 --amount 100000 --payment -700", 2, "--payment: \"-700\" is negative"},
    };
    for (const auto& c : cases) {
        const CalcRun r = cli(std::string("calc ") + c.args);
        EXPECT_EQ(r.code, c.code) << c.args;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
        // A refused figure must give exactly one line, so no partial result may come before the
        // message.
        if (c.code == 2) {
            EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
        }
    }
}

// Output that cannot be written is reported, as by the other subcommands.
TEST(CalculatorCommands, ReportLostOutput) {
    for (const char* args : {"calc --rate 8 --amount 100000 --years 30", "prequal --gross 5000 --years 30 --rate 8"}) {
        // Writing to /dev/full fails as on a full disk, and ">&-" starts the program with standard
        // output closed. The whole output is compared, so nothing but the message may appear.
        for (const char* lost : {" >/dev/full", " >&-"}) {
            const CalcRun r = cli(args, lost);
            EXPECT_EQ(r.code, 2) << args << lost;
            EXPECT_EQ(r.out, "quorvale-cli: Cannot write to standard output.\n") << args << lost;
        }
    }
}

// The by-hand figures of the engine's PrequalifierTest: 1,320 a month at 8 %
// over 360 months repays 179,894.21, 1,080 repays 147,186.17, the minimum down
// payment is 5 / 95 of the loan; without interest 1,320 · 360 = 475,200.
TEST(PrequalCommand, PrintsEachResultAsTheWindowShowsIt) {
    const CalcRun r = cli("prequal --gross 5000 --years 30 --rate 8");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out,
              "TotalIncome=$1,650.00\nTotalDebts=$0.00\nMonthlyMortgage=$1,650.00\nMonthlyPrincipleInterest=$1,320.00\n"
              "MaxHomeLoan=$179,894.00\nMDP=$9,468.11\n");

    const CalcRun car = cli("prequal --gross 5000 --auto 300 --years 30 --rate 8");
    EXPECT_NE(car.out.find("MonthlyMortgage=$1,350.00\nMonthlyPrincipleInterest=$1,080.00\nMaxHomeLoan=$147,186.00\n"),
              std::string::npos)
        << car.out;

    const CalcRun all =
        cli("prequal --gross 3000 --other 1500 --additional 500.50 --auto 100 --card 50.25 "
            "--other-loans 25 --years 15.5 --rate 8");
    EXPECT_NE(all.out.find("TotalIncome=$1,650.17\nTotalDebts=$175.25\n"), std::string::npos) << all.out;

    const CalcRun free = cli("prequal --gross 5000 --years 30 --rate 0");
    EXPECT_NE(free.out.find("MaxHomeLoan=$475,200.00\n"), std::string::npos) << free.out;
}

// 179,894 + 9,468.11 = 189,362.11.
TEST(PrequalCommand, DownPaymentIsConfirmedAsOnLeavingTheBox) {
    // Exactly the minimum down payment is accepted, and the house cost is the loan plus that
    // payment: 179,894.00 + 9,468.11 = 189,362.11.
    const CalcRun at = cli("prequal --gross 5000 --years 30 --rate 8 --down '$9,468.11'");
    EXPECT_EQ(at.code, 0);
    EXPECT_NE(at.out.find("\nAffordHouseCost=$189,362.11\n"), std::string::npos) << at.out;
    EXPECT_EQ(at.out.find("DownPayEx"), std::string::npos);

    // Too small a down payment is no failure: the exit code stays 0, and the DownPayEx line takes
    // the place of AffordHouseCost.
    const CalcRun below = cli("prequal --gross 5000 --years 30 --rate 8 --down 9000");
    EXPECT_EQ(below.code, 0);
    EXPECT_NE(below.out.find("\nDownPayEx=Your down payment should be at least $9,468.11\n"), std::string::npos)
        << below.out;
    EXPECT_EQ(below.out.find("AffordHouseCost"), std::string::npos);
}

TEST(PrequalCommand, RefusesWhatIsNotANumber) {
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"--gross abc --years 30 --rate 8", "is not a"},
        {"--gross 5000 --card 1x --years 30 --rate 8", "is not a"},
        {"--gross 5000 --years thirty --rate 8", "is not a"},
        {"--gross 5000 --years 30 --rate 8 --down lots", "is not a"},
        // Negative figures and terms no loan has.
        {"--gross -5000 --years 30 --rate 8", "--gross: \"-5000\" is negative"},
        {"--gross 5000 --card '(50)' --years 30 --rate 8", "--card: \"(50)\" is negative"},
        {"--gross 5000 --years 30 --rate -8", "--rate: \"-8\" is negative"},
        {"--gross 5000 --years -30 --rate 8", "--years: \"-30\" is negative"},
        {"--gross 5000 --years 30 --rate 8 --down -100", "--down: \"-100\" is negative"},
        {"--gross 5000 --years 99999999 --rate 8", "--years: \"99999999\" is not a term"},
        {"--gross 5000 --years 2731 --rate 8", "give 1 to 2730 years"},
        {"--gross 5000 --years 0.5 --rate 8", "--years: \"0.5\""},
        // Figures whose results the window leaves empty.
        {"--gross 5000 --years 30 --rate 99999999", "cannot be computed"},
        {"--gross 99999999999 --years 30 --rate 8", "cannot be computed"},
    };
    for (const auto& c : cases) {
        const CalcRun r = cli(std::string("prequal ") + c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
    EXPECT_EQ(cli("prequal --gross 5000 --years 2730 --rate 8").code, 0);
    EXPECT_EQ(cli("prequal --gross 5000 --years 30").code, 1);  // the rate is required
}

}  // namespace
