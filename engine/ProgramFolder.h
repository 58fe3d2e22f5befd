// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files of the program folder and the safe ways to replace them.

#include "engine/ListFile.h"
#include "engine/LoanFileCache.h"
#include "engine/Result.h"

#include <sys/types.h>
#include <csignal>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quorvale {

// The largest file the program reads: well above the largest loan file it can
// write (32,767 records of at most about 200 bytes, the header with a
// description of 1,000 characters, and the summary: under 7 MB).
inline constexpr std::size_t kMaxReadableFileBytes = std::size_t{16} * 1024 * 1024;

// What a file written in place of another keeps of it: its permission bits,
// and its owner and group where the user may set them. Empty for a new file.
struct FileAccess {
    std::optional<::mode_t> permissions;
    std::optional<::uid_t> owner;
    std::optional<::gid_t> group;
};

// The primitive operations, behind an interface so that tests can make any
// one of them fail.
class FileSystem {
public:
    using path = std::filesystem::path;
    using time = std::filesystem::file_time_type;
    virtual ~FileSystem() = default;

    // The bytes of the file, or why they cannot be had: a regular file of at
    // most kMaxReadableFileBytes; anything else (a device, a pipe, a folder,
    // a larger file) is refused without waiting.
    virtual Result<std::string> readFile(const path& file) const;
    // The bytes, or nothing where readFile refuses.
    std::optional<std::string> readAll(const path& file) const;
    // The first `headBytes` and the last `tailBytes` of a file that readFile
    // would take, without the bytes between; the whole file as the head when
    // it is no longer than both together.
    struct Ends {
        std::string head;
        std::optional<std::string> tail;  // empty when the head is the whole file
    };
    virtual Result<Ends> readEnds(const path& file, std::size_t headBytes, std::size_t tailBytes) const;
    // Creates or truncates the file with the given access (else the usual
    // mode for a new file), writes the bytes and flushes them to disk.
    virtual Result<void> writeAndFlush(const path& file, std::string_view bytes, const FileAccess& access);
    Result<void> writeAndFlush(const path& file, std::string_view bytes) { return writeAndFlush(file, bytes, {}); }
    // Replaces `to` by `from` in one step (rename(2)).
    virtual Result<void> rename(const path& from, const path& to);
    // A second name for the file `existing` names (a hard link; a symbolic
    // link is followed). Fails where the file system has no hard links.
    virtual Result<void> link(const path& existing, const path& newName);
    virtual Result<void> remove(const path& file);
    virtual std::optional<time> modificationTime(const path& file) const;
    virtual Result<void> setModificationTime(const path& file, time when);
    virtual bool exists(const path& file) const;
    // Flushes the folder entry after a rename so the new name survives a crash.
    virtual void flushFolder(const path& folder);
};

FileSystem& realFileSystem();

// Whether a replacement flushes the folder entry itself, or leaves that to one
// flush after several replacements in the same folder.
enum class FolderFlush { Now, Later };

// Writes the bytes to a scratch file beside the target, flushes it and then
// renames it over the target: the target is always either the old or the new
// content. With `keepTime`, the new file gets that modification time.
// A symbolic link is followed: the file it names is replaced, with the scratch
// file beside it. The new file keeps the old one's permissions (and owner and
// group where the user may). Refused, naming the target: anything that is not
// a regular file (a device, a pipe, a folder, a link that leads nowhere) and a
// file the user may not write ("is read-only"). Every message names the
// target, never the scratch file. `beforeRename`, when given, is asked just
// before the rename: its failure is the answer, with the scratch file removed
// and the target as it was.
Result<void> replaceAtomically(FileSystem& fs, const std::filesystem::path& target, std::string_view bytes,
                               std::optional<FileSystem::time> keepTime = std::nullopt,
                               FolderFlush flush = FolderFlush::Now,
                               const std::function<Result<void>()>& beforeRename = {});

// The name of a scratch file beside `target` (".<name>.<pid>.<n>.part"),
// unique to the process and call, and short enough for the folder: a long
// name is shortened in the scratch name.
std::filesystem::path scratchNameFor(const std::filesystem::path& target);

// Removes the scratch files of `target` that a writer killed halfway left
// (those of a process no longer running; never another file's). Returns how
// many were removed.
int removeStaleScratchFilesOf(const std::filesystem::path& target);

// While it lives, SIGINT, SIGTERM, SIGHUP and SIGQUIT wait (in this thread):
// the steps from a scratch file's name to its rename are never cut short.
class TerminationHeld {
public:
    TerminationHeld();
    ~TerminationHeld();
    TerminationHeld(const TerminationHeld&) = delete;
    TerminationHeld& operator=(const TerminationHeld&) = delete;

private:
    ::sigset_t previous_;
};

// The file a replacement of `target` writes (a symbolic link followed), or the
// refusal replaceAtomically gives: for writers that make the new file
// themselves and rename it into place (the PDF printer).
Result<std::filesystem::path> fileToReplace(const std::filesystem::path& target);

// Copies the bytes of `from` over `to` atomically and gives the copy the
// source's modification time, so that "unsaved changes" can be told by times.
Result<void> copyKeepingTime(FileSystem& fs, const std::filesystem::path& from, const std::filesystem::path& to,
                             FolderFlush flush = FolderFlush::Now);

// A replacement of the work file that went through, and what became of the
// list file written after it.
struct WorkFileReplaced {
    Result<void> listFile;
};

// The program folder with its work file, undo copy and list file.
class ProgramFolder {
public:
    explicit ProgramFolder(std::filesystem::path folder, FileSystem& fs = realFileSystem())
        : folder_(std::move(folder)), fs_(&fs) {}

    // $QUORVALE_HOME when set, else the executable's folder when writable and
    // not a bin folder, else the per-user data folder (~/.local/share/quorvale).
    // A missing folder is created private to the user (0700). Refused: a
    // QUORVALE_HOME that is not a folder, and no HOME (never a shared folder).
    static Result<std::filesystem::path> locate(const std::filesystem::path& executableFolder);

    const std::filesystem::path& folder() const { return folder_; }
    FileSystem& fs() const { return *fs_; }
    std::filesystem::path workFile() const { return folder_ / "workfile.dat"; }
    std::filesystem::path undoFile() const { return folder_ / "workfile.bak"; }
    std::filesystem::path listFile() const { return folder_ / "quorva.lst"; }
    std::filesystem::path readmeFile() const { return folder_ / "readme.txt"; }
    // Held by the one desktop program running on this folder (FolderLock).
    std::filesystem::path lockFile() const { return folder_ / "quorvale.lock"; }

    std::optional<std::string> readWorkFile() const { return fs_->readAll(workFile()); }
    // Both ends of the work file (FileSystem::readEnds); nothing where it does not read.
    std::optional<FileSystem::Ends> readWorkFileEnds(std::size_t headBytes, std::size_t tailBytes) const;
    // The loan files read through this folder: the work file, and the loan
    // file about to become it, are parsed once for as long as their bytes hold.
    LoanFileCache& parsedFiles() { return parsed_; }

    // An update: the current work file becomes the undo copy (keeping its
    // time), then the new content replaces the work file. The work file is
    // whole at every moment. The undo copy is a second name of the old work
    // file where the file system allows it, else a copy; one flush of the
    // new bytes and one of the folder.
    Result<void> replaceWorkFileKeepingUndo(std::string_view newBytes);
    // New Loan Calculation: as the update, then the list file is replaced
    // (unless it already holds this content), with one folder flush for all.
    Result<void> replaceWorkFileKeepingUndo(std::string_view newBytes, const ListFileContent& list);
    // The same, telling the two halves apart: a failure is the work file's
    // (nothing was replaced); a success holds the list file's own result.
    Result<WorkFileReplaced> replaceWorkFileKeepingUndoThenList(std::string_view newBytes, const ListFileContent& list);
    // The conversion of an older layout: replaced without an undo copy.
    Result<void> replaceWorkFile(std::string_view newBytes);
    // Undo: the undo copy takes the work file's place in one rename.
    Result<void> restoreUndoCopy();
    bool hasUndoCopy() const;
    // New: the work file is deleted.
    Result<void> deleteWorkFile();

    Result<void> saveWorkFileTo(const std::filesystem::path& loanFile) {
        return copyKeepingTime(*fs_, workFile(), loanFile);
    }
    Result<void> openLoanFile(const std::filesystem::path& loanFile) {
        return copyKeepingTime(*fs_, loanFile, workFile());
    }

    // Removes the scratch files that a replacement killed mid-write left in
    // the folder (".<name>.<pid>.<n>.part" of a process no longer running).
    // Returns how many were removed.
    int removeStaleScratchFiles();

    ListFileContent readList() const;
    // Leaves a list file that already holds this content as it is.
    Result<void> writeList(const ListFileContent& content, FolderFlush flush = FolderFlush::Now);

private:
    Result<void> keepUndoCopy();
    // The work file replaced, the old one kept as the undo copy; the folder not yet flushed.
    Result<void> replaceKeepingUndoUnflushed(std::string_view newBytes);
    std::filesystem::path folder_;
    FileSystem* fs_;
    LoanFileCache parsed_;
};

}  // namespace quorvale
