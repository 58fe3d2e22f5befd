// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A report written as a PDF file, the way the program prints it, for the
// command line. Works without a display and without any printer.

#include "engine/Paper.h"
#include "engine/Report.h"
#include "engine/Result.h"

#include <filesystem>
#include <string>

namespace quorvale {

// Writes the report to `file` on `paper` through Qt's PDF writer: first to a temporary
// file beside it, which then takes the file's name, so that a failure leaves
// no partial file. Starts a windowless Qt application when none runs.
// A failure says what failed.
Result<void> writeReportPdf(const ReportStream& stream, const std::filesystem::path& file,
                            Paper paper = paperFromEnvironment());

}  // namespace quorvale
