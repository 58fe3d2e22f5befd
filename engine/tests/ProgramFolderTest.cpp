// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/FileLock.h"
#include "engine/FolderLock.h"
#include "engine/LoanFile.h"
#include "engine/NewLoan.h"
#include "engine/ProgramFolder.h"
#include "engine/tests/FailingFileSystem.h"
#include "engine/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quorvale {
namespace {

namespace fs = std::filesystem;

using faults::FailingFileSystem;
using faults::slurp;
using faults::TempFolder;

int partFilesIn(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".part") ++n;
    return n;
}

fs::file_type typeOf(const fs::path& p) { return fs::symlink_status(p).type(); }

// Both ends of a longer file without the bytes between; a shorter one whole.
TEST(ProgramFolder, ReadsBothEndsOfAFile) {
    TempFolder dir;
    FileSystem fs;
    const fs::path file = dir.path() / "ends.dat";
    std::string bytes;
    for (int i = 0; bytes.size() < 10000; ++i) bytes += std::to_string(i) + ",";
    { std::ofstream(file, std::ios::binary) << bytes; }
    const auto ends = fs.readEnds(file, 200, 100);
    ASSERT_TRUE(ends) << ends.error().message;
    EXPECT_EQ(ends->head, bytes.substr(0, 200));
    ASSERT_TRUE(ends->tail);
    EXPECT_EQ(*ends->tail, bytes.substr(bytes.size() - 100));
    const auto whole = fs.readEnds(file, bytes.size() - 100, 100);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->head, bytes);
    EXPECT_FALSE(whole->tail);
    EXPECT_FALSE(fs.readEnds(dir.path() / "missing.dat", 200, 100));
    EXPECT_FALSE(fs.readEnds(dir.path(), 200, 100));  // a folder is refused as readFile refuses it
}

TEST(ProgramFolder, ReplacingKeepsAnUndoCopyWithItsTime) {
    TempFolder dir;
    ProgramFolder folder(dir.path());
    ASSERT_TRUE(folder.replaceWorkFileKeepingUndo("first"));
    EXPECT_FALSE(fs::exists(folder.undoFile()));  // nothing to keep the first time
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
    EXPECT_FALSE(folder.restoreUndoCopy());  // one level only
    EXPECT_EQ(slurp(folder.workFile()), "first");
    // No scratch files are left behind.
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1);
}

ino_t inodeOf(const fs::path& p) {
    struct stat s {};
    return ::stat(p.c_str(), &s) == 0 ? s.st_ino : 0;
}

// What the user waits for: a new loan or an update flushes the new work file
// (and a changed list file) and the folder once; the undo copy is the old
// work file under a second name, with its bytes and its time.
TEST(ProgramFolder, ANewScheduleFlushesOnlyTheNewBytesAndTheFolderOnce) {
    const ListFileContent list{"/loans/Home.qvr", std::nullopt, std::nullopt};
    const struct {
        const char* name;
        bool listChanges;
        bool update;
        int flushes;
    } cases[] = {
        {"new loan, list file unchanged", false, false, 1},
        {"new loan, list file changes", true, false, 2},
        {"update", false, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        ProgramFolder plain(dir.path());
        ASSERT_TRUE(plain.replaceWorkFile("old work"));
        ASSERT_TRUE(plain.writeList(c.listChanges ? ListFileContent{"/loans/Old.qvr", 10, 20} : list));
        const auto oldTime = fs::last_write_time(plain.workFile()) - std::chrono::hours(7);
        fs::last_write_time(plain.workFile(), oldTime);
        const ino_t oldWorkFile = inodeOf(plain.workFile());

        FailingFileSystem counter;
        ProgramFolder folder(dir.path(), counter);
        const Result<void> st = c.update ? folder.replaceWorkFileKeepingUndo("new work")
                                         : folder.replaceWorkFileKeepingUndo("new work", list);
        ASSERT_TRUE(st) << st.error().message;
        EXPECT_EQ(counter.writes(), c.flushes);
        EXPECT_EQ(counter.folderFlushes(), 1);
        EXPECT_EQ(slurp(folder.workFile()), "new work");
        EXPECT_EQ(slurp(folder.undoFile()), "old work");
        EXPECT_EQ(fs::last_write_time(folder.undoFile()), oldTime);
        EXPECT_EQ(inodeOf(folder.undoFile()), oldWorkFile);
        EXPECT_EQ(folder.readList().loanFilePath, list.loanFilePath);
        EXPECT_EQ(partFilesIn(dir.path()), 0);
    }
}

// Every replacement, of the user's loan file as of the program folder's files,
// ends with a flush of the folder after the rename, so that the new name
// survives a crash.
TEST(ProgramFolder, EveryReplacementFlushesItsFolderAfterTheRename) {
    TempFolder dir;
    const fs::path loans = dir.path() / "loans";
    fs::create_directories(loans);
    {
        ProgramFolder plain(dir.path());
        ASSERT_TRUE(plain.replaceWorkFileKeepingUndo("old work"));
    }
    const fs::path loanFile = loans / "Home.qvr";
    const fs::path work = dir.path() / "workfile.dat";
    const struct {
        const char* name;
        fs::path replaced;
        std::function<Result<void>(ProgramFolder&)> run;
    } cases[] = {
        {"Save As, a new loan file", loanFile, [&](ProgramFolder& f) { return f.saveWorkFileTo(loanFile); }},
        {"Save over the loan file", loanFile, [&](ProgramFolder& f) { return f.saveWorkFileTo(loanFile); }},
        {"Open", work, [&](ProgramFolder& f) { return f.openLoanFile(loanFile); }},
        {"a loan file the command line writes", loans / "Other.qvr",
         [&](ProgramFolder& f) { return replaceAtomically(f.fs(), loans / "Other.qvr", "other"); }},
        {"the conversion of the work file", work, [](ProgramFolder& f) { return f.replaceWorkFile("converted"); }},
        {"an update", work, [](ProgramFolder& f) { return f.replaceWorkFileKeepingUndo("updated"); }},
        {"a new loan", work,
         [](ProgramFolder& f) {
             return f.replaceWorkFileKeepingUndo("new", ListFileContent{"/loans/New.qvr", {}, {}});
         }},
        {"Undo", work, [](ProgramFolder& f) { return f.restoreUndoCopy(); }},
        {"the list file", dir.path() / "quorva.lst",
         [](ProgramFolder& f) {
             return f.writeList(ListFileContent{"/loans/Other.qvr", 1, 2});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FailingFileSystem recorder;
        ProgramFolder folder(dir.path(), recorder);
        const Result<void> st = c.run(folder);
        ASSERT_TRUE(st) << st.error().message;
        const std::vector<std::string>& steps = recorder.renamesAndFlushes();
        const auto renamed = std::find(steps.begin(), steps.end(), "rename " + c.replaced.string());
        ASSERT_NE(renamed, steps.end()) << "no rename onto " << c.replaced;
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back(), "flush " + c.replaced.parent_path().string());
        EXPECT_LT(renamed - steps.begin(), static_cast<std::ptrdiff_t>(steps.size()) - 1);
        EXPECT_EQ(recorder.folderFlushes(), 1);
    }
}

// Where the file system has no hard links, the undo copy is a copy that keeps
// the old work file's time.
TEST(ProgramFolder, WithoutHardLinksTheUndoCopyIsACopyKeepingItsTime) {
    TempFolder dir;
    ProgramFolder plain(dir.path());
    ASSERT_TRUE(plain.replaceWorkFile("old work"));
    const auto oldTime = fs::last_write_time(plain.workFile()) - std::chrono::hours(7);
    fs::last_write_time(plain.workFile(), oldTime);
    FailingFileSystem noLinks(FailingFileSystem::Op::Link, 1);
    ProgramFolder folder(dir.path(), noLinks);
    ASSERT_TRUE(folder.replaceWorkFileKeepingUndo("new work"));
    EXPECT_TRUE(noLinks.injected());
    EXPECT_EQ(slurp(folder.workFile()), "new work");
    EXPECT_EQ(slurp(folder.undoFile()), "old work");
    EXPECT_EQ(fs::last_write_time(folder.undoFile()), oldTime);
    EXPECT_EQ(noLinks.folderFlushes(), 1);
    EXPECT_EQ(partFilesIn(dir.path()), 0);
}

TEST(ProgramFolder, AFailureAtAnyStepLeavesTheOldOrTheNewContentWhole) {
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
            const Result<void> st = folder.replaceWorkFileKeepingUndo("new content");
            const std::string work = slurp(folder.workFile());
            EXPECT_TRUE(work == "old" || work == "new content") << work;
            if (!st) {
                EXPECT_FALSE(st.error().message.empty());
                EXPECT_EQ(work, "old");
            }
            const std::string undo = slurp(folder.undoFile());
            EXPECT_TRUE(undo == "old-old" || undo == "old") << undo;
            for (const auto& e : fs::directory_iterator(dir.path()))
                EXPECT_EQ(e.path().extension() == ".part", false) << e.path();
        }
    }
}

TEST(ProgramFolder, CopyKeepsTimeAndFailsCleanlyOnAReadOnlyFolder) {
    TempFolder dir;
    ProgramFolder folder(dir.path());
    ASSERT_TRUE(folder.replaceWorkFile("loan bytes"));
    const auto t = fs::last_write_time(folder.workFile()) - std::chrono::hours(30);
    fs::last_write_time(folder.workFile(), t);
    const fs::path loan = dir.path() / "Home.qvr";
    ASSERT_TRUE(folder.saveWorkFileTo(loan));
    EXPECT_EQ(slurp(loan), "loan bytes");
    EXPECT_EQ(fs::last_write_time(loan), t);

    if (::geteuid() != 0) {  // root writes into read-only folders anyway
        const fs::path locked = dir.path() / "locked";
        fs::create_directories(locked);
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
        const Result<void> st = folder.saveWorkFileTo(locked / "x.qvr");
        EXPECT_FALSE(st);
        EXPECT_NE(st.error().message.find("x.qvr"), std::string::npos);
    }
    EXPECT_FALSE(copyKeepingTime(realFileSystem(), dir.path() / "missing", dir.path() / "y"));
}

TEST(ProgramFolder, StaleScratchFilesOfAKilledWriteAreRemoved) {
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
    // Another program still writing (the one that started this test).
    const std::string running = ".workfile.dat." + std::to_string(::getppid()) + ".19.part";
    touch(stale);
    touch(ours);
    touch(running);
    touch("notes.part");
    touch(".x.part");
    EXPECT_EQ(folder.removeStaleScratchFiles(), 1);
    EXPECT_FALSE(fs::exists(dir.path() / stale));
    for (const char* kept : {"workfile.dat", "notes.part", ".x.part"})
        EXPECT_TRUE(fs::exists(dir.path() / kept)) << kept;
    EXPECT_TRUE(fs::exists(dir.path() / ours));
    EXPECT_TRUE(fs::exists(dir.path() / running));
}

// The administrator replacing another user's file leaves it that user's.
TEST(ProgramFolder, ReplacingAsRootKeepsTheOwnerAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    TempFolder dir;
    const fs::path file = dir.path() / "Home.qvr";
    std::ofstream(file) << "old";
    const uid_t owner = 65534;  // nobody
    const gid_t group = 65534;
    ASSERT_EQ(::chown(file.c_str(), owner, group), 0);
    ASSERT_TRUE(replaceAtomically(realFileSystem(), file, "new"));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, owner);
    EXPECT_EQ(info.st_gid, group);
    EXPECT_EQ(slurp(file), "new");
}

// The scratch files of a loan file that the next command on it removes: a
// dead writer's of that file only, never another file's or a live writer's.
TEST(ProgramFolder, TheNextWriterOfAFileRemovesOnlyItsDeadScratchFiles) {
    TempFolder dir;
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const auto touch = [&dir](const std::string& name) { std::ofstream(dir.path() / name) << "half"; };
    const std::string dead = std::to_string(child);
    for (const std::string& name :
         {".home.qvr." + dead + ".17.part", ".home.qvr." + std::to_string(::getpid()) + ".1.part",
          ".other.qvr." + dead + ".17.part", std::string("home.qvr"), std::string(".home.qvr.notes")})
        touch(name);
    EXPECT_EQ(removeStaleScratchFilesOf(dir.path() / "home.qvr"), 1);
    EXPECT_FALSE(fs::exists(dir.path() / (".home.qvr." + dead + ".17.part")));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 4);
}

// SIGTERM (or Ctrl+C) while a file is replaced waits for the rename: the
// process ends with the new file in place and no scratch file beside it.
TEST(ProgramFolder, ATerminationDuringAReplacementLeavesNoScratchFile) {
    TempFolder dir;
    const fs::path target = dir.path() / "home.qvr";
    { std::ofstream(target) << "old"; }
    // The signal arrives at the moment the scratch file is whole and named.
    class SignalBeforeRename : public FileSystem {
    public:
        Result<void> rename(const path& from, const path& to) override {
            ::raise(SIGTERM);
            return FileSystem::rename(from, to);
        }
    };
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGTERM, SIG_DFL);
        SignalBeforeRename interrupted;
        const bool replaced = replaceAtomically(interrupted, target, "new").ok();
        ::_exit(replaced ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(slurp(target), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// The scratch name fits wherever the file's own name does: a name of 250
// bytes (the folder takes 255) was refused with "File name too long".
TEST(ProgramFolder, AFileWithTheLongestNameIsReplaced) {
    TempFolder dir;
    const std::size_t longest = static_cast<std::size_t>(::pathconf(dir.path().c_str(), _PC_NAME_MAX));
    for (const std::size_t length : {longest - 20, longest - 4}) {
        const fs::path target = dir.path() / (std::string(length - 4, 'n') + ".qvr");
        { std::ofstream(target) << "old"; }
        const Result<void> st = replaceAtomically(realFileSystem(), target, "new");
        ASSERT_TRUE(st) << st.error().message;
        EXPECT_EQ(slurp(target), "new");
        EXPECT_LE(scratchNameFor(target).filename().string().size(), longest);
    }
    // A name of two bytes a character is cut between characters.
    const std::string accents = std::string(125, 'x') + [] {
        std::string e;
        for (int i = 0; i < 63; ++i) e += "\xC3\xA9";
        return e;
    }();
    const fs::path target = dir.path() / accents;
    { std::ofstream(target) << "old"; }
    ASSERT_TRUE(replaceAtomically(realFileSystem(), target, "new"));
    const std::string scratch = scratchNameFor(target).filename().string();
    EXPECT_LE(scratch.size(), longest);
    EXPECT_EQ(scratch.find(".part"), scratch.size() - 5);
    const std::string kept = scratch.substr(1, scratch.find('.', 1) - 1);  // the target's name, shortened
    EXPECT_EQ(accents.rfind(kept, 0), 0u);
    EXPECT_NE(static_cast<unsigned char>(kept.back()), 0xC3) << "a character cut in two";
}

// Every path comes back exactly; one that Windows-1252 holds keeps the
// quoted form that list files have always had.
TEST(ProgramFolder, ListFileGivesBackEveryPath) {
    const struct {
        const char* what;
        std::string path;
        const char* written;  // the line without CRLF, or empty when not pinned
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
        for (const int form : {0, 1, 2, 3}) {
            const bool withPosition = (form & 1) != 0;
            ListFileContent content{c.path, std::nullopt, std::nullopt};
            if (withPosition) {
                content.left = 2040;
                content.top = 2250;
            }
            // The stamp: the largest size and hash, and a time before 1970.
            if ((form & 2) != 0)
                content.loanFileStamp = FileStamp{{
                                                      0,
                                                      0,
                                                      7340032,
                                                      -1234567890123,
                                                  },
                                                  0xFFFFFFFFFFFFFFFFULL};
            const std::string bytes = writeListFile(content);
            ASSERT_GE(bytes.size(), 2u);
            EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
            EXPECT_EQ(bytes.find_first_of("\r\n"), bytes.size() - 2) << "one line";
            if (*c.written != '\0') {
                const char* after = withPosition ? ",2040" : (form & 2) != 0 ? ",,," : "\r\n";
                EXPECT_EQ(bytes.substr(0, bytes.find(after)), c.written);
            }
            const ListFileContent back = readListFile(bytes);
            EXPECT_EQ(back.loanFilePath, c.path);
            EXPECT_EQ(back.left, content.left);
            EXPECT_EQ(back.top, content.top);
            EXPECT_EQ(back.loanFileStamp, content.loanFileStamp);
        }
    }
}

// The stamp after the position: what an older program wrote reads as before,
// and what it reads of a line with a stamp is the path and the position.
TEST(ProgramFolder, ListFileStampFollowsThePosition) {
    const FileStamp stamp{{
                              0,
                              0,
                              6000,
                              1700000000123456789,
                          },
                          0xABCDEF0123456789ULL};
    EXPECT_EQ(writeListFile({"/l/a.qvr", 15, 30, stamp}),
              "\"/l/a.qvr\",15,30,6000,1700000000123456789,abcdef0123456789\r\n");
    EXPECT_EQ(writeListFile({"/l/a.qvr", std::nullopt, std::nullopt, stamp}),
              "\"/l/a.qvr\",,,6000,1700000000123456789,abcdef0123456789\r\n");
    const struct {
        const char* what;
        std::string bytes;
        bool stamped;
    } cases[] = {
        {"whole", "\"a\",1,2,6000,1700000000123456789,abcdef0123456789\r\n", true},
        {"without a position", "\"a\",,,6000,1700000000123456789,abcdef0123456789", true},
        {"a hash that is not hex", "\"a\",1,2,6000,17,xyz\r\n", false},
        {"two items only", "\"a\",1,2,6000,17\r\n", false},
        {"no position, no stamp", "\"a\"\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ListFileContent read = readListFile(c.bytes);
        EXPECT_EQ(read.loanFilePath, "a");
        EXPECT_EQ(read.loanFileStamp.has_value(), c.stamped);
        if (c.stamped) {
            EXPECT_EQ(*read.loanFileStamp, stamp);
        }
    }
}

// A read-modify-write under the file's lock: a second writer waits and is
// then refused naming the first; a writer that ignores the lock and changes
// the file between the read and the rename is not overwritten.
TEST(ProgramFolder, LockedChangeKeepsOutOtherWritersAndNeverOverwritesAChange) {
    TempFolder dir;
    const auto file = dir.path() / "Home.qvr";
    ASSERT_TRUE(replaceAtomically(realFileSystem(), file, "one"));
    {
        auto change = LockedChange::begin(realFileSystem(), file, std::chrono::milliseconds(0), "first writer");
        ASSERT_TRUE(change.ok()) << change.error().message;
        EXPECT_EQ(change->bytes(), "one");
        const auto second = LockedChange::begin(realFileSystem(), file, std::chrono::milliseconds(60), "second");
        ASSERT_FALSE(second.ok());
        EXPECT_NE(second.error().message.find("first writer (process " + std::to_string(::getpid()) + ")"),
                  std::string::npos)
            << second.error().message;
        ASSERT_TRUE(change->commit("two"));
    }
    EXPECT_EQ(slurp(file), "two");
    EXPECT_FALSE(std::filesystem::exists(FileLock::lockFileFor(file)));

    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "written in place" : "replaced");
        auto change = LockedChange::begin(realFileSystem(), file, std::chrono::milliseconds(0), "writer");
        ASSERT_TRUE(change.ok()) << change.error().message;
        if (inPlace) {
            std::ofstream(file, std::ios::binary | std::ios::app) << "!";
        } else {
            ASSERT_TRUE(replaceAtomically(realFileSystem(), file, "other"));
        }
        const std::string theirs = slurp(file);
        const Result<void> committed = change->commit("mine");
        ASSERT_FALSE(committed.ok());
        EXPECT_NE(committed.error().message.find("was changed by another program"), std::string::npos);
        EXPECT_EQ(slurp(file), theirs);
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename(), "Home.qvr") << "no scratch file left";
}

// List files as earlier versions wrote them.
TEST(ProgramFolder, ListFileReadsTodaysForm) {
    const struct {
        const char* what;
        std::string bytes;
        std::string path;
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
        const ListFileContent read = readListFile(c.bytes);
        EXPECT_EQ(read.loanFilePath, c.path);
        EXPECT_EQ(read.left, c.left);
        EXPECT_EQ(read.top, c.top);
    }
}

// One program per folder: the lock is exclusive and goes with its holder,
// even one that is killed.
TEST(ProgramFolder, FolderLockIsExclusiveAndGoesWithItsHolder) {
    TempFolder dir;
    const ProgramFolder folder(dir.path());
    {
        const FolderLock held = FolderLock::acquire(folder.lockFile());
        ASSERT_EQ(held.state(), FolderLock::State::Held) << held.error();
        EXPECT_EQ(FolderLock::acquire(folder.lockFile()).state(), FolderLock::State::HeldByAnother);
    }
    EXPECT_EQ(FolderLock::acquire(folder.lockFile()).state(), FolderLock::State::Held);

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        const FolderLock mine = FolderLock::acquire(folder.lockFile());
        const char answer = mine.state() == FolderLock::State::Held ? 'y' : 'n';
        if (::write(ready[1], &answer, 1) != 1) ::_exit(1);
        ::pause();  // until killed
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    EXPECT_EQ(answer, 'y');
    EXPECT_EQ(FolderLock::acquire(folder.lockFile()).state(), FolderLock::State::HeldByAnother);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(FolderLock::acquire(folder.lockFile()).state(), FolderLock::State::Held);

    const FolderLock nowhere = FolderLock::acquire(dir.path() / "missing" / "quorvale.lock");
    EXPECT_EQ(nowhere.state(), FolderLock::State::Unavailable);
    EXPECT_NE(nowhere.error().find("quorvale.lock"), std::string::npos);
}

// Things that are not a regular file, in place of a loan file: each is refused
// with a message naming it, and is left as it was.
TEST(ProgramFolder, ReplacingRefusesAnythingButARegularFile) {
    TempFolder dir;
    const fs::path& d = dir.path();
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* says;
    } cases[] = {
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, "not a regular file"},
        {"link-to-null", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }, "not a regular file"},
        {"link-to-folder", [&d](const fs::path& p) { fs::create_symlink(d, p); }, "not a regular file"},
        {"dangling", [](const fs::path& p) { fs::create_symlink("no-such-file.qvr", p); }, "leads to no file"},
        {"loop", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }, "leads to no file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = d / c.name;
        ASSERT_NO_FATAL_FAILURE(c.make(target));
        const fs::file_type before = typeOf(target);
        const Result<void> st = replaceAtomically(realFileSystem(), target, "loan bytes");
        EXPECT_FALSE(st);
        EXPECT_NE(st.error().message.find(target.string()), std::string::npos) << st.error().message;
        EXPECT_NE(st.error().message.find(c.says), std::string::npos) << st.error().message;
        EXPECT_EQ(typeOf(target), before);
    }
    // The devices themselves (root could otherwise rename over them).
    for (const char* device : {"/dev/null", "/dev/full"}) {
        const Result<void> st = replaceAtomically(realFileSystem(), device, "loan bytes");
        EXPECT_FALSE(st) << device;
        EXPECT_NE(st.error().message.find("not a regular file"), std::string::npos) << st.error().message;
        EXPECT_EQ(typeOf(device), fs::file_type::character) << device;
    }
    EXPECT_EQ(partFilesIn(d), 0);
}

TEST(ProgramFolder, ReplacingALinkReplacesTheFileItNames) {
    TempFolder dir;
    const fs::path real = dir.path() / "real" / "home.qvr";
    fs::create_directories(real.parent_path());
    ASSERT_TRUE(realFileSystem().writeAndFlush(real, "old"));
    const fs::path link = dir.path() / "home.qvr";
    fs::create_symlink("real/home.qvr", link);
    ASSERT_TRUE(replaceAtomically(realFileSystem(), link, "new"));
    EXPECT_EQ(typeOf(link), fs::file_type::symlink);
    EXPECT_EQ(slurp(real), "new");
    EXPECT_EQ(partFilesIn(dir.path()) + partFilesIn(real.parent_path()), 0);
}

TEST(ProgramFolder, ReplacingKeepsPermissionsAndRefusesAReadOnlyFile) {
    TempFolder dir;
    for (const fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0664)}) {
        const fs::path file = dir.path() / "home.qvr";
        ASSERT_TRUE(realFileSystem().writeAndFlush(file, "old"));
        fs::permissions(file, mode);
        struct stat before {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);
        ASSERT_TRUE(replaceAtomically(realFileSystem(), file, "new"));
        EXPECT_EQ(slurp(file), "new");
        EXPECT_EQ(fs::status(file).permissions(), mode);
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        EXPECT_NE(after.st_ino, before.st_ino);  // a new file, renamed into place
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_uid, before.st_uid);
    }
    const fs::path locked = dir.path() / "locked.qvr";
    ASSERT_TRUE(realFileSystem().writeAndFlush(locked, "kept"));
    fs::permissions(locked, fs::perms(0444));
    const Result<void> st = replaceAtomically(realFileSystem(), locked, "new");
    EXPECT_FALSE(st);
    EXPECT_NE(st.error().message.find(locked.string() + "\" is read-only"), std::string::npos) << st.error().message;
    EXPECT_EQ(slurp(locked), "kept");
    EXPECT_EQ(partFilesIn(dir.path()), 0);

    // A read-only work file: the new schedule is refused and the undo copy stays.
    ProgramFolder folder(dir.path());
    ASSERT_TRUE(folder.replaceWorkFileKeepingUndo("older"));
    ASSERT_TRUE(folder.replaceWorkFileKeepingUndo("current"));
    fs::permissions(folder.workFile(), fs::perms(0444));
    const Result<void> refused = folder.replaceWorkFileKeepingUndo("new", {"", std::nullopt, std::nullopt});
    EXPECT_NE(refused.error().message.find("workfile.dat\" is read-only"), std::string::npos)
        << refused.error().message;
    EXPECT_EQ(slurp(folder.workFile()), "current");
    EXPECT_EQ(slurp(folder.undoFile()), "older");
    EXPECT_FALSE(fs::exists(folder.listFile()));
}

// A full disk, a failed flush or rename, a read-only folder: the message names
// the user's file, never the hidden scratch file beside it.
TEST(ProgramFolder, FailuresNameTheUsersFileNotTheScratchFile) {
    using Op = FailingFileSystem::Op;
    TempFolder dir;
    const fs::path file = dir.path() / "home.qvr";
    for (const Op op : {Op::Write, Op::Flush, Op::Rename, Op::SetTime}) {
        FailingFileSystem failing(op, 1);
        const Result<void> st = replaceAtomically(failing, file, "new", fs::file_time_type::clock::now());
        ASSERT_FALSE(st) << static_cast<int>(op);
        EXPECT_NE(st.error().message.find("\"" + file.string() + "\""), std::string::npos) << st.error().message;
        EXPECT_NE(st.error().message.find(FailingFileSystem::reason(op)), std::string::npos) << st.error().message;
        EXPECT_EQ(st.error().message.find(".part"), std::string::npos) << st.error().message;
    }
    FailingFileSystem readOnly;
    readOnly.makeReadOnly(dir.path());
    const Result<void> st = replaceAtomically(readOnly, file, "new");
    EXPECT_NE(st.error().message.find("\"" + file.string() + "\""), std::string::npos) << st.error().message;
    EXPECT_EQ(st.error().message.find(".part"), std::string::npos) << st.error().message;
    EXPECT_FALSE(fs::exists(file));
}

// Reading takes regular files only, up to a size no loan file reaches, and
// never waits on a pipe.
TEST(ProgramFolder, ReadingRefusesDevicesPipesFoldersAndHugeFiles) {
    TempFolder dir;
    const fs::path fifo = dir.path() / "fifo.qvr";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const fs::path huge = dir.path() / "huge.qvr";
    { std::ofstream(huge) << "\"Loan Name: \""; }
    fs::resize_file(huge, kMaxReadableFileBytes + 1);  // sparse: costs no disk
    const struct {
        fs::path file;
        const char* says;
    } cases[] = {
        {"/dev/zero", "not a regular file"},          {fifo, "not a regular file"},
        {dir.path(), "not a regular file"},           {huge, "too large to be a loan file"},
        {dir.path() / "missing.qvr", "No such file"},
    };
    for (const auto& c : cases) {
        const Result<std::string> read = realFileSystem().readFile(c.file);
        ASSERT_FALSE(read) << c.file;
        EXPECT_NE(read.error().message.find(c.file.string()), std::string::npos) << read.error().message;
        EXPECT_NE(read.error().message.find(c.says), std::string::npos) << read.error().message;
    }
    // Opening a loan file that is a pipe leaves the work file as it was.
    ProgramFolder folder(dir.path());
    ASSERT_TRUE(folder.replaceWorkFile("current"));
    EXPECT_FALSE(folder.openLoanFile(fifo));
    EXPECT_EQ(slurp(folder.workFile()), "current");
}

// The widest record, header and summary the writer can produce, 32,767 times:
// the read limit leaves room to spare.
TEST(ProgramFolder, TheLargestLoanFileFitsUnderTheReadLimit) {
    const Money widest = Money::fromUnits(std::numeric_limits<std::int64_t>::min() + 1);
    PaymentRecord r;
    r.yearTag = yearTagText(kMaxPayments);
    r.setPaymentTag(paymentTagText(kMaxPayments));
    r.date = Date(std::chrono::year(32767), std::chrono::month(12), std::chrono::day(31));
    r.rate = 1.234567e-30f;  // the longest plain form of a Single that a loan can carry
    r.payment = r.interest = r.principal = r.extra = r.balance = widest;
    LoanHeader h;
    h.name = std::string(kMaxDescriptionLength, '\xE9');  // no character takes more than a byte in the file
    h.amount = widest;
    h.rate = r.rate;
    h.term = kMaxPayments;
    h.termForm = TermForm::Integer;
    h.termLabel = std::string(labels::kBiweeks);
    h.kind = LoanKind::Adjustable;
    const LoanSummary s{widest, widest, widest, widest};
    const std::size_t largest = headerLines(h).size() + kMaxPayments * recordLine(r).size() + summaryLines(s).size();
    EXPECT_LT(largest * 2, kMaxReadableFileBytes) << largest;
}

TEST(ProgramFolder, LocatesTheProgramFolder) {
    TempFolder dir;
    ::setenv("QUORVALE_HOME", dir.path().c_str(), 1);
    EXPECT_EQ(*ProgramFolder::locate("/nonexistent"), dir.path());
    ::unsetenv("QUORVALE_HOME");
    EXPECT_EQ(*ProgramFolder::locate(dir.path()), dir.path());
}

// The environment of one test, put back afterwards.
class Environment {
public:
    void set(const char* name, const std::optional<std::string>& value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

::mode_t modeOf(const fs::path& p) {
    struct stat info {};
    return ::stat(p.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The loan lives in the program folder: never a shared one, always private.
TEST(ProgramFolder, TheProgramFolderIsTheUsersOwnOrTheProgramRefusesToStart) {
    TempFolder dir;
    const fs::path bin = dir.path() / "usr" / "bin";  // an installed program: files in the user's folder
    fs::create_directories(bin);
    Environment env;
    env.set("QUORVALE_HOME", std::nullopt);
    env.set("XDG_DATA_HOME", std::nullopt);

    // No HOME: refused with a message, not /tmp/quorvale.
    env.set("HOME", std::nullopt);
    const auto homeless = ProgramFolder::locate(bin);
    ASSERT_FALSE(homeless);
    EXPECT_NE(homeless.error().message.find("HOME is not set"), std::string::npos) << homeless.error().message;

    // The default folder and every folder made on the way: 0700.
    env.set("HOME", (dir.path() / "home").string());
    const auto located = ProgramFolder::locate(bin);
    ASSERT_TRUE(located) << located.error().message;
    EXPECT_EQ(*located, dir.path() / "home" / ".local" / "share" / "quorvale");
    for (const fs::path& made :
         {dir.path() / "home", dir.path() / "home" / ".local", dir.path() / "home" / ".local" / "share", *located})
        EXPECT_EQ(modeOf(made), 0700u) << made;

    // A missing QUORVALE_HOME is made as the default is; a file is refused.
    const fs::path missing = dir.path() / "missing" / "home";
    env.set("QUORVALE_HOME", missing.string());
    const auto made = ProgramFolder::locate(bin);
    ASSERT_TRUE(made) << made.error().message;
    EXPECT_EQ(*made, missing);
    EXPECT_EQ(modeOf(missing), 0700u);
    const fs::path file = dir.path() / "a-file";
    { std::ofstream(file) << "x"; }
    env.set("QUORVALE_HOME", file.string());
    const auto refused = ProgramFolder::locate(bin);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, "QUORVALE_HOME names \"" + file.string() + "\", which is not a folder.");
}

// An installed program (in /usr/bin or ~/.local/bin) keeps its files in the
// user's data folder even where it may write to its own folder.
TEST(ProgramFolder, AnInstalledProgramKeepsItsFilesInTheUsersDataFolder) {
    TempFolder dir;
    const fs::path bin = dir.path() / "usr" / "bin";
    fs::create_directories(bin);
    ::unsetenv("QUORVALE_HOME");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", (dir.path() / "data").c_str(), 1);
    const fs::path located = *ProgramFolder::locate(bin);
    const fs::path readOnly = *ProgramFolder::locate("/nonexistent");
    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");

    EXPECT_EQ(located, dir.path() / "data" / "quorvale");
    EXPECT_TRUE(fs::is_directory(located));
    EXPECT_EQ(readOnly, located);
    EXPECT_EQ(*ProgramFolder::locate(dir.path() / "usr"), dir.path() / "usr");  // a program's own folder
}

}  // namespace
}  // namespace quorvale
