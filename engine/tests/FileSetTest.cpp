#include "engine/FileSet.h"
#include "engine/tests/FailingFileSystem.h"
#include "engine/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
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

TEST(FileSet, ReplacingKeepsAnUndoCopyWithItsTime) {
    TempFolder dir;
    ProgramFolder folder(dir.path());
    ASSERT_TRUE(folder.replaceWorkFileKeepingUndo("first"));
    EXPECT_FALSE(fs::exists(folder.undoFile()));   // nothing to keep the first time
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
    EXPECT_FALSE(folder.restoreUndoCopy());   // one level only
    EXPECT_EQ(slurp(folder.workFile()), "first");
    // No scratch files are left behind.
    int files = 0;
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
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const auto touch = [&dir](const std::string& name) { std::ofstream(dir.path() / name) << "half"; };
    const std::string stale = ".workfile.dat." + std::to_string(child) + ".17.part";
    const std::string ours = ".workfile.dat." + std::to_string(::getpid()) + ".18.part";
    touch(stale);
    touch(ours);
    touch("notes.part");
    touch(".x.part");
    EXPECT_EQ(folder.removeStaleScratchFiles(), 1);
    EXPECT_FALSE(fs::exists(dir.path() / stale));
    for (const char* kept : {"workfile.dat", "notes.part", ".x.part"}) EXPECT_TRUE(fs::exists(dir.path() / kept)) << kept;
    EXPECT_TRUE(fs::exists(dir.path() / ours));
}

TEST(FileSet, ListFile) {
    EXPECT_EQ(writeListFile({"C:\\Loans\\Home.qvr", std::nullopt, std::nullopt}), "\"C:\\Loans\\Home.qvr\"\r\n");
    EXPECT_EQ(writeListFile({"C:\\Loans\\Home.qvr", 2040, 2250}), "\"C:\\Loans\\Home.qvr\",2040,2250\r\n");
    const auto pathOnly = readListFile("\"C:\\Loans\\Home.qvr\"\r\n");
    EXPECT_EQ(pathOnly.loanFilePath, "C:\\Loans\\Home.qvr");
    EXPECT_FALSE(pathOnly.left);
    const auto withPos = readListFile("\"/home/u/Home.qvr\",2040,2250\r\n");
    EXPECT_EQ(withPos.left, 2040);
    EXPECT_EQ(withPos.top, 2250);
    EXPECT_EQ(readListFile("").loanFilePath, "");
    EXPECT_FALSE(readListFile("\"a\",x,3").left);
}

TEST(FileSet, LocatesTheProgramFolder) {
    TempFolder dir;
    ::setenv("QUORVALE_HOME", dir.path().c_str(), 1);
    EXPECT_EQ(ProgramFolder::locate("/nonexistent"), dir.path());
    ::unsetenv("QUORVALE_HOME");
    EXPECT_EQ(ProgramFolder::locate(dir.path()), dir.path());
}

// An installed program (in /usr/bin or ~/.local/bin) keeps its files in the
// user's data folder even where it may write to its own folder.
TEST(FileSet, AnInstalledProgramKeepsItsFilesInTheUsersDataFolder) {
    TempFolder dir;
    const fs::path bin = dir.path() / "usr" / "bin";
    fs::create_directories(bin);
    ::unsetenv("QUORVALE_HOME");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", (dir.path() / "data").c_str(), 1);
    const fs::path located = ProgramFolder::locate(bin);
    const fs::path readOnly = ProgramFolder::locate("/nonexistent");
    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");

    EXPECT_EQ(located, dir.path() / "data" / "quorvale");
    EXPECT_TRUE(fs::is_directory(located));
    EXPECT_EQ(readOnly, located);
    EXPECT_EQ(ProgramFolder::locate(dir.path() / "usr"), dir.path() / "usr");   // a program's own folder
}

}  // namespace
}  // namespace quorvale
