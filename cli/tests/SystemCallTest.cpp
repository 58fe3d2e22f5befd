// SPDX-License-Identifier: GPL-3.0-or-later
// What one real `quorvale-cli update` asks of the system, seen under strace:
// the scratch file is created private (it gets the loan file's permissions),
// the new bytes are flushed to the disk before the rename puts them in the
// loan file's place, and the folder is flushed after it, so that neither the
// bytes nor the new name can be lost to a crash.

#include "CliRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace quorvale::cli_testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool contains(const std::string& line, const std::string& part) { return line.find(part) != std::string::npos; }

// The index of the first line at or after `from` that holds every part, or -1.
long findLine(const std::vector<std::string>& lines, std::size_t from, const std::vector<std::string>& parts) {
    for (std::size_t i = from; i < lines.size(); ++i) {
        bool all = true;
        for (const auto& part : parts) all = all && contains(lines[i], part);
        if (all) return static_cast<long>(i);
    }
    return -1;
}

class SystemCalls : public CliFolderTest {};

TEST_F(SystemCalls, AnUpdateFlushesItsBytesThenRenamesThenFlushesTheFolder) {
    if (std::system("strace -V >/dev/null 2>&1") != 0) FAIL() << "strace is missing (make deps installs it)";
    if (std::system("strace -qq -o /dev/null true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace cannot trace a program here (ptrace is not permitted)";

    const fs::path folder = fs::canonical(dir_);
    const fs::path loan = folder / "Home.qvr";
    ASSERT_EQ(run("new --amount 100000 --rate 7.5 --term 30 --start 11/10/1997 -o " + loan.string()).code, 0);
    const fs::path log = folder / "calls.txt";
    // -y names each descriptor's file: the flushes say what they flushed.
    // The leak checker of a sanitizer build traces the process itself, which
    // a traced process cannot: it is left out of this one run.
    const fs::path errors = folder / "errors.txt";
    const std::string command =
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" strace -f -qq -y "
        "-e trace=openat,fsync,fdatasync,linkat,rename,renameat,renameat2 -o " +
        log.string() + " " + QUORVALE_CLI + " update " + loan.string() + " --year 3 --extra 25=10000 >/dev/null 2>" +
        errors.string();
    ASSERT_EQ(std::system(command.c_str()), 0) << slurp(errors);
    const std::string calls = slurp(log);
    const std::vector<std::string> lines = linesOf(calls);

    const std::string scratchPrefix = folder.string() + "/.Home.qvr.";
    // Created private, then given the loan file's permissions: never readable
    // by more people. The scratch file is made unnamed in the folder and named
    // once flushed, or where the file system cannot, created under its name.
    const long unnamed = findLine(lines, 0, {"openat(", "\"" + folder.string() + "\"", "O_TMPFILE", ", 0600)"});
    const long named = findLine(lines, 0, {"openat(", "\"" + scratchPrefix, "O_CREAT", ", 0600)"});
    const long created = unnamed >= 0 ? unnamed : named;
    ASSERT_GE(created, 0) << "the scratch file was not created private:\n" << calls;
    const std::string& opened = lines[static_cast<std::size_t>(created)];
    const std::string descriptor =
        opened.substr(opened.rfind(") = ") + 4, opened.rfind('<') - opened.rfind(") = ") - 4);
    const long flushed = findLine(lines, static_cast<std::size_t>(created) + 1, {"fsync(" + descriptor + "<", "= 0"});
    ASSERT_GE(flushed, 0) << "no flush of the scratch file:\n" << calls;
    if (unnamed >= 0) {
        const long namedAfterFlush = findLine(lines, static_cast<std::size_t>(flushed) + 1,
                                              {"linkat(", "/proc/self/fd/" + descriptor + "\"", scratchPrefix, "= 0"});
        ASSERT_GE(namedAfterFlush, 0) << "the flushed scratch file got no name:\n" << calls;
    }
    const long renamed = findLine(lines, static_cast<std::size_t>(flushed) + 1,
                                  {"rename", scratchPrefix, ".part\", ", "\"" + loan.string() + "\")", "= 0"});
    ASSERT_GE(renamed, 0) << "no rename of the flushed scratch file onto the loan file after its flush:\n" << calls;
    const long folderFlushed =
        findLine(lines, static_cast<std::size_t>(renamed) + 1, {"fsync(", "<" + folder.string() + ">)", "= 0"});
    EXPECT_GE(folderFlushed, 0) << "no flush of the folder after the rename:\n" << calls;
}

}  // namespace
}  // namespace quorvale::cli_testing
