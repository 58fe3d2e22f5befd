// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One writer at a time on a user's file: an exclusive flock(2) on a lock file
// beside it (".<name>.lock"), held from the read to the rename. The lock is
// on a file of its own because a rename gives the user's file a new inode,
// and a lock on the old one would no longer keep anybody out.

#include "engine/FileIdentity.h"
#include "engine/Result.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace quorvale {

class FileSystem;

// How long a second writer waits for the first before it refuses.
inline constexpr std::chrono::milliseconds kLockPatience{3000};

class FileLock {
public:
    // ".<name>.lock" beside the file a symbolic link names.
    static std::filesystem::path lockFileFor(const std::filesystem::path& file);

    // Waits up to `patience` while another writer holds the lock, then
    // refuses naming it (its program and process id, as it recorded them).
    // `holder` is what this process records ("quorvale-cli update").
    static Result<FileLock> acquire(const std::filesystem::path& file, std::chrono::milliseconds patience,
                                    std::string_view holder);

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    // The lock file is removed while still held, so that no writer is left
    // waiting on a name that is gone.
    ~FileLock();

private:
    FileLock(int fd, std::filesystem::path lockFile) : fd_(fd), lockFile_(std::move(lockFile)) {}
    void release();

    int fd_ = -1;
    std::filesystem::path lockFile_;
};

// A read-modify-write of one file: the lock is taken, the file read, and the
// new bytes replace it only if it is still the file that was read (device,
// inode, size, time), so that a writer that ignores the lock is not
// overwritten either.
class LockedChange {
public:
    static Result<LockedChange> begin(FileSystem& fs, const std::filesystem::path& file,
                                      std::chrono::milliseconds patience, std::string_view holder);

    const std::string& bytes() const { return bytes_; }
    // Replaces the file atomically; refused, with nothing written, when the
    // file changed since it was read.
    Result<void> commit(std::string_view newBytes);

private:
    LockedChange(FileSystem& fs, std::filesystem::path file, FileLock lock, std::string bytes, FileIdentity read)
        : fs_(&fs), file_(std::move(file)), lock_(std::move(lock)), bytes_(std::move(bytes)), read_(read) {}

    FileSystem* fs_;
    std::filesystem::path file_;
    FileLock lock_;
    std::string bytes_;
    FileIdentity read_;
};

// "\"x\" was changed by another program since it was read; nothing was written."
std::string changedMeanwhileMessage(const std::filesystem::path& file);

}  // namespace quorvale
