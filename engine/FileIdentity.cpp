// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/FileIdentity.h"

#include "engine/ProgramFolder.h"

#include <sys/stat.h>

namespace quorvale {

std::optional<FileIdentity> identityOf(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return std::nullopt;
    FileIdentity id;
    id.device = static_cast<std::uint64_t>(info.st_dev);
    id.inode = static_cast<std::uint64_t>(info.st_ino);
    id.size = static_cast<std::int64_t>(info.st_size);
    id.modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return id;
}

std::uint64_t textHash(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::optional<FileStamp> stampOf(const std::filesystem::path& file, std::string_view bytes) {
    const auto id = identityOf(file);
    if (!id) return std::nullopt;
    return FileStamp{*id, textHash(bytes)};
}

bool stillHolds(FileSystem& fs, const std::filesystem::path& file, const FileStamp& stamp) {
    const auto now = identityOf(file);
    if (!now) return false;
    if (stamp.identity.inode != 0 && *now == stamp.identity) return true;
    if (now->size != stamp.identity.size) return false;
    const auto bytes = fs.readAll(file);
    return bytes && textHash(*bytes) == stamp.hash;
}

}  // namespace quorvale
