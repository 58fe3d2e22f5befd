// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts the windows hold, handed to the engine's commands as they stand.

#include "engine/LenderRules.h"
#include "engine/LoanKind.h"

#include <string>
#include <vector>

namespace quorvale {

// The main window's input panel.
struct MainInputs {
    std::string loanFileName;  // LoanFileName
    std::string loanName;      // LoanName
    std::string amount;        // p
    std::string rate;          // r
    std::string term;          // YM
    std::string start;         // d
    StatedKind kind;           // LoanType (an empty text when nothing is selected)
    bool unitYears = true;     // OptionYear selected
    LenderRules rules;         // the Lender Rules dialog's choice for a new loan
};

// A yearly details window (monthly or biweekly) at the moment Update is pressed.
struct YearWindowInputs {
    std::string firstPaymentNumber;   // caption of n1 row 0: a blank and the number
    std::string remainingPrincipal;   // caption of RPrinciple; empty when paid off
    std::string rate;                 // IRate
    std::string payment;              // MPay
    std::vector<std::string> extras;  // e1 rows 0..11 (monthly) or 0..25 (biweekly)
    // The user agreed that a payment below the interest lets the balance grow.
    bool allowGrowingBalance = false;
};

}  // namespace quorvale
