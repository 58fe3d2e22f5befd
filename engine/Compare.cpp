// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Compare.h"

#include "engine/ExtraPlan.h"
#include "engine/NewLoan.h"
#include "engine/Rounding.h"
#include "engine/ScheduleCsv.h"
#include "engine/Update.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace quorvale {

// Named, not anonymous: the sources are compiled in combined batches.
namespace compare_options {

// The new loans of refinance and recast are computed from texts in this
// form, as `quorvale-cli new` reads them by default.
const LocaleRules& commandLocale() {
    static const LocaleRules rules;
    return rules;
}

struct StartPoint {
    int at = 0;
    Date date{};
    Money balance;
};

std::string quoted(std::string_view text) { return "\"" + std::string(trimBlanks(text)) + "\""; }

Result<StartPoint> readStart(const LoanFile& file, const CompareInputs& in, const LocaleRules& rules, Date today) {
    if (file.header.isOldLayout())
        return fieldError(fields::kCompareLoan,
                          "The loan file has the older layout; open it in the program to convert it first.");
    if (file.records.empty()) return fieldError(fields::kCompareLoan, "The loan has no payments to compare.");
    const int at = in.at.value_or(lastPaymentOnOrBefore(file, today));
    const int last = static_cast<int>(file.records.size());
    if (at < 0 || at >= last) {
        const PaymentRecord& payoff = file.records.back();
        return fieldError(fields::kCompareAt, "The loan is paid off with payment " + std::to_string(last) + " (" +
                                                  rules.longDate(payoff.date) +
                                                  "): compare after a payment from 0 to " + std::to_string(last - 1) +
                                                  ", not " + std::to_string(at) + ".");
    }
    StartPoint s;
    s.at = at;
    s.date = at == 0 ? file.header.start : file.records[static_cast<std::size_t>(at - 1)].date;
    s.balance = at == 0 ? file.header.amount : file.records[static_cast<std::size_t>(at - 1)].balance;
    return s;
}

// An amount box: whole cents, not negative, within Money; empty is none.
Result<Money> readOptionAmount(std::string_view text, std::string_view field, const LocaleRules& rules) {
    const std::string caption(field);
    if (trimBlanks(text).empty()) return Money();
    const auto amount = rules.parseMoney(trimBlanks(text));
    if (!amount) return fieldError(field, "The " + caption + " " + quoted(text) + " is not an amount.");
    if (*amount < Money())
        return fieldError(field, "The " + caption + " cannot be negative; " + quoted(text) + " was entered.");
    if (amount->units() % (Money::kScale / 100) != 0)
        return fieldError(field, "The " + caption + " " + quoted(text) + " has more than two decimals.");
    if (amount->units() > Money::kMaxAbsUnits)
        return fieldError(field, "The " + caption + " " + quoted(text) + " is larger than any loan can be.");
    return *amount;
}

// A number box in the locale's form rewritten in the command line's form
// ("6,25" becomes "6.25"), so that the new loan reads the same number.
Result<std::string> commandNumber(std::string_view text, std::string_view field, const LocaleRules& rules) {
    const std::string caption(field);
    const auto number = rules.parseNumber(trimBlanks(text));
    if (!number) return fieldError(field, "The " + caption + " " + quoted(text) + " is not a number.");
    if (*number < 0)
        return fieldError(field, "The " + caption + " cannot be negative; " + quoted(text) + " was entered.");
    const std::string& point = rules.settings().decimalSeparator;
    std::string out;
    const std::string_view typed = trimBlanks(text);
    for (std::size_t i = 0; i < typed.size(); ++i) {
        if (!point.empty() && typed.compare(i, point.size(), point) == 0) {
            out += '.';
            i += point.size() - 1;
        } else if (std::isdigit(static_cast<unsigned char>(typed[i])) != 0) {
            out += typed[i];
        }
    }
    return out;
}

// The new loan's errors name the panel's boxes: here they name the option's.
Error onOptionBoxes(Error error, std::string_view amountField) {
    if (error.field == fields::kRate) error.field = std::string(fields::kCompareRate);
    else if (error.field == fields::kAmount) error.field = std::string(amountField);
    else if (error.field == fields::kTerm || error.field == fields::kStart)
        error.field = std::string(fields::kCompareTerm);
    return error;
}

// The plan's and the update's errors name the plan dialog's boxes.
Error onBox(Error error, std::string_view field) {
    if (error.field == fields::kPlanAmount || error.field == fields::kWindowExtra) error.field = std::string(field);
    return error;
}

std::string withLoanName(const LoanFile& file, std::string what) {
    const std::string& name = file.header.name;
    if (name.empty() || characterCount(name) + characterCount(what) + 2 > kMaxDescriptionLength) return what;
    return name + ": " + what;
}

int paymentsOfTerm(const LoanFile& file) {
    const auto counts = termCounts(file.header.unit(), file.header.term, isBiweeklyKind(file.header.kind));
    return counts ? static_cast<int>(std::min<std::int64_t>(counts->payments, 1 << 30)) : 0;
}

LoanKind knownKind(const StatedKind& kind) { return kind.known().value_or(LoanKind::Fixed); }

// The shortest decimal text of the rate that reads back as the same single.
std::string rateText(float rate) {
    for (int digits = 1; digits <= 9; ++digits) {
        std::string text = plainNumberText(rate, digits, LeadingZero::Keep);
        if (commandLocale().parseRate(text) == rate) return text;
    }
    return plainNumberText(rate, 9, LeadingZero::Keep);
}

CompareOutcome outcomeOf(CompareKind kind, LoanFile file, std::size_t after, Date start, Money startBalance,
                         Money upFront) {
    CompareOutcome o;
    o.kind = kind;
    o.upFront = upFront;
    o.paid = upFront;
    o.points.push_back({start, upFront, startBalance});
    for (std::size_t i = after; i < file.records.size(); ++i) {
        const PaymentRecord& r = file.records[i];
        o.interest = o.interest + r.interest;
        o.paid = o.paid + r.payment + r.extra;
        o.points.push_back({r.date, o.paid, r.balance});
    }
    o.payments = static_cast<int>(o.points.size()) - 1;
    if (o.payments > 0) {
        o.payment = file.records[after].payment;
        o.payoffDate = file.records.back().date;
    }
    o.file = std::move(file);
    return o;
}

// Keep's state at `date`: after its last payment dated on or before it.
class KeepState {
public:
    explicit KeepState(const std::vector<BalancePoint>& points) : points_(points) {}
    const BalancePoint& at(Date date) {
        while (next_ + 1 < points_.size() && points_[next_ + 1].date <= date) ++next_;
        return points_[next_];
    }
    bool ended() const { return next_ + 1 >= points_.size(); }

private:
    const std::vector<BalancePoint>& points_;
    std::size_t next_ = 0;
};

// The option's payment k dated as its new loan dates it, also past its end,
// so that an option paid off before Keep still meets it at Keep's later payments.
Date optionDate(const LoanFile& file, int k) {
    return isBiweeklyKind(file.header.kind) ? biweeklyPaymentDate(file.header.start, k)
                                            : monthlyPaymentDate(file.header.start, k);
}

// The k-th payment after N of each when both pay as often (held at its end
// once paid off); else Keep as of the date of the option's k-th payment.
std::optional<int> breakEvenOf(const CompareOutcome& option, const CompareOutcome& keep) {
    const auto cost = [](const BalancePoint& p) { return p.paid + p.balance; };
    const auto after = [](const CompareOutcome& o, int k) -> const BalancePoint& {
        return o.points[static_cast<std::size_t>(std::min(k, o.payments))];
    };
    if (paymentsPerYear(option.file.header.kind) == paymentsPerYear(keep.file.header.kind)) {
        for (int k = 1; k <= std::max(option.payments, keep.payments); ++k)
            if (cost(after(option, k)) <= cost(after(keep, k))) return k;
        return std::nullopt;
    }
    KeepState keepState(keep.points);
    for (int k = 1;; ++k) {
        const bool optionEnded = k > option.payments;
        const Date date = optionEnded ? optionDate(option.file, k) : after(option, k).date;
        if (cost(after(option, k)) <= cost(keepState.at(date))) return k;
        if (optionEnded && keepState.ended()) return std::nullopt;
    }
}

Result<CompareOutcome> refinance(const LoanFile& file, const StartPoint& s, const CompareOptionInputs& in,
                                 const LocaleRules& rules, Date today) {
    auto rate = commandNumber(in.rate, fields::kCompareRate, rules);
    if (!rate) return rate.error();
    auto term = commandNumber(in.term, fields::kCompareTerm, rules);
    if (!term) return term.error();
    auto costs = readOptionAmount(in.costs, fields::kCompareCosts, rules);
    if (!costs) return costs.error();
    const Money amount = in.costsAdded ? s.balance + *costs : s.balance;

    MainInputs panel;
    panel.loanName = withLoanName(file, "refinanced after payment " + std::to_string(s.at) + " at " + *rate + "% for " +
                                            *term + (in.termInYears ? " years" : " months"));
    panel.amount = exactAmountText(amount);
    panel.rate = *rate;
    panel.term = *term;
    panel.unitYears = in.termInYears;
    panel.start = isoDateText(s.date);
    panel.kind = LoanKind::Fixed;
    panel.rules = file.rules;  // compared like for like: the same lender rules
    auto loan = newLoanCalculation(panel, commandLocale(), today);
    if (!loan) return onOptionBoxes(loan.error(), fields::kCompareCosts);
    return outcomeOf(CompareKind::Refinance, std::move(loan->file), 0, s.date, amount,
                     in.costsAdded ? Money() : *costs);
}

Result<CompareOutcome> recast(const LoanFile& file, const StartPoint& s, const CompareOptionInputs& in,
                              const LocaleRules& rules, Date today) {
    auto lump = readOptionAmount(in.amount, fields::kCompareLumpSum, rules);
    if (!lump) return lump.error();
    auto fee = readOptionAmount(in.costs, fields::kCompareFee, rules);
    if (!fee) return fee.error();
    if (*lump >= s.balance)
        return fieldError(fields::kCompareLumpSum, "The " + std::string(fields::kCompareLumpSum) + " " +
                                                       rules.currency(*lump) + " leaves nothing of the balance " +
                                                       rules.currency(s.balance) +
                                                       " to spread over the payments left.");
    const int left = paymentsOfTerm(file) - s.at;
    if (left < 1)
        return fieldError(fields::kCompareLumpSum, "No payment of the term is left after payment " +
                                                       std::to_string(s.at) + " to spread the balance over.");
    const float rate = file.records[static_cast<std::size_t>(s.at)].rate;
    const LoanKind kind = knownKind(file.header.kind);

    MainInputs panel;
    panel.loanName = withLoanName(
        file, "recast after payment " + std::to_string(s.at) + " with a lump sum of " + rules.currency(*lump));
    panel.amount = exactAmountText(s.balance - *lump);
    panel.rate = rateText(rate);
    panel.term = std::to_string(left);
    panel.unitYears = false;
    panel.start = isoDateText(s.date);
    panel.kind = kind;
    panel.rules = file.rules;  // the same lender recasts under its own rules
    auto loan = newLoanCalculation(panel, commandLocale(), today);
    if (!loan) return onOptionBoxes(loan.error(), fields::kCompareLumpSum);
    return outcomeOf(CompareKind::Recast, std::move(loan->file), 0, s.date, s.balance - *lump, *lump + *fee);
}

Result<CompareOutcome> planned(CompareKind kind, const LoanFile& file, const StartPoint& s, const MainInputs& main,
                               const CompareOptionInputs& in, const LocaleRules& rules, Date today) {
    const std::string_view field = kind == CompareKind::Shorten ? fields::kCompareLumpSum : fields::kCompareExtra;
    auto amount = readOptionAmount(in.amount, field, rules);
    if (!amount) return amount.error();
    if (kind == CompareKind::Shorten && *amount > s.balance)
        return fieldError(field, "The " + std::string(field) + " " + rules.currency(*amount) +
                                     " is more than the balance " + rules.currency(s.balance) + " after payment " +
                                     std::to_string(s.at) + ".");
    // The lump sum typed into the next payment's box (in place of what it
    // holds) and Update; the extra added to every payment's box from the next one.
    ExtraPlanInputs plan;
    plan.amount = rules.currency(*amount);
    plan.frequency = kind == CompareKind::Shorten ? PlanFrequency::Once : PlanFrequency::EveryPayment;
    plan.first = std::to_string(s.at + 1);
    plan.replace = kind == CompareKind::Shorten;
    auto applied = applyPlan(file, plan, main, rules, today);
    if (!applied) return onBox(applied.error(), field);
    // The update recomputes the whole loan year of payment N+1, and on an
    // adjustable or biweekly loan with the payment as the window shows it (in
    // whole cents): the option's balance after N is its own.
    LoanFile& updated = applied->file;
    const Money own = s.at == 0 ? updated.header.amount : updated.records[static_cast<std::size_t>(s.at - 1)].balance;
    return outcomeOf(kind, std::move(updated), static_cast<std::size_t>(s.at), s.date, own, Money());
}

Result<CompareOutcome> optionOutcome(const LoanFile& file, const StartPoint& s, const MainInputs& main,
                                     const CompareOptionInputs& in, const LocaleRules& rules, Date today) {
    switch (in.kind) {
    case CompareKind::Keep: break;
    case CompareKind::Refinance: return refinance(file, s, in, rules, today);
    case CompareKind::Recast: return recast(file, s, in, rules, today);
    case CompareKind::Shorten:
    case CompareKind::Extra: return planned(in.kind, file, s, main, in, rules, today);
    }
    return outcomeOf(CompareKind::Keep, file, static_cast<std::size_t>(s.at), s.date, s.balance, Money());
}

}  // namespace compare_options

std::string_view compareKindName(CompareKind kind) {
    switch (kind) {
    case CompareKind::Keep: return "keep";
    case CompareKind::Refinance: return "refinance";
    case CompareKind::Shorten: return "shorten";
    case CompareKind::Recast: return "recast";
    case CompareKind::Extra: return "extra";
    }
    return "keep";
}

std::string_view compareKindCaption(CompareKind kind) {
    switch (kind) {
    case CompareKind::Keep: return "Keep";
    case CompareKind::Refinance: return "Refinance";
    case CompareKind::Shorten: return "Lump sum, shorter loan";
    case CompareKind::Recast: return "Lump sum, lower payment";
    case CompareKind::Extra: return "Extra every payment";
    }
    return "Keep";
}

Money shownSaving(const CompareOutcome& keep, const CompareOutcome& option) {
    return LocaleRules::shownCents(keep.paid) - LocaleRules::shownCents(option.paid);
}

std::vector<CompareRow> compareTable(const Comparison& c, const LocaleRules& rules) {
    std::vector<CompareRow> rows;
    const auto row = [&](std::string caption, auto&& cell) {
        CompareRow r{std::move(caption), {}};
        for (const CompareOutcome& o : c.options) r.cells.push_back(cell(o));
        rows.push_back(std::move(r));
    };
    const CompareOutcome& keep = c.options.front();
    row("", [](const CompareOutcome& o) { return std::string(compareKindCaption(o.kind)); });
    row("Payment", [&](const CompareOutcome& o) { return rules.currency(o.payment); });
    row("Paid off in", [&](const CompareOutcome& o) { return rules.monthYear(o.payoffDate); });
    row("Payments", [](const CompareOutcome& o) { return std::to_string(o.payments); });
    row("Interest", [&](const CompareOutcome& o) { return rules.currency(o.interest); });
    row("Paid up front", [&](const CompareOutcome& o) { return rules.currency(o.upFront); });
    row("Total paid", [&](const CompareOutcome& o) { return rules.currency(o.paid); });
    row("Saving", [&](const CompareOutcome& o) {
        return o.kind == CompareKind::Keep ? std::string() : rules.currency(shownSaving(keep, o));
    });
    row("Break-even", [](const CompareOutcome& o) -> std::string {
        if (o.kind != CompareKind::Refinance && o.kind != CompareKind::Recast) return "";
        return o.breakEven ? "payment " + std::to_string(*o.breakEven) : "never";
    });
    return rows;
}

std::string compareTsv(const std::vector<CompareRow>& rows) {
    std::string out;
    for (const CompareRow& r : rows) {
        out += r.caption;
        for (const std::string& cell : r.cells) out += "\t" + cell;
        out += "\n";
    }
    return out;
}

std::string compareCsv(const Comparison& c) {
    std::string out = "kind,payment,payoffDate,payments,interest,paid,saving,breakEven\r\n";
    for (const CompareOutcome& o : c.options)
        out += std::string(compareKindName(o.kind)) + "," + exactAmountText(o.payment) + "," +
               isoDateText(o.payoffDate) + "," + std::to_string(o.payments) + "," + exactAmountText(o.interest) + "," +
               exactAmountText(o.paid) + "," + exactAmountText(o.saving) + "," +
               (o.breakEven ? std::to_string(*o.breakEven) : "") + "\r\n";
    return out;
}

std::vector<BalanceLine> balanceLines(const Comparison& c) {
    std::vector<BalanceLine> lines;
    for (std::size_t i = 0; i < c.options.size(); ++i) {
        const CompareOutcome& o = c.options[i];
        std::string caption(compareKindCaption(o.kind));
        if (i > 0) caption.insert(0, std::to_string(i) + ": ");
        lines.push_back({std::move(caption), o.points, c.best == i});
    }
    return lines;
}

int lastPaymentOnOrBefore(const LoanFile& file, Date today) {
    const auto after = std::upper_bound(file.records.begin(), file.records.end(), today,
                                        [](Date d, const PaymentRecord& r) { return d < r.date; });
    return static_cast<int>(after - file.records.begin());
}

Result<Comparison> compareOptions(const LoanFile& file, const MainInputs& main, const CompareInputs& inputs,
                                  const LocaleRules& rules, Date today) {
    auto start = compare_options::readStart(file, inputs, rules, today);
    if (!start) return start.error();
    Comparison c;
    c.at = start->at;
    c.date = start->date;
    c.balance = start->balance;
    c.options.push_back(compare_options::outcomeOf(CompareKind::Keep, file, static_cast<std::size_t>(c.at), c.date,
                                                   c.balance, Money()));
    try {
        for (const CompareOptionInputs& in : inputs.options) {
            auto outcome = compare_options::optionOutcome(file, *start, main, in, rules, today);
            if (!outcome) return outcome.error();
            c.options.push_back(std::move(*outcome));
        }
    } catch (const AmountOverflow&) {
        return fieldError(fields::kCompareLoan, "The options' amounts grow too large to be computed exactly.");
    }
    const CompareOutcome& keep = c.options.front();
    for (std::size_t i = 1; i < c.options.size(); ++i) {
        CompareOutcome& o = c.options[i];
        o.saving = keep.paid - o.paid;
        if (o.kind == CompareKind::Refinance || o.kind == CompareKind::Recast)
            o.breakEven = compare_options::breakEvenOf(o, keep);
        if (o.saving > Money() && (!c.best || o.saving > c.options[*c.best].saving)) c.best = i;
    }
    return c;
}

}  // namespace quorvale
