#pragma once
// A report's printer operations as text, one operation a line, so that the
// command line can hand a report to the separate PDF printer program without
// linking Qt itself. The text reads back to the very same operations.

#include "engine/Report.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorvale {

std::string reportStreamText(const ReportStream& stream);

// Empty when a line is not one this writer writes.
std::optional<ReportStream> readReportStreamText(std::string_view text);

}  // namespace quorvale
