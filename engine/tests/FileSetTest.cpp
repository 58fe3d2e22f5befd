#include "engine/FileSet.h"
#include "engine/FolderLock.h"
#include "engine/tests/FailingFileSystem.h"
#include "engine/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvale {
namespace {

namespace fs = std::filesystem;

using faults::slurp;
using faults::TempFolder;
using faults::FailingFileSystem;

// One folder goes through first write, replacement, restore and a second restore; each step needs
// the files the step before it left.
TEST(FileSet, ReplacingKeepsAnUndoCopyWithItsTime) {
    TempFolder dir;
    ProgramFolder folder(dir.path());
    ASSERT_TRUE(folder.replaceWorkFileKeepingUndo("first"));
    EXPECT_FALSE(fs::exists(folder.undoFile()));   // nothing to keep the first time
    // Moved five hours back so that a time stamped during the test cannot pass for the preserved
    // one.
    const auto firstTime = fs::last_write_time(folder.workFile()) - std::chrono::hours(5);
    fs::last_write_time(folder.workFile(), firstTime);
    ASSERT_TRUE(folder.replaceWorkFileKeepingUndo("second"));
    EXPECT_EQ(slurp(folder.workFile()), "second");
    EXPECT_EQ(slurp(folder.undoFile()), "first");
    EXPECT_EQ(fs::last_write_time(folder.undoFile()), firstTime);
    ASSERT_TRUE(folder.hasUndoCopy());
    ASSERT_TRUE(folder.restoreUndoCopy());
    EXPECT_EQ(slurp(folder.workFile()), "first");
    EXPECT_FALSE(fs::exists(folder.undoFile()));
    // The first restore used up the undo file, so this one has nothing to bring back and must
    // leave the work file alone.
    EXPECT_FALSE(folder.restoreUndoCopy());   // one level only
    EXPECT_EQ(slurp(folder.workFile()), "first");
    // No scratch files are left behind.
    int files = 0;
    // The one entry expected is the work file: the undo copy was consumed, and no list content was
    // ever passed in.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1);
}

TEST(FileSet, AFailureAtAnyStepLeavesTheOldOrTheNewContentWhole) {
    for (auto op : {FailingFileSystem::Op::Write, FailingFileSystem::Op::Rename, FailingFileSystem::Op::SetTime}) {
        for (int failAt = 1; failAt <= 2; ++failAt) {
            TempFolder dir;
            {
                ProgramFolder plain(dir.path());
                ASSERT_TRUE(plain.replaceWorkFileKeepingUndo("old-old"));
                ASSERT_TRUE(plain.replaceWorkFileKeepingUndo("old"));
            }
            FailingFileSystem failing(op, failAt);
            ProgramFolder folder(dir.path(), failing);
            const Status st = folder.replaceWorkFileKeepingUndo("new content");
            const std::string work = slurp(folder.workFile());
            EXPECT_TRUE(work == "old" || work == "new content") << work;
            if (!st) {
                EXPECT_FALSE(st.error.empty());
                EXPECT_EQ(work, "old");
            }
            const std::string undo = slurp(folder.undoFile());
            EXPECT_TRUE(undo == "old-old" || undo == "old") << undo;
            for (const auto& e : fs::directory_iterator(dir.path()))
                EXPECT_EQ(e.path().extension() == ".part", false) << e.path();
        }
    }
}

TEST(FileSet, CopyKeepsTimeAndFailsCleanlyOnAReadOnlyFolder) {
    TempFolder dir;
    ProgramFolder folder(dir.path());
    ASSERT_TRUE(folder.replaceWorkFile("loan bytes"));
    const auto t = fs::last_write_time(folder.workFile()) - std::chrono::hours(30);
    fs::last_write_time(folder.workFile(), t);
    const fs::path loan = dir.path() / "Home.qvr";
    ASSERT_TRUE(folder.saveWorkFileTo(loan));
    EXPECT_EQ(slurp(loan), "loan bytes");
    EXPECT_EQ(fs::last_write_time(loan), t);

    if (::geteuid() != 0) {   // root writes into read-only folders anyway
        const fs::path locked = dir.path() / "locked";
        fs::create_directories(locked);
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
        const Status st = folder.saveWorkFileTo(locked / "x.qvr");
        EXPECT_FALSE(st);
        EXPECT_NE(st.error.find("x.qvr"), std::string::npos);
    }
    EXPECT_FALSE(copyKeepingTime(realFileSystem(), dir.path() / "missing", dir.path() / "y"));
}

TEST(FileSet, StaleScratchFilesOfAKilledWriteAreRemoved) {
    TempFolder dir;
    ProgramFolder folder(dir.path());
    ASSERT_TRUE(folder.replaceWorkFile("loan"));
    // A process that has ended: its scratch file is stale.
    const pid_t child = ::fork();
    // _exit skips the exit handlers and the buffered output that the child inherited from the test
    // program. The parent then waits for the child, because an unreaped process keeps its number
    // and could still look alive.
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const auto touch = [&dir](const std::string& name) { std::ofstream(dir.path() / name) << "half"; };
    // Scratch names consist of a dot, the target's name, the process number, a further number and
    // ".part". The process number decides whether the file is stale: the child's has ended, while
    // the one below belongs to this running test.
    const std::string stale = ".workfile.dat." + std::to_string(child) + ".17.part";
    const std::string ours = ".workfile.dat." + std::to_string(::getpid()) + ".18.part";
    touch(stale);
    touch(ours);
    // This name and the next end in .part but carry no process number, so they may be somebody's
    // own files and must survive.
    touch("notes.part");
    touch(".x.part");
    // Four files were created, and just the one of the ended process counts as removed.
    EXPECT_EQ(folder.removeStaleScratchFiles(), 1);
    EXPECT_FALSE(fs::exists(dir.path() / stale));
    for (const char* kept : {"workfile.dat", "notes.part", ".x.part"}) EXPECT_TRUE(fs::exists(dir.path() / kept)) << kept;
    EXPECT_TRUE(fs::exists(dir.path() / ours));
}

// Every path comes back exactly; one that Windows-1252 holds keeps the
// quoted form that list files have always had.
TEST(FileSet, ListFileGivesBackEveryPath) {
    // Paths are UTF-8 in memory and take one of two written forms. What the quoted form cannot
    // carry gets the prefix "utf8:" and percent codes for the bytes: 日 becomes %E6%97%A5, and a
    // line break becomes %0A, as a raw one would end the line.
    const struct {
        const char* what;
        std::string path;
        const char* written;   // the line without CRLF, or empty when not pinned
    } cases[] = {
        {"a plain path", "C:\\Loans\\Home.qvr", "\"C:\\Loans\\Home.qvr\""},
        {"double quotes", "/home/u/loans/my \"best\" loan.qvr", "\"/home/u/loans/my \"best\" loan.qvr\""},
        {"a quote and a comma at the end", "/l/a\",1,2", "\"/l/a\",1,2\""},
        {"Windows-1252 letters", "/home/u/Darlehen für Müller.qvr", ""},
        {"Japanese", "/home/u/日本の家.qvr", "utf8:/home/u/%E6%97%A5%E6%9C%AC%E3%81%AE%E5%AE%B6.qvr"},
        {"a line break", "/home/u/two\nlines.qvr", "utf8:/home/u/two%0Alines.qvr"},
        {"percent and comma beside other script", "/h/100%,é€✓.qvr", ""},
        {"no file", "", "\"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each path is tried with and without a position, because the numbers behind it change
        // where the reader has to cut.
        for (const bool withPosition : {false, true}) {
            ListFileContent content{c.path, std::nullopt, std::nullopt};
            if (withPosition) {
                content.left = 2040;
                content.top = 2250;
            }
            const std::string bytes = writeListFile(content);
            ASSERT_GE(bytes.size(), 2u);
            EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
            // The first CR or LF must be the one that starts the final pair; an earlier one would
            // mean that the path had split the line.
            EXPECT_EQ(bytes.find_first_of("\r\n"), bytes.size() - 2) << "one line";
            if (*c.written != '\0') {
                // Compares the path part alone, cut before the first position number or before the
                // line end.
                EXPECT_EQ(bytes.substr(0, bytes.find(withPosition ? ",2040" : "\r\n")), c.written);
            }
            // Quotes inside a path are not escaped, so the last quote has to end it. For /l/a",1,2
            // with a position the line is "/l/a",1,2",2040,2250: cutting at the first quote would
            // give /l/a and the position 1, 2.
            const ListFileContent back = readListFile(bytes);
            EXPECT_EQ(back.loanFilePath, c.path);
            // The optionals are compared whole: a position that was not given must come back as
            // absent, not as 0.
            EXPECT_EQ(back.left, content.left);
            EXPECT_EQ(back.top, content.top);
        }
    }
}

// List files as earlier versions wrote them.
TEST(FileSet, ListFileReadsTodaysForm) {
    const struct {
        const char* what;
        std::string bytes;
        std::string path;
        // Left and top are taken together or not at all. "a",3 gives neither, and "a",x,3 drops
        // the valid 3 along with the x.
        std::optional<double> left, top;
    } cases[] = {
        {"path alone", "\"C:\\Loans\\Home.qvr\"\r\n", "C:\\Loans\\Home.qvr", std::nullopt, std::nullopt},
        {"with the position", "\"/home/u/Home.qvr\",2040,2250\r\n", "/home/u/Home.qvr", 2040, 2250},
        // Written whole before, only read short: the path runs to the last quote.
        {"a quote in the path", "\"/l/my \"best\" loan.qvr\",15,30\r\n", "/l/my \"best\" loan.qvr", 15, 30},
        {"Windows-1252 bytes", "\"/l/M\xfcller.qvr\"\r\n", "/l/Müller.qvr", std::nullopt, std::nullopt},
        {"a negative left", "\"x.qvr\",-200,2250\r\n", "x.qvr", -200, 2250},
        {"a position that is not a number", "\"a\",x,3", "a", std::nullopt, std::nullopt},
        {"one position only", "\"a\",3\r\n", "a", std::nullopt, std::nullopt},
        {"no closing quote", "\"/l/half", "/l/half", std::nullopt, std::nullopt},
        {"unquoted", "/l/plain.qvr,1,2\r\n", "/l/plain.qvr", 1, 2},
        {"empty", "", "", std::nullopt, std::nullopt},
        {"a second line is ignored", "\"a.qvr\"\r\n\"b.qvr\",1,2\r\n", "a.qvr", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reading has no failure result: damaged or empty input still yields whatever path can be
        // found, and no position where none is readable.
        const ListFileContent read = readListFile(c.bytes);
        EXPECT_EQ(read.loanFilePath, c.path);
        EXPECT_EQ(read.left, c.left);
        EXPECT_EQ(read.top, c.top);
    }
}

// One program per folder: the lock is exclusive and goes with its holder,
// even one that is killed.
TEST(FileSet, FolderLockIsExclusiveAndGoesWithItsHolder) {
    TempFolder dir;
    const ProgramFolder folder(dir.path());
    {
        // The lock lives as long as this object, so the inner scope ends it.
        const FolderLock held = FolderLock::acquire(folder.lockFile());
        ASSERT_EQ(held.state(), FolderLock::State::Held) << held.error();
        // The second attempt comes from the same process and must still be refused. Plain fcntl
        // record locks would grant it, as they belong to the process as a whole.
        EXPECT_EQ(FolderLock::acquire(folder.lockFile()).state(), FolderLock::State::HeldByAnother);
    }
    // The temporary gives the lock up again at the end of this statement, which leaves it free for
    // the child below.
    EXPECT_EQ(FolderLock::acquire(folder.lockFile()).state(), FolderLock::State::Held);

    // The pipe puts the two processes in order: the parent tries the lock after the child has
    // reported that it holds it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // SIGKILL lets no destructor run, so the release tested here has to come from the system
        // when the process ends.
        const FolderLock mine = FolderLock::acquire(folder.lockFile());
        const char answer = mine.state() == FolderLock::State::Held ? 'y' : 'n';
        if (::write(ready[1], &answer, 1) != 1) ::_exit(1);
        ::pause();   // until killed
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    char answer = 0;
    // Blocks until the child has made its attempt; without this wait the parent could take the
    // lock first.
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    EXPECT_EQ(answer, 'y');
    EXPECT_EQ(FolderLock::acquire(folder.lockFile()).state(), FolderLock::State::HeldByAnother);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // Comes after waitpid, when the child is certainly gone and its files are closed.
    EXPECT_EQ(FolderLock::acquire(folder.lockFile()).state(), FolderLock::State::Held);

    // A lock file that cannot be created is a state of its own, so that a missing folder is not
    // reported as another running program.
    const FolderLock nowhere = FolderLock::acquire(dir.path() / "missing" / "quorvale.lock");
    EXPECT_EQ(nowhere.state(), FolderLock::State::Unavailable);
    EXPECT_NE(nowhere.error().find("quorvale.lock"), std::string::npos);
}

TEST(FileSet, LocatesTheProgramFolder) {
    TempFolder dir;
    ::setenv("QUORVALE_HOME", dir.path().c_str(), 1);
    // The variable wins over the folder passed in; once it is unset, a folder that can be written
    // to is used itself.
    EXPECT_EQ(ProgramFolder::locate("/nonexistent"), dir.path());
    ::unsetenv("QUORVALE_HOME");
    EXPECT_EQ(ProgramFolder::locate(dir.path()), dir.path());
}

// An installed program (in /usr/bin or ~/.local/bin) keeps its files in the
// user's data folder even where it may write to its own folder.
TEST(FileSet, AnInstalledProgramKeepsItsFilesInTheUsersDataFolder) {
    // QUORVALE_HOME takes precedence over the folder passed in, so it is cleared first, or the
    // data folder would not be reached.
    TempFolder dir;
    const fs::path bin = dir.path() / "usr" / "bin";
    fs::create_directories(bin);
    ::unsetenv("QUORVALE_HOME");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", (dir.path() / "data").c_str(), 1);
    // This folder is writable and lies under a temporary path, yet its usr/bin ending must be
    // enough to send the files elsewhere.
    const fs::path located = ProgramFolder::locate(bin);
    const fs::path readOnly = ProgramFolder::locate("/nonexistent");
    // Restored before the checks, so that a failing one cannot leak the setting into later tests.
    // A variable that was unset is removed again, because set to empty is not the same state.
    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");

    EXPECT_EQ(located, dir.path() / "data" / "quorvale");
    // Locating also creates the folder, since only the temporary folder above it existed before.
    EXPECT_TRUE(fs::is_directory(located));
    EXPECT_EQ(readOnly, located);
    EXPECT_EQ(ProgramFolder::locate(dir.path() / "usr"), dir.path() / "usr");   // a program's own folder
}

}  // namespace
}  // namespace quorvale
