// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loan of the work file, for the dialogs that work on its schedule.

#include "engine/LoanFile.h"

#include <QString>

#include <optional>

class QWidget;

namespace quorvale {

class MainWindowAccess;

// The work file as read now; nothing when there is none or it does not read.
std::optional<LoanFile> readWorkFileLoan(MainWindowAccess& access);

// "There is no loan schedule to `toDo`: ...", over the main window.
void sayNoLoanSchedule(MainWindowAccess& access, const char* toDo);

// Whether a command that replaces the schedule may go on: yes when no yearly
// window holds edits that were not updated, else the user's answer to
// `question` (Yes or No), asked over `parent`. What was typed there and never
// updated would otherwise go without a word.
bool unappliedEditsMayGo(MainWindowAccess& access, QWidget* parent, const QString& question);

}  // namespace quorvale
