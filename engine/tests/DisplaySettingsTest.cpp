// SPDX-License-Identifier: GPL-3.0-or-later
// The display settings beside the list file: written, read back, and a file
// that does not hold them gives the defaults.
#include "engine/DisplaySettings.h"
#include "engine/tests/TempFolder.h"

#include <gtest/gtest.h>

namespace quorvale {
namespace {

TEST(DisplaySettings, ReadBackWhatWasWrittenAndDefaultsOtherwise) {
    for (const bool on : {false, true}) {
        const DisplaySettings settings{on};
        EXPECT_EQ(readDisplaySettings(writeDisplaySettings(settings)), settings);
    }
    EXPECT_EQ(writeDisplaySettings({true}), "system-colours=1\n");
    // Other line ends, unknown lines and damaged values.
    EXPECT_TRUE(readDisplaySettings("other=3\r\nsystem-colours=1\r\n").systemColours);
    for (const char* text : {"", "system-colours=", "system-colours=yes", "system-colours", "\n\n", "SYSTEM-COLOURS=1"})
        EXPECT_FALSE(readDisplaySettings(text).systemColours) << text;
}

TEST(DisplaySettings, KeptInTheProgramFolderBesideTheListFile) {
    const faults::TempFolder temp;
    ProgramFolder folder(temp.path());
    EXPECT_FALSE(loadDisplaySettings(folder).systemColours);  // no file yet
    ASSERT_TRUE(saveDisplaySettings(folder, {true}).ok());
    EXPECT_EQ(displaySettingsFile(folder).parent_path(), folder.listFile().parent_path());
    EXPECT_TRUE(loadDisplaySettings(folder).systemColours);
    ASSERT_TRUE(saveDisplaySettings(folder, {false}).ok());
    EXPECT_FALSE(loadDisplaySettings(folder).systemColours);
}

}  // namespace
}  // namespace quorvale
