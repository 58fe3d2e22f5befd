// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Comparing what a user may do with the loan from a payment on: keep it as it
// is, refinance, pay a lump sum (a shorter loan or a lower payment) or pay an
// extra amount with every payment. Each option's schedule is the one the
// command it stands for writes, so that what the comparison shows is what the
// user gets when taking the option:
//   refinance      New Loan Calculation ("Fixed Rate") of the balance (plus the
//                  closing costs when they are added) from the date of the payment;
//   shorter loan   the lump sum typed into the next payment's extra box and Update;
//   lower payment  New Loan Calculation of the balance less the lump sum, at the
//                  rate in force, over the payments left of the term (recast);
//   extra          the extra payment plan with every payment from the next one.

#include "engine/Date.h"
#include "engine/Inputs.h"
#include "engine/LoanFile.h"
#include "engine/LocaleRules.h"
#include "engine/Money.h"
#include "engine/Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale {

enum class CompareKind { Keep, Refinance, Shorten, Recast, Extra };

// "keep", "refinance", "shorten", "recast", "extra": the command line's and
// the JSON's names.
std::string_view compareKindName(CompareKind kind);
// The window's and the table's captions: "Keep", "Refinance", …
std::string_view compareKindCaption(CompareKind kind);

// Field names used in Error::field (the captions of the compare window's boxes).
namespace fields {
inline constexpr std::string_view kCompareAt = "After payment";
inline constexpr std::string_view kCompareRate = "New rate (%)";
inline constexpr std::string_view kCompareTerm = "New term";
inline constexpr std::string_view kCompareCosts = "Closing costs";
inline constexpr std::string_view kCompareLumpSum = "Lump sum";
inline constexpr std::string_view kCompareFee = "Fee";
inline constexpr std::string_view kCompareExtra = "Extra with every payment";
inline constexpr std::string_view kCompareLoan = "Loan";
}  // namespace fields

// One option as typed: the boxes an option of its kind uses, in the locale's forms.
struct CompareOptionInputs {
    CompareKind kind = CompareKind::Refinance;
    std::string rate;  // refinance: the new rate
    std::string term;  // refinance: the new term, in years or months
    bool termInYears = true;
    std::string costs;        // refinance: closing costs; recast: the fee (empty: none)
    bool costsAdded = false;  // refinance: the costs are added to the new loan instead of paid in cash
    std::string amount;       // shorten and recast: the lump sum; extra: the amount with every payment
};

struct CompareInputs {
    // The payment after which the options start (0: before the first);
    // empty: the last payment dated on or before today.
    std::optional<int> at;
    std::vector<CompareOptionInputs> options;
};

// The loan's state after one payment of an option (or of Keep).
struct BalancePoint {
    Date date{};
    Money paid;     // what the option has cost from after payment N to here (up-front money included)
    Money balance;  // the balance after this payment
};

struct CompareOutcome {
    CompareKind kind = CompareKind::Keep;
    // The option's whole loan file: for Keep the file as it is; for shorten
    // and extra the updated file; for refinance and recast the new loan's.
    LoanFile file;
    Money payment;      // the first payment after N
    Date payoffDate{};  // the date of the option's last record
    int payments = 0;   // its payments after N
    Money interest;     // the sum of its records' interest after N, as Yearly Totals sums them
    Money upFront;      // cash costs, the recast's lump sum and fee: paid at N
    // Everything paid after N: the records' payments and extras, and the
    // money paid up front.
    Money paid;
    Money saving;  // Keep's paid less this option's
    // The first payment k (1 = the first after N) after which this option's
    // paid plus its balance is at most Keep's at the same date; set for
    // refinance and recast only, empty when that never happens.
    std::optional<int> breakEven;
    std::vector<BalancePoint> points;  // the state after N, then after each payment
};

struct Comparison {
    int at = 0;                           // N
    Date date{};                          // the date of payment N (the loan's starting date for 0)
    Money balance;                        // the balance after payment N
    std::vector<CompareOutcome> options;  // Keep first, then the options in the order given
    // The largest saving above zero among the options (1-based after Keep); empty when none saves.
    std::optional<std::size_t> best;
};

// The saving as shown beside the two totals paid: their difference as
// currency() shows them, so that the three shown figures add up to the cent.
Money shownSaving(const CompareOutcome& keep, const CompareOutcome& option);

// The figures in the locale's forms, a row per figure with a cell per option
// (Keep first): the first row holds the options' captions, its first cell
// empty. What the command line's table, the window and its Copy show.
struct CompareRow {
    std::string caption;
    std::vector<std::string> cells;
};
std::vector<CompareRow> compareTable(const Comparison& comparison, const LocaleRules& rules);
// The table as tab-separated lines (Copy).
std::string compareTsv(const std::vector<CompareRow>& rows);
// The figures as CSV with exact decimals and ISO dates, a line per option
// (CR LF ends): kind, payment, payoffDate, payments, interest, paid, saving, breakEven.
std::string compareCsv(const Comparison& comparison);

// A line of the balance chart: an option's balance from after payment N on.
struct BalanceLine {
    std::string caption;  // "Keep", "1: Refinance", …
    std::vector<BalancePoint> points;
    bool best = false;  // the option with the largest saving
};
std::vector<BalanceLine> balanceLines(const Comparison& comparison);

// The default N: the last payment dated on or before today; 0 when none is.
int lastPaymentOnOrBefore(const LoanFile& file, Date today);

// The options computed from the balance after payment N of `file`, with
// `main` the panel the file loads into (the updates read it) and `rules` the
// locale the boxes are read in. Refused, naming the box: a file in the older
// layout or without payments; N below 0 or at or beyond the payoff; a rate
// that does not read or is negative; a term that does not read or gives no
// payment or too many; an amount that does not read, is negative, has more
// than two decimals, or a lump sum above the balance (at or above it for
// the lower payment, which must leave something to spread); a recast when
// no payment of the term is left; anything the new loan calculation, the
// update or the plan refuses for the option.
Result<Comparison> compareOptions(const LoanFile& file, const MainInputs& main, const CompareInputs& inputs,
                                  const LocaleRules& rules, Date today);

}  // namespace quorvale
