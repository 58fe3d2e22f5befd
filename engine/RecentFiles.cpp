// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/RecentFiles.h"

#include <algorithm>

namespace quorvale {

std::string writeRecentFiles(const RecentFiles& files) {
    std::string bytes;
    for (const std::string& path : files) bytes += writeListFile({path, std::nullopt, std::nullopt});
    return bytes;
}

RecentFiles readRecentFiles(std::string_view bytes) {
    RecentFiles files;
    while (!bytes.empty() && files.size() < kRecentFilesKept) {
        const std::size_t end = bytes.find_first_of("\r\n");
        const std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (line.empty()) continue;
        std::string path = readListFile(line).loanFilePath;
        if (!path.empty() && std::find(files.begin(), files.end(), path) == files.end())
            files.push_back(std::move(path));
    }
    return files;
}

RecentFiles withRecentFile(const RecentFiles& files, const std::string& path) {
    RecentFiles result{path};
    for (const std::string& file : files)
        if (file != path && result.size() < kRecentFilesKept) result.push_back(file);
    return result;
}

RecentFiles withoutRecentFile(const RecentFiles& files, const std::string& path) {
    RecentFiles result;
    std::copy_if(files.begin(), files.end(), std::back_inserter(result),
                 [&path](const std::string& file) { return file != path; });
    return result;
}

std::filesystem::path recentFilesFile(const ProgramFolder& folder) { return folder.folder() / "quorva.mru"; }

RecentFiles readRecentFiles(const ProgramFolder& folder) {
    const auto bytes = folder.fs().readAll(recentFilesFile(folder));
    return bytes ? readRecentFiles(*bytes) : RecentFiles{};
}

Result<void> writeRecentFiles(ProgramFolder& folder, const RecentFiles& files) {
    const std::string bytes = writeRecentFiles(files);
    const auto current = folder.fs().readAll(recentFilesFile(folder));
    if (current && *current == bytes) return {};
    return replaceAtomically(folder.fs(), recentFilesFile(folder), bytes);
}

}  // namespace quorvale
