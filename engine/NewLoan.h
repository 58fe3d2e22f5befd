// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// New Loan Calculation: the main window's inputs read and checked, the whole
// schedule computed, and the work file and list file written.

#include "engine/Date.h"
#include "engine/Inputs.h"
#include "engine/LoanFile.h"
#include "engine/LoanLimits.h"
#include "engine/LocaleRules.h"
#include "engine/ProgramFolder.h"
#include "engine/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvale {

// Field names used in Error::field (the captions beside the boxes).
namespace fields {
inline constexpr std::string_view kDescription = "Loan Description";
inline constexpr std::string_view kAmount = "Amount of Loan";
inline constexpr std::string_view kRate = "Starting Interest Rate (%)";
inline constexpr std::string_view kTerm = "Term";
inline constexpr std::string_view kStart = "Starting Date";
inline constexpr std::string_view kLenderRules = "Lender Rules";
// The work file itself, when it cannot be read or replaced.
inline constexpr std::string_view kWorkFile = "workfile.dat";
}  // namespace fields

// n, the term count (months, or biweeks for a term in biweeks), and N, the
// payments of a term in its unit: 12 x years for a term in years, and then
// 26 / 12 of that for a biweekly loan, each rounded half to even. Empty
// when either is beyond kMaxPayments.
struct TermCounts {
    std::int64_t termCount = 0;
    std::int64_t payments = 0;
};
std::optional<TermCounts> termCounts(TermUnit unit, double term, bool biweekly);

// The main window's inputs, read and checked. Also the header of an update.
struct LoanTerms {
    std::string name;                 // LoanName
    Money amount;                     // the amount, exact
    double amountAsDouble = 0;        // the amount as a double (the payment formula works on doubles)
    float rate = 0;                   // the rate in single precision, as written and charged
    double rateAsDouble = 0;          // the rate text read as a double, for the payment formula
    Date start{};                     // the starting date
    StatedKind kind;                  // LoanType (an empty text when nothing is selected)
    TermUnit unit = TermUnit::Years;  // Years when OptionYear is selected; else Months, or Biweeks for "Biweekly"
    double termAsEntered = 0;         // the term box as a number (15.5)
    // The main window's term count: months (12 x years, halves to even, when
    // the unit is years), or the number of biweeks for a loan counted in biweeks.
    int termCount = 0;
    // The number of payments of the schedule: the term count for the
    // monthly kinds and for biweeks; 26 x years (halves to even) for a
    // biweekly loan in years (780 for 30, 403 for 15.5).
    int payments = 0;
    // The loan years: payments / 12 (26 for "Biweekly") raised to the next
    // whole number, so that every payment lies in a year.
    int years = 0;

    // How the lender rounds and counts; exact unless chosen.
    LenderRules rules;

    bool biweekly() const { return isBiweeklyKind(kind); }
};

// Reads the panel. Rejects a description longer than kMaxDescriptionLength
// characters and, naming the field and quoting what was typed: an amount, rate,
// term or date that does not read; an amount below one cent or
// above Money::kMaxAbsUnits ($100,000,000,000.00); a negative rate; a term of
// zero or less, one that gives no payment, or more than kMaxPayments payments;
// a starting date whose last payment falls after kLastPaymentDate.
// A rate of 0 is a loan without interest. Dates with a two-digit year are
// placed around `today`.
Result<LoanTerms> readLoanTerms(const MainInputs& inputs, const LocaleRules& rules, Date today);

// The header written for these terms: the years as entered (a Single, 15.5),
// months and biweeks as Integers.
LoanHeader loanHeaderFor(const LoanTerms& terms);

struct NewLoan {
    LoanFile file;      // header, `payments` records without extra payments, summary
    int termCount = 0;  // becomes the main window's term count
    int years = 0;      // loan years: the year buttons 1..min(years, 30) are enabled
    int payments = 0;   // the number of records
};

// The schedule of the terms: the level payment (schedule::levelPayment: the
// amount times the rate over 1200 or 2600, over one less the discount factor
// of all the payments), or the amount over the payments exactly for a rate of
// 0; payment k dated k months (or 14·k days) after the starting date; the
// summary from the whole cents of the payment. Under cents rules the payment
// and each interest are in cents (schedule::LenderInterest), the last payment
// pays the balance left, and the summary adds up the records. Fails when the payment is
// below half a cent (shown as $0.00, which no update takes) and when an
// amount outgrows exact Money (an extreme rate).
Result<NewLoan> computeNewLoan(const LoanTerms& terms);

// readLoanTerms and computeNewLoan in one step.
Result<NewLoan> newLoanCalculation(const MainInputs& inputs, const LocaleRules& rules, Date today);

// The command's file part: the work file becomes the undo copy and the new
// schedule the work file (atomically), then the list file is replaced by the
// single path `loanFileName` (the LoanFileName box, possibly empty) with the
// loan file's stamp. On a failure nothing further is written and the message
// says what failed.
Result<void> writeNewLoan(ProgramFolder& folder, const NewLoan& loan, std::string_view loanFileName,
                          const std::optional<FileStamp>& loanFileStamp = std::nullopt);
// The same, telling the two halves apart: a failure means the work file was
// not replaced; a success holds what became of the list file.
Result<WorkFileReplaced> writeNewLoanFiles(ProgramFolder& folder, const NewLoan& loan, std::string_view loanFileName,
                                           const std::optional<FileStamp>& loanFileStamp = std::nullopt);

}  // namespace quorvale
