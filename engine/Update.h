// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Update: the schedule recomputed from the year a yearly details window shows,
// with that window's rate, payment and extra payments.

#include "engine/Date.h"
#include "engine/Inputs.h"
#include "engine/LoanFile.h"
#include "engine/LocaleRules.h"
#include "engine/NewLoan.h"
#include "engine/ProgramFolder.h"
#include "engine/Result.h"

#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace quorvale {

// The window shows a year after the payoff (its RPrinciple caption is empty):
// Update changes nothing and the window stays as it is.
struct NothingToUpdate {};

// The payment typed into the window is below the interest of the year's first
// payment, so the balance would grow: nothing is computed unless the window's
// allowGrowingBalance says the user agreed.
struct PaymentShortfall {
    Money payment;
    Money interest;
};

// What an update that could be computed came to: the new schedule, or one of
// the two outcomes that leave it as it was.
using UpdateOutcome = std::variant<LoanFile, NothingToUpdate, PaymentShortfall>;

// The outcome of that kind, when the update came to it; else null.
template <class Outcome>
const Outcome* outcomeIf(const Result<UpdateOutcome>& result) {
    return result ? std::get_if<Outcome>(&*result) : nullptr;
}
template <class Outcome>
Outcome* outcomeIf(Result<UpdateOutcome>& result) {
    return result ? std::get_if<Outcome>(&*result) : nullptr;
}

// The new schedule, when the update made one.
inline const LoanFile* updatedFile(const Result<UpdateOutcome>& result) { return outcomeIf<LoanFile>(result); }
inline LoanFile* updatedFile(Result<UpdateOutcome>& result) { return outcomeIf<LoanFile>(result); }

// Field names used in Error::field by the updates.
namespace fields {
inline constexpr std::string_view kFirstPayment = "first payment of the year";  // n1 row 0
inline constexpr std::string_view kWindowRate = "Interest Rate";                // IRate
inline constexpr std::string_view kWindowPayment = "Payment";                   // MPay
inline constexpr std::string_view kWindowExtra = "Extra Payment";               // e1
}  // namespace fields

// A text that reads (or would read, but for its length) as an amount beyond
// Money::kMaxAbsUnits either way: refused rather than taken as no amount.
bool isAmountBeyondLimit(std::string_view typed, const LocaleRules& rules);

// A monthly loan ("Fixed Rate", "Adjustable Rate" or any kind but "Biweekly").
// `old` is the work file as read; `main` the main window's panel, from which
// the new header is taken (checked as readLoanTerms does); `window` the
// YearItem texts. Records before the shown year are copied; the shown year is
// recomputed with payment k dated k months after the old header's start and
// the window's extra boxes (a box that is not a number counts as 0); later years
// keep their old extra payments and chain their dates one month apart from
// the old date of the year's last payment. A "Fixed Rate" loan keeps the rate
// and payment of the last record before the year (the texts of IRate and MPay
// for year 1); other kinds take IRate and MPay and recompute the payment at
// the end of each year. The loan ends when the balance reaches 0 or at the
// last payment of the term. The summary is recomputed.
// The term: the old header's number of payments (12 x years, halves to even,
// or the months) in that number over 12, raised, loan years, so that a 15.5-year loan keeps
// its 186 payments; the new header keeps the panel's term as entered (15.5).
// A rate of 0 in the recomputation spreads the balance evenly over the
// payments left; where the payment cannot be recomputed it stays.
// Errors: a first-payment caption that does not read or does not start a year,
// a year the old schedule does not reach, an unreadable or negative IRate, or
// an MPay that is unreadable, zero or less or beyond Money::kMaxAbsUnits,
// where they are used; an extra payment that is negative or beyond that
// limit; a panel input that readLoanTerms rejects, or amounts that outgrow
// exact Money. A typed payment below the first payment's interest is a
// PaymentShortfall unless the window allows a growing balance.
Result<UpdateOutcome> updateMonthly(const LoanFile& old, const MainInputs& main, const YearWindowInputs& window,
                                    const LocaleRules& rules, Date today);

// A "Biweekly" loan: the same with 26 payments a year, dates D + 14k days
// (D the panel's starting date) in the shown year and 14 days apart after it,
// IRate and MPay always taken from the window and kept for all later years
// (no recomputation), and the summary counting the window's payment in whole
// cents for the number of payments of the panel's term (780 for 30 years).
// The payments of the term are those of readLoanTerms for "Biweekly": 26 x
// years (halves to even) or the biweeks, in payments / 26 raised loan years.
// The summary's sums are exact Money.
Result<UpdateOutcome> updateBiweekly(const LoanFile& old, const MainInputs& main, const YearWindowInputs& window,
                                     const LocaleRules& rules, Date today);

// updateBiweekly when the panel's kind is "Biweekly", otherwise updateMonthly.
Result<UpdateOutcome> updateSchedule(const LoanFile& old, const MainInputs& main, const YearWindowInputs& window,
                                     const LocaleRules& rules, Date today);

// ---- several years typed into in turn --------------------------------------

// What a yearly window shows of a loan year before anything is typed into it.
struct YearBeforeTyping {
    int year = 1;
    int firstPayment = 1;       // the number of its first payment
    std::vector<Money> extras;  // the stored extras of its payments, at their displayed cents
};

// The extras typed into a year's boxes, one for each payment it shows;
// empty when nothing is typed into the year, which is then not updated.
using TypeIntoYear = std::function<std::optional<std::vector<Money>>(const YearBeforeTyping&)>;

struct YearsUpdated {
    LoanFile file;  // the last update's schedule; the old file when no year was updated
    int yearsUpdated = 0;
    int lastYearUpdated = 0;
};

// The loan years `years` (ascending) shown, typed into and updated in turn,
// each on the schedule the update before gave, as updateSchedule year by
// year gives them with the window's rate and payment as shown and a growing
// balance allowed (allowGrowingBalance), up to the first year that schedule
// no longer reaches. One
// pass: each update's payments are computed only up to the next year updated,
// and the summary and limits once for the last. Empty when the file is not one
// that pass computes exactly (records from the first of the years on not
// numbered one after another from its first payment, a record before them
// numbered after that year, or extras stored after the first of the years,
// which an update that ends the loan sooner would drop for the updates after
// it); the caller then updates year by year. A file whose records start at
// another number or leave some out before the first of the years is one it
// computes.
std::optional<Result<YearsUpdated>> updateYearsInTurn(const LoanFile& old, const MainInputs& main,
                                                      const std::vector<int>& years, const TypeIntoYear& type,
                                                      const LocaleRules& rules, Date today);

// The whole command on the program folder: reads the work file, computes
// (updateSchedule), and replaces the work file keeping the old one as the
// undo copy. NothingToUpdate and errors leave every file as it was; a work
// file that cannot be read or replaced is an Error on kWorkFile. The
// LoanFile returned is what was written.
Result<UpdateOutcome> runUpdate(ProgramFolder& folder, const MainInputs& main, const YearWindowInputs& window,
                                const LocaleRules& rules, Date today);

}  // namespace quorvale
