// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/DisplaySettings.h"

namespace quorvale {

namespace {

constexpr std::string_view kSystemColoursKey = "system-colours=";

std::string_view withoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    return line;
}

}  // namespace

std::string writeDisplaySettings(const DisplaySettings& settings) {
    return std::string(kSystemColoursKey) + (settings.systemColours ? "1" : "0") + "\n";
}

DisplaySettings readDisplaySettings(std::string_view text) {
    DisplaySettings settings;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = withoutLineEnd(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.starts_with(kSystemColoursKey)) settings.systemColours = line.substr(kSystemColoursKey.size()) == "1";
    }
    return settings;
}

std::filesystem::path displaySettingsFile(const ProgramFolder& folder) { return folder.folder() / "display.ini"; }

DisplaySettings loadDisplaySettings(const ProgramFolder& folder) {
    const auto text = folder.fs().readAll(displaySettingsFile(folder));
    return text ? readDisplaySettings(*text) : DisplaySettings{};
}

Result<void> saveDisplaySettings(const ProgramFolder& folder, const DisplaySettings& settings) {
    return replaceAtomically(folder.fs(), displaySettingsFile(folder), writeDisplaySettings(settings));
}

}  // namespace quorvale
