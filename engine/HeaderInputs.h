// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's inputs as loaded from the work file's header (Open,
// start-up and Undo).

#include "engine/Inputs.h"
#include "engine/LocaleRules.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorvale {

enum class HeaderState {
    Empty,    // no work file, or its first item is empty: nothing changes
    Invalid,  // the first labels are not "Loan Name: " and "Amount of Loan ($): ": nothing changes
    Valid,
};

// How the amount goes into `p`: "currency" for Open and start-up ($150,000.00),
// its plain decimal form for Undo (150000).
enum class AmountForm { Currency, Plain };

// The texts the panel gets. A value that could not be read is empty
// (nullopt): that box keeps what it holds.
struct HeaderInputs {
    HeaderState state = HeaderState::Empty;
    std::optional<std::string> loanName;  // LoanName
    std::optional<std::string> amount;    // p
    std::optional<std::string> rate;      // r, plain (7.5)
    std::optional<std::string> term;      // YM, the term as stored (30, 15.5, 360)
    std::optional<std::string> start;     // d, the short date form
    // LoanType: only one of the three kinds; any other text leaves the
    // selection unchanged.
    std::optional<LoanKind> kind;
    // OptionYear selected (true) or OptionMonth (false); YearOrMonth reads
    // "Years" or "Months" alike. Empty for an unknown term label.
    std::optional<bool> unitYears;
    // The term count: 12 x years, or the months or biweeks, halves to even.
    // Empty for an unknown label or a count beyond the 16-bit range.
    std::optional<int> termCount;
    // The header has no "Loan Type: " (the older layout): the caller converts
    // the work file now (runConversion) and then selects the kind it found.
    bool oldLayout = false;
    // The lender rules stored at the end of the file: the rules of the next
    // New Loan Calculation.
    LenderRules rules;
    // Set when the description was longer than a person would type and was
    // cut: the sentence that tells the user.
    std::optional<std::string> note;
};

// Reads the header at the start of the work file's bytes (nullopt when the
// work file is missing).
HeaderInputs readHeaderInputs(const std::optional<std::string>& workFileBytes, const LocaleRules& rules,
                              AmountForm amountForm = AmountForm::Currency);

// Copies the texts that were read into the panel's inputs (kind, unit and
// texts; the loan file name is left as it is).
void applyHeaderInputs(const HeaderInputs& header, MainInputs& inputs);

}  // namespace quorvale
