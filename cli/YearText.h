// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One loan year as the yearly window shows it, for `show --year`.

#include "engine/LoanFile.h"

#include <string>

namespace quorvale::cli {

enum class YearFormat { Text, Json, Csv };
// A bad-input failure when the schedule does not reach the year.
std::string showYear(const LoanFile& loan, int year, YearFormat format);

}  // namespace quorvale::cli
