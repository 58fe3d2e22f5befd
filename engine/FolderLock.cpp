// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace quorvale {

FolderLock FolderLock::acquire(const std::filesystem::path& lockFile) {
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return FolderLock(State::Unavailable, -1, "Cannot open \"" + lockFile.string() + "\": " + std::strerror(errno));
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) return FolderLock(State::Held, fd, {});
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return FolderLock(State::HeldByAnother, -1, {});
    return FolderLock(State::Unavailable, -1, "Cannot lock \"" + lockFile.string() + "\": " + std::strerror(err));
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : state_(other.state_), fd_(other.fd_), error_(std::move(other.error_)) {
    other.fd_ = -1;
    other.state_ = State::Unavailable;
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        // Any lock held here is dropped first; the self-check above keeps a self-move from closing
        // its own descriptor.
        release();
        state_ = other.state_;
        fd_ = other.fd_;
        error_ = std::move(other.error_);
        other.fd_ = -1;
        other.state_ = State::Unavailable;
    }
    return *this;
}

FolderLock::~FolderLock() { release(); }

void FolderLock::release() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor drops the lock
    fd_ = -1;
}

}  // namespace quorvale
