#pragma once
// Reading loan files for the subcommands.

#include "engine/LoanFile.h"

#include <filesystem>

namespace quorvale::cli {

// The loan in the file, or a bad-input failure with the reader's message. What
// the reader changed (a description cut short) is noted on standard error.
LoanFile readLoanOrFail(const std::filesystem::path& file);

}  // namespace quorvale::cli
