// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/FileLock.h"

#include "engine/ProgramFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <thread>

namespace quorvale {

namespace fs = std::filesystem;

namespace {

using LockClock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kLockRetryStep{20};

std::string quoted(const fs::path& file) { return "\"" + file.string() + "\""; }

// The file a symbolic link names, else the path itself.
fs::path resolved(const fs::path& file) {
    std::error_code ec;
    const fs::path real = fs::canonical(file, ec);
    return ec ? file : real;
}

// Whether the descriptor is still the file the name gives: a holder that
// ended removed the name, and a new lock file may stand there now.
bool stillNamed(int fd, const fs::path& lockFile) {
    struct stat open {
    }, named{};
    return ::fstat(fd, &open) == 0 && ::stat(lockFile.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

void recordHolder(int fd, std::string_view holder) {
    const std::string line = std::string(holder) + " (process " + std::to_string(::getpid()) + ")\n";
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, line.data(), line.size(), 0);
}

// What the holder recorded, without its line break, or "another program".
std::string holderOf(const fs::path& lockFile) {
    std::string text(200, '\0');
    const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    const ssize_t n = fd < 0 ? -1 : ::pread(fd, text.data(), text.size(), 0);
    if (fd >= 0) ::close(fd);
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    text = text.substr(0, text.find('\n'));
    return text.empty() ? std::string("another program") : text;
}

enum class Attempt { Held, Busy, Retry };

Attempt tryLock(int fd, const fs::path& lockFile) {
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) return Attempt::Busy;
    return stillNamed(fd, lockFile) ? Attempt::Held : Attempt::Retry;
}

}  // namespace

fs::path FileLock::lockFileFor(const fs::path& file) {
    const fs::path real = resolved(file);
    return real.parent_path() / ("." + real.filename().string() + ".lock");
}

Result<FileLock> FileLock::acquire(const fs::path& file, std::chrono::milliseconds patience, std::string_view holder) {
    const fs::path lockFile = lockFileFor(file);
    const auto deadline = LockClock::now() + patience;
    while (true) {
        const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return failure("Cannot lock " + quoted(file) + ": " + std::strerror(errno));
        const Attempt attempt = tryLock(fd, lockFile);
        if (attempt == Attempt::Held) {
            recordHolder(fd, holder);
            return FileLock(fd, lockFile);
        }
        ::close(fd);
        if (attempt == Attempt::Retry) continue;
        if (LockClock::now() >= deadline)
            return failure(quoted(file) + " is being changed by " + holderOf(lockFile) +
                           "; nothing was written. Try again when it has finished.");
        std::this_thread::sleep_for(kLockRetryStep);
    }
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(other.fd_), lockFile_(std::move(other.lockFile_)) {
    other.fd_ = -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = other.fd_;
        lockFile_ = std::move(other.lockFile_);
        other.fd_ = -1;
    }
    return *this;
}

FileLock::~FileLock() { release(); }

void FileLock::release() {
    if (fd_ < 0) return;
    (void)::unlink(lockFile_.c_str());
    ::close(fd_);  // closing the descriptor drops the lock
    fd_ = -1;
}

std::string changedMeanwhileMessage(const fs::path& file) {
    return quoted(file) + " was changed by another program since it was read; nothing was written.";
}

Result<LockedChange> LockedChange::begin(FileSystem& fileSystem, const fs::path& file,
                                         std::chrono::milliseconds patience, std::string_view holder) {
    // A file that cannot be replaced (a device, a folder, a read-only file)
    // is refused before a lock file is made beside it.
    if (const auto refused = fileToReplace(file); !refused) return refused.error();
    auto lock = FileLock::acquire(file, patience, holder);
    if (!lock) return lock.error();
    // The identity on both sides of the read: a writer that ignores the lock
    // and changes the file meanwhile is caught here or before the rename.
    const auto before = identityOf(file);
    Result<std::string> read = fileSystem.readFile(file);
    if (!read) return read.error();
    const auto after = identityOf(file);
    if (!before || !after || *before != *after) return failure(changedMeanwhileMessage(file));
    return LockedChange(fileSystem, file, std::move(lock).value(), std::move(read).value(), *after);
}

Result<void> LockedChange::commit(std::string_view newBytes) {
    const auto stillTheOneRead = [this]() -> Result<void> {
        const auto now = identityOf(file_);
        if (!now || *now != read_) return failure(changedMeanwhileMessage(file_));
        return {};
    };
    return replaceAtomically(*fs_, file_, newBytes, std::nullopt, FolderFlush::Now, stillTheOneRead);
}

}  // namespace quorvale
