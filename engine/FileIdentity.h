// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What tells one version of a file from another: the identity the kernel
// gives it (device, inode, size, modification time) and a hash of its bytes.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorvale {

class FileSystem;

// stat(2) of the file, a symbolic link followed. A replacement by rename
// gives a new inode; a write in place a new size or time.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;  // nanoseconds since the epoch
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

std::optional<FileIdentity> identityOf(const std::filesystem::path& file);

// 64-bit FNV-1a: tells a changed text from an unchanged one (not a defence
// against a forger).
std::uint64_t textHash(std::string_view bytes);

// A loan file as the program last read or wrote it. The list file keeps the
// size, time and hash; device and inode are known only within one run (0
// when read back), since they may change across a restart.
struct FileStamp {
    FileIdentity identity;
    std::uint64_t hash = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of a file whose bytes are known (just read or just written).
std::optional<FileStamp> stampOf(const std::filesystem::path& file, std::string_view bytes);

// Whether the file still holds the version stamped: the same identity, or,
// when the inode or time differ (a copy, a restart), the same size and bytes.
// A file that is gone does not hold it.
bool stillHolds(FileSystem& fs, const std::filesystem::path& file, const FileStamp& stamp);

}  // namespace quorvale
