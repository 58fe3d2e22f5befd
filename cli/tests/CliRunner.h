// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line run as a user runs it, from a fresh folder of each test's own.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quorvale::cli_testing {

struct CliRun {
    int code = -1;
    std::string out;
    std::string err;
};

inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts the command line with its output thrown away, stopping itself at
// `stopAt` when that is not empty.
inline pid_t startCli(const std::vector<std::string>& args, const std::string& stopAt = {}) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(QUORVALE_CLI));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        if (stopAt.empty()) ::unsetenv("QUORVALE_STOP_AT");
        else ::setenv("QUORVALE_STOP_AT", stopAt.c_str(), 1);
        ::execv(QUORVALE_CLI, argv.data());
        ::_exit(127);
    }
    return pid;
}

// The wait status of a started command line once it has ended.
inline int waitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

class CliFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's full name keep test programs running side by side out of
        // each other's folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("quorvale-cli-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path path(const std::string& name) const { return dir_ / name; }

    // Standard output and standard error apart, and the exit code.
    CliRun run(const std::string& args) const {
        const std::filesystem::path errFile = dir_ / "stderr.txt";
        // The shell parses args, so callers quote $ and parentheses themselves.
        const std::string command = std::string(QUORVALE_CLI) + " " + args + " 2>" + errFile.string();
        CliRun r;
        FILE* pipe = ::popen(command.c_str(), "r");
        std::array<char, 4096> buf{};
        std::size_t n = 0;
        while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
        // pclose waits for the command to end, so stderr.txt is complete when it is read.
        const int status = ::pclose(pipe);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.err = slurp(errFile);
        return r;
    }

    std::filesystem::path dir_;
};

}  // namespace quorvale::cli_testing
