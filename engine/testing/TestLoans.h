// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loans and panel inputs every test layer starts from: work files written
// with the program's own schedule arithmetic (ScheduleMath), so that a test of
// the year view, the charts or the report reads a schedule exactly as the new
// loan calculation and an update write it.

#include "engine/Date.h"
#include "engine/Inputs.h"
#include "engine/LoanFile.h"
#include "engine/Money.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>

namespace quorvale::test_loans {

// The loan of the file format's example: 100,000 at 7.5 % for 30 years of
// monthly payments from November 10, 1997.
struct TestLoan {
    StatedKind kind = LoanKind::Fixed;
    Money amount = Money::fromWhole(100000);
    float rate = 7.5f;
    int payments = 360;  // monthly, or biweekly for a biweekly kind
    Date start = std::chrono::year{1997} / std::chrono::November / 10;
    std::optional<Money> payment{};    // the level payment; by default the new loan calculation's
    std::map<int, Money> extras{};     // payment number -> extra principal
    std::map<int, float> yearRates{};  // loan year -> rate from that year on
};

// The work file of the loan. Without extra payments it is what the new loan
// calculation writes: every payment level, the residue left in the last
// balance, the totals counting every payment in whole cents. With extra
// payments it is what an update writes: the payment that clears the balance
// is reduced to what is owed and ends the schedule; the summary compares the
// interest paid with the level payments of the whole term.
LoanFile workFile(const TestLoan& loan);
std::string workFileBytes(const TestLoan& loan);

// The main window's inputs for a loan: the example loan as the panel holds it
// ("Home", $100,000.00 at 7.5 from 11/10/1997) with the kind and term given.
MainInputs panelInputs(StatedKind kind = LoanKind::Fixed, std::string term = "30", bool years = true,
                       std::string amount = "$100,000.00", std::string rate = "7.5");

}  // namespace quorvale::test_loans
