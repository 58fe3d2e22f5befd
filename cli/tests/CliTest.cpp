// SPDX-License-Identifier: GPL-3.0-or-later
// quorvale-cli run as a user runs it: exit codes, messages, files.

#include "engine/LoanFile.h"

#include "CliRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

namespace {

namespace fs = std::filesystem;
using namespace quorvale;

using cli_testing::CliRun;
using cli_testing::slurp;

// Adds to the folder fixture a parser for files the program wrote and the sample loan that the
// tests start from: $100,000 at 7.5 percent over 30 years, which gives 360 monthly records.
class CliTest : public cli_testing::CliFolderTest {
protected:
    // Uses EXPECT because the ASSERT macros return void and cannot stand in a function that
    // returns a value. After a failed parse the test therefore goes on, with a default LoanFile in
    // place of the loan.
    LoanFile read(const fs::path& p) const {
        auto r = readLoanFile(slurp(p));
        EXPECT_TRUE(r.ok()) << p;
        return r.ok() ? r.value() : LoanFile{};
    }

    // The amount is in single quotes because the shell would otherwise expand $1 to nothing and
    // pass 00,000.00. Without -o in extra the loan goes to standard output.
    std::string newHome(const std::string& extra = "") const {
        return "new --amount '$100,000.00' --rate 7.5 --term 30 --start 11/10/1997 --name Home " + extra;
    }
};

TEST_F(CliTest, NewWritesTheExampleLoan) {
    const CliRun r = run(newHome());
    ASSERT_EQ(r.code, 0) << r.err;
    // The expected line is 22 characters long: 13 for the quoted label, 1 for the comma, 6 for the
    // quoted name and 2 for the line end.
    EXPECT_EQ(r.out.substr(0, 22), "\"Loan Name: \",\"Home\"\r\n");
    // One month's interest is 100000 x 7.5% / 12 = 625. The payment of 699.2145 leaves 74.2145 for
    // the principal, and so a balance of 99925.7855.
    EXPECT_NE(r.out.find("\"Year 1\",\"Payment 1\",#1997-12-10#,7.5,699.2145,625,74.2145,0,99925.7855\r\n"),
              std::string::npos);
    // The regular payment is kept to the end, so .0083 is left over. The file writes such a
    // fraction without a leading zero.
    EXPECT_NE(r.out.find("\"Year 30\",\"Payment 360\",#2027-11-10#,7.5,699.2145,4.343,694.8715,0,.0083\r\n"),
              std::string::npos);
    // The totals rest on the payment rounded to the cent: 360 x 699.21 = 251715.6, of which 100000
    // is principal and 151715.6 interest. With 699.2145 the total would be 251717.22.
    const std::string tail =
        "\"Interest Payment for the Entire Loan($): \",151715.6\r\n"
        "\"Payment for the Entire Loan($): \",251715.6\r\n"
        "\"Payment without Any Prepayments($): \",251715.6\r\n"
        "\"Interest Saved($): \",0\r\n";
    // Compared from the end of the output, so nothing may follow the summary.
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);

    ASSERT_EQ(run(newHome("-o " + path("home.qvr").string())).code, 0);
    EXPECT_EQ(slurp(path("home.qvr")), r.out);
}

TEST_F(CliTest, BadInputSaysWhichFieldAndWritesNothing) {
    const struct {
        const char* args;
        const char* words;
        int code = 2;
    } cases[] = {
        {"new --amount abc --rate 7.5 --term 30 --start 11/10/1997", "abc"},
        {"new --amount 100000 --rate 7.5 --term 30 --start mm/dd/yyyy", "mm/dd/yyyy"},
        {"new --amount 100000 --rate -1 --term 30 --start 11/10/1997", "-1"},
        {"new --amount 0 --rate 7.5 --term 30 --start 11/10/1997", "Amount"},
        {"new --amount 100000 --rate 7.5 --term 40000 --unit months --start 11/10/1997", "32767"},
        // One smallest amount for new and update: a cent.
        {"new --amount 0.0001 --rate 7.5 --term 30 --start 11/10/1997", "at least $0.01; \"0.0001\""},
        // The file's dates have four-digit years.
        {"new --amount 100000 --rate 7.5 --term 30 --start 06/30/9999", "after 12/31/9999"},
        {"new --amount 100000 --rate 7.5 --term 30 --kind biweekly --start 01/01/9971", "after 12/31/9999"},
        // A line break inside an argument is quoted as an escape: one line.
        {"new --amount \"$(printf '1\\n2')\" --rate 7.5 --term 30 --start 11/10/1997", "\"1\\n2\" is not a number"},
        {"new --amount 100000 --rate 7.5 --term 30 --start \"$(printf '1/1\\n/2000')\"", "\"1/1\\n/2000\""},
        {"new --amount 100000 --rate 7.5 --term 30 --start 11/10/1997 --kind \"$(printf 'a\\nb')\"", "a\\nb", 1},
        {"new --amount 0.01 --rate 7.5 --term 30 --start 11/10/1997", "below one cent"},
    };
    for (const auto& c : cases) {
        const CliRun r = run(std::string(c.args) + " -o " + path("out.qvr").string());
        EXPECT_EQ(r.code, c.code) << c.args;
        EXPECT_NE(r.err.find(c.words), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(fs::exists(path("out.qvr"))) << c.args;
    }
    EXPECT_EQ(run("new --amount 1").code, 1);  // missing options
    EXPECT_EQ(run("frobnicate").code, 1);
    EXPECT_EQ(run(newHome("--kind weekly")).code, 1);
    EXPECT_EQ(run("show " + path("missing.qvr").string()).code, 2);
    std::ofstream(path("junk.qvr")) << "not a loan";
    const CliRun junk = run("show " + path("junk.qvr").string());
    EXPECT_EQ(junk.code, 2);
    EXPECT_NE(junk.err.find("not a valid Loan File"), std::string::npos);
}

// Loans whose amounts leave what Money holds exactly are refused with the
// sentence the windows show, and nothing is written or changed.
TEST_F(CliTest, OverflowingLoansAreRefusedWithTheirMessage) {
    const fs::path arm = path("arm.qvr");
    ASSERT_EQ(run(newHome("--kind adjustable -o " + arm.string())).code, 0);
    const fs::path biweekly = path("biweekly.qvr");
    ASSERT_EQ(
        run("new --amount 100000 --rate 300 --term 30 --start 11/10/1997 --kind biweekly -o " + biweekly.string()).code,
        0);
    const std::string rateTooLarge = "\" the payments of this loan grow too large to be computed exactly.\n";
    const std::string scheduleTooLarge =
        "quorvale-cli: The schedule cannot be computed: with this rate and payment its amounts grow beyond what "
        "can be held exactly.\n";
    const struct {
        const fs::path* file;  // updated, or nullptr for a new loan
        std::string args;
        std::string err;
    } cases[] = {
        {nullptr, "new --amount 100000000000 --rate 9000 --term 30 --start 11/10/1997",
         "quorvale-cli: At the Starting Interest Rate (%) \"9000" + rateTooLarge},
        {nullptr, "new --amount 100000 --rate 99999999999 --term 30 --start 11/10/1997",
         "quorvale-cli: At the Starting Interest Rate (%) \"99999999999" + rateTooLarge},
        {&arm, "--year 3 --rate 900000 --payment 0.01 --allow-growing-balance", scheduleTooLarge},
        // At 300 percent a payment of $1.00 lets the balance grow past any amount.
        {&biweekly, "--year 2 --payment 1 --allow-growing-balance", scheduleTooLarge},
    };
    for (const auto& c : cases) {
        const std::string before = c.file ? slurp(*c.file) : std::string();
        const std::string command =
            c.file ? "update " + c.file->string() + " " + c.args : c.args + " -o " + path("out.qvr").string();
        const CliRun r = run(command);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_EQ(r.err, c.err) << c.args;
        if (c.file) EXPECT_EQ(slurp(*c.file), before) << c.args;
        else EXPECT_FALSE(fs::exists(path("out.qvr"))) << c.args;
    }
}

TEST_F(CliTest, UpdateTypesIntoTheYearWindow) {
    const fs::path home = path("home.qvr");
    ASSERT_EQ(run(newHome("-o " + home.string())).code, 0);
    const CliRun r = run("update " + home.string() + " --year 3 --extra 25=10000");
    ASSERT_EQ(r.code, 0) << r.err;
    const LoanFile updated = read(home);
    ASSERT_FALSE(updated.records.empty());
    EXPECT_EQ(updated.records.back().number(), 273);
    EXPECT_EQ(updated.records.back().balance, Money());
    EXPECT_EQ(updated.records[24].extra, Money::fromWhole(10000));
    ASSERT_TRUE(updated.summary);
    EXPECT_GT(updated.summary->interestSaved, Money::fromWhole(50000));

    // Errors: a payment outside the year, the fixed rate, a year past the payoff.
    EXPECT_EQ(run("update " + home.string() + " --year 3 --extra 40=5").code, 2);
    const CliRun rate = run("update " + home.string() + " --year 3 --rate 6");
    EXPECT_EQ(rate.code, 2);
    EXPECT_NE(rate.err.find("disabled"), std::string::npos);
    EXPECT_EQ(run("update " + home.string() + " --year 30").code, 2);
    EXPECT_EQ(run("update " + home.string() + " --year 3 --extra x=5").code, 1);
    EXPECT_EQ(read(home).records.size(), 273u);  // unchanged by the failures
}

// A file whose name begins with "-" is named after "--", behind every option
// (--extra took "--" as one of its values); without "--" the message says so.
TEST_F(CliTest, AFileNameBeginningWithADashWorksAfterTheDoubleDash) {
    ASSERT_EQ(run(newHome("-o " + path("-dash.qvr").string())).code, 0);
    const fs::path before = fs::current_path();
    fs::current_path(dir_);
    const CliRun update = run("update --year 3 --extra 25=10000 --extra 26=5 -- -dash.qvr");
    const CliRun show = run("show --year 3 -- -dash.qvr");
    const CliRun plain = run("update -dash.qvr --year 3");
    fs::current_path(before);
    ASSERT_EQ(update.code, 0) << update.err;
    EXPECT_EQ(read(path("-dash.qvr")).records[24].extra, Money::fromWhole(10000));
    EXPECT_EQ(read(path("-dash.qvr")).records[25].extra, Money::fromWhole(5));
    EXPECT_EQ(show.code, 0) << show.err;
    EXPECT_EQ(plain.code, 1);
    EXPECT_NE(plain.err.find("goes after \"--\""), std::string::npos) << plain.err;
}

// The payment of a 32,767-biweek loan falls short of its interest by a
// fraction of a cent: the message shows the two apart (today's output, kept).
TEST_F(CliTest, AShortfallOfLessThanACentIsShownToTheDecimalsThatDiffer) {
    const fs::path longest = path("longest.qvr");
    ASSERT_EQ(run("new --amount 100000 --rate 7.5 --term 32767 --unit biweeks --kind biweekly --start 11/10/1997 -o " +
                  longest.string())
                  .code,
              0);
    const CliRun r = run("update " + longest.string() + " --year 3");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("The payment $288.4600 does not cover the interest of $288.4615"), std::string::npos) << r.err;
}

// Options that were dropped or misapplied: each is refused naming the option
// and quoting what was typed, and the file is left as it was.
TEST_F(CliTest, UpdateRefusesWhatItWouldIgnoreOrMisapply) {
    const fs::path home = path("home.qvr");
    ASSERT_EQ(run(newHome("-o " + home.string())).code, 0);
    const fs::path arm = path("arm.qvr");
    ASSERT_EQ(run(newHome("--kind adjustable -o " + arm.string())).code, 0);
    const std::string nines(400, '9');
    const struct {
        const fs::path* file;
        std::string args;
        const char* words;
    } cases[] = {
        {&home, "--year 3 --extra 25=" + nines, "--extra 25: \"999"},
        {&home, "--year 3 --extra 25=", "--extra 25: \"\" is not an amount"},
        {&home, "--year 3 --extra 25=-50000", "--extra 25: an extra payment cannot be negative; \"-50000\""},
        {&home, "--year 3 --extra '25=(100)'", "cannot be negative; \"(100)\""},
        {&home, "--year 3 --extra 25=100000000000.01", "amounts up to $100,000,000,000.00"},
        {&home, "--year 3 --payment 800", "--payment: the payment of a Fixed Rate loan cannot be changed after year 1"},
        {&home, "--year 1 --payment 0", "--payment: the payment must be more than zero; \"0\""},
        {&home, "--year 1 --payment -5", "\"-5\""},
        {&home, "--year 1 --payment '(5)'", "\"(5)\""},
        {&arm, "--year 2 --payment " + nines, "--payment: \"999"},
        // Below the first month's interest of $625.00 the balance would grow.
        {&home, "--year 1 --payment 1", "--payment: the payment $1.00 does not cover the interest of $625.00"},
        {&arm, "--year 2 --payment 600", "--allow-growing-balance"},
    };
    for (const auto& c : cases) {
        const std::string before = slurp(*c.file);
        const CliRun r = run("update " + c.file->string() + " " + c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.err.find(c.words), std::string::npos) << c.args << "\n" << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(slurp(*c.file), before) << c.args;
    }
    // Agreed to, the payment is taken and the balance grows.
    const CliRun grown = run("update " + home.string() + " --year 1 --payment 1 --allow-growing-balance");
    ASSERT_EQ(grown.code, 0) << grown.err;
    const LoanFile g = read(home);
    ASSERT_FALSE(g.records.empty());
    EXPECT_GT(g.records.front().balance, Money::fromWhole(100000));

    // A loan of one cent, the smallest new accepts, can be updated.
    const fs::path cent = path("cent.qvr");
    ASSERT_EQ(run("new --amount 0.01 --rate 7.5 --term 1 --unit months --start 11/10/1997 -o " + cent.string()).code,
              0);
    const CliRun updated = run("update " + cent.string() + " --year 1 --extra 1=0.01");
    EXPECT_EQ(updated.code, 0) << updated.err;
}

// A crafted description cannot set the terminal's title or clear its screen.
TEST_F(CliTest, TextOutputShowsControlCharactersAsEscapes) {
    // Serves as a template. Each case below puts its own name into these bytes, so the text
    // reaches show and report from the file and not through --name.
    const CliRun made = run(newHome());
    ASSERT_EQ(made.code, 0);
    // The last case holds the single bytes E9 and 80, which are é and € in Windows-1252. They are
    // to come out as UTF-8 text and not as escapes.
    const struct {
        const char* what;
        std::string name;
        const char* shown;
    } cases[] = {
        {"a title sequence", "\x1b]0;pwned\x07", "\\x1b]0;pwned\\x07"},
        {"clear screen", "a\x1b[2Jb", "a\\x1b[2Jb"},
        {"a forged line", "x\nAmount of Loan: $1", "x\\nAmount of Loan: $1"},
        {"carriage return, tab, delete", "a\rb\tc\x7f", "a\\rb\\tc\\x7f"},
        {"printable text stays", "Caf\xe9 \x80", "Café €"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = made.out;
        const std::string from = "\"Loan Name: \",\"Home\"";
        // If the header line is not found, replace throws out_of_range. A changed file format
        // therefore fails the test instead of leaving it to run on an unaltered name.
        bytes.replace(bytes.find(from), from.size(), "\"Loan Name: \",\"" + c.name + "\"");
        { std::ofstream(path("crafted.qvr"), std::ios::binary) << bytes; }
        // Both commands print the loan's name, so both have to escape it.
        for (const char* command : {"show", "report --by calendar --year 1998"}) {
            const CliRun r = run(std::string(command) + " " + path("crafted.qvr").string());
            ASSERT_EQ(r.code, 0) << command << ": " << r.err;
            EXPECT_NE(r.out.find(c.shown), std::string::npos) << command << "\n" << r.out.substr(0, 200);
            for (const char ch : r.out) {
                // Where char is signed, the UTF-8 bytes of é and € are negative and would count as
                // below 0x20. The cast keeps them above it.
                const auto b = static_cast<unsigned char>(ch);
                // Line feed and form feed are the only control characters let through. A carriage
                // return fails too, so this output ends its lines with a line feed alone, unlike
                // the loan file.
                ASSERT_TRUE(b >= 0x20 || ch == '\n' || (ch == '\f')) << command << ": raw control " << int(b);
                ASSERT_NE(b, 0x7F) << command;
            }
        }
    }
}

TEST_F(CliTest, MessagesShowControlCharactersAsEscapes) {
    // The escapes pass through two layers. The C++ literal hands \n and \033 to the shell, whose
    // printf turns them into a real line break and escape character. The double quotes keep the
    // result one argument. The message must turn them back into visible \n and \x1b.
    const CliRun r = run("show \"$(printf '/no\\nsuch\\033[2J.qvr')\"");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("/no\\nsuch\\x1b[2J.qvr"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST_F(CliTest, HelpSaysTheProgramFolderIsNeverTouched) {
    const CliRun r = run("--help");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("never reads or writes the desktop program's folder"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("holds a lock on it"), std::string::npos) << r.out;
}

TEST_F(CliTest, UpdateOfYearOneTakesThePaymentAsShown) {
    const fs::path home = path("home.qvr");
    ASSERT_EQ(run(newHome("-o " + home.string())).code, 0);
    // No value is given, yet the update still changes the loan: it takes the payment as displayed,
    // 699.21, in place of 699.2145. The -o leaves home.qvr as it was.
    ASSERT_EQ(run("update " + home.string() + " --year 1 -o " + path("y1.qvr").string()).code, 0);
    const LoanFile y1 = read(path("y1.qvr"));
    ASSERT_EQ(y1.records.size(), 360u);
    EXPECT_EQ(y1.records.back().payment, *Money::fromDecimalText("699.21"));
    // Each payment is now .0045 short. With interest at .625 percent a month, 360 such shortfalls
    // grow to about 6.06, and with the .0083 left over before, about 6.07 remains.
    EXPECT_GT(y1.records.back().balance, Money::fromWhole(6));
    EXPECT_LT(y1.records.back().balance, *Money::fromDecimalText("6.1"));
}

TEST_F(CliTest, AdjustableRateChangeRecomputesThePayment) {
    const fs::path loan = path("arm.qvr");
    ASSERT_EQ(run(newHome("--kind adjustable -o " + loan.string())).code, 0);
    // Only the rate is given, so the payment has to be worked out anew from the balance at the
    // start of year 2.
    ASSERT_EQ(run("update " + loan.string() + " --year 2 --rate 9").code, 0);
    const LoanFile f = read(loan);
    // Index 11 is payment 12, the last of year 1, and index 12 is the first of year 2. Both rates
    // are exact in a float, so they can be compared without a tolerance.
    EXPECT_EQ(f.records[11].rate, 7.5f);
    EXPECT_EQ(f.records[12].rate, 9.0f);
    EXPECT_GT(f.records[12].payment, f.records[11].payment);
    // The higher rate raises the payment and leaves the term alone.
    EXPECT_EQ(f.records.size(), 360u);
}

// A kind that is none of the three, as a file edited by hand holds it: shown
// and kept as it stands, computed monthly, its rate box disabled.
TEST_F(CliTest, AKindOfNoneOfTheThreeIsKeptAndComputedMonthly) {
    const fs::path loan = path("odd.qvr");
    ASSERT_EQ(run(newHome("-o " + loan.string())).code, 0);
    std::string bytes = slurp(loan);
    const std::string line = "\"Loan Type: \",\"Fixed Rate\"";
    bytes.replace(bytes.find(line), line.size(), "\"Loan Type: \",\"Balloon\"");
    { std::ofstream(loan, std::ios::binary) << bytes; }
    const CliRun shown = run("show " + loan.string());
    ASSERT_EQ(shown.code, 0) << shown.err;
    EXPECT_NE(shown.out.find("Loan Type: Balloon\n"), std::string::npos) << shown.out;
    const CliRun rate = run("update " + loan.string() + " --year 2 --rate 9");
    EXPECT_EQ(rate.code, 2);
    EXPECT_NE(rate.err.find("a Balloon loan cannot be changed"), std::string::npos) << rate.err;
    ASSERT_EQ(run("update " + loan.string() + " --year 2 --extra 13=1000").code, 0);
    const LoanFile f = read(loan);
    EXPECT_EQ(f.header.kind.text(), "Balloon");
    EXPECT_EQ(f.records[12].extra, Money::fromWhole(1000));
    EXPECT_EQ(f.records[12].year(), 2);  // twelve payments a year
}

TEST_F(CliTest, ShowAsJsonCsvAndOneYear) {
    const fs::path home = path("home.qvr");
    ASSERT_EQ(run(newHome("-o " + home.string())).code, 0);
    const CliRun json = run("show " + home.string() + " --json");
    ASSERT_EQ(json.code, 0) << json.err;
    const auto j = nlohmann::json::parse(json.out);
    EXPECT_EQ(j["header"]["kind"], "Fixed Rate");
    EXPECT_EQ(j["header"]["start"], "1997-11-10");
    EXPECT_EQ(j["records"].size(), 360u);
    // Comparing the dumped text catches stray digits that a comparison of doubles with a tolerance
    // would let pass.
    EXPECT_EQ(j["records"][0]["payment"].dump(), "699.2145");
    // JSON requires a digit before the decimal point, so the file's .0083 appears as 0.0083.
    EXPECT_EQ(j["records"][359]["balance"].dump(), "0.0083");
    EXPECT_EQ(j["summary"]["totalInterest"].dump(), "151715.6");

    const CliRun csv = run("show " + home.string() + " --csv");
    ASSERT_EQ(csv.code, 0);
    // One heading line and 360 payments.
    EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 361);
    // The leading line end ties the match to the start of a row after the heading. The amounts
    // keep all four decimals, while the year view below rounds them to the cent.
    EXPECT_NE(csv.out.find("\r\n1,1,1997-12-10,7.5,699.2145,625,74.2145,0,99925.7855\r\n"), std::string::npos);

    const CliRun year = run("show " + home.string() + " --year 3");
    ASSERT_EQ(year.code, 0) << year.err;
    EXPECT_NE(year.out.find("Your Loan Will Be Paid Off In Year 30 (Nov. 2027)"), std::string::npos);
    EXPECT_NE(year.out.find("$699.21"), std::string::npos);
    EXPECT_NE(year.out.find("$151,715.60"), std::string::npos);
    // The year after the last payment shows the paid-off presentation, as the window does.
    const CliRun after = run("show " + home.string() + " --year 31");
    EXPECT_EQ(after.code, 0);
    EXPECT_NE(after.out.find("Your Loan Has Been Paid in Year  30"), std::string::npos);
    // Only the one year after the payoff can be shown. An update is refused even there, since year
    // 31 has no payment to change.
    EXPECT_EQ(run("show " + home.string() + " --year 32").code, 2);
    EXPECT_EQ(run("update " + home.string() + " --year 31").code, 2);
}

// Amounts that a double printed back gets wrong (654658.3174 comes out as
// 654658.3174000001 from nlohmann's printing) are written as the file has them.
TEST_F(CliTest, ShowJsonWritesTheFilesExactDecimals) {
    const fs::path home = path("home.qvr");
    ASSERT_EQ(run(newHome("-o " + home.string())).code, 0);
    std::string bytes = slurp(home);
    // The two edits touch the same record and share the comma before its zero. The first puts that
    // comma back, so the second still finds its text.
    const std::pair<std::string, std::string> edits[] = {
        {",0,99925.7855\r\n", ",0,654658.3174\r\n"},
        {",7.5,699.2145,625,74.2145,", ",7.5,699.2145,625.1001,74.2145,"},
    };
    for (const auto& [from, to] : edits) {
        const std::size_t at = bytes.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        bytes.replace(at, from.size(), to);
    }
    { std::ofstream(home, std::ios::binary) << bytes; }

    const CliRun json = run("show " + home.string() + " --json");
    ASSERT_EQ(json.code, 0) << json.err;
    // The edited amounts no longer add up, and show prints them as read instead of computing the
    // schedule again.
    EXPECT_NE(json.out.find("\"balance\": 654658.3174,"), std::string::npos) << json.out.substr(0, 800);
    EXPECT_NE(json.out.find("\"interest\": 625.1001,"), std::string::npos);
    EXPECT_NE(json.out.find("\"balance\": 0.0083,"), std::string::npos);
    EXPECT_NE(json.out.find("\"rate\": 7.5,"), std::string::npos);
    EXPECT_NE(json.out.find("\"term\": 30,"), std::string::npos);
    // No binary noise after a decimal point anywhere.
    EXPECT_FALSE(std::regex_search(json.out, std::regex(R"(\.\d*(0{5}|9{5}))")));
    // Still JSON, and every amount of every record as its file text.
    const auto j = nlohmann::json::parse(json.out);
    const LoanFile loan = read(home);
    ASSERT_EQ(j["records"].size(), loan.records.size());
    // Moves forward through the output, so the nth balance found is compared with the nth record.
    // This relies on the records being printed in file order.
    std::size_t from = 0;
    for (const PaymentRecord& r : loan.records) {
        from = json.out.find("\"balance\": ", from);
        ASSERT_NE(from, std::string::npos);
        const std::size_t end = json.out.find(',', from);
        std::string expected = r.balance.fileText();
        // The file text of an amount below one starts with the point, as in .0083, and JSON needs
        // 0.0083.
        if (expected.front() == '.') expected.insert(0, "0");
        // The key with its quotes, colon and space is 11 characters long, so the number runs from
        // there to the next comma.
        EXPECT_EQ(json.out.substr(from + 11, end - from - 11), expected);
        from = end;
    }
}

// A machine reader gets numbers and ISO dates under every locale: the year's
// JSON under German settings holds the same values as under United States
// ones, none of them a display string. The figures are the file's own
// (699.2145 the worked example's payment; the row is the typed 10,000 extra).
TEST_F(CliTest, YearJsonHoldsNumbersAndIsoDatesUnderEveryLocale) {
    const fs::path home = path("home.qvr");
    ASSERT_EQ(run(newHome("-o " + home.string())).code, 0);
    ASSERT_EQ(run("update " + home.string() + " --year 3 --extra 25=10000").code, 0);
    const LoanFile loan = read(home);
    const PaymentRecord& first = loan.records[24];
    for (const char* locale : {"en_US", "de_DE", "fr_FR"}) {
        const CliRun r = run(std::string("--locale ") + locale + " show " + home.string() + " --year 3 --json");
        ASSERT_EQ(r.code, 0) << r.err;
        const auto j = nlohmann::json::parse(r.out);
        ASSERT_EQ(j["rows"].size(), 12u) << locale;
        const auto& row = j["rows"][0];
        EXPECT_EQ(row["number"], 25) << locale;
        EXPECT_EQ(row["date"], isoDateText(first.date)) << locale;
        EXPECT_EQ(row["extra"], 10000) << locale;
        EXPECT_EQ(row["balance"].dump(), first.balance.fileText()) << locale;
        EXPECT_EQ(j["currentYear"]["payment"].dump(), "699.2145") << locale;
        EXPECT_EQ(j["currentYear"]["rate"].dump(), "7.5") << locale;
        EXPECT_EQ(j["totals"]["remainingPrincipal"].dump(), loan.records[35].balance.fileText()) << locale;
        EXPECT_EQ(j["entireLoan"]["interest"].dump(), loan.summary->totalInterest.fileText()) << locale;
        EXPECT_TRUE(j["yearBar"].is_string());
    }
}

TEST_F(CliTest, ConvertsAnOlderLayoutInPlace) {
    const CliRun made = run(newHome());
    std::string old = made.out;
    old.erase(old.find("\"Loan Type: \""), std::string("\"Loan Type: \",\"Fixed Rate\"\r\n").size());
    old.erase(old.find("\"*****\""));
    { std::ofstream(path("old.dat"), std::ios::binary) << old; }
    const CliRun r = run("convert " + path("old.dat").string());
    ASSERT_EQ(r.code, 0) << r.err;
    const LoanFile f = read(path("old.dat"));
    EXPECT_EQ(f.header.kind, LoanKind::Fixed);
    ASSERT_TRUE(f.summary);
    EXPECT_EQ(run("convert " + path("old.dat").string()).code, 2);  // already converted
}

// Odd files where a loan file is read or written: each is refused with one
// line naming it (exit 2), and nothing is replaced.
TEST_F(CliTest, OddFilesAreRefusedAndLeftAsTheyWere) {
    const fs::path home = path("home.qvr");
    ASSERT_EQ(run(newHome("-o " + home.string())).code, 0);
    const std::string loan = slurp(home);
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0644), 0);
    fs::create_symlink("no-such.qvr", path("dangling.qvr"));
    fs::create_symlink("loop.qvr", path("loop.qvr"));
    { std::ofstream(path("huge.qvr")) << "\"Loan Name: \""; }
    fs::resize_file(path("huge.qvr"), std::uintmax_t{17} * 1024 * 1024);  // sparse
    fs::copy_file(home, path("locked.qvr"));
    fs::permissions(path("locked.qvr"), fs::perms(0444));

    const struct {
        std::string args;
        std::string names;  // the file the message names
        const char* says;
    } cases[] = {
        {newHome("-o /dev/null"), "/dev/null", "not a regular file"},
        {newHome("-o /dev/full"), "/dev/full", "not a regular file"},
        {newHome("-o " + path("fifo").string()), path("fifo").string(), "not a regular file"},
        {newHome("-o " + path("dangling.qvr").string()), "dangling.qvr", "leads to no file"},
        {newHome("-o " + path("loop.qvr").string()), "loop.qvr", "leads to no file"},
        {newHome("-o " + path("locked.qvr").string()), "locked.qvr", "is read-only"},
        {"update " + path("locked.qvr").string() + " --year 3 --extra 25=100", "locked.qvr", "is read-only"},
        {"show /dev/zero", "/dev/zero", "not a regular file"},
        {"show " + path("fifo").string(), path("fifo").string(), "not a regular file"},
        {"update " + path("fifo").string() + " --year 1", path("fifo").string(), "not a regular file"},
        {"show " + path("huge.qvr").string(), "huge.qvr", "too large to be a loan file"},
        {"show " + dir_.string(), dir_.string(), "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const CliRun r = run(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.names), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.err.find(".part"), std::string::npos) << r.err;
    }
    EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
    EXPECT_EQ(fs::status("/dev/full").type(), fs::file_type::character);
    EXPECT_EQ(fs::symlink_status(path("fifo")).type(), fs::file_type::fifo);
    EXPECT_EQ(fs::symlink_status(path("dangling.qvr")).type(), fs::file_type::symlink);
    EXPECT_FALSE(fs::exists(path("no-such.qvr")));
    EXPECT_EQ(slurp(path("locked.qvr")), loan);
    for (const auto& e : fs::directory_iterator(dir_)) EXPECT_NE(e.path().extension(), ".part") << e.path();

    // "-" is standard output.
    const CliRun toStdout = run(newHome("-o -"));
    EXPECT_EQ(toStdout.code, 0) << toStdout.err;
    EXPECT_EQ(toStdout.out, loan);
    EXPECT_FALSE(fs::exists(path("-")));
}

TEST_F(CliTest, UpdateThroughALinkReplacesTheFileItNamesKeepingItsPermissions) {
    fs::create_directories(path("real"));
    const fs::path real = path("real/home.qvr");
    ASSERT_EQ(run(newHome("-o " + real.string())).code, 0);
    // Differs from the mode a new file usually gets, so a replacement that did not carry the
    // permissions over would show.
    fs::permissions(real, fs::perms(0600));
    const fs::path link = path("home.qvr");
    // A relative target is resolved from the link's own folder, not from the folder the program
    // runs in.
    fs::create_symlink("real/home.qvr", link);
    const CliRun r = run("update " + link.string() + " --year 3 --extra 25=10000");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(fs::symlink_status(link).type(), fs::file_type::symlink);
    // The same extra payment as in the year window test, with the same payoff at payment 273, read
    // here from the real file.
    EXPECT_EQ(read(real).records.size(), 273u);
    EXPECT_EQ(fs::status(real).permissions(), fs::perms(0600));
    // The iterator does not go into subfolders, and a scratch file could be left beside the link
    // or beside the file it names, so both folders are searched.
    for (const fs::path& folder : {dir_, path("real")})
        for (const auto& e : fs::directory_iterator(folder)) EXPECT_NE(e.path().extension(), ".part") << e.path();
}

TEST_F(CliTest, DescriptionsLongerThanALineAreRefusedByNewAndCutOnReading) {
    const std::string longest(1000, 'x');
    const std::string loan = "new --amount 100000 --rate 7.5 --term 30 --start 11/10/1997 --name ";
    const CliRun ok = run(loan + longest + " -o " + path("ok.qvr").string());
    ASSERT_EQ(ok.code, 0) << ok.err;
    // The y makes it 1001 characters, one over the limit that the name above just meets.
    const CliRun refused = run(loan + longest + "y -o " + path("long.qvr").string());
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.err.find("Loan Description has 1001 characters"), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(path("long.qvr")));

    // A file written elsewhere with a longer one: shown cut, with a note.
    std::string bytes = slurp(path("ok.qvr"));
    ASSERT_NE(bytes.find(longest), std::string::npos);
    // new would refuse 1500 characters, so the long name is put straight into the bytes of a file
    // it did accept.
    bytes.replace(bytes.find(longest), longest.size(), std::string(1500, 'z'));
    { std::ofstream(path("crafted.qvr"), std::ios::binary) << bytes; }
    const CliRun shown = run("show " + path("crafted.qvr").string());
    EXPECT_EQ(shown.code, 0) << shown.err;
    // The line end right after 1000 characters proves the cut. The note goes to standard error, so
    // standard output holds the loan alone, and the exit code stays 0.
    EXPECT_NE(shown.out.find("Loan Name: " + std::string(1000, 'z') + "\n"), std::string::npos);
    EXPECT_NE(shown.err.find("1500 characters; only its first 1000 are kept"), std::string::npos) << shown.err;
}

// --locale reads and shows in another country's forms; the file stays the
// same bytes, and without the option the output is the United States form.
TEST_F(CliTest, LocaleOptionReadsAndShowsInThatLocale) {
    const fs::path us = path("us.qvr"), de = path("de.qvr");
    ASSERT_EQ(run(newHome("-o " + us.string())).code, 0);
    const CliRun made =
        run("--locale de_DE new --amount '100.000,00 €' --rate 7,5 --term 30 --start 10.11.1997 "
            "--name Home -o " +
            de.string());
    ASSERT_EQ(made.code, 0) << made.err;
    EXPECT_EQ(slurp(de), slurp(us));
    const CliRun shown = run("--locale de_DE show " + de.string());
    EXPECT_NE(shown.out.find("Amount of Loan: 100.000,00\xC2\xA0\xE2\x82\xAC\n"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("Initial Interest Rate (%): 7,5\n"), std::string::npos) << shown.out;
    EXPECT_NE(run("show " + de.string()).out.find("Amount of Loan: $100,000.00\n"), std::string::npos);
    const CliRun unknown = run("--locale xx_nowhere show " + de.string());
    EXPECT_EQ(unknown.code, 1);
    EXPECT_NE(unknown.err.find("Unknown locale \"xx_nowhere\" (known: en_US, en_GB"), std::string::npos) << unknown.err;
}

// Misplaced groups are refused with one line naming the option, and nothing
// is written; a "." that cannot group thousands is the decimal separator, as
// in the windows' rate and term boxes. Never a tenfold amount or rate.
TEST_F(CliTest, NumberOptionsWithMisplacedGroupsAreRefused) {
    const fs::path us = path("us.qvr"), de = path("de.qvr");
    ASSERT_EQ(run(newHome("-o " + us.string())).code, 0);
    const std::string before = slurp(us);
    const struct {
        const char* args;
        const char* line;
    } refused[] = {
        {"--locale de_DE update FILE --year 1 --extra 1=99.5",
         "quorvale-cli: --extra 1: \"99.5\" is not a number. Type 99,5 or 1.000,50.\n"},
        {"--locale de_DE update FILE --year 1 --extra 1=9.9.9.9",
         "quorvale-cli: --extra 1: \"9.9.9.9\" is not a number. Type 99,5 or 1.000,50.\n"},
        {"update FILE --year 1 --extra 1=99,5",
         "quorvale-cli: --extra 1: \"99,5\" is not a number. Type 99.5 or 1,000.50.\n"},
        {"update FILE --year 1 --payment 1,00.5",
         "quorvale-cli: --payment: \"1,00.5\" is not a number. Type 99.5 or 1,000.50.\n"},
        {"--locale de_DE plan FILE --amount 200.5 --every payment",
         "quorvale-cli: --amount: \"200.5\" is not a number. Type 99,5 or 1.000,50.\n"},
    };
    for (const auto& c : refused) {
        std::string args = c.args;
        args.replace(args.find("FILE"), 4, us.string());
        const CliRun r = run(args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_EQ(r.err, c.line) << c.args;
        EXPECT_EQ(slurp(us), before) << c.args;
    }
    EXPECT_EQ(run("new --amount 99,5 --rate 7.5 --term 30 --start 11/10/1997 -o " + de.string()).code, 2);
    EXPECT_FALSE(fs::exists(de));

    // 99,5 under de_DE is ninety-nine and a half; a rate of 7.5 stays 7.5.
    const CliRun extra = run("--locale de_DE update " + us.string() + " --year 1 --extra 1=99,5 -o -");
    ASSERT_EQ(extra.code, 0) << extra.err;
    EXPECT_NE(extra.out.find("\"Payment 1\",#1997-12-10#,7.5,699.21,625,74.21,99.5,"), std::string::npos);
    const CliRun made = run("--locale de_DE new --amount 100.000 --rate 7.5 --term 30 --start 10.11.1997 -o -");
    ASSERT_EQ(made.code, 0) << made.err;
    EXPECT_NE(made.out.find("\"Initial Interest Rate (%): \",7.5\r\n"), std::string::npos) << made.out;
    EXPECT_NE(made.out.find("\"Amount of Loan ($): \",100000\r\n"), std::string::npos) << made.out;
}

// Payment dates follow the locale's short date order; the CSV keeps ISO dates.
TEST_F(CliTest, PaymentDatesInTheLocalesOrder) {
    const fs::path us = path("us.qvr");
    ASSERT_EQ(run(newHome("-o " + us.string())).code, 0);
    EXPECT_NE(run("show " + us.string() + " --year 1").out.find("  12/10/1997  "), std::string::npos);
    EXPECT_NE(run("--locale en_GB show " + us.string() + " --year 1").out.find("  10/12/1997  "), std::string::npos);
    EXPECT_NE(run("--locale de_DE show " + us.string() + " --year 1").out.find("  10.12.1997  "), std::string::npos);
    EXPECT_NE(run("--locale de_DE show " + us.string() + " --csv").out.find(",1997-12-10,"), std::string::npos);
}

}  // namespace
