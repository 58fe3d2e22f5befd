#include "engine/FileSet.h"

#include "engine/LoanFile.h"
#include "engine/Rounding.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvale {

namespace fs = std::filesystem;

namespace {

std::string describe(const std::string& what, const fs::path& file, int err) {
    return what + " \"" + file.string() + "\": " + std::strerror(err);
}

// A scratch name beside the target, unique to this process and call.
fs::path scratchNameFor(const fs::path& target) {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    return target.parent_path() / ("." + target.filename().string() + "." + std::to_string(::getpid()) + "." +
                                   std::to_string(rng() % 1000000000ULL) + ".part");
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

std::optional<std::string> FileSystem::readAll(const path& file) const {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // In blocks rather than character by character: the work file is read on
    // every navigation and can hold tens of thousands of records.
    std::string bytes;
    char block[65536];
    while (in.read(block, sizeof block) || in.gcount() > 0) bytes.append(block, static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
    return bytes;
}

Status FileSystem::writeAndFlush(const path& file, std::string_view bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Status::failure(describe("Cannot create", file, errno));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return Status::failure(describe("Cannot write", file, err));
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return Status::failure(describe("Cannot flush", file, err));
    }
    if (::close(fd) != 0) return Status::failure(describe("Cannot close", file, errno));
    return Status::success();
}

Status FileSystem::rename(const path& from, const path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        return Status::failure(describe("Cannot rename", from, errno) + " (to \"" + to.string() + "\")");
    return Status::success();
}

Status FileSystem::remove(const path& file) {
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) return Status::failure(describe("Cannot delete", file, errno));
    return Status::success();
}

std::optional<FileSystem::time> FileSystem::modificationTime(const path& file) const {
    std::error_code ec;
    const auto t = fs::last_write_time(file, ec);
    if (ec) return std::nullopt;
    return t;
}

Status FileSystem::setModificationTime(const path& file, time when) {
    std::error_code ec;
    fs::last_write_time(file, when, ec);
    if (ec) return Status::failure("Cannot set the time of \"" + file.string() + "\": " + ec.message());
    return Status::success();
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

Status replaceAtomically(FileSystem& fs, const fs::path& target, std::string_view bytes,
                         std::optional<FileSystem::time> keepTime) {
    const fs::path scratch = scratchNameFor(target);
    Status st = fs.writeAndFlush(scratch, bytes);
    if (st && keepTime) st = fs.setModificationTime(scratch, *keepTime);
    if (st) st = fs.rename(scratch, target);
    if (!st) {
        fs.remove(scratch);
        return st;
    }
    fs.flushFolder(target.parent_path());
    return Status::success();
}

Status copyKeepingTime(FileSystem& fs, const fs::path& from, const fs::path& to) {
    const auto bytes = fs.readAll(from);
    if (!bytes) return Status::failure("Cannot read \"" + from.string() + "\".");
    const auto time = fs.modificationTime(from);
    return replaceAtomically(fs, to, *bytes, time);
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

Status ProgramFolder::replaceWorkFileKeepingUndo(std::string_view newBytes) {
    // The current work file becomes the undo copy first; the work file itself
    // is only ever replaced by one rename, so it is whole at every moment.
    if (fs_->exists(workFile())) {
        if (Status st = copyKeepingTime(*fs_, workFile(), undoFile()); !st) return st;
    } else if (Status st = fs_->remove(undoFile()); !st) {
        return st;
    }
    return replaceAtomically(*fs_, workFile(), newBytes);
}

Status ProgramFolder::replaceWorkFile(std::string_view newBytes) {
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

Status ProgramFolder::restoreUndoCopy() {
    const auto bytes = fs_->readAll(undoFile());
    if (!bytes && fs_->exists(undoFile())) return Status::failure("Cannot read \"" + undoFile().string() + "\".");
    if (!holdsAnything(bytes)) return Status::failure("There is nothing to undo.");
    Status st = fs_->rename(undoFile(), workFile());
    if (st) fs_->flushFolder(folder_);
    return st;
}

Status ProgramFolder::deleteWorkFile() { return fs_->remove(workFile()); }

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

Status ProgramFolder::writeList(const ListFileContent& content) {
    return replaceAtomically(*fs_, listFile(), writeListFile(content));
}

}  // namespace quorvale
