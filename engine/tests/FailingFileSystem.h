// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A real file system in which one chosen primitive call goes wrong: it fails
// as the system would report it, or the process "dies" (an exception) in the
// middle of it. The tests replay an operation once per call it makes.

#include "engine/ProgramFolder.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace quorvale::faults {

// Thrown where the process would have been killed; nothing after it runs.
struct SimulatedCrash {};

class FailingFileSystem : public FileSystem {
public:
    enum class Op {
        None,     // nothing fails: counts the calls
        Write,    // a full disk: half the bytes reach the file, then ENOSPC
        Flush,    // every byte written, then fsync fails with EIO
        Rename,   // the rename fails with EIO, nothing moves
        Remove,   // the delete fails with EBUSY
        SetTime,  // setting the modification time fails with EPERM
        Read,     // reading fails (EIO)
        Link,     // a second name cannot be made (EPERM: a file system without hard links)
    };
    enum class Mode {
        Fail,   // the call returns the failure; the caller carries on
        Crash,  // the process dies: a write leaves half its bytes, other calls do nothing
    };

    FailingFileSystem() = default;
    FailingFileSystem(Op op, int failAt, Mode mode = Mode::Fail) : op_(op), failAt_(failAt), mode_(mode) {}

    // Files may not be created in, or renamed into, this folder (a read-only
    // folder; root would ignore real permissions).
    void makeReadOnly(const path& folder) { readOnly_ = folder; }

    // The calls of each kind made so far; Write and Flush both count
    // writeAndFlush, which is one flush of a file's bytes.
    int writes() const { return writes_; }
    int renames() const { return renames_; }
    int removes() const { return removes_; }
    int setTimes() const { return setTimes_; }
    int reads() const { return reads_; }
    int links() const { return links_; }
    int folderFlushes() const { return folderFlushes_; }
    // The renames and folder flushes in their order: "rename <to>", "flush <folder>".
    const std::vector<std::string>& renamesAndFlushes() const { return renamesAndFlushes_; }
    int callsOf(Op op) const {
        switch (op) {
        case Op::Write:
        case Op::Flush: return writes_;
        case Op::Rename: return renames_;
        case Op::Remove: return removes_;
        case Op::SetTime: return setTimes_;
        case Op::Read: return reads_;
        case Op::Link: return links_;
        case Op::None: break;
        }
        return 0;
    }
    bool injected() const { return injected_; }

    // The text the injected failure carries, as the system reports it.
    static std::string reason(Op op) {
        switch (op) {
        case Op::Write: return std::strerror(ENOSPC);
        case Op::Flush: return std::strerror(EIO);
        case Op::Rename: return std::strerror(EXDEV);
        case Op::Remove: return std::strerror(EBUSY);
        case Op::SetTime: return std::strerror(EPERM);
        case Op::Read: return std::strerror(EIO);
        case Op::Link: return std::strerror(EPERM);
        case Op::None: break;
        }
        return {};
    }
    static std::string readOnlyReason() { return std::strerror(EACCES); }

    Result<std::string> readFile(const path& file) const override {
        if (hits(Op::Read, ++reads_)) {
            if (mode_ == Mode::Crash) throw SimulatedCrash{};
            return failure("Cannot read", file, reason(Op::Read));
        }
        return FileSystem::readFile(file);
    }
    Result<Ends> readEnds(const path& file, std::size_t headBytes, std::size_t tailBytes) const override {
        if (hits(Op::Read, ++reads_)) {
            if (mode_ == Mode::Crash) throw SimulatedCrash{};
            return failure("Cannot read", file, reason(Op::Read));
        }
        return FileSystem::readEnds(file, headBytes, tailBytes);
    }

    Result<void> writeAndFlush(const path& file, std::string_view bytes, const FileAccess& access) override {
        if (inReadOnlyFolder(file)) return failure("Cannot create", file, readOnlyReason());
        ++writes_;
        if (hits(Op::Write, writes_)) {
            (void)FileSystem::writeAndFlush(file, bytes.substr(0, bytes.size() / 2), access);
            if (mode_ == Mode::Crash) throw SimulatedCrash{};
            return failure("Cannot write", file, reason(Op::Write));
        }
        if (hits(Op::Flush, writes_)) {
            // The bytes sit in the file (not on the disk) when the flush fails.
            (void)FileSystem::writeAndFlush(file, bytes, access);
            if (mode_ == Mode::Crash) throw SimulatedCrash{};
            return failure("Cannot flush", file, reason(Op::Flush));
        }
        return FileSystem::writeAndFlush(file, bytes, access);
    }

    void flushFolder(const path& folder) override {
        ++folderFlushes_;
        renamesAndFlushes_.push_back("flush " + folder.string());
        FileSystem::flushFolder(folder);
    }

    Result<void> link(const path& existing, const path& newName) override {
        if (inReadOnlyFolder(newName)) return failure("Cannot link", existing, readOnlyReason());
        if (hits(Op::Link, ++links_)) {
            if (mode_ == Mode::Crash) throw SimulatedCrash{};
            return failure("Cannot link", existing, reason(Op::Link));
        }
        return FileSystem::link(existing, newName);
    }

    Result<void> rename(const path& from, const path& to) override {
        if (inReadOnlyFolder(to)) return failure("Cannot rename", from, readOnlyReason());
        if (hits(Op::Rename, ++renames_)) {
            if (mode_ == Mode::Crash) throw SimulatedCrash{};
            return failure("Cannot rename", from, reason(Op::Rename));
        }
        Result<void> st = FileSystem::rename(from, to);
        if (st) renamesAndFlushes_.push_back("rename " + to.string());
        return st;
    }

    Result<void> remove(const path& file) override {
        if (inReadOnlyFolder(file)) return failure("Cannot delete", file, readOnlyReason());
        if (hits(Op::Remove, ++removes_)) {
            if (mode_ == Mode::Crash) throw SimulatedCrash{};
            return failure("Cannot delete", file, reason(Op::Remove));
        }
        return FileSystem::remove(file);
    }

    Result<void> setModificationTime(const path& file, time when) override {
        if (hits(Op::SetTime, ++setTimes_)) {
            if (mode_ == Mode::Crash) throw SimulatedCrash{};
            return failure("Cannot set the time of", file, reason(Op::SetTime));
        }
        return FileSystem::setModificationTime(file, when);
    }

private:
    bool hits(Op op, int count) const {
        if (op_ != op || count != failAt_) return false;
        injected_ = true;
        return true;
    }
    bool inReadOnlyFolder(const path& file) const { return !readOnly_.empty() && file.parent_path() == readOnly_; }
    static Error failure(const std::string& what, const path& file, const std::string& why) {
        return quorvale::failure(what + " \"" + file.string() + "\": " + why);
    }

    Op op_ = Op::None;
    int failAt_ = 0;
    Mode mode_ = Mode::Fail;
    path readOnly_;
    std::vector<std::string> renamesAndFlushes_;
    int writes_ = 0, renames_ = 0, removes_ = 0, setTimes_ = 0, links_ = 0, folderFlushes_ = 0;
    mutable int reads_ = 0;
    mutable bool injected_ = false;
};

}  // namespace quorvale::faults
