// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the desktop program draws its windows, kept beside the list file in the
// program folder ("display.ini"): one "key=value" line a setting. Lines it
// does not know are left out; a file that does not read gives the defaults.

#include "engine/ProgramFolder.h"
#include "engine/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace quorvale {

struct DisplaySettings {
    // The desktop's palette instead of the program's fixed colours.
    bool systemColours = false;
    bool operator==(const DisplaySettings&) const = default;
};

std::string writeDisplaySettings(const DisplaySettings& settings);
DisplaySettings readDisplaySettings(std::string_view text);

std::filesystem::path displaySettingsFile(const ProgramFolder& folder);
DisplaySettings loadDisplaySettings(const ProgramFolder& folder);
// Replaced atomically, as the list file is.
Result<void> saveDisplaySettings(const ProgramFolder& folder, const DisplaySettings& settings);

}  // namespace quorvale
