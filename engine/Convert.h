// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Conversion of a loan file of the older layout (no loan kind, no summary).

#include "engine/Inputs.h"
#include "engine/LoanFile.h"
#include "engine/NewLoan.h"
#include "engine/ProgramFolder.h"
#include "engine/Result.h"

#include <string>
#include <string_view>

namespace quorvale {

struct ConvertedLoan {
    LoanFile file;                    // the current layout: header with "Loan Type: ", the records, the summary
    LoanKind kind = LoanKind::Fixed;  // Adjustable when any record's rate differs from the header's, else Fixed
};

// The same header values and records with the loan kind and a summary
// computed from the records (a fixed-rate loan's total without prepayments is
// the first payment of its last year times the number of payments). An old
// file without any record cannot be converted: it has no schedule to tell the
// kind or the summary from, and is rejected with a message.
Result<ConvertedLoan> convertOldLayout(const LoanFile& old);

struct ConversionRun {
    ConvertedLoan converted;
    // The copy over the loan file: ok, or why the loan file could not be
    // written (an empty loanFileName skips it and counts as ok). The work
    // file is converted either way.
    Result<void> loanFileCopy;
};

// The command on the program folder: reads the work file (which must hold the
// older layout), converts it, replaces the work file without an undo copy
// (an existing "workfile.bak" stays) and copies it over `loanFileName`
// keeping its time, so that the two are identical. An unreadable work file or
// one that cannot be converted or replaced is an Error; nothing changes.
Result<ConversionRun> runConversion(ProgramFolder& folder, std::string_view loanFileName);

}  // namespace quorvale
