// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A report's printer operations as text, one operation a line, so that the
// command line can hand a report to the separate PDF printer program without
// linking Qt itself. The text reads back to the very same operations.

#include "engine/Report.h"
#include "engine/Result.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorvale {

// What a report's operations can hold, and the reader accepts: the printer
// takes its stream from another program, so every number in it is checked
// before anything is sized by it.
inline constexpr std::string_view kReportFontName = "Arial";
inline constexpr double kReportPointSizes[] = {10, 12, 18};
inline constexpr int kLastReportColumn = 160;  // a report's lines are 120 columns
// A text item: a description of 1,000 characters and its label, in UTF-8.
inline constexpr std::size_t kLongestReportText = 8192;
// A running head or a kept block: a page holds them with room to spare.
inline constexpr int kLongestReportBlock = 24;
inline constexpr int kMostBlockOperations = 256;

std::string reportStreamText(const ReportStream& stream);

// The operations, or why a line is not one this writer writes (the message
// starts "line <n>: ").
Result<ReportStream> readReportStreamText(std::string_view text);

}  // namespace quorvale
