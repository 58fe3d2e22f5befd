// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The schedule as CSV for spreadsheets: one row per payment under a header
// row, dates as yyyy-mm-dd and amounts in their exact decimal form.

#include "engine/LoanFile.h"
#include "engine/Money.h"

#include <string>

namespace quorvale {

// The exact decimal text of an amount, with a zero before the point
// ("0.0083", "-12.5", "100000"): what the loan file holds, readable as a
// number by any program.
std::string exactAmountText(Money value);

// "year,number,date,rate,payment,interest,principal,extra,balance", then a
// row per payment; lines end with CR LF.
std::string scheduleCsv(const LoanFile& loan);

}  // namespace quorvale
