// SPDX-License-Identifier: GPL-3.0-or-later
// Two programs changing one loan file at once: a change is never lost. The
// moment is made certain by the test holding the file's lock itself: the
// writers it starts meanwhile wait for it, or give up when told not to wait.

#include "engine/FileLock.h"
#include "engine/LoanFile.h"
#include "engine/ProgramFolder.h"

#include "CliRunner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>
#include <optional>
#include <vector>

// Named, not anonymous: the sources are compiled in combined batches.
namespace quorvale::lock_test {

using cli_testing::slurp;
using cli_testing::startCli;

int exitCodeOf(pid_t pid) {
    const int status = cli_testing::waitFor(pid);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The extra payment stored on payment `number`, in dollars, or -1.
double extraOn(const std::string& bytes, int number) {
    const auto loan = readLoanFile(bytes);
    if (!loan || number < 1 || static_cast<std::size_t>(number) > loan->records.size()) return -1;
    return loan->records[static_cast<std::size_t>(number) - 1].extra.toDouble();
}

class LockCli : public cli_testing::CliFolderTest {
protected:
    void SetUp() override {
        CliFolderTest::SetUp();
        ASSERT_EQ(run("new --amount 100000 --rate 7.5 --term 30 --start 11/10/1997 -o " + loan().string()).code, 0);
        before_ = slurp(loan());
    }
    std::filesystem::path loan() const { return path("Home.qvr"); }
    std::string before_;
};

TEST_F(LockCli, AWriterThatFindsTheFileLockedGivesUpNamingTheHolderAndWritesNothing) {
    auto held = FileLock::acquire(loan(), std::chrono::milliseconds(0), "lock-test");
    ASSERT_TRUE(held.ok()) << held.error().message;
    const std::string holder = "lock-test (process " + std::to_string(::getpid()) + ")";
    const std::string file = loan().string();
    for (const std::string& args : {"update " + file + " --year 3 --extra 25=1000 --wait 0",
                                    "plan " + file + " --amount 100 --every once --from 30 --wait 0",
                                    // -o naming the file itself, by another path
                                    "compare " + file + " --at 60 --shorten 10000 --save 1 --wait 0 -o " +
                                        (loan().parent_path() / "." / "Home.qvr").string(),
                                    "check " + file + " --date 12/01/1998 --balance 99078.23 --use --wait 0",
                                    // refused on the lock before its layout is read
                                    "convert " + file + " --wait 0"}) {
        SCOPED_TRACE(args);
        const auto r = run(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(holder), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("nothing was written"), std::string::npos) << r.err;
        EXPECT_EQ(slurp(loan()), before_);
    }
    // A dry run and a plan to another file change nothing here and need no lock.
    EXPECT_EQ(run("plan " + file + " --amount 100 --every once --from 30 --dry-run --wait 0").code, 0);
    EXPECT_EQ(run("check " + file + " --date 12/01/1998 --balance 99078.23 --wait 0").code, 0);
    EXPECT_EQ(run("update " + file + " --year 3 --extra 25=1000 -o " + path("Other.qvr").string()).code, 0);
    EXPECT_EQ(slurp(loan()), before_);
    held = failure("released");
    // Nothing is left beside the file once the holder is gone.
    EXPECT_FALSE(std::filesystem::exists(FileLock::lockFileFor(loan())));
    EXPECT_EQ(run("update " + file + " --year 3 --extra 25=1000 --wait 0").code, 0);
    EXPECT_FALSE(std::filesystem::exists(FileLock::lockFileFor(loan())));
}

// A command killed halfway leaves its scratch file; the next one that
// replaces the loan file in place removes it, as one writing elsewhere does.
TEST_F(LockCli, AWriterInPlaceRemovesTheScratchFileOfAKilledOne) {
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ASSERT_GT(ended, 0);
    ::waitpid(ended, nullptr, 0);
    const std::filesystem::path stale = path(".Home.qvr." + std::to_string(ended) + ".1.part");
    { std::ofstream(stale) << "half"; }
    ASSERT_EQ(run("update " + loan().string() + " --year 3 --extra 25=1000").code, 0);
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_EQ(extraOn(slurp(loan()), 25), 1000);
}

// Rounds of three writers started while the test holds the lock, so that all
// three are running (or about to) when it is let go: every round, each exits
// 0 and the file holds all three changes.
TEST_F(LockCli, WritersStartedAtOnceAllKeepTheirChanges) {
    constexpr int kRounds = 10;
    const std::string file = loan().string();
    const std::vector<std::vector<std::string>> writers = {
        {"update", file, "--year", "3", "--extra", "25=1111", "--wait", "60"},
        {"update", file, "--year", "5", "--extra", "49=2222", "--wait", "60"},
        {"plan", file, "--amount", "333", "--every", "once", "--from", "100", "--wait", "60"},
    };
    int roundsWithAll = 0, succeeded = 0;
    for (int round = 0; round < kRounds; ++round) {
        ASSERT_TRUE(replaceAtomically(realFileSystem(), loan(), before_).ok());
        std::vector<pid_t> started;
        {
            auto held = FileLock::acquire(loan(), std::chrono::milliseconds(0), "lock-test");
            ASSERT_TRUE(held.ok()) << held.error().message;
            for (const auto& args : writers) started.push_back(startCli(args));
        }
        for (const pid_t pid : started) succeeded += exitCodeOf(pid) == 0 ? 1 : 0;
        const std::string after = slurp(loan());
        const bool all = extraOn(after, 25) == 1111 && extraOn(after, 49) == 2222 && extraOn(after, 100) == 333;
        roundsWithAll += all ? 1 : 0;
        EXPECT_TRUE(all) << "round " << round << ": " << extraOn(after, 25) << ", " << extraOn(after, 49) << ", "
                         << extraOn(after, 100);
    }
    std::cout << "[ writers  ] " << kRounds << " rounds of 3 writers at once: " << succeeded << " of " << 3 * kRounds
              << " exited 0, " << roundsWithAll << " rounds kept all three changes\n";
    EXPECT_EQ(succeeded, 3 * kRounds);
}

}  // namespace quorvale::lock_test
