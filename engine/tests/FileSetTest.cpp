#include "engine/FileSet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace quorvale {
namespace {

namespace fs = std::filesystem;

class TempFolder {
public:
    TempFolder() {
        path_ = fs::temp_directory_path() / ("quorvale-test-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(counter()++));
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, ec);
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    fs::path path_;
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Fails the n-th call of the chosen operation.
class FailingFileSystem : public FileSystem {
public:
    enum class Op { Write, Rename, SetTime };
    FailingFileSystem(Op op, int failAt) : op_(op), failAt_(failAt) {}
    Status writeAndFlush(const path& file, std::string_view bytes) override {
        if (op_ == Op::Write && ++count_ == failAt_) {
            // A full disk: half the bytes arrive, then the write fails.
            FileSystem::writeAndFlush(file, bytes.substr(0, bytes.size() / 2));
            return Status::failure("No space left on device");
        }
        return FileSystem::writeAndFlush(file, bytes);
    }
    Status rename(const path& from, const path& to) override {
        if (op_ == Op::Rename && ++count_ == failAt_) return Status::failure("rename failed");
        return FileSystem::rename(from, to);
    }
    Status setModificationTime(const path& file, time when) override {
        if (op_ == Op::SetTime && ++count_ == failAt_) return Status::failure("utime failed");
        return FileSystem::setModificationTime(file, when);
    }

private:
    Op op_;
    int failAt_;
    int count_ = 0;
};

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

}  // namespace
}  // namespace quorvale
