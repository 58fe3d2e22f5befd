// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One running program per program folder: an exclusive flock(2) on a lock
// file in the folder. The kernel drops the lock when the holder ends, even
// when it is killed, so a crash never leaves the folder locked.

#include <filesystem>
#include <string>

namespace quorvale {

class FolderLock {
public:
    enum class State {
        Held,           // this process holds the lock until the object goes
        HeldByAnother,  // another running program holds it
        Unavailable,    // the lock file cannot be opened (see error())
    };

    // Tries once, without waiting.
    static FolderLock acquire(const std::filesystem::path& lockFile);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    State state() const { return state_; }
    const std::string& error() const { return error_; }

private:
    FolderLock(State state, int fd, std::string error) : state_(state), fd_(fd), error_(std::move(error)) {}
    void release();

    State state_ = State::Unavailable;
    int fd_ = -1;
    std::string error_;
};

}  // namespace quorvale
