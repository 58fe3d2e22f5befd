// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/Result.h"

#include <memory>
#include <string>

namespace quorvale {

struct LoanFile;

// The last loan file read, kept with its bytes: the same bytes read again give
// the same file without a second parse. Start-up checks the work file whole
// and then shows a year of it, and each year change reads it from the disk
// again; a biweekly loan's 780 records would otherwise be parsed every time.
class LoanFileCache {
public:
    // The file `bytes` hold, or why they do not read.
    Result<std::shared_ptr<const LoanFile>> read(std::string bytes);

private:
    std::string bytes_;
    std::shared_ptr<const LoanFile> file_;
};

}  // namespace quorvale
