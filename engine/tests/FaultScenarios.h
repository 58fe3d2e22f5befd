// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replays one file operation of the program folder once per primitive call it
// makes, with that call failing (each way it can fail) or the process dying
// in it, plus once with the target folder read-only, and checks what is left
// on disk and what the operation said.

#include "engine/ProgramFolder.h"
#include "engine/tests/FailingFileSystem.h"
#include "engine/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvale::faults {

// What an operation reported: ok, or the message the user would read.
struct Outcome {
    bool ok = false;
    std::string message;
    static Outcome of(const Result<void>& st) { return {st.ok(), st.ok() ? std::string() : st.error().message}; }
    static Outcome failure(std::string message) { return {false, std::move(message)}; }
    static Outcome success() { return {true, {}}; }
};

// A file of the operation, relative to the program folder, with its content
// before and after; nullopt means the file does not exist.
struct FileState {
    std::string name;
    std::optional<std::string> before;
    std::optional<std::string> after;
};

struct Scenario {
    std::string name;
    std::vector<FileState> files;
    std::function<Outcome(ProgramFolder&)> run;
    // The file the operation replaces last: on a failure it holds its old content.
    std::size_t primary = 0;
    // When set, the primary file takes this file's modification time on success.
    std::optional<std::string> timeFrom = std::nullopt;
    // After a crash the command, run again, completes (a conversion cannot be
    // run twice on the work file).
    bool repeatable = true;
};

struct Tally {
    int scenarios = 0;
    int injected = 0;  // calls made to fail or crash
    int failures = 0;  // of them, reported failures
    int crashes = 0;
    int readOnly = 0;
    std::string summary() const {
        return std::to_string(scenarios) + " operations, " + std::to_string(injected) + " faults injected (" +
               std::to_string(failures) + " failed calls, " + std::to_string(crashes) + " crashes), " +
               std::to_string(readOnly) + " read-only folders";
    }
};

namespace detail {

namespace fs = std::filesystem;

inline std::optional<std::string> contentOf(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return std::nullopt;
    return slurp(file);
}

inline std::string show(const std::optional<std::string>& s) {
    if (!s) return "(no file)";
    return "\"" + (s->size() > 80 ? s->substr(0, 80) + "..." : *s) + "\"";
}

// Fresh folder with the "before" files; sources of copied times are dated back.
inline void prepare(const fs::path& dir, const Scenario& scenario) {
    fs::create_directories(dir / "loans");
    for (const FileState& f : scenario.files) {
        if (!f.before) continue;
        ASSERT_TRUE(realFileSystem().writeAndFlush(dir / f.name, *f.before)) << f.name;
        fs::last_write_time(dir / f.name, fs::file_time_type::clock::now() - std::chrono::hours(30));
    }
}

inline int scratchFiles(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.path().extension() == ".part" || e.path().filename() == "workfile.tmp") ++n;
    return n;
}

inline void expectEachFileOldOrNew(const fs::path& dir, const Scenario& s, const std::string& where) {
    for (const FileState& f : s.files) {
        const auto now = contentOf(dir / f.name);
        EXPECT_TRUE(now == f.before || now == f.after) << where << ": " << f.name << " holds " << show(now)
                                                       << ", neither " << show(f.before) << " nor " << show(f.after);
    }
}

inline void expectAllFiles(const fs::path& dir, const Scenario& s, bool after, const std::string& where) {
    for (const FileState& f : s.files)
        EXPECT_EQ(show(contentOf(dir / f.name)), show(after ? f.after : f.before)) << where << ": " << f.name;
}

inline void expectTimeKept(const fs::path& dir, const Scenario& s, const std::string& where) {
    if (!s.timeFrom) return;
    std::error_code ec;
    EXPECT_EQ(fs::last_write_time(dir / s.files[s.primary].name, ec), fs::last_write_time(dir / *s.timeFrom, ec))
        << where;
}

inline Outcome runCatchingCrash(const Scenario& s, ProgramFolder& folder, bool& crashed) {
    crashed = false;
    try {
        return s.run(folder);
    } catch (const SimulatedCrash&) {
        crashed = true;
        return Outcome::failure("crashed");
    }
}

// A clean run: counts the calls of each kind into the counter.
inline void runClean(const Scenario& s, FailingFileSystem& counter) {
    TempFolder dir;
    ASSERT_NO_FATAL_FAILURE(prepare(dir.path(), s));
    ProgramFolder folder(dir.path(), counter);
    const Outcome out = s.run(folder);
    ASSERT_TRUE(out.ok) << s.name << ": " << out.message;
    expectAllFiles(dir.path(), s, true, "clean run");
    expectTimeKept(dir.path(), s, "clean run");
    EXPECT_EQ(scratchFiles(dir.path()), 0);
}

// After a crash: each file old or new, and running the command again (when it
// may be repeated and the primary file is as before) completes it.
inline void checkAfterCrash(const Scenario& s, const fs::path& dir, bool crashed, const std::string& where) {
    EXPECT_TRUE(crashed) << where;
    if (!s.repeatable || contentOf(dir / s.files[s.primary].name) != s.files[s.primary].before) return;
    ProgramFolder again(dir);
    const Outcome retry = s.run(again);
    EXPECT_TRUE(retry.ok) << where << " then again: " << retry.message;
    expectAllFiles(dir, s, true, where + " then again");
}

// After a failed call: the operation either completed or left the primary
// file as it was and said which call failed.
inline void checkAfterFailure(const Scenario& s, const fs::path& dir, FailingFileSystem::Op op, const Outcome& out,
                              const std::string& where, Tally& tally) {
    using Op = FailingFileSystem::Op;
    if (out.ok) {
        expectAllFiles(dir, s, true, where);
        return;
    }
    ++tally.failures;
    const FileState& primary = s.files[s.primary];
    EXPECT_EQ(show(contentOf(dir / primary.name)), show(primary.before)) << where;
    const bool says = out.message.find(FailingFileSystem::reason(op)) != std::string::npos ||
                      (op == Op::Read && (out.message.find("Cannot read") != std::string::npos ||
                                          out.message.find("cannot be read") != std::string::npos));
    EXPECT_TRUE(says) << where << ": the message \"" << out.message << "\" does not say what failed";
}

// The k-th call of one kind fails or crashes.
inline void runInjected(const Scenario& s, FailingFileSystem::Op op, int k, FailingFileSystem::Mode mode,
                        Tally& tally) {
    using Mode = FailingFileSystem::Mode;
    const std::string where = s.name + ", " + (mode == Mode::Crash ? "crash in" : "failure of") + " call " +
                              std::to_string(k) + " of kind " + std::to_string(static_cast<int>(op));
    TempFolder dir;
    ASSERT_NO_FATAL_FAILURE(prepare(dir.path(), s));
    FailingFileSystem failing(op, k, mode);
    ProgramFolder folder(dir.path(), failing);
    bool crashed = false;
    const Outcome out = runCatchingCrash(s, folder, crashed);
    if (!failing.injected()) return;  // this run took another path
    ++tally.injected;
    expectEachFileOldOrNew(dir.path(), s, where);
    if (mode == Mode::Crash) {
        ++tally.crashes;
        checkAfterCrash(s, dir.path(), crashed, where);
        return;
    }
    checkAfterFailure(s, dir.path(), op, out, where, tally);
    EXPECT_EQ(scratchFiles(dir.path()), 0) << where << ": a scratch file is left behind";
}

// The folder of the file being replaced is read-only.
inline void runInReadOnlyFolder(const Scenario& s, Tally& tally) {
    TempFolder dir;
    ASSERT_NO_FATAL_FAILURE(prepare(dir.path(), s));
    FailingFileSystem readOnly;
    readOnly.makeReadOnly((dir.path() / s.files[s.primary].name).parent_path());
    ProgramFolder folder(dir.path(), readOnly);
    const Outcome out = s.run(folder);
    ++tally.readOnly;
    EXPECT_FALSE(out.ok) << s.name << " in a read-only folder";
    EXPECT_NE(out.message.find(FailingFileSystem::readOnlyReason()), std::string::npos) << out.message;
    expectEachFileOldOrNew(dir.path(), s, "read-only folder");
    const FileState& primary = s.files[s.primary];
    EXPECT_EQ(show(contentOf(dir.path() / primary.name)), show(primary.before)) << s.name << " in a read-only folder";
}

}  // namespace detail

inline void exerciseScenario(const Scenario& s, Tally& tally) {
    using Op = FailingFileSystem::Op;
    using Mode = FailingFileSystem::Mode;
    SCOPED_TRACE(s.name);
    ++tally.scenarios;
    FailingFileSystem counter;
    ASSERT_NO_FATAL_FAILURE(detail::runClean(s, counter));
    for (Op op : {Op::Write, Op::Flush, Op::Rename, Op::Remove, Op::SetTime, Op::Read, Op::Link})
        for (int k = 1; k <= counter.callsOf(op); ++k)
            for (Mode mode : {Mode::Fail, Mode::Crash})
                ASSERT_NO_FATAL_FAILURE(detail::runInjected(s, op, k, mode, tally));
    ASSERT_NO_FATAL_FAILURE(detail::runInReadOnlyFolder(s, tally));
}

}  // namespace quorvale::faults
