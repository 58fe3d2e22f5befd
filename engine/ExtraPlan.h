// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Extra payment plans: a recurring (or one-time) extra principal payment
// entered once and applied to the schedule as if the user had typed it into
// the yearly window, year by year, pressing Update each time.
//
// The plan's extras end up in the records' Extra fields like typed ones; the
// loan file format does not change.

#include "engine/Date.h"
#include "engine/Inputs.h"
#include "engine/LoanFile.h"
#include "engine/LocaleRules.h"
#include "engine/Money.h"
#include "engine/ProgramFolder.h"
#include "engine/Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale {

enum class PlanFrequency {
    EveryPayment,  // each payment from the first to the last
    Yearly,        // one payment a year
    Once,          // the first payment only
};

// Where a yearly payment falls.
enum class YearlyAnchor {
    PaymentOfLoanYear,  // the n-th payment of each loan year (1..12, or 1..26 for "Biweekly")
    CalendarMonth,      // the first payment dated in month n (1..12) of each calendar year
};

// Field names used in Error::field (the captions of the plan dialog).
namespace fields {
inline constexpr std::string_view kPlanAmount = "Amount";
inline constexpr std::string_view kPlanFrequency = "Every";
inline constexpr std::string_view kPlanYearlyPayment = "Payment of the loan year";
inline constexpr std::string_view kPlanYearlyMonth = "Month";
inline constexpr std::string_view kPlanFirst = "First payment";
inline constexpr std::string_view kPlanLast = "Last payment";
inline constexpr std::string_view kPlanLoan = "Loan";
}  // namespace fields

// The plan as typed in the dialog or given on the command line.
struct ExtraPlanInputs {
    std::string amount;  // "200", "$2,000.00"; whole cents
    PlanFrequency frequency = PlanFrequency::EveryPayment;
    YearlyAnchor anchor = YearlyAnchor::PaymentOfLoanYear;
    // The payment of the loan year or the month; 0 takes it from the first
    // payment (its place in its loan year, or its month).
    int yearlyIndex = 0;
    // A payment number ("13") or a date in the short date form or ISO form.
    // Empty: the first payment dated on or after today.
    std::string first;
    // A payment number or a date; empty: to the end of the loan. Not used
    // by a one-time plan.
    std::string last;
    // Replace the extras already stored on the plan's payments instead of
    // adding to them. Other payments keep theirs either way.
    bool replace = false;
};

// The plan read and resolved against a schedule.
struct ExtraPlan {
    Money amount;
    PlanFrequency frequency = PlanFrequency::EveryPayment;
    YearlyAnchor anchor = YearlyAnchor::PaymentOfLoanYear;
    int yearlyIndex = 1;   // resolved: 1-based payment of the loan year, or month 1..12
    int firstPayment = 1;  // payment numbers, inclusive
    int lastPayment = 1;
    bool replace = false;
};

// Reads the inputs against the schedule of `file` (its kind, term and dates;
// a date chooses the first payment dated on or after it for the first
// payment, and the last dated on or before it for the last). Refused, naming
// the field: an amount that does not read, is negative, has more than two
// decimals or is beyond Money; a payment number or date that does not read
// or lies outside the term; a first payment after the last; a first payment
// after the payoff; a yearly payment or month out of range; a plan that
// falls on no payment.
Result<ExtraPlan> readExtraPlan(const ExtraPlanInputs& inputs, const LoanFile& file, const LocaleRules& rules,
                                Date today);

// The payment numbers the plan falls on, ascending, within the term of
// `file` (payments after its last record take their dates from a schedule
// continued as an update continues it).
std::vector<int> planPayments(const LoanFile& file, const ExtraPlan& plan);

// What the preview compares: the schedule now and with the plan.
struct PlanFigures {
    int payoffPayment = 0;  // the number of the last record
    Date payoffDate{};      // its date
    Money totalInterest;    // the summary's interest for the entire loan
    Money interestSaved;    // the summary's interest saved by all extra payments
    // The sum of the records' interest, as Yearly Totals sums them. The
    // summary of a new loan counts whole-cent payments instead, so its
    // totalInterest may differ from this by cents.
    Money interestPaid;
    // The scheduled payment of the loan year after the plan's last updated
    // year (what an adjustable-rate loan lowers); empty when the schedule
    // has no such year.
    std::optional<Money> paymentAfterPlan;
};

struct PlanResult {
    LoanFile file;  // the new work file
    PlanFigures before;
    PlanFigures after;
    int firstYear = 1;        // the loan year of the plan's first payment
    int yearsUpdated = 0;     // the window's Update ran once for each of these loan years
    int extrasWritten = 0;    // plan payments that lie within the new schedule
    bool adjustable = false;  // extras lower the later payments instead of shortening the loan
    int yearAfterPlan = 0;    // the loan year whose payment paymentAfterPlan is
};

// The plan applied: for each loan year that holds a plan payment, from the
// first, the year is shown as the yearly window shows it, the plan's extras
// are typed into its boxes (the amount, or the stored extra plus the amount)
// and Update runs (updateSchedule), exactly as a user would do it; records
// before the first year stay as they are. Years after the payoff are not
// reached. The result's file is the last update's.
Result<PlanResult> applyPlan(const LoanFile& workFile, const ExtraPlan& plan, const MainInputs& main,
                             const LocaleRules& rules, Date today);

// readExtraPlan and applyPlan in one step.
Result<PlanResult> applyPlan(const LoanFile& workFile, const ExtraPlanInputs& inputs, const MainInputs& main,
                             const LocaleRules& rules, Date today);

// The whole command on the program folder: the work file read, the plan
// applied, and the work file replaced keeping the old one as the undo copy
// (so that one Undo takes the whole plan back). Errors leave every file as
// it was.
Result<PlanResult> runPlan(ProgramFolder& folder, const ExtraPlanInputs& inputs, const MainInputs& main,
                           const LocaleRules& rules, Date today);

// The one saving the plan is shown with ("Interest saved by the plan"): the
// records' interest now less with the plan, exact; shownInterestSaved is the
// difference of the two interestPaid figures as currency() shows them, so
// that what is shown beside them adds up to the cent.
Money interestSavedByPlan(const PlanResult& result);
Money shownInterestSaved(const PlanResult& result);
inline constexpr std::string_view kInterestSavedByPlan = "Interest saved by the plan";

// Calendar months between the two payoff dates (days ignored): how much
// sooner the loan is paid off with the plan; negative when later.
int monthsSooner(const PlanResult& result);

// The preview's sentences: how much sooner and how much interest is saved,
// and for an adjustable-rate loan that the extras lower the later payments.
std::vector<std::string> planEffectLines(const PlanResult& result, const LocaleRules& rules);

}  // namespace quorvale
