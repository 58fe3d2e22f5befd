// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ExtraPlan.h"

#include "engine/NewLoan.h"
#include "engine/Update.h"
#include "engine/YearPage.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace quorvale {

namespace {

int perYearOf(const LoanFile& file) { return paymentsPerYear(file.header.kind); }
// Payments count from 1, hence the minus 1: with 12 a year, payment 12 gives 11 / 12 + 1 = 1 and
// payment 13 gives 12 / 12 + 1 = 2.
int loanYearOf(int payment, int perYear) { return (payment - 1) / perYear + 1; }

// The payments of the file's term, as the updates count them; 0 when the term gives none.
int termPaymentsOf(const LoanFile& file) {
    const auto counts = termCounts(file.header.unit(), file.header.term, isBiweeklyKind(file.header.kind));
    return counts && counts->payments > 0 ? static_cast<int>(counts->payments) : 0;
}

// The dates of payments 1 to n: the records' own, and after the last record
// the dates an update would give the payments that follow it.
std::vector<Date> scheduleDates(const LoanFile& file, int n) {
    std::vector<Date> dates;
    dates.reserve(static_cast<std::size_t>(n));
    for (const PaymentRecord& r : file.records) {
        // Records beyond the term are left out, so the result holds n dates and payment k sits at
        // index k - 1.
        if (static_cast<int>(dates.size()) >= n) break;
        dates.push_back(r.date);
    }
    const bool biweekly = isBiweeklyKind(file.header.kind);
    // Without records the chain starts at the loan's starting date, and the first date added, one
    // period later, is payment 1.
    Date date = dates.empty() ? file.header.start : dates.back();
    while (static_cast<int>(dates.size()) < n) {
        date = biweekly ? addDays(date, 14) : nextMonthlyDateChained(date);
        dates.push_back(date);
    }
    return dates;
}

// The whole trimmed text must be one number, so "1/2/2030" stops at the slash and is left for the
// date reader. The limit of nine characters keeps the value within int. "-5" does read, as -5, and
// readPoint refuses it as outside the loan's payments.
std::optional<int> wholeNumberText(std::string_view text) {
    const std::string_view digits = trimBlanks(text);
    if (digits.empty() || digits.size() > 9) return std::nullopt;
    int value = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return std::nullopt;
    return value;
}

Result<Money> readPlanAmount(std::string_view text, const LocaleRules& rules) {
    const std::string typed(trimBlanks(text));
    const auto amount = rules.parseMoney(typed);
    if (!amount)
        return fieldError(fields::kPlanAmount, "The Amount \"" + typed + "\" is not an amount." +
                                                   (rules.isMisgrouped(typed) ? " " + rules.numberHint() + "." : ""));
    if (*amount < Money())
        return fieldError(fields::kPlanAmount, "The Amount cannot be negative; \"" + typed + "\" was entered.");
    if (amount->units() % (Money::kScale / 100) != 0)
        return fieldError(fields::kPlanAmount, "The Amount \"" + typed + "\" has more than two decimals.");
    if (amount->units() > Money::kMaxAbsUnits)
        return fieldError(fields::kPlanAmount, "The Amount \"" + typed + "\" is larger than any loan can be.");
    return *amount;
}

// Selects the field named in errors and the direction in which a date between two payments is
// moved.
enum class PointRole { First, Last };

// A payment number or a date, as the first or last payment of the plan.
Result<int> readPoint(std::string_view text, PointRole role, const std::vector<Date>& dates, const LocaleRules& rules,
                      Date today) {
    const std::string_view field = role == PointRole::First ? fields::kPlanFirst : fields::kPlanLast;
    const std::string caption(field);
    const std::string typed(trimBlanks(text));
    const int n = static_cast<int>(dates.size());
    if (const auto number = wholeNumberText(typed)) {
        if (*number < 1 || *number > n)
            return fieldError(field, "The " + caption + " " + typed +
                                         " is not a payment of the loan: its payments are 1 to " + std::to_string(n) +
                                         ".");
        return *number;
    }
    const auto date = rules.parseDate(typed, today);
    if (!date)
        return fieldError(field, "The " + caption + " \"" + typed + "\" is neither a payment number nor a date.");
    if (role == PointRole::First) {
        const auto it = std::lower_bound(dates.begin(), dates.end(), *date);
        if (it == dates.end())
            return fieldError(field, "No payment of the loan is dated on or after " + rules.longDate(*date) + ".");
        return static_cast<int>(it - dates.begin()) + 1;
    }
    const auto it = std::upper_bound(dates.begin(), dates.end(), *date);
    if (it == dates.begin())
        return fieldError(field, "No payment of the loan is dated on or before " + rules.longDate(*date) + ".");
    return static_cast<int>(it - dates.begin());
}

// The same search as for a typed first date, with today in its place: a payment due today still
// counts.
Result<int> firstFromToday(const std::vector<Date>& dates, const LocaleRules& rules, Date today) {
    const auto it = std::lower_bound(dates.begin(), dates.end(), today);
    if (it == dates.end())
        return fieldError(fields::kPlanFirst, "Every payment of the loan lies before today (" + rules.longDate(today) +
                                                  "): give the First payment as a number or a date.");
    return static_cast<int>(it - dates.begin()) + 1;
}

Result<int> resolveYearlyIndex(const ExtraPlanInputs& in, int first, int perYear, const std::vector<Date>& dates) {
    if (in.anchor == YearlyAnchor::PaymentOfLoanYear) {
        if (in.yearlyIndex == 0) return (first - 1) % perYear + 1;
        if (in.yearlyIndex < 1 || in.yearlyIndex > perYear)
            return fieldError(fields::kPlanYearlyPayment, "The Payment of the loan year must be 1 to " +
                                                              std::to_string(perYear) + ", not " +
                                                              std::to_string(in.yearlyIndex) + ".");
        return in.yearlyIndex;
    }
    if (in.yearlyIndex == 0)
        return static_cast<int>(static_cast<unsigned>(dates[static_cast<std::size_t>(first - 1)].month()));
    if (in.yearlyIndex < 1 || in.yearlyIndex > 12)
        return fieldError(fields::kPlanYearlyMonth,
                          "The Month must be 1 to 12, not " + std::to_string(in.yearlyIndex) + ".");
    return in.yearlyIndex;
}

// The list is ascending, which readExtraPlan relies on when it takes front() as the earliest
// payment. plan.firstPayment must be at least 1, because dates are looked up at k - 1.
std::vector<int> expand(const ExtraPlan& plan, int perYear, const std::vector<Date>& dates) {
    std::vector<int> out;
    const int last = std::min(plan.lastPayment, static_cast<int>(dates.size()));
    switch (plan.frequency) {
    case PlanFrequency::Once:
        if (plan.firstPayment <= last) out.push_back(plan.firstPayment);
        break;
    case PlanFrequency::EveryPayment:
        for (int k = plan.firstPayment; k <= last; ++k) out.push_back(k);
        break;
    case PlanFrequency::Yearly:
        if (plan.anchor == YearlyAnchor::PaymentOfLoanYear) {
            for (int k = plan.firstPayment; k <= last; ++k)
                if ((k - 1) % perYear + 1 == plan.yearlyIndex) out.push_back(k);
        } else {
            // The first payment dated in the month, once in each calendar year.
            std::set<int> yearsTaken;
            for (int k = plan.firstPayment; k <= last; ++k) {
                const Date d = dates[static_cast<std::size_t>(k - 1)];
                if (static_cast<int>(static_cast<unsigned>(d.month())) != plan.yearlyIndex) continue;
                // Biweekly dates can put two or three payments in one month; insert reports true
                // just for the first of a year. Payments before firstPayment are not seen, so with
                // Mar 3, 17 and 31 and a plan starting on the 17th, the 17th is taken.
                if (yearsTaken.insert(static_cast<int>(d.year())).second) out.push_back(k);
            }
        }
        break;
    }
    return out;
}

std::string paymentAndDate(const LoanFile& file, const LocaleRules& rules) {
    const PaymentRecord& last = file.records.back();
    return "payment " + std::to_string(last.number()) + " (" + rules.longDate(last.date) + ")";
}

// The window's inputs after typing the plan's extras into the year's boxes.
YearWindowInputs typedYear(const YearViewModel& view, const ExtraPlan& plan, const std::set<int>& payments,
                           const LocaleRules& rules) {
    // The view must have at least one row, because the first payment number is read from
    // rows.front(). applyPlan skips a year without rows before it gets here.
    YearWindowInputs window;
    window.firstPaymentNumber = view.rows.front().number;
    window.remainingPrincipal = view.remainingPrincipal;
    window.rate = view.rate;
    window.payment = view.payment;
    // The plan types extras only: the payment in force was agreed to when it was set.
    window.allowGrowingBalance = true;
    const int first = view.firstPaymentNumber();
    for (std::size_t i = 0; i < view.rows.size(); ++i) {
        std::string text = view.rows[i].extra;
        if (payments.count(first + static_cast<int>(i)) != 0) {
            // A box that does not read as money counts as zero. With 50.00 stored and a plan
            // amount of 200.00 the box gets 250.00, or 200.00 when the plan replaces.
            const Money stored = rules.parseMoney(text).value_or(Money());
            text = rules.currency(plan.replace ? plan.amount : stored + plan.amount);
        }
        window.extras.push_back(std::move(text));
    }
    // Brings the list to rowCount entries; when fewer rows are shown, the added ones are empty
    // texts.
    window.extras.resize(static_cast<std::size_t>(view.rowCount));
    return window;
}

// The plan's extras typed into a year: the amount, or the stored extra plus
// the amount, on the plan's payments the year shows; nothing when it shows none.
TypeIntoYear planTyping(const ExtraPlan& plan, const std::vector<int>& payments) {
    auto onPlan = std::make_shared<std::vector<bool>>(static_cast<std::size_t>(payments.back()) + 1, false);
    for (int k : payments) (*onPlan)[static_cast<std::size_t>(k)] = true;
    return [plan, onPlan](const YearBeforeTyping& year) -> std::optional<std::vector<Money>> {
        std::vector<Money> typed = year.extras;
        bool any = false;
        for (std::size_t i = 0; i < typed.size(); ++i) {
            const auto k = static_cast<std::size_t>(year.firstPayment) + i;
            if (k >= onPlan->size() || !(*onPlan)[k]) continue;
            typed[i] = plan.replace ? plan.amount : typed[i] + plan.amount;
            any = true;
        }
        if (!any) return std::nullopt;
        return typed;
    };
}

// One year of the plan typed into the yearly window and updated, on the file
// the Update before wrote. False when the schedule no longer reaches the year
// (nothing further is typed); a year that shows none of the plan's payments
// is left as it is.
Result<bool> typeYear(YearsUpdated& out, int year, const MainInputs& main, const ExtraPlan& plan,
                      const std::set<int>& payments, const LocaleRules& rules, Date today) {
    const int perYear = paymentsPerYear(main.kind);
    const int rows = isBiweeklyKind(main.kind) ? kBiweeklyRows : kMonthlyRows;
    const int before = paymentsBeforeYear(year, perYear);
    if (navigateToYear(out.file, before, rules).paidOff) return false;  // paid off before this year
    const YearViewModel view = openYearView(out.file, before, rows, rules);
    if (view.paidOffPresentation || view.remainingPrincipal.empty()) return false;
    // A year whose plan payments lie after the payoff shows no box to type into.
    const int shownFirst = view.firstPaymentNumber();
    const auto typedAny = payments.lower_bound(shownFirst);
    if (typedAny == payments.end() || *typedAny >= shownFirst + static_cast<int>(view.rows.size())) return true;
    auto updated = updateSchedule(out.file, main, typedYear(view, plan, payments, rules), rules, today);
    if (!updated) return updated.error();
    auto* file = std::get_if<LoanFile>(&*updated);
    if (!file) return false;
    out.file = std::move(*file);
    out.lastYearUpdated = year;
    ++out.yearsUpdated;
    return true;
}

// The plan typed into the yearly window year by year, each Update on the
// file the one before wrote: for the files the one pass does not compute.
// After each year updated, the years after it go in one pass where the file
// that year's Update wrote is one the pass computes (an Update numbers the
// payments from its year on one after another), so that a file with numbers
// left out after the plan's first year costs two passes, not one a year.
Result<YearsUpdated> updateYearByYear(const LoanFile& workFile, const MainInputs& main, const std::vector<int>& years,
                                      const ExtraPlan& plan, const std::vector<int>& list, const LocaleRules& rules,
                                      Date today) {
    const std::set<int> payments(list.begin(), list.end());
    const TypeIntoYear typing = planTyping(plan, list);
    YearsUpdated out{workFile, 0, 0};
    for (auto year = years.begin(); year != years.end(); ++year) {
        if (out.yearsUpdated > 0) {
            if (auto inTurn =
                    updateYearsInTurn(out.file, main, std::vector<int>(year, years.end()), typing, rules, today)) {
                if (!*inTurn) return inTurn->error();
                if ((*inTurn)->yearsUpdated == 0) return out;
                (*inTurn)->yearsUpdated += out.yearsUpdated;
                return std::move(**inTurn);
            }
        }
        Result<bool> typed = typeYear(out, *year, main, plan, payments, rules, today);
        if (!typed) return typed.error();
        if (!*typed) break;
    }
    return out;
}

PlanFigures figuresOf(const LoanFile& file, int paymentAfter) {
    PlanFigures f;
    if (!file.records.empty()) {
        f.payoffPayment = file.records.back().number();
        f.payoffDate = file.records.back().date;
    }
    if (file.summary) {
        f.totalInterest = file.summary->totalInterest;
        f.interestSaved = file.summary->interestSaved;
    }
    for (const PaymentRecord& r : file.records) {
        f.interestPaid = f.interestPaid + r.interest;
        if (r.number() == paymentAfter) f.paymentAfterPlan = r.payment;
    }
    return f;
}

std::string monthsText(int months) { return std::to_string(months) + (months == 1 ? " month" : " months"); }

}  // namespace

Result<ExtraPlan> readExtraPlan(const ExtraPlanInputs& in, const LoanFile& file, const LocaleRules& rules, Date today) {
    ExtraPlan plan;
    auto amount = readPlanAmount(in.amount, rules);
    if (!amount) return amount.error();
    plan.amount = *amount;
    plan.frequency = in.frequency;
    plan.anchor = in.anchor;
    plan.replace = in.replace;

    if (file.header.isOldLayout())
        return fieldError(fields::kPlanLoan,
                          "The loan file has the older layout; open it in the program to convert it first.");
    const int n = termPaymentsOf(file);
    if (n < 1 || file.records.empty())
        return fieldError(fields::kPlanLoan, "The loan has no payments to add extras to.");
    const std::vector<Date> dates = scheduleDates(file, n);

    auto first = trimBlanks(in.first).empty() ? firstFromToday(dates, rules, today)
                                              : readPoint(in.first, PointRole::First, dates, rules, today);
    if (!first) return first.error();
    plan.firstPayment = *first;
    const int lastRecord = file.records.back().number();
    if (plan.firstPayment > lastRecord)
        return fieldError(fields::kPlanFirst, "The loan is paid off with " + paymentAndDate(file, rules) +
                                                  ": the plan's first payment " + std::to_string(plan.firstPayment) +
                                                  " comes after it.");

    if (plan.frequency == PlanFrequency::Once || trimBlanks(in.last).empty()) {
        plan.lastPayment = plan.frequency == PlanFrequency::Once ? plan.firstPayment : n;
    } else {
        auto last = readPoint(in.last, PointRole::Last, dates, rules, today);
        if (!last) return last.error();
        plan.lastPayment = *last;
        if (plan.lastPayment < plan.firstPayment)
            return fieldError(fields::kPlanLast, "The Last payment (payment " + std::to_string(plan.lastPayment) +
                                                     ") comes before the First payment (payment " +
                                                     std::to_string(plan.firstPayment) + ").");
    }

    if (plan.frequency == PlanFrequency::Yearly) {
        auto index = resolveYearlyIndex(in, plan.firstPayment, perYearOf(file), dates);
        if (!index) return index.error();
        plan.yearlyIndex = *index;
    }

    const std::vector<int> payments = expand(plan, perYearOf(file), dates);
    if (payments.empty())
        return fieldError(fields::kPlanFrequency, "The plan falls on no payment from payment " +
                                                      std::to_string(plan.firstPayment) + " to payment " +
                                                      std::to_string(plan.lastPayment) + ".");
    if (payments.front() > lastRecord)
        return fieldError(fields::kPlanFirst, "The loan is paid off with " + paymentAndDate(file, rules) +
                                                  ": every payment of the plan comes after it.");
    return plan;
}

// The dates are rebuilt from the file, so pass the one the plan was read against; with other dates
// a calendar-month plan can fall on other payments.
std::vector<int> planPayments(const LoanFile& file, const ExtraPlan& plan) {
    const int n = termPaymentsOf(file);
    if (n < 1) return {};
    return expand(plan, perYearOf(file), scheduleDates(file, n));
}

Result<PlanResult> applyPlan(const LoanFile& workFile, const ExtraPlan& plan, const MainInputs& main,
                             const LocaleRules& rules, Date today) {
    if (isBiweeklyKind(main.kind) != isBiweeklyKind(workFile.header.kind))
        return fieldError(fields::kPlanLoan, "The loan kind \"" + std::string(main.kind.text()) +
                                                 "\" of the inputs is not the kind \"" +
                                                 std::string(workFile.header.kind.text()) + "\" of the schedule.");
    const int perYear = paymentsPerYear(main.kind);
    const std::vector<int> list = planPayments(workFile, plan);
    if (list.empty()) return fieldError(fields::kPlanFrequency, "The plan falls on no payment of the loan.");
    std::vector<int> years;
    for (int k : list)
        if (years.empty() || years.back() != loanYearOf(k, perYear)) years.push_back(loanYearOf(k, perYear));

    auto inTurn = updateYearsInTurn(workFile, main, years, planTyping(plan, list), rules, today);
    Result<YearsUpdated> updated =
        inTurn ? std::move(*inTurn) : updateYearByYear(workFile, main, years, plan, list, rules, today);
    if (!updated) return updated.error();
    if (updated->yearsUpdated == 0)
        return fieldError(fields::kPlanFirst,
                          "The schedule does not reach the plan's first payment " + std::to_string(list.front()) + ".");

    PlanResult result;
    result.firstYear = years.front();
    result.adjustable = main.kind == LoanKind::Adjustable;
    result.yearsUpdated = updated->yearsUpdated;
    const int lastYear = updated->lastYearUpdated;
    const int paymentAfter = paymentsBeforeYear(lastYear + 1, perYear) + 1;
    result.yearAfterPlan = lastYear + 1;
    result.before = figuresOf(workFile, paymentAfter);
    result.after = figuresOf(updated->file, paymentAfter);
    result.extrasWritten = static_cast<int>(
        std::count_if(list.begin(), list.end(), [&](int k) { return k <= result.after.payoffPayment; }));
    result.file = std::move(updated->file);
    return result;
}

Result<PlanResult> applyPlan(const LoanFile& workFile, const ExtraPlanInputs& inputs, const MainInputs& main,
                             const LocaleRules& rules, Date today) {
    auto plan = readExtraPlan(inputs, workFile, rules, today);
    if (!plan) return plan.error();
    return applyPlan(workFile, *plan, main, rules, today);
}

Result<PlanResult> runPlan(ProgramFolder& folder, const ExtraPlanInputs& inputs, const MainInputs& main,
                           const LocaleRules& rules, Date today) {
    const auto bytes = folder.readWorkFile();
    if (!bytes)
        return fieldError(fields::kWorkFile, "The work file \"" + folder.workFile().string() + "\" cannot be read.");
    auto old = readLoanFile(*bytes);
    if (!old) return fieldError(fields::kWorkFile, old.error().message);
    auto result = applyPlan(*old, inputs, main, rules, today);
    // The file is replaced once, after the updates have succeeded in memory; a failed plan returns
    // its error without reaching the write.
    if (result) {
        if (Result<void> st = folder.replaceWorkFileKeepingUndo(writeLoanFile(result->file)); !st)
            return fieldError(fields::kWorkFile, st.error().message);
    }
    return result;
}

Money interestSavedByPlan(const PlanResult& result) { return result.before.interestPaid - result.after.interestPaid; }

Money shownInterestSaved(const PlanResult& result) {
    return LocaleRules::shownCents(result.before.interestPaid) - LocaleRules::shownCents(result.after.interestPaid);
}

// The new payoff goes first, so an earlier one gives a positive count: Mar 2048 instead of Jun
// 2050 is 2 x 12 + 3 = 27 months.
int monthsSooner(const PlanResult& result) { return monthsBetween(result.after.payoffDate, result.before.payoffDate); }

std::vector<std::string> planEffectLines(const PlanResult& r, const LocaleRules& rules) {
    std::vector<std::string> lines;
    const int months = monthsSooner(r);
    const std::string now = rules.monthYear(r.before.payoffDate);
    const std::string then = rules.monthYear(r.after.payoffDate);
    if (months > 0)
        lines.push_back("With the plan the loan is paid off " + monthsText(months) + " sooner, in " + then +
                        " instead of " + now + ".");
    else if (months < 0)
        lines.push_back("With the plan the loan is paid off " + monthsText(-months) + " later, in " + then +
                        " instead of " + now + ".");
    else lines.push_back("The loan is still paid off in " + now + ".");

    const Money saved = shownInterestSaved(r);
    if (saved >= Money()) lines.push_back(std::string(kInterestSavedByPlan) + ": " + rules.currency(saved) + ".");
    else lines.push_back("The plan raises the interest paid by " + rules.currency(-saved) + ".");

    if (r.adjustable) {
        std::string text =
            "On an adjustable-rate loan extra payments lower the later payments rather than shorten the loan";
        if (r.before.paymentAfterPlan && r.after.paymentAfterPlan)
            text += ": the payment of loan year " + std::to_string(r.yearAfterPlan) + " goes from " +
                    rules.currency(*r.before.paymentAfterPlan) + " to " + rules.currency(*r.after.paymentAfterPlan);
        lines.push_back(text + ".");
    }
    return lines;
}

}  // namespace quorvale
