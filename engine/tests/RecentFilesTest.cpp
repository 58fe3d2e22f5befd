// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/RecentFiles.h"
#include "engine/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvale {
namespace {

using faults::TempFolder;

// Paths the list file's line gives back exactly, each in one line of the file.
const RecentFiles kAwkwardPaths{
    "/home/u/Darlehen \"Müller\", neu.qvr",
    "/home/u/日本の家 \"本\".qvr",
    "/home/u/two\nlines.qvr",
    "C:\\Loans\\100% Home.qvr",
};

TEST(RecentFiles, EveryPathComesBackThroughTheFolder) {
    TempFolder temp;
    ProgramFolder folder(temp.path());
    ASSERT_TRUE(writeRecentFiles(folder, kAwkwardPaths));
    EXPECT_EQ(readRecentFiles(folder), kAwkwardPaths);
    // The list file keeps its one line: the recent files live beside it.
    EXPECT_NE(recentFilesFile(folder), folder.listFile());
    EXPECT_EQ(recentFilesFile(folder).parent_path(), folder.listFile().parent_path());
}

TEST(RecentFiles, NewestFirstNoneTwiceAtMostFour) {
    RecentFiles files;
    for (const char* path : {"/a.qvr", "/b.qvr", "/c.qvr", "/d.qvr"}) files = withRecentFile(files, path);
    EXPECT_EQ(files, (RecentFiles{"/d.qvr", "/c.qvr", "/b.qvr", "/a.qvr"}));
    // Used again: up to the top, not listed twice.
    files = withRecentFile(files, "/b.qvr");
    EXPECT_EQ(files, (RecentFiles{"/b.qvr", "/d.qvr", "/c.qvr", "/a.qvr"}));
    // A fifth: the oldest falls off.
    files = withRecentFile(files, "/e.qvr");
    EXPECT_EQ(files, (RecentFiles{"/e.qvr", "/b.qvr", "/d.qvr", "/c.qvr"}));
    EXPECT_EQ(withoutRecentFile(files, "/d.qvr"), (RecentFiles{"/e.qvr", "/b.qvr", "/c.qvr"}));
    EXPECT_EQ(withoutRecentFile(files, "/x.qvr"), files);
}

TEST(RecentFiles, ReadsWhatAHandOrAnOlderVersionLeft) {
    const struct {
        const char* what;
        std::string bytes;
        RecentFiles read;
    } cases[] = {
        {"nothing", "", {}},
        {"a list file's line, position and all", "\"/a.qvr\",1200,900\r\n", {"/a.qvr"}},
        {"bare line feeds, a blank line and an empty path", "\"/a.qvr\"\n\n\"\"\n\"/b.qvr\"", {"/a.qvr", "/b.qvr"}},
        {"a path twice", "\"/a.qvr\"\r\n\"/a.qvr\"\r\n\"/b.qvr\"\r\n", {"/a.qvr", "/b.qvr"}},
        {"more than four", "\"/1\"\r\n\"/2\"\r\n\"/3\"\r\n\"/4\"\r\n\"/5\"\r\n", {"/1", "/2", "/3", "/4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readRecentFiles(c.bytes), c.read);
    }
    TempFolder temp;
    EXPECT_TRUE(readRecentFiles(ProgramFolder(temp.path())).empty()) << "no file yet";
}

}  // namespace
}  // namespace quorvale
