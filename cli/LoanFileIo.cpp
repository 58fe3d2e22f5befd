// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/LoanFileIo.h"

#include "cli/CliSupport.h"
#include "engine/ProgramFolder.h"

#include <iostream>

namespace quorvale::cli {

LoanFile readLoanOrFail(const std::filesystem::path& file) { return loanOrFail(file, readFileOrFail(file)); }

LoanFile loanOrFail(const std::filesystem::path& file, const std::string& bytes) {
    auto read = readLoanFile(bytes);
    if (!read) badInput(file.string() + ": " + read.error().message);
    LoanFile& loan = read.value();
    for (const std::string& note : loan.notes) std::cerr << "quorvale-cli: " << file.string() << ": " << note << "\n";
    return std::move(loan);
}

namespace {
std::optional<LockedChange> lockedOrFail(const std::filesystem::path& file, double patienceSeconds,
                                         const std::string& holder) {
    const auto patience = std::chrono::milliseconds(static_cast<long long>(patienceSeconds * 1000));
    auto change = LockedChange::begin(realFileSystem(), file, patience, holder);
    if (!change) badInput(change.error().message);
    return std::move(change).value();
}
// The output is the loan file itself: none given, or another name of it.
bool writesIntoItself(const std::filesystem::path& file, const std::filesystem::path& output) {
    std::error_code ec;
    return output.empty() || (output != "-" && std::filesystem::equivalent(file, output, ec));
}
}  // namespace

LoanFileChange::LoanFileChange(const std::filesystem::path& file, const std::filesystem::path& output, bool writes,
                               double patienceSeconds, const std::string& holder)
    : file_(file),
      output_(output),
      change_(writes && writesIntoItself(file, output) ? lockedOrFail(file, patienceSeconds, holder) : std::nullopt),
      loan_(change_ ? loanOrFail(file, change_->bytes()) : readLoanOrFail(file)) {}

void LoanFileChange::write(const std::string& bytes) {
    if (!change_) {
        writeOutput(output_.empty() ? file_ : output_, bytes);
        return;
    }
    (void)removeStaleScratchFilesOf(file_);  // left by an earlier command that was killed halfway
    if (Result<void> st = change_->commit(bytes); !st) badInput(st.error().message);
}

}  // namespace quorvale::cli
