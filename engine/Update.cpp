// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Update.h"

#include "engine/LoanLimits.h"
#include "engine/Rounding.h"
#include "engine/ScheduleMath.h"
#include "engine/YearPage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <unordered_map>

namespace quorvale {

namespace {

using schedule::PaymentStep;

// How one kind of loan steps through its payments.
struct Cadence {
    int perYear = 12;
    std::int64_t divisor = schedule::kMonthlyDivisor;
};

constexpr Cadence kMonthly{12, schedule::kMonthlyDivisor};
constexpr Cadence kBiweekly{26, schedule::kBiweeklyDivisor};

// The shown year: v payments lie before it, it is year v / perYear + 1.
struct ShownYear {
    int before = 0;  // v
    int year = 1;    // Y
};

Result<ShownYear> readShownYear(std::string_view caption, const Cadence& cadence) {
    const std::string_view digits = trimBlanks(caption);
    int first = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), first);
    if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size() || first < 1)
        return fieldError(fields::kFirstPayment,
                          "The first payment number \"" + std::string(caption) + "\" of the year is not a number.");
    const int before = first - 1;
    if (before % cadence.perYear != 0)
        return fieldError(fields::kFirstPayment, "Payment " + std::to_string(first) + " does not begin a loan year.");
    return ShownYear{before, before / cadence.perYear + 1};
}

// The payments of the old header's term and the loan years they need.
struct OldTerm {
    int payments = 0;  // n (N for a biweekly loan)
    int years = 0;     // c: payments / perYear raised to the next whole number
};

Result<OldTerm> readOldTerm(const LoanHeader& h, const Cadence& cadence) {
    const auto counts = termCounts(h.unit(), h.term, cadence.perYear == kBiweekly.perYear);
    if (!counts || counts->payments < 1)
        return fieldError(fields::kWorkFile, "The term " + plainNumberText(h.term, 15, LeadingZero::Keep) +
                                                 " in the work file gives no valid number of payments.");
    const int payments = static_cast<int>(counts->payments);
    return OldTerm{payments, (payments + cadence.perYear - 1) / cadence.perYear};
}

// The old records by payment number (the first record of each number). The
// numbers of a schedule run 1, 2, 3...: such records are found in their own
// places; any other numbers are indexed, those up to the count of records
// directly, the rest through a map.
class OldSchedule {
public:
    OldSchedule() = default;
    explicit OldSchedule(const std::vector<PaymentRecord>& records)
        : first_(records.data()), count_(records.size()), inPlace_(numberedFromOne(records)) {
        if (inPlace_) return;
        dense_.assign(records.size() + 1, nullptr);
        for (const auto& r : records) {
            const int number = r.number();
            if (const PaymentRecord** slot = denseSlot(number)) {
                if (*slot == nullptr) *slot = &r;
            } else {
                sparse_.try_emplace(number, &r);
            }
        }
    }
    const PaymentRecord* find(int number) const {
        if (inPlace_) {
            // One comparison for 1 <= number <= count_.
            const bool inRange = static_cast<std::size_t>(number) - 1 < count_;
            return inRange ? first_ + (number - 1) : nullptr;
        }
        if (number >= 0 && static_cast<std::size_t>(number) < dense_.size())
            return dense_[static_cast<std::size_t>(number)];
        const auto it = sparse_.find(number);
        return it == sparse_.end() ? nullptr : it->second;
    }
    Money extraOf(int number) const {
        const PaymentRecord* r = find(number);
        return r ? r->extra : Money();
    }
    std::size_t size() const { return count_; }

private:
    static bool numberedFromOne(const std::vector<PaymentRecord>& records) {
        for (std::size_t i = 0; i < records.size(); ++i)
            if (records[i].number() != static_cast<int>(i) + 1) return false;
        return true;
    }
    const PaymentRecord** denseSlot(int number) {
        if (number < 0 || static_cast<std::size_t>(number) >= dense_.size()) return nullptr;
        return &dense_[static_cast<std::size_t>(number)];
    }
    const PaymentRecord* first_ = nullptr;  // the records, which outlive it
    std::size_t count_ = 0;
    bool inPlace_ = true;  // numbered from 1: found without an index
    std::vector<const PaymentRecord*> dense_;
    std::unordered_map<int, const PaymentRecord*> sparse_;
};

// Records 1 to v as they stand, in file order; empty when the old schedule
// has no record v (it ended before the shown year).
std::optional<std::vector<PaymentRecord>> copyRecordsBefore(const std::vector<PaymentRecord>& records, int before) {
    std::vector<PaymentRecord> copied;
    if (before == 0) return copied;
    copied.reserve(std::min(records.size(), static_cast<std::size_t>(before)));
    for (const auto& r : records) {
        copied.push_back(r);
        if (r.number() == before) return copied;
    }
    return std::nullopt;
}

std::string quotedTyped(std::string_view typed) { return "\"" + std::string(typed) + "\""; }

std::string tooLarge(std::string_view box, std::string_view typed, const LocaleRules& rules) {
    return "The " + std::string(box) + " " + quotedTyped(typed) + " is too large: amounts up to " +
           rules.currency(Money::fromUnits(Money::kMaxAbsUnits)) + " are computed exactly.";
}

// " Type 99.5 or 1,000.50." after a text whose groups are misplaced.
std::string misgroupedHint(std::string_view typed, const LocaleRules& rules) {
    return rules.isMisgrouped(typed) ? " " + rules.numberHint() + "." : std::string();
}

bool beyondLimit(Money m) { return m.units() > Money::kMaxAbsUnits || m.units() < -Money::kMaxAbsUnits; }

// A byte of a separator or symbol, which may be several bytes of UTF-8 long.
bool partOf(char c, std::string_view text) { return text.find(c) != std::string_view::npos; }

}  // namespace

bool isAmountBeyondLimit(std::string_view typed, const LocaleRules& rules) {
    if (const auto value = rules.parseMoney(typed)) return beyondLimit(*value);
    if (rules.isNumber(typed)) return true;  // a number too long for exact Money
    // Digits and the number's own signs only, but too many digits to read at all.
    const LocaleSettings& s = rules.settings();
    const std::string_view t = trimBlanks(typed);
    bool digit = false;
    for (char c : t) {
        if (c >= '0' && c <= '9') digit = true;
        else if (c != '-' && c != '+' && c != '(' && c != ')' && c != ' ' && !partOf(c, s.decimalSeparator) &&
                 !partOf(c, s.thousandsSeparator) && !partOf(c, s.currencySymbol) && !partOf(c, s.currencySpacing))
            return false;
    }
    return digit && t.size() > 15;
}

namespace {

// An extra with parts of a cent, or a negative one, stands in a file only
// where a statement's balance was taken over; the box shows it in cents.
// Left as shown, it is kept to the last ten-thousandth.
std::optional<Money> keptStoredExtra(Money typed, Money stored) {
    if (stored.units() % 100 != 0 && typed.centsHalfAwayFromZero() == stored.centsHalfAwayFromZero()) return stored;
    if (stored < Money() && typed == stored) return stored;
    return std::nullopt;
}

// The window's extra payments, one per row. A box that is not a number counts
// as 0; a number that is negative (but for a stored one left as shown) or
// beyond the amounts computed exactly is refused, naming the payment of its row.
Result<std::vector<Money>> readExtras(const YearWindowInputs& window, int firstPayment, const LocaleRules& rules,
                                      const OldSchedule& old) {
    std::vector<Money> extras;
    extras.reserve(window.extras.size());
    for (std::size_t row = 0; row < window.extras.size(); ++row) {
        const std::string& typed = window.extras[row];
        auto box = [&] { return "Extra Payment of payment " + std::to_string(firstPayment + static_cast<int>(row)); };
        // Read once: a number that reads is too large exactly when its value is beyond the limit.
        const auto value = rules.parseMoney(typed);
        if (value ? beyondLimit(*value) : isAmountBeyondLimit(typed, rules))
            return fieldError(fields::kWindowExtra, tooLarge(box(), typed, rules));
        if (const auto kept =
                value ? keptStoredExtra(*value, old.extraOf(firstPayment + static_cast<int>(row))) : std::nullopt) {
            extras.push_back(*kept);
            continue;
        }
        if (value && *value < Money()) {
            return fieldError(fields::kWindowExtra,
                              "The " + box() + " cannot be negative; " + quotedTyped(typed) + " was entered.");
        }
        // A box left as not a number counts as 0, but misplaced groups are an amount misread.
        if (!value && rules.isMisgrouped(typed))
            return fieldError(fields::kWindowExtra, "The " + box() + " " + quotedTyped(typed) + " is not an amount. " +
                                                        rules.numberHint() + ".");
        extras.push_back(value.value_or(Money()));
    }
    return extras;
}

Money extraOfRow(const std::vector<Money>& extras, int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= extras.size()) return Money();
    return extras[static_cast<std::size_t>(row)];
}

Result<float> readWindowRate(const YearWindowInputs& window, const LocaleRules& rules) {
    const auto rate = rules.parseRate(window.rate);
    if (!rate)
        return fieldError(fields::kWindowRate, "The Interest Rate \"" + window.rate + "\" is not a number." +
                                                   misgroupedHint(window.rate, rules));
    if (*rate < 0)
        return fieldError(fields::kWindowRate,
                          "The Interest Rate cannot be negative; \"" + window.rate + "\" was entered.");
    return *rate;
}

Result<Money> readWindowPayment(const YearWindowInputs& window, const LocaleRules& rules) {
    if (isAmountBeyondLimit(window.payment, rules))
        return fieldError(fields::kWindowPayment, tooLarge("Payment", window.payment, rules));
    const auto payment = rules.parseMoney(window.payment);
    if (!payment)
        return fieldError(fields::kWindowPayment, "The Payment \"" + window.payment + "\" is not an amount." +
                                                      misgroupedHint(window.payment, rules));
    if (*payment <= Money())
        return fieldError(fields::kWindowPayment,
                          "The Payment must be more than zero; " + quotedTyped(window.payment) + " was entered.");
    return *payment;
}

// Everything the recomputation from the shown year on needs.
struct UpdatePlan {
    Cadence cadence;
    ShownYear shown;
    OldTerm term;
    Money balance;                           // B after the records copied
    float rate = 0;                          // R
    Money payment;                           // M
    LenderRules rules;                       // the loan's, as its work file holds them
    Date previous{};                         // the date of the payment before the shown year's first
    std::function<Date(int)> shownYearDate;  // date of payment k in the shown year
    bool biweeklySteps = false;              // a later year's dates 14 days apart, else a month
    // The date after a later year's previous one.
    Date nextDate(Date before) const { return biweeklySteps ? addDays(before, 14) : nextMonthlyDateChained(before); }
    // The payment for the m payments still to come after a year, or the one
    // in force when it is not recomputed.
    std::function<Money(Money balance, Money inForce, int left)> paymentAfterYear;
};

// The shown year with the window's extra payments, then the later years with
// their old extra payments, up to the payoff or the end of the term.
std::vector<PaymentRecord> recompute(const UpdatePlan& plan, std::vector<PaymentRecord> records, const OldSchedule& old,
                                     const std::vector<Money>& extras) {
    const int perYear = plan.cadence.perYear;
    const int n = plan.term.payments;
    const int shownYear = plan.shown.year;
    Money balance = plan.balance;
    Money payment = plan.payment;
    bool ended = false;
    // At most the n payments of the term; about as many as the old schedule had.
    records.reserve(std::min(static_cast<std::size_t>(std::max(n, 0)), old.size() + static_cast<std::size_t>(perYear)));
    // The rate stays for the whole recomputation.
    const schedule::LenderInterest lender(plan.rules, plan.rate, perYear);
    Date previous = plan.previous;

    schedule::RecordAppender appender(records);
    auto pay = [&](int year, int k, Date date, Money extra) {
        const PaymentStep step = schedule::applyPaymentUnder(lender, balance, payment, extra, previous, date, k >= n);
        balance = step.balance;
        previous = date;
        appender.append(year, k, date, plan.rate, step);
        ended = balance <= Money() || k >= n;
    };

    for (int row = 0; row < perYear && !ended; ++row) {
        const int k = plan.shown.before + 1 + row;
        pay(shownYear, k, plan.shownYearDate(k), extraOfRow(extras, row));
    }
    if (ended) return records;

    // The later years chain their dates from the old date of the shown
    // year's last payment, or from its new date when the old schedule ended
    // within the shown year.
    const PaymentRecord* oldLast = old.find(perYear * shownYear);
    Date date = oldLast ? oldLast->date : records.back().date;
    payment = plan.paymentAfterYear(balance, payment, n - perYear * shownYear);
    for (int year = shownYear + 1; year <= plan.term.years && !ended; ++year) {
        for (int k = perYear * (year - 1) + 1; k <= perYear * year && !ended; ++k) {
            date = plan.nextDate(date);
            pay(year, k, date, old.extraOf(k));
        }
        if (!ended) payment = plan.paymentAfterYear(balance, payment, n - perYear * year);
    }
    return records;
}

// A monthly loan's dates from the starting date d0 and its payment after
// each year: the one in force for "Fixed Rate", else recomputed at the rate.
void setMonthlyDates(UpdatePlan& plan, Date d0, bool fixedRate) {
    plan.shownYearDate = [d0](int k) { return monthlyPaymentDate(d0, k); };
    plan.biweeklySteps = false;
    const float rate = plan.rate;
    if (fixedRate) plan.paymentAfterYear = [](Money, Money inForce, int) { return inForce; };
    else
        plan.paymentAfterYear = [rate, rules = plan.rules](Money b, Money inForce, int left) {
            const auto payment = schedule::adjustablePayment(b, rate, left);
            if (!payment) return inForce;
            return rules.isExact() ? *payment : schedule::paymentInCents(*payment, rules.payment);
        };
}

// A biweekly loan's dates 14 days apart from the panel's starting date; its payment stays.
void setBiweeklyDates(UpdatePlan& plan, Date start) {
    plan.shownYearDate = [start](int k) { return biweeklyPaymentDate(start, k); };
    plan.biweeklySteps = true;
    plan.paymentAfterYear = [](Money, Money inForce, int) { return inForce; };
}

bool isFixedRate(const MainInputs& main) { return main.kind == LoanKind::Fixed; }

// Under cents rules: the records' interest, and the level schedule of the
// panel's terms under the same rules as the total without prepayments.
LoanSummary centsSummary(const LoanTerms& terms, const std::vector<PaymentRecord>& records) {
    Money interest;
    for (const auto& r : records) interest += r.interest;
    auto level = computeNewLoan(terms);
    if (!level) throwAmountOverflow("the schedule without prepayments");
    return schedule::summaryOf(interest, terms.amount, level->file.summary->totalPayment);
}

LoanSummary monthlySummary(const LoanTerms& terms, const LoanHeader& header, const std::vector<PaymentRecord>& records,
                           bool fixedRate) {
    if (!terms.rules.isExact() && fixedRate) return centsSummary(terms, records);
    const schedule::HeaderTerm st = schedule::headerTerm(header);
    const auto totals =
        schedule::groupedTotals(records, terms.amount, st.payments, st.years, schedule::GroupRate::FirstOfYear);
    Money without = totals.withoutPrepayments;
    if (fixedRate) {
        // P0, the level payment of the panel's loan, unrounded, times n.
        const double r1 = terms.rate;
        const double interest = terms.amount.times(schedule::rateToMoney(terms.rate)).toDouble() / 1200;
        if (const auto p0 = schedule::annuityPayment(interest, 1 + r1 / 1200, terms.payments))
            without = schedule::toMoney(*p0 * terms.payments);
        else without = terms.amount;  // no interest: the amount itself
    }
    return schedule::summaryOf(totals.totalInterest, terms.amount, without);
}

LoanSummary biweeklySummary(const LoanTerms& terms, const std::vector<PaymentRecord>& records, Money windowPayment) {
    if (!terms.rules.isExact()) return centsSummary(terms, records);
    Money interest;
    for (const auto& r : records) interest += r.interest;
    // The window's payment in whole cents for every payment of the term.
    const Money without = schedule::wholeCentsTimes(windowPayment, terms.payments);
    return schedule::summaryOf(interest, terms.amount, without);
}

Error overflowError() {
    return fieldError(fields::kWindowPayment,
                      "The schedule cannot be computed: with this rate and payment its amounts grow beyond what "
                      "can be held exactly.");
}

// The steps both updates share before the recomputation.
struct Prepared {
    LoanTerms terms;
    ShownYear shown;
    OldTerm term;
    std::vector<PaymentRecord> copied;
    Money balance;
    std::vector<Money> extras;  // the window's extra payments, row by row
    OldSchedule schedule;       // the old records, which outlive it
};

// Everything but the window's extras.
Result<Prepared> prepareYear(const LoanFile& old, const MainInputs& main, ShownYear shown, const LocaleRules& rules,
                             Date today, const Cadence& cadence) {
    Prepared p;
    p.shown = shown;

    auto terms = readLoanTerms(main, rules, today);
    if (!terms) return terms.error();
    p.terms = *terms;
    p.terms.rules = old.rules;  // an update keeps the loan's own rules, whatever the panel holds

    auto term = readOldTerm(old.header, cadence);
    if (!term) return term.error();
    p.term = *term;

    p.schedule = OldSchedule(old.records);
    const OldSchedule& schedule = p.schedule;
    auto copied = copyRecordsBefore(old.records, p.shown.before);
    if (!copied || !schedule.find(p.shown.before + 1))
        return fieldError(fields::kFirstPayment, "The schedule does not reach year " + std::to_string(p.shown.year) +
                                                     ": the loan is paid off before it.");
    p.copied = std::move(*copied);
    p.balance = p.copied.empty() ? p.terms.amount : p.copied.back().balance;
    return p;
}

Result<Prepared> prepare(const LoanFile& old, const MainInputs& main, const YearWindowInputs& window,
                         const LocaleRules& rules, Date today, const Cadence& cadence) {
    auto shown = readShownYear(window.firstPaymentNumber, cadence);
    if (!shown) return shown.error();
    auto prepared = prepareYear(old, main, *shown, rules, today, cadence);
    if (!prepared) return prepared.error();
    auto extras = readExtras(window, prepared->shown.before + 1, rules, prepared->schedule);
    if (!extras) return extras.error();
    prepared->extras = std::move(*extras);
    return prepared;
}

// A payment typed into the window that does not cover the interest of the
// year's first payment makes the balance grow; the update goes ahead only
// when the user has allowed that.
std::optional<PaymentShortfall> shortfallOf(const UpdatePlan& plan, const YearWindowInputs& window) {
    if (window.allowGrowingBalance) return std::nullopt;
    const schedule::LenderInterest lender(plan.rules, plan.rate, plan.cadence.perYear);
    const Money interest = lender.interest(plan.balance, plan.previous, plan.shownYearDate(plan.shown.before + 1));
    if (plan.payment >= interest) return std::nullopt;
    return PaymentShortfall{plan.payment, interest};
}

// A schedule the loan file reader would refuse is not written.
std::optional<Error> beyondFileLimits(const LoanFile& file) {
    const Result<void> limit = checkLoanLimits(file);
    if (limit) return std::nullopt;
    return fieldError(fields::kWindowPayment, "The updated schedule cannot be kept: " + limit.error().message);
}

LoanFile assemble(const LoanTerms& terms, std::vector<PaymentRecord> records, LoanSummary summary) {
    LoanFile file;
    file.header = loanHeaderFor(terms);
    file.records = std::move(records);
    file.summary = summary;
    file.rules = terms.rules;
    return file;
}

}  // namespace

Result<UpdateOutcome> updateMonthly(const LoanFile& old, const MainInputs& main, const YearWindowInputs& window,
                                    const LocaleRules& rules, Date today) {
    if (window.remainingPrincipal.empty()) return NothingToUpdate{};
    auto prepared = prepare(old, main, window, rules, today, kMonthly);
    if (!prepared) return prepared.error();
    Prepared& p = *prepared;
    const bool fixedRate = isFixedRate(main);

    UpdatePlan plan;
    plan.cadence = kMonthly;
    plan.shown = p.shown;
    plan.term = p.term;
    plan.balance = p.balance;
    plan.rules = p.terms.rules;
    plan.previous = p.copied.empty() ? old.header.start : p.copied.back().date;
    if (fixedRate && !p.copied.empty()) {
        // The rate and the exact payment in force before the year.
        plan.rate = p.copied.back().rate;
        plan.payment = p.copied.back().payment;
    } else {
        auto rate = readWindowRate(window, rules);
        if (!rate) return rate.error();
        auto payment = readWindowPayment(window, rules);
        if (!payment) return payment.error();
        plan.rate = *rate;
        plan.payment = *payment;
    }
    setMonthlyDates(plan, old.header.start, fixedRate);

    // The payment of a fixed-rate loan after year 1 is the one in force, not the window's.
    const bool paymentFromWindow = !fixedRate || p.copied.empty();
    try {
        if (paymentFromWindow) {
            if (const auto shortfall = shortfallOf(plan, window)) return *shortfall;
        }
        auto records = recompute(plan, std::move(p.copied), p.schedule, p.extras);
        const LoanHeader header = loanHeaderFor(p.terms);
        const LoanSummary summary = monthlySummary(p.terms, header, records, fixedRate);
        return assemble(p.terms, std::move(records), summary);
    } catch (const AmountOverflow&) {
        return overflowError();
    }
}

Result<UpdateOutcome> updateBiweekly(const LoanFile& old, const MainInputs& main, const YearWindowInputs& window,
                                     const LocaleRules& rules, Date today) {
    if (window.remainingPrincipal.empty()) return NothingToUpdate{};
    auto prepared = prepare(old, main, window, rules, today, kBiweekly);
    if (!prepared) return prepared.error();
    Prepared& p = *prepared;

    auto rate = readWindowRate(window, rules);
    if (!rate) return rate.error();
    auto payment = readWindowPayment(window, rules);
    if (!payment) return payment.error();

    UpdatePlan plan;
    plan.cadence = kBiweekly;
    plan.shown = p.shown;
    plan.term = p.term;
    plan.balance = p.balance;
    plan.rate = *rate;
    plan.payment = *payment;
    plan.rules = p.terms.rules;
    plan.previous = p.copied.empty() ? p.terms.start : p.copied.back().date;
    setBiweeklyDates(plan, p.terms.start);

    try {
        if (const auto shortfall = shortfallOf(plan, window)) return *shortfall;
        auto records = recompute(plan, std::move(p.copied), p.schedule, p.extras);
        const LoanSummary summary = biweeklySummary(p.terms, records, plan.payment);
        return assemble(p.terms, std::move(records), summary);
    } catch (const AmountOverflow&) {
        return overflowError();
    }
}

Result<UpdateOutcome> updateSchedule(const LoanFile& old, const MainInputs& main, const YearWindowInputs& window,
                                     const LocaleRules& rules, Date today) {
    Result<UpdateOutcome> result = isBiweeklyKind(main.kind) ? updateBiweekly(old, main, window, rules, today)
                                                             : updateMonthly(old, main, window, rules, today);
    if (const auto* file = updatedFile(result))
        if (auto refused = beyondFileLimits(*file)) return std::move(*refused);
    return result;
}

Result<UpdateOutcome> runUpdate(ProgramFolder& folder, const MainInputs& main, const YearWindowInputs& window,
                                const LocaleRules& rules, Date today) {
    if (window.remainingPrincipal.empty()) return NothingToUpdate{};
    const auto bytes = folder.readWorkFile();
    if (!bytes)
        return fieldError(fields::kWorkFile, "The work file \"" + folder.workFile().string() + "\" cannot be read.");
    auto old = readLoanFile(*bytes);
    if (!old) return fieldError(fields::kWorkFile, old.error().message);

    Result<UpdateOutcome> result = updateSchedule(*old, main, window, rules, today);
    if (const auto* file = updatedFile(result)) {
        if (Result<void> st = folder.replaceWorkFileKeepingUndo(writeLoanFile(*file)); !st)
            return fieldError(fields::kWorkFile, st.error().message);
    }
    return result;
}

// ---- several years typed into in turn --------------------------------------

namespace {

// An amount as its "currency" text reads back.
Money asShownInBox(Money value) { return Money::fromUnits(value.centsHalfAwayFromZero() * (Money::kScale / 100)); }

// Where the year after payment `before` starts in the records, when every
// year from there on is found by counting: the records from that place on
// are numbered before + 1, before + 2, ... and none before it has a later
// number, so that the first record of each later number is in its counted
// place. A file that starts at another number or leaves numbers out before
// the year qualifies. Empty otherwise, and when no record is numbered `before`.
std::optional<std::size_t> countedPlaceAfter(const std::vector<PaymentRecord>& records, int before) {
    std::size_t at = 0;
    if (before > 0) {
        const auto numbered = std::find_if(records.begin(), records.end(),
                                           [before](const PaymentRecord& r) { return r.number() == before; });
        if (numbered == records.end()) return std::nullopt;
        at = static_cast<std::size_t>(numbered - records.begin()) + 1;
    }
    for (std::size_t i = 0; i < at; ++i)
        if (records[i].number() > before) return std::nullopt;
    for (std::size_t i = at; i < records.size(); ++i)
        if (records[i].number() != before + 1 + static_cast<int>(i - at)) return std::nullopt;
    return at;
}

int lastNumberWithExtra(const std::vector<PaymentRecord>& records) {
    for (auto r = records.rbegin(); r != records.rend(); ++r)
        if (r->extra != Money()) return r->number();
    return 0;
}

// One update's payments from its shown year on, one at a time.
class UpdateTail {
public:
    explicit UpdateTail(UpdatePlan plan)
        : plan_(std::move(plan)),
          lender_(plan_.rules, plan_.rate, plan_.cadence.perYear),
          balance_(plan_.balance),
          payment_(plan_.payment),
          previous_(plan_.previous),
          next_(plan_.shown.before + 1) {}

    bool ended() const { return ended_; }
    int next() const { return next_; }
    float rate() const { return plan_.rate; }
    Money windowPayment() const { return plan_.payment; }

    // The shown year with the typed extras; the later years then chain their
    // dates from `oldLast`, the old date of its last payment, when there is one.
    template <class Sink>
    void payShownYear(const std::vector<Money>& extras, std::optional<Date> oldLast, Sink&& sink) {
        for (int row = 0; row < plan_.cadence.perYear && !ended_; ++row) {
            const int k = next_;
            const Date date = plan_.shownYearDate(k);
            sink(k, date, pay(k, date, extraOfRow(extras, row)));
        }
        if (oldLast) date_ = *oldLast;
    }

    // The later payments up to payment `last`, with the old extras.
    template <class Sink>
    void payThrough(int last, const OldSchedule& old, Sink&& sink) {
        while (!ended_ && next_ <= last) {
            const int k = next_;
            const Date date = plan_.nextDate(date_);
            sink(k, date, pay(k, date, old.extraOf(k)));
        }
    }

private:
    schedule::PaymentStep pay(int k, Date date, Money extra) {
        const int n = plan_.term.payments;
        const schedule::PaymentStep step =
            schedule::applyPaymentUnder(lender_, balance_, payment_, extra, previous_, date, k >= n);
        balance_ = step.balance;
        date_ = date;
        previous_ = date;
        next_ = k + 1;
        ended_ = balance_ <= Money() || k >= n;
        if (!ended_ && k % plan_.cadence.perYear == 0) payment_ = plan_.paymentAfterYear(balance_, payment_, n - k);
        return step;
    }

    UpdatePlan plan_;
    schedule::LenderInterest lender_;
    Money balance_;
    Money payment_;
    Date previous_{};  // the date of the last payment made: where a period's days count from
    Date date_{};
    int next_ = 1;
    bool ended_ = false;
};

// A year as the schedule before its update shows it.
struct SeenYear {
    YearBeforeTyping shown;
    float headRate = 0;  // the rate and payment of its first payment
    Money headPayment;
    std::optional<Date> lastDate;  // the date of its last payment, when the schedule holds all of them
};

// The updates of several years, the records of each kept up to the next.
class YearsInTurn {
    struct AppendRecord {
        YearsInTurn* self;
        void operator()(int k, Date date, const schedule::PaymentStep& step) const {
            self->appender_.append((k - 1) / self->cadence_.perYear + 1, k, date, self->tail_->rate(), step);
        }
    };
    AppendRecord appendRecord() { return AppendRecord{this}; }

public:
    // `placeOffset`: where the record numbered k stands is k - 1 + placeOffset.
    YearsInTurn(const LoanFile& old, std::ptrdiff_t placeOffset, const MainInputs& main, const TypeIntoYear& type,
                const LocaleRules& rules, Date today)
        : old_(old),
          placeOffset_(placeOffset),
          main_(main),
          type_(type),
          rules_(rules),
          today_(today),
          cadence_(isBiweeklyKind(main.kind) ? kBiweekly : kMonthly) {}

    Result<YearsUpdated> run(const std::vector<int>& years) {
        for (const int year : years) {
            const auto seen = seeYear(year);
            if (!seen) break;  // the schedule does not reach the year
            const auto typed = type_(seen->shown);
            if (!typed) continue;
            if (Result<void> st = updateYear(*seen, *typed); !st) return st.error();
        }
        return finish();
    }

private:
    std::optional<SeenYear> seeYear(int year) {
        const int perYear = cadence_.perYear;
        const int before = paymentsBeforeYear(year, perYear);
        if (!tail_) return seeInOldFile(year, before);
        tail_->payThrough(before, schedule_, appendRecord());
        if (tail_->ended()) return std::nullopt;
        // The year as the last update computed it, looked at without keeping it.
        SeenYear seen;
        seen.shown = {year, before + 1, {}};
        seen.headRate = tail_->rate();
        UpdateTail ahead = *tail_;
        Date last{};
        ahead.payThrough(before + perYear, schedule_, [&](int, Date date, const schedule::PaymentStep& step) {
            if (seen.shown.extras.empty()) seen.headPayment = step.payment;
            seen.shown.extras.push_back(asShownInBox(step.extra));
            last = date;
        });
        if (static_cast<int>(seen.shown.extras.size()) == perYear) seen.lastDate = last;
        return seen;
    }

    std::optional<SeenYear> seeInOldFile(int year, int before) const {
        const auto& records = old_.records;
        const auto from = static_cast<std::size_t>(before + placeOffset_);  // never before the first year's place
        if (records.size() <= from) return std::nullopt;
        const std::size_t end = std::min(records.size(), from + static_cast<std::size_t>(cadence_.perYear));
        SeenYear seen;
        seen.shown = {year, before + 1, {}};
        for (std::size_t i = from; i < end; ++i) seen.shown.extras.push_back(asShownInBox(records[i].extra));
        seen.headRate = records[from].rate;
        seen.headPayment = records[from].payment;
        if (end - from == static_cast<std::size_t>(cadence_.perYear)) seen.lastDate = records[end - 1].date;
        return seen;
    }

    // The typed extras checked as the window's boxes are; a stored negative
    // one left as shown is kept as stored.
    Result<void> checkTyped(std::vector<Money>& typed, int firstPayment) const {
        for (std::size_t row = 0; row < typed.size(); ++row) {
            const Money value = typed[row];
            if (const auto kept = keptStoredExtra(value, schedule_.extraOf(firstPayment + static_cast<int>(row)))) {
                typed[row] = *kept;
                continue;
            }
            if (!beyondLimit(value) && value >= Money()) continue;
            const std::string box = "Extra Payment of payment " + std::to_string(firstPayment + static_cast<int>(row));
            const std::string text = rules_.currency(value);
            if (beyondLimit(value)) return fieldError(fields::kWindowExtra, tooLarge(box, text, rules_));
            return fieldError(fields::kWindowExtra,
                              "The " + box + " cannot be negative; " + quotedTyped(text) + " was entered.");
        }
        return {};
    }

    Result<void> updateYear(const SeenYear& seen, std::vector<Money> typed) {
        const ShownYear shown{seen.shown.firstPayment - 1, seen.shown.year};
        const bool first = !tail_;
        UpdatePlan plan;
        plan.cadence = cadence_;
        plan.shown = shown;
        if (first) {
            auto prepared = prepareYear(old_, main_, shown, rules_, today_, cadence_);
            if (!prepared) return prepared.error();
            terms_ = prepared->terms;
            records_ = std::move(prepared->copied);
            schedule_ = std::move(prepared->schedule);
            plan.term = prepared->term;
        } else {
            // Every later update starts from the header the first one wrote.
            auto term = readOldTerm(loanHeaderFor(terms_), cadence_);
            if (!term) return term.error();
            plan.term = *term;
        }
        if (Result<void> st = checkTyped(typed, seen.shown.firstPayment); !st) return st;
        plan.balance = records_.empty() ? terms_.amount : records_.back().balance;
        const bool fixedRate = cadence_.perYear == kMonthly.perYear && isFixedRate(main_);
        if (fixedRate && !records_.empty()) {
            plan.rate = records_.back().rate;
            plan.payment = records_.back().payment;
        } else {
            YearWindowInputs window;
            window.rate = rules_.rateText(seen.headRate);
            window.payment = rules_.currency(seen.headPayment);
            auto rate = readWindowRate(window, rules_);
            if (!rate) return rate.error();
            auto payment = readWindowPayment(window, rules_);
            if (!payment) return payment.error();
            plan.rate = *rate;
            plan.payment = *payment;
        }
        const Date start = first ? old_.header.start : terms_.start;
        plan.rules = terms_.rules;
        plan.previous =
            records_.empty() ? (cadence_.perYear == kMonthly.perYear ? start : terms_.start) : records_.back().date;
        if (cadence_.perYear == kMonthly.perYear) setMonthlyDates(plan, start, fixedRate);
        else setBiweeklyDates(plan, terms_.start);
        fixedRate_ = fixedRate;
        tail_.emplace(std::move(plan));
        tail_->payShownYear(typed, seen.lastDate, appendRecord());
        ++yearsUpdated_;
        lastYear_ = seen.shown.year;
        return {};
    }

    Result<YearsUpdated> finish() {
        if (!tail_) return YearsUpdated{old_, 0, 0};
        tail_->payThrough(std::numeric_limits<int>::max(), schedule_, appendRecord());
        const bool biweekly = cadence_.perYear == kBiweekly.perYear;
        const LoanSummary summary = biweekly ? biweeklySummary(terms_, records_, tail_->windowPayment())
                                             : monthlySummary(terms_, loanHeaderFor(terms_), records_, fixedRate_);
        YearsUpdated out{assemble(terms_, std::move(records_), summary), yearsUpdated_, lastYear_};
        if (auto refused = beyondFileLimits(out.file)) return std::move(*refused);
        return out;
    }

    const LoanFile& old_;
    std::ptrdiff_t placeOffset_ = 0;
    const MainInputs& main_;
    const TypeIntoYear& type_;
    const LocaleRules& rules_;
    Date today_;
    Cadence cadence_;
    LoanTerms terms_;
    OldSchedule schedule_;                // the old file's records by number
    std::vector<PaymentRecord> records_;  // the records kept so far
    schedule::RecordAppender appender_{records_};
    std::optional<UpdateTail> tail_;  // the last update's payments after them
    bool fixedRate_ = false;
    int yearsUpdated_ = 0;
    int lastYear_ = 0;
};

}  // namespace

std::optional<Result<YearsUpdated>> updateYearsInTurn(const LoanFile& old, const MainInputs& main,
                                                      const std::vector<int>& years, const TypeIntoYear& type,
                                                      const LocaleRules& rules, Date today) {
    const int perYear = paymentsPerYear(main.kind);
    if (years.empty()) return std::nullopt;
    const int before = paymentsBeforeYear(years.front(), perYear);
    const auto place = countedPlaceAfter(old.records, before);
    if (!place || lastNumberWithExtra(old.records) > paymentsBeforeYear(years.front() + 1, perYear))
        return std::nullopt;
    // Only the last update's schedule is checked against the limits: the
    // ones before it are not computed beyond the next year updated.
    try {
        return YearsInTurn(old, static_cast<std::ptrdiff_t>(*place) - before, main, type, rules, today).run(years);
    } catch (const AmountOverflow&) {
        return Result<YearsUpdated>(overflowError());
    }
}

}  // namespace quorvale
