// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ProgramFolder.h"

#include "engine/LoanFile.h"
#include "engine/Rounding.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>

namespace quorvale {

namespace fs = std::filesystem;

namespace {

std::string describe(const std::string& what, const fs::path& file, int err) {
    return what + " \"" + file.string() + "\": " + std::strerror(err);
}

// The longest name the folder takes (NAME_MAX where it cannot say).
std::size_t longestNameIn(const fs::path& folder) {
    const long longest = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return longest > 0 ? static_cast<std::size_t>(longest) : std::size_t{NAME_MAX};
}

// The start of `name` that fits in `bytes`, not cutting a UTF-8 character.
std::string leadingBytes(const std::string& name, std::size_t bytes) {
    if (name.size() <= bytes) return name;
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return name.substr(0, end);
}

// The part of a scratch name before its process id: the target's name,
// shortened so that the whole scratch name fits wherever the target's does.
std::string scratchPrefixFor(const fs::path& target, std::size_t suffixBytes) {
    const std::size_t longest = longestNameIn(target.parent_path());
    const std::size_t room = longest > suffixBytes + 1 ? longest - suffixBytes - 1 : 0;
    return "." + leadingBytes(target.filename().string(), room) + ".";
}

// The ".<pid>.<n>.part" part of a scratch name, at its longest.
constexpr std::size_t kScratchSuffixBytes = 1 + 10 + 1 + 9 + 5;

// The process id in a scratch name, or 0 when the name is not one of ours.
pid_t scratchOwner(const std::string& name) {
    if (name.size() < 7 || name.front() != '.' || name.substr(name.size() - 5) != ".part") return 0;
    const std::string middle = name.substr(0, name.size() - 5);  // ".<name>.<pid>.<n>"
    const auto lastDot = middle.rfind('.');
    if (lastDot == std::string::npos || lastDot == 0) return 0;
    const auto pidDot = middle.rfind('.', lastDot - 1);
    if (pidDot == std::string::npos || pidDot == 0) return 0;
    const std::string pid = middle.substr(pidDot + 1, lastDot - pidDot - 1);
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos || pid.size() > 9) return 0;
    return static_cast<pid_t>(std::stol(pid));
}

bool processRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Removes the scratch files in `folder` named from `prefix` on whose writer
// no longer runs, each by `remove` (true when it went). Returns how many went.
template <class Remove>
int removeStaleScratchFilesIn(const fs::path& folder, std::string_view prefix, Remove remove) {
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix)) continue;
        const pid_t owner = scratchOwner(name);
        if (owner <= 0 || owner == ::getpid() || processRunning(owner)) continue;
        if (remove(entry.path())) ++removed;
    }
    return removed;
}

// QUORVALE_STOP_AT names a step of a replacement at which the process stops
// itself (SIGSTOP), so that a test can kill it at that very step:
// "scratch-written" (the bytes written, not flushed), "scratch-flushed" (the
// scratch file flushed and under its name), "renamed", "folder-flushed".
void stopIfAskedAt(const char* step) {
    static const char* const wanted = std::getenv("QUORVALE_STOP_AT");
    if (wanted != nullptr && std::strcmp(wanted, step) == 0) ::raise(SIGSTOP);
}

}  // namespace

// A scratch name beside the target, unique to this process and call: a number
// drawn once for the process, counted on at every call (not a generator per
// thread: the charts module links the engine, and thread-local storage in a
// module opened later may not load; charts/CMakeLists.txt).
fs::path scratchNameFor(const fs::path& target) {
    static const std::uint64_t drawn = std::random_device{}();
    static std::atomic<std::uint64_t> calls{0};
    const std::uint64_t number = (drawn + calls.fetch_add(1, std::memory_order_relaxed)) % 1000000000ULL;
    return target.parent_path() / (scratchPrefixFor(target, kScratchSuffixBytes) + std::to_string(::getpid()) + "." +
                                   std::to_string(number) + ".part");
}

int removeStaleScratchFilesOf(const fs::path& target) {
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    return removeStaleScratchFilesIn(folder, scratchPrefixFor(target, kScratchSuffixBytes),
                                     [](const fs::path& file) { return ::unlink(file.c_str()) == 0; });
}

TerminationHeld::TerminationHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, signal);
    pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

TerminationHeld::~TerminationHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

namespace {

// Closes a descriptor when it goes out of scope.
class OpenFile {
public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    // Closes now, reporting the error close(2) gives.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

std::string tooLarge(const fs::path& file) {
    return "\"" + file.string() + "\" is too large to be a loan file (a loan file holds at most " +
           std::to_string(kMaxReadableFileBytes) + " bytes).";
}

// Sets the permissions, owner and group of a file being created; an owner
// or group the user may not give is left as it is.
Result<void> applyAccess(int fd, const fs::path& file, const FileAccess& access) {
    if (access.permissions && ::fchmod(fd, *access.permissions) != 0)
        return failure(describe("Cannot set the permissions of", file, errno));
    if (access.owner || access.group) {
        const uid_t owner = access.owner.value_or(static_cast<uid_t>(-1));
        const gid_t group = access.group.value_or(static_cast<gid_t>(-1));
        if (::fchown(fd, owner, group) != 0 && access.group) {
            // The group alone; one the user may not give either stays as it is.
            const int groupOnly = ::fchown(fd, static_cast<uid_t>(-1), group);
            (void)groupOnly;
        }
    }
    return {};
}

}  // namespace

Result<std::string> FileSystem::readFile(const path& file) const {
    // Without blocking, so that a pipe with no writer cannot hang the program.
    OpenFile in(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!in.ok()) return failure(describe("Cannot read", file, errno));
    struct stat info {};
    if (::fstat(in.fd(), &info) != 0) return failure(describe("Cannot read", file, errno));
    if (!S_ISREG(info.st_mode)) return failure("\"" + file.string() + "\" is not a regular file.");
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > kMaxReadableFileBytes)
        return failure(tooLarge(file));
    // In blocks, and never more than the limit, whatever the size said.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char block[65536];
    while (true) {
        const ssize_t n = ::read(in.fd(), block, sizeof block);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failure(describe("Cannot read", file, errno));
        }
        if (n == 0) break;
        bytes.append(block, static_cast<std::size_t>(n));
        if (bytes.size() > kMaxReadableFileBytes) return failure(tooLarge(file));
    }
    return bytes;
}

namespace {
// `length` bytes from `offset` on, or an error; fewer only where the file ends.
Result<std::string> readRange(int fd, const fs::path& file, std::size_t offset, std::size_t length) {
    std::string bytes(length, '\0');
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd, bytes.data() + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failure(describe("Cannot read", file, errno));
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}
}  // namespace

Result<FileSystem::Ends> FileSystem::readEnds(const path& file, std::size_t headBytes, std::size_t tailBytes) const {
    OpenFile in(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!in.ok()) return failure(describe("Cannot read", file, errno));
    struct stat info {};
    if (::fstat(in.fd(), &info) != 0) return failure(describe("Cannot read", file, errno));
    const auto size = static_cast<std::uintmax_t>(std::max<off_t>(info.st_size, 0));
    if (!S_ISREG(info.st_mode) || size <= headBytes + tailBytes) {
        Result<std::string> whole = readFile(file);
        if (!whole) return whole.error();
        return Ends{std::move(whole).value(), std::nullopt};
    }
    if (size > kMaxReadableFileBytes) return failure(tooLarge(file));
    Result<std::string> head = readRange(in.fd(), file, 0, headBytes);
    if (!head) return head.error();
    Result<std::string> tail = readRange(in.fd(), file, static_cast<std::size_t>(size) - tailBytes, tailBytes);
    if (!tail) return tail.error();
    return Ends{std::move(head).value(), std::move(tail).value()};
}

std::optional<std::string> FileSystem::readAll(const path& file) const {
    Result<std::string> read = readFile(file);
    if (!read) return std::nullopt;
    return std::move(read).value();
}

namespace {

// A new file in the folder that has no name until it is whole (O_TMPFILE), so
// that nothing is left of it when the writer is killed halfway; -1 where the
// file system has no such files.
int unnamedFileIn(const fs::path& folder, ::mode_t mode) {
    return ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

// Gives an unnamed file its name; false where the name is taken or the
// system cannot (no /proc).
bool giveName(int fd, const fs::path& file) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, file.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

Result<void> writeAll(int fd, const fs::path& file, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failure(describe("Cannot write", file, errno));
        }
        done += static_cast<std::size_t>(n);
    }
    stopIfAskedAt("scratch-written");
    if (::fsync(fd) != 0) return failure(describe("Cannot flush", file, errno));
    return {};
}

}  // namespace

Result<void> FileSystem::writeAndFlush(const path& file, std::string_view bytes, const FileAccess& access) {
    // A file that is to get the permissions of another is created private
    // and opened up to them, so that it is never readable by more people.
    const ::mode_t createMode = access.permissions ? 0600 : 0666;
    if (::faccessat(AT_FDCWD, file.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT) {
        OpenFile unnamed(unnamedFileIn(file.parent_path(), createMode));
        if (unnamed.ok()) {
            if (Result<void> st = applyAccess(unnamed.fd(), file, access); !st) return st;
            if (Result<void> st = writeAll(unnamed.fd(), file, bytes); !st) return st;
            if (giveName(unnamed.fd(), file)) {
                stopIfAskedAt("scratch-flushed");
                if (unnamed.close() != 0) return failure(describe("Cannot close", file, errno));
                return {};
            }
        }
    }
    OpenFile out(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, createMode));
    if (!out.ok()) return failure(describe("Cannot create", file, errno));
    if (Result<void> st = applyAccess(out.fd(), file, access); !st) return st;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(out.fd(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failure(describe("Cannot write", file, errno));
        }
        done += static_cast<std::size_t>(n);
    }
    stopIfAskedAt("scratch-written");
    if (::fsync(out.fd()) != 0) return failure(describe("Cannot flush", file, errno));
    stopIfAskedAt("scratch-flushed");
    if (out.close() != 0) return failure(describe("Cannot close", file, errno));
    return {};
}

Result<void> FileSystem::rename(const path& from, const path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        return failure("Cannot rename \"" + from.string() + "\" to \"" + to.string() + "\": " + std::strerror(errno));
    stopIfAskedAt("renamed");
    return {};
}

Result<void> FileSystem::link(const path& existing, const path& newName) {
    if (::linkat(AT_FDCWD, existing.c_str(), AT_FDCWD, newName.c_str(), AT_SYMLINK_FOLLOW) != 0)
        return failure(describe("Cannot link", existing, errno) + " (as \"" + newName.string() + "\")");
    return {};
}

Result<void> FileSystem::remove(const path& file) {
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) return failure(describe("Cannot delete", file, errno));
    return {};
}

std::optional<FileSystem::time> FileSystem::modificationTime(const path& file) const {
    std::error_code ec;
    const auto t = fs::last_write_time(file, ec);
    if (ec) return std::nullopt;
    return t;
}

Result<void> FileSystem::setModificationTime(const path& file, time when) {
    std::error_code ec;
    fs::last_write_time(file, when, ec);
    if (ec) return failure("Cannot set the time of \"" + file.string() + "\": " + ec.message());
    return {};
}

bool FileSystem::exists(const path& file) const {
    std::error_code ec;
    return fs::exists(file, ec);
}

void FileSystem::flushFolder(const path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
    stopIfAskedAt("folder-flushed");
}

FileSystem& realFileSystem() {
    static FileSystem instance;  // stateless
    return instance;
}

namespace {

// The file a replacement writes: the target itself, or the file a symbolic
// link names; and what the new file keeps of the old one.
struct Replacement {
    fs::path file;
    FileAccess access;
};

std::string quotedName(const fs::path& file) { return "\"" + file.string() + "\""; }

// The reason at the end of a primitive's message ("Cannot write \"x\": reason").
std::string reasonIn(const std::string& message) {
    const auto colon = message.rfind("\": ");
    return colon == std::string::npos ? message : message.substr(colon + 3);
}

bool mayWrite(const fs::path& file, const struct stat& info) {
    if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) return false;
    // The administrator may write anything; a file that nobody may write is
    // still read-only to the program.
    return ::geteuid() != 0 || (info.st_mode & 0222) != 0;
}

Result<Replacement> replacementFor(const fs::path& target) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) {
        if (errno == ENOENT) return Replacement{target, {}};  // a new file
        return failure(describe("Cannot write", target, errno));
    }
    fs::path file = target;
    if (S_ISLNK(info.st_mode)) {
        std::error_code ec;
        file = fs::canonical(target, ec);
        if (ec || ::stat(file.c_str(), &info) != 0)
            return failure(quotedName(target) + " is a symbolic link that leads to no file (" +
                           (ec ? ec.message() : std::string(std::strerror(errno))) + ").");
    }
    if (!S_ISREG(info.st_mode))
        return failure(quotedName(target) + " is not a regular file; only a regular file is replaced.");
    if (!mayWrite(file, info)) return failure(quotedName(target) + " is read-only.");
    FileAccess access;
    access.permissions = info.st_mode & 07777;
    if (::geteuid() == 0) access.owner = info.st_uid;
    access.group = info.st_gid;
    return Replacement{file, access};
}

}  // namespace

Result<fs::path> fileToReplace(const fs::path& target) {
    auto found = replacementFor(target);
    if (!found) return found.error();
    return found->file;
}

Result<void> replaceAtomically(FileSystem& fs, const fs::path& target, std::string_view bytes,
                               std::optional<FileSystem::time> keepTime, FolderFlush flush,
                               const std::function<Result<void>()>& beforeRename) {
    auto found = replacementFor(target);
    if (!found) return found.error();
    const Replacement& to = *found;
    // A termination signal waits for the rename (or the removal of the
    // scratch file): an interrupted command leaves no scratch file behind.
    const TerminationHeld held;
    const fs::path scratch = scratchNameFor(to.file);
    // The messages name the user's file: the scratch file is ours alone.
    Result<void> st = fs.writeAndFlush(scratch, bytes, to.access);
    if (!st) st = failure("Cannot write " + quotedName(target) + ": " + reasonIn(st.error().message));
    if (st && keepTime) {
        st = fs.setModificationTime(scratch, *keepTime);
        if (!st) st = failure("Cannot set the time of " + quotedName(target) + ": " + reasonIn(st.error().message));
    }
    if (st && beforeRename) st = beforeRename();
    if (st) {
        st = fs.rename(scratch, to.file);
        if (!st) st = failure("Cannot replace " + quotedName(target) + ": " + reasonIn(st.error().message));
    }
    if (!st) {
        (void)fs.remove(scratch);  // the failure that led here is the one to report
        return st;
    }
    if (flush == FolderFlush::Now) fs.flushFolder(to.file.parent_path());
    return {};
}

Result<void> copyKeepingTime(FileSystem& fs, const fs::path& from, const fs::path& to, FolderFlush flush) {
    const Result<std::string> read = fs.readFile(from);
    if (!read) return read.error();
    const auto time = fs.modificationTime(from);
    return replaceAtomically(fs, to, *read, time, flush);
}

namespace {
// A program in a bin folder (/usr/bin, ~/.local/bin) is installed there among
// others: its files go to the user's data folder, even for root, who could
// write to /usr/bin.
bool keepsFilesBesideItself(const fs::path& executableFolder) {
    if (executableFolder.empty() || ::access(executableFolder.c_str(), W_OK) != 0) return false;
    const fs::path name =
        executableFolder.filename().empty() ? executableFolder.parent_path().filename() : executableFolder.filename();
    return name != "bin";
}
}  // namespace

namespace {
// The folder and the folders above it that are missing, each made private to
// the user (0700): the loan lives there.
Result<void> createPrivateFolder(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return {};
    if (fs::exists(fs::symlink_status(folder, ec)))
        return failure("The program folder \"" + folder.string() + "\" is not a folder.");
    if (folder.has_parent_path() && folder.parent_path() != folder)
        if (Result<void> st = createPrivateFolder(folder.parent_path()); !st) return st;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return failure(describe("Cannot create the program folder", folder, errno));
    return {};
}
}  // namespace

Result<fs::path> ProgramFolder::locate(const fs::path& executableFolder) {
    if (const char* home = std::getenv("QUORVALE_HOME"); home && *home) {
        const fs::path folder(home);
        std::error_code ec;
        if (fs::exists(folder, ec) && !fs::is_directory(folder, ec))
            return failure("QUORVALE_HOME names \"" + folder.string() + "\", which is not a folder.");
        if (Result<void> st = createPrivateFolder(folder); !st) return st.error();
        return folder;
    }
    if (keepsFilesBesideItself(executableFolder)) return executableFolder;
    fs::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) base = xdg;
    else if (const char* h = std::getenv("HOME"); h && *h) base = fs::path(h) / ".local" / "share";
    else
        return failure(
            "HOME is not set, so the program has no folder of the user's own for the loan "
            "(set HOME, or QUORVALE_HOME to a folder).");
    const fs::path folder = base / "quorvale";
    if (Result<void> st = createPrivateFolder(folder); !st) return st.error();
    return folder;
}

Result<void> ProgramFolder::keepUndoCopy() {
    if (!fs_->exists(workFile())) return fs_->remove(undoFile());
    // A second name of the old work file is the undo copy at no cost: its bytes
    // and time are those of the file, and the new work file takes the old
    // one's place by a rename, so the two never share content. It gets its
    // final name in one rename, so that the undo copy is whole at every moment.
    const fs::path link = scratchNameFor(undoFile());
    const TerminationHeld held;
    if (fs_->link(workFile(), link)) {
        if (Result<void> st = fs_->rename(link, undoFile()); !st) {
            (void)fs_->remove(link);  // the failed rename is the one to report
            return st;
        }
        return {};
    }
    // No hard links here: a copy with the old file's time.
    return copyKeepingTime(*fs_, workFile(), undoFile(), FolderFlush::Later);
}

Result<void> ProgramFolder::replaceKeepingUndoUnflushed(std::string_view newBytes) {
    // A work file that cannot be replaced is refused before the undo copy
    // changes, so that a refusal changes nothing.
    if (const auto refused = fileToReplace(workFile()); !refused) return refused.error();
    // The current work file becomes the undo copy first; the work file itself
    // is only ever replaced by one rename, so it is whole at every moment.
    Result<void> st = keepUndoCopy();
    if (st) st = replaceAtomically(*fs_, workFile(), newBytes, std::nullopt, FolderFlush::Later);
    return st;
}

Result<void> ProgramFolder::replaceWorkFileKeepingUndo(std::string_view newBytes) {
    Result<void> st = replaceKeepingUndoUnflushed(newBytes);
    fs_->flushFolder(folder_);
    return st;
}

Result<void> ProgramFolder::replaceWorkFileKeepingUndo(std::string_view newBytes, const ListFileContent& list) {
    Result<WorkFileReplaced> replaced = replaceWorkFileKeepingUndoThenList(newBytes, list);
    if (!replaced) return replaced.error();
    return replaced->listFile;
}

Result<WorkFileReplaced> ProgramFolder::replaceWorkFileKeepingUndoThenList(std::string_view newBytes,
                                                                           const ListFileContent& list) {
    Result<void> work = replaceKeepingUndoUnflushed(newBytes);
    WorkFileReplaced replaced;
    if (work) replaced.listFile = writeList(list, FolderFlush::Later);
    fs_->flushFolder(folder_);  // every new name in the folder at once
    if (!work) return work.error();
    return replaced;
}

Result<void> ProgramFolder::replaceWorkFile(std::string_view newBytes) {
    return replaceAtomically(*fs_, workFile(), newBytes);
}

namespace {
// An undo copy counts when its first item is not empty.
bool holdsAnything(const std::optional<std::string>& bytes) {
    if (!bytes) return false;
    ItemReader items(*bytes);
    const auto first = items.next();
    return first && !first->text.empty();
}
}  // namespace

std::optional<FileSystem::Ends> ProgramFolder::readWorkFileEnds(std::size_t headBytes, std::size_t tailBytes) const {
    Result<FileSystem::Ends> read = fs_->readEnds(workFile(), headBytes, tailBytes);
    if (!read) return std::nullopt;
    return std::move(read).value();
}

bool ProgramFolder::hasUndoCopy() const { return holdsAnything(fs_->readAll(undoFile())); }

Result<void> ProgramFolder::restoreUndoCopy() {
    const auto bytes = fs_->readAll(undoFile());
    if (!bytes && fs_->exists(undoFile())) return failure("Cannot read \"" + undoFile().string() + "\".");
    if (!holdsAnything(bytes)) return failure("There is nothing to undo.");
    Result<void> st = fs_->rename(undoFile(), workFile());
    if (st) fs_->flushFolder(folder_);
    return st;
}

Result<void> ProgramFolder::deleteWorkFile() { return fs_->remove(workFile()); }

int ProgramFolder::removeStaleScratchFiles() {
    return removeStaleScratchFilesIn(folder_, "", [this](const fs::path& file) { return fs_->remove(file).ok(); });
}

ListFileContent ProgramFolder::readList() const {
    const auto bytes = fs_->readAll(listFile());
    return bytes ? readListFile(*bytes) : ListFileContent{};
}

Result<void> ProgramFolder::writeList(const ListFileContent& content, FolderFlush flush) {
    const std::string bytes = writeListFile(content);
    if (fs_->readAll(listFile()) == bytes) return {};  // nothing to flush
    return replaceAtomically(*fs_, listFile(), bytes, std::nullopt, flush);
}

}  // namespace quorvale
