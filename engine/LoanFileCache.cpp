// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/LoanFileCache.h"

#include "engine/LoanFile.h"

namespace quorvale {

Result<std::shared_ptr<const LoanFile>> LoanFileCache::read(std::string bytes) {
    if (file_ && bytes == bytes_) return file_;
    // Cleared before parsing, so a failed read keeps nothing; earlier callers still share their
    // file.
    file_ = nullptr;
    bytes_.clear();
    Result<LoanFile> parsed = readLoanFile(bytes);
    if (!parsed) return parsed.error();
    file_ = std::make_shared<const LoanFile>(std::move(parsed).value());
    bytes_ = std::move(bytes);
    return file_;
}

}  // namespace quorvale
