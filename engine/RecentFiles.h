// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loan files used last, newest first, for the File menu. They are kept in
// a file of their own beside the list file, one line a file, each line as the
// list file writes its path (ListFileContent), so that every path comes back
// exactly and the list file itself keeps its one line.

#include "engine/ProgramFolder.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale {

inline constexpr std::size_t kRecentFilesKept = 4;

// Paths in UTF-8, newest first, at most kRecentFilesKept, none twice.
using RecentFiles = std::vector<std::string>;

std::string writeRecentFiles(const RecentFiles& files);
// Lines that hold no path are passed over; only the first kRecentFilesKept
// different paths count.
RecentFiles readRecentFiles(std::string_view bytes);

// `path` on top, taken out of the place it had; the oldest falls off.
RecentFiles withRecentFile(const RecentFiles& files, const std::string& path);
RecentFiles withoutRecentFile(const RecentFiles& files, const std::string& path);

// "quorva.mru" in the program folder.
std::filesystem::path recentFilesFile(const ProgramFolder& folder);
// What the folder's file holds (nothing when it is missing or unreadable).
RecentFiles readRecentFiles(const ProgramFolder& folder);
// Replaces the file atomically; leaves it alone when it already holds these.
Result<void> writeRecentFiles(ProgramFolder& folder, const RecentFiles& files);

}  // namespace quorvale
