// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `report --pdf` through the separate PDF printer program quorvale-pdf, found
// beside quorvale-cli (the build tree) or in its installed program folder, never
// through the search path: the command line itself does not load Qt.

#include "engine/Paper.h"
#include "engine/Report.h"
#include "engine/Result.h"

#include <filesystem>
#include <string>

namespace quorvale::cli {

// Prints the report to `file`, or says what failed.
Result<void> printPdf(const ReportStream& stream, const std::filesystem::path& file, Paper paper);

}  // namespace quorvale::cli
