// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's inputs as a loan file loads them, for the subcommands
// that run the window's commands.

#include "engine/Inputs.h"
#include "engine/LoanFile.h"

namespace quorvale::cli {

// The loan in the current layout: an older file is converted in memory
// (a bad-input failure when it cannot be).
LoanFile inCurrentLayout(LoanFile loan);

// The panel filled from the loan's header, with the kind stored in the file.
MainInputs panelFor(const LoanFile& loan);

}  // namespace quorvale::cli
