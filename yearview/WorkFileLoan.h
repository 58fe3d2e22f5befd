// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loan of the work file, for the dialogs that work on its schedule.

#include "engine/LoanFile.h"

#include <optional>

namespace quorvale {

class MainWindowAccess;

// The work file as read now; nothing when there is none or it does not read.
std::optional<LoanFile> readWorkFileLoan(MainWindowAccess& access);

// "There is no loan schedule to `toDo`: ...", over the main window.
void sayNoLoanSchedule(MainWindowAccess& access, const char* toDo);

}  // namespace quorvale
