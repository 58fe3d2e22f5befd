// `quorvale-cli update` killed with SIGKILL at random moments: afterwards the
// loan file is always a complete, valid loan file, either the one before the
// update or the one the update writes.

#include "engine/LoanFile.h"

#include "CliRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace quorvale;
using Clock = std::chrono::steady_clock;

using cli_testing::slurp;

void spit(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Starts the command line with its output thrown away.
pid_t start(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(QUORVALE_CLI));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(QUORVALE_CLI, argv.data());
        ::_exit(127);
    }
    return pid;
}

int waitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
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

TEST_F(KillTest, AKilledUpdateLeavesTheOldOrTheNewFileWhole) {
    const fs::path loan = dir_ / "Home.qvr";
    // A biweekly loan: 780 records, so that the update has some writing to do.
    ASSERT_EQ(waitFor(start({"new", "--amount", "$100,000.00", "--rate", "7.5", "--term", "30", "--kind", "biweekly",
                             "--start", "11/10/1997", "--name", "Home", "-o", loan.string()})),
              0);
    const std::string before = slurp(loan);
    const std::vector<std::string> update = {"update", loan.string(), "--year", "3", "--extra", "53=10000"};

    // Runs to completion give the new content and how long an update takes.
    auto runtime = std::chrono::microseconds::max();
    for (int i = 0; i < 3; ++i) {
        spit(loan, before);
        const auto t0 = Clock::now();
        ASSERT_EQ(waitFor(start(update)), 0);
        runtime = std::min(runtime, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0));
    }
    const std::string after = slurp(loan);
    ASSERT_NE(before, after);
    ASSERT_TRUE(readLoanFile(after).ok());

    // A fixed number of kills, their moments stratified over the whole run and a
    // little beyond, so that every stage of the update is hit however long an
    // update takes on this machine (ten times longer under the sanitizers).
    constexpr int kKills = 60;
    std::mt19937 rng(20261220);
    std::uniform_real_distribution<double> withinSlot(0.0, 1.0);
    const double span = static_cast<double>(runtime.count()) * 1.1;
    int killedMidway = 0, finished = 0, oldLeft = 0, newLeft = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        spit(loan, before);
        const pid_t pid = start(update);
        ASSERT_GT(pid, 0);
        ::usleep(static_cast<useconds_t>(span * (kill + withinSlot(rng)) / kKills));
        ::kill(pid, SIGKILL);
        const int status = waitFor(pid);
        if (WIFSIGNALED(status)) ++killedMidway;
        else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ++finished;
        else ADD_FAILURE() << "the update ended with status " << status;

        const std::string now = slurp(loan);
        if (now == before) ++oldLeft;
        else if (now == after) ++newLeft;
        else ADD_FAILURE() << "kill " << kill << ": the loan file is neither the old nor the new one (" << now.size()
                           << " bytes)";
        ASSERT_TRUE(readLoanFile(now).ok()) << "kill " << kill;
    }
    // A killed write leaves at most its scratch file beside the loan file, never in its place.
    int scratch = 0;
    for (const auto& e : fs::directory_iterator(dir_))
        if (e.path().extension() == ".part") ++scratch;
    std::cout << "[ kills    ] " << kKills << " updates killed (" << killedMidway << " while running, " << finished
              << " had finished): " << oldLeft << " left the old file, " << newLeft << " the new one; " << scratch
              << " scratch files left; an update takes " << runtime.count() << " us\n";
    // Nine in ten moments fall inside the run: most kills must catch it running.
    EXPECT_GT(killedMidway, kKills / 3);
}

}  // namespace
