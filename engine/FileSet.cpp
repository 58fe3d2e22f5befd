#include "engine/FileSet.h"

#include "engine/LoanFile.h"
#include "engine/Rounding.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvale {

namespace fs = std::filesystem;

namespace {

std::string describe(const std::string& what, const fs::path& file, int err) {
    return what + " \"" + file.string() + "\": " + std::strerror(err);
}

// A scratch name beside the target, unique to this process and call: a number
// drawn once for the process, counted on at every call.
fs::path scratchNameFor(const fs::path& target) {
    static const std::uint64_t drawn = std::random_device{}();
    static std::atomic<std::uint64_t> calls{0};
    const std::uint64_t number = (drawn + calls.fetch_add(1, std::memory_order_relaxed)) % 1000000000ULL;
    return target.parent_path() /
           ("." + target.filename().string() + "." + std::to_string(::getpid()) + "." + std::to_string(number) + ".part");
}

// The process id in a scratch name, or 0 when the name is not one of ours.
pid_t scratchOwner(const std::string& name) {
    if (name.size() < 7 || name.front() != '.' || name.substr(name.size() - 5) != ".part") return 0;
    const std::string middle = name.substr(0, name.size() - 5);   // ".<name>.<pid>.<n>"
    const auto lastDot = middle.rfind('.');
    if (lastDot == std::string::npos || lastDot == 0) return 0;
    const auto pidDot = middle.rfind('.', lastDot - 1);
    if (pidDot == std::string::npos || pidDot == 0) return 0;
    const std::string pid = middle.substr(pidDot + 1, lastDot - pidDot - 1);
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos || pid.size() > 9) return 0;
    return static_cast<pid_t>(std::stol(pid));
}

bool processRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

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

std::optional<std::string> FileSystem::readAll(const path& file) const {
    Result<std::string> read = readFile(file);
    if (!read) return std::nullopt;
    return std::move(read).value();
}

Result<void> FileSystem::writeAndFlush(const path& file, std::string_view bytes, const FileAccess& access) {
    // A file that is to get the permissions of another is created private
    // and opened up to them, so that it is never readable by more people.
    const ::mode_t createMode = access.permissions ? 0600 : 0666;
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
    if (::fsync(out.fd()) != 0) return failure(describe("Cannot flush", file, errno));
    if (out.close() != 0) return failure(describe("Cannot close", file, errno));
    return {};
}

Result<void> FileSystem::rename(const path& from, const path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        return failure("Cannot rename \"" + from.string() + "\" to \"" + to.string() + "\": " + std::strerror(errno));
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
}

FileSystem& realFileSystem() {
    static FileSystem instance;   // stateless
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
        if (errno == ENOENT) return Replacement{target, {}};   // a new file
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
                               std::optional<FileSystem::time> keepTime, FolderFlush flush) {
    auto found = replacementFor(target);
    if (!found) return found.error();
    const Replacement& to = *found;
    const fs::path scratch = scratchNameFor(to.file);
    // The messages name the user's file: the scratch file is ours alone.
    Result<void> st = fs.writeAndFlush(scratch, bytes, to.access);
    if (!st) st = failure("Cannot write " + quotedName(target) + ": " + reasonIn(st.error().message));
    if (st && keepTime) {
        st = fs.setModificationTime(scratch, *keepTime);
        if (!st) st = failure("Cannot set the time of " + quotedName(target) + ": " + reasonIn(st.error().message));
    }
    if (st) {
        st = fs.rename(scratch, to.file);
        if (!st) st = failure("Cannot replace " + quotedName(target) + ": " + reasonIn(st.error().message));
    }
    if (!st) {
        (void)fs.remove(scratch);   // the failure that led here is the one to report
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
    const fs::path name = executableFolder.filename().empty() ? executableFolder.parent_path().filename()
                                                               : executableFolder.filename();
    return name != "bin";
}
}  // namespace

fs::path ProgramFolder::locate(const fs::path& executableFolder) {
    if (const char* home = std::getenv("QUORVALE_HOME"); home && *home) return fs::path(home);
    if (keepsFilesBesideItself(executableFolder)) return executableFolder;
    fs::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) base = xdg;
    else if (const char* h = std::getenv("HOME"); h && *h) base = fs::path(h) / ".local" / "share";
    else base = fs::temp_directory_path();
    fs::path folder = base / "quorvale";
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder;
}

Result<void> ProgramFolder::keepUndoCopy() {
    if (!fs_->exists(workFile())) return fs_->remove(undoFile());
    // A second name of the old work file is the undo copy at no cost: its bytes
    // and time are those of the file, and the new work file takes the old
    // one's place by a rename, so the two never share content. It gets its
    // final name in one rename, so that the undo copy is whole at every moment.
    const fs::path link = scratchNameFor(undoFile());
    if (fs_->link(workFile(), link)) {
        if (Result<void> st = fs_->rename(link, undoFile()); !st) {
            (void)fs_->remove(link);   // the failed rename is the one to report
            return st;
        }
        return {};
    }
    // No hard links here: a copy with the old file's time.
    return copyKeepingTime(*fs_, workFile(), undoFile(), FolderFlush::Later);
}

Result<void> ProgramFolder::replaceKeepingUndo(std::string_view newBytes, const ListFileContent* list) {
    // A work file that cannot be replaced is refused before the undo copy
    // changes, so that a refusal changes nothing.
    if (const auto refused = fileToReplace(workFile()); !refused) return refused.error();
    // The current work file becomes the undo copy first; the work file itself
    // is only ever replaced by one rename, so it is whole at every moment.
    Result<void> st = keepUndoCopy();
    if (st) st = replaceAtomically(*fs_, workFile(), newBytes, std::nullopt, FolderFlush::Later);
    if (st && list) st = writeList(*list, FolderFlush::Later);
    fs_->flushFolder(folder_);   // every new name in the folder at once
    return st;
}

Result<void> ProgramFolder::replaceWorkFileKeepingUndo(std::string_view newBytes) {
    return replaceKeepingUndo(newBytes, nullptr);
}

Result<void> ProgramFolder::replaceWorkFileKeepingUndo(std::string_view newBytes, const ListFileContent& list) {
    return replaceKeepingUndo(newBytes, &list);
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
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        const pid_t owner = scratchOwner(entry.path().filename().string());
        if (owner <= 0 || owner == ::getpid() || processRunning(owner)) continue;
        if (fs_->remove(entry.path())) ++removed;
    }
    return removed;
}

ListFileContent ProgramFolder::readList() const {
    const auto bytes = fs_->readAll(listFile());
    return bytes ? readListFile(*bytes) : ListFileContent{};
}

Result<void> ProgramFolder::writeList(const ListFileContent& content, FolderFlush flush) {
    const std::string bytes = writeListFile(content);
    if (fs_->readAll(listFile()) == bytes) return {};   // nothing to flush
    return replaceAtomically(*fs_, listFile(), bytes, std::nullopt, flush);
}

}  // namespace quorvale
