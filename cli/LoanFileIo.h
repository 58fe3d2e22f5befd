// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading loan files for the subcommands.

#include "engine/FileLock.h"
#include "engine/LoanFile.h"

#include <filesystem>
#include <optional>
#include <string>

namespace quorvale::cli {

// The loan in the file, or a bad-input failure with the reader's message. What
// the reader changed (a description cut short) is noted on standard error.
LoanFile readLoanOrFail(const std::filesystem::path& file);
// The same, from bytes already read from the file.
LoanFile loanOrFail(const std::filesystem::path& file, const std::string& bytes);

// The loan file a subcommand reads and may write back. When it `writes` to
// the file itself (no `output`, or one naming the same file), the file is
// locked from the read until the new bytes replace it (another writer waits
// up to `patienceSeconds`, then is refused) and replaced only if it is still
// the file read; otherwise it is only read.
class LoanFileChange {
public:
    LoanFileChange(const std::filesystem::path& file, const std::filesystem::path& output, bool writes,
                   double patienceSeconds, const std::string& holder);
    const LoanFile& loan() const { return loan_; }
    // Writes to the output (standard output for "-"), or back into the file.
    void write(const std::string& bytes);

private:
    std::filesystem::path file_;
    std::filesystem::path output_;
    std::optional<LockedChange> change_;
    LoanFile loan_;
};

}  // namespace quorvale::cli
