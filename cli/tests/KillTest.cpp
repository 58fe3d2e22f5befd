// SPDX-License-Identifier: GPL-3.0-or-later
// `quorvale-cli new`, `update` and `plan` killed with SIGKILL at each step of
// replacing the loan file: afterwards the loan file is always a complete,
// valid loan file, the one before the command (or none, for a new file)
// until the rename and the one the command writes from the rename on. The
// program stops itself at the step the test names (QUORVALE_STOP_AT), and
// the test kills it there: which step a kill lands in is certain.

#include "engine/LoanFile.h"

#include "CliRunner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace quorvale;

using cli_testing::slurp;
using cli_testing::startCli;
using cli_testing::waitFor;

void spit(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

int scratchFilesIn(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".part") ++n;
    return n;
}

class KillTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("quorvale-kill-test-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

struct Step {
    const char* name;
    bool renamed;        // the new file has taken the loan file's place
    int scratchLeft[2];  // how many scratch files a kill here leaves, at least and at most
};
// The scratch file gets its name once flushed where the file system allows an
// unnamed file, else it is created under its name: before that, none or one.
constexpr Step kSteps[] = {
    {"scratch-written", false, {0, 1}},
    {"scratch-flushed", false, {1, 1}},
    {"renamed", true, {0, 0}},
    {"folder-flushed", true, {0, 0}},
};

TEST_F(KillTest, AKillAtEveryStepOfAReplacementLeavesTheOldOrTheNewFileWhole) {
    const fs::path loan = dir_ / "Home.qvr";
    const std::string loanPath = loan.string();
    // A biweekly loan: 780 records, so that there is some writing to do.
    const std::vector<std::string> create = {"new",        "--amount", "$100,000.00", "--rate",   "7.5",
                                             "--term",     "30",       "--kind",      "biweekly", "--start",
                                             "11/10/1997", "--name",   "Home",        "-o",       loanPath};
    ASSERT_EQ(waitFor(startCli(create)), 0);
    const std::string created = slurp(loan);
    ASSERT_TRUE(readLoanFile(created).ok());

    const struct {
        const char* name;
        std::vector<std::string> args;
        std::optional<std::string> before;  // none: the command makes a new file
    } commands[] = {
        {"new", create, std::nullopt},
        {"update", {"update", loanPath, "--year", "3", "--extra", "53=10000"}, created},
        {"plan", {"plan", loanPath, "--amount", "200", "--every", "payment", "--from", "13"}, created},
    };
    int kills = 0, oldLeft = 0, newLeft = 0;
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        const auto reset = [&] {
            fs::remove(loan);
            for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
            if (command.before) spit(loan, *command.before);
        };
        // A run to the end gives the new content.
        reset();
        ASSERT_EQ(waitFor(startCli(command.args)), 0);
        const std::string after = slurp(loan);
        ASSERT_TRUE(readLoanFile(after).ok());
        ASSERT_NE(command.before.value_or(std::string()), after);

        for (const Step& step : kSteps) {
            SCOPED_TRACE(step.name);
            reset();
            const pid_t pid = startCli(command.args, step.name);
            ASSERT_GT(pid, 0);
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
            ASSERT_TRUE(WIFSTOPPED(status)) << "the command never reached the step (status " << status << ")";
            ::kill(pid, SIGKILL);
            ASSERT_TRUE(WIFSIGNALED(waitFor(pid)));
            ++kills;

            if (step.renamed) {
                EXPECT_EQ(slurp(loan), after) << "the loan file is not the new one, whole";
                ++newLeft;
            } else if (command.before) {
                EXPECT_EQ(slurp(loan), *command.before) << "the loan file is not the old one, whole";
                ++oldLeft;
            } else {
                EXPECT_FALSE(fs::exists(loan)) << "a new loan file appeared before its rename";
            }
            if (fs::exists(loan)) {
                EXPECT_TRUE(readLoanFile(slurp(loan)).ok());
            }
            // A killed write leaves at most its scratch file beside the loan file, never in its place.
            const int scratch = scratchFilesIn(dir_);
            EXPECT_GE(scratch, step.scratchLeft[0]);
            EXPECT_LE(scratch, step.scratchLeft[1]);
        }
    }
    std::cout << "[ kills    ] " << kills << " commands killed, one at each step of new, update and plan: " << oldLeft
              << " left the old file, " << newLeft << " the new one, the others no file yet\n";
}

}  // namespace
