// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/StatementCheck.h"

#include "engine/NewLoan.h"
#include "engine/ScheduleMath.h"

#include <algorithm>

namespace quorvale {

namespace {

// The header's terms as New Loan Calculation reads them from the panel.
std::optional<LoanTerms> termsOfHeader(const LoanHeader& h, const LenderRules& rules) {
    const bool biweekly = isBiweeklyKind(h.kind);
    const auto counts = termCounts(h.unit(), h.term, biweekly);
    if (!counts || counts->payments < 1) return std::nullopt;
    LoanTerms t;
    t.name = h.name;
    t.amount = h.amount;
    t.amountAsDouble = h.amount.toDouble();
    t.rate = h.rate;
    t.rateAsDouble = schedule::rateToMoney(h.rate).toDouble();
    t.start = h.start;
    t.kind = h.kind;
    t.unit = h.unit();
    t.termAsEntered = h.term;
    t.termCount = static_cast<int>(counts->termCount);
    t.payments = static_cast<int>(counts->payments);
    const int perYear = paymentsPerYear(h.kind);
    t.years = (t.payments + perYear - 1) / perYear;
    t.rules = rules;
    return t;
}

std::optional<Money> levelPaymentUnder(const std::optional<LoanTerms>& terms, const LenderRules& rules) {
    if (!terms) return std::nullopt;
    return schedule::levelPaymentUnder(rules, terms->amount, terms->amountAsDouble, terms->rateAsDouble,
                                       paymentsPerYear(terms->kind), terms->payments);
}

// The payment a record makes under other rules: the level payment of those
// rules where it paid the loan's own, else its own payment in their form.
Money scheduledUnder(const PaymentRecord& r, std::optional<Money> ownLevel, std::optional<Money> level,
                     const LenderRules& rules) {
    if (ownLevel && level && r.payment == *ownLevel) return *level;
    return rules.isExact() ? r.payment : schedule::paymentInCents(r.payment, rules.payment);
}

// Replays `records` from `balance`, appending to `out`, up to `lastPayment`
// or the payoff.
struct Replay {
    const LoanFile& file;
    const LenderRules& rules;
    std::optional<Money> ownLevel, level;
    int termPayments = 0;

    void run(std::vector<PaymentRecord>::const_iterator from, std::vector<PaymentRecord>::const_iterator to,
             Money balance, Date previous, std::vector<PaymentRecord>& out) const {
        schedule::RecordAppender appender(out);
        for (auto it = from; it != to; ++it) {
            const PaymentRecord& r = *it;
            const schedule::LenderInterest lender(rules, r.rate, paymentsPerYear(file.header.kind));
            const Money interest = lender.interest(balance, previous, r.date);
            const schedule::PaymentStep step =
                lender.inCents() && r.number() >= termPayments
                    ? schedule::applyLastPayment(balance, interest, r.extra)
                    : schedule::applyPayment(balance, scheduledUnder(r, ownLevel, level, rules), interest, r.extra);
            appender.append(r.year(), r.number(), r.date, r.rate, step);
            balance = step.balance;
            previous = r.date;
            if (balance <= Money()) break;
        }
    }
};

Replay replayOf(const LoanFile& file, const LenderRules& rules) {
    const auto own = termsOfHeader(file.header, file.rules);
    Replay replay{file, rules, levelPaymentUnder(own, file.rules), levelPaymentUnder(own, rules), 0};
    replay.termPayments = own ? own->payments : static_cast<int>(file.records.size());
    return replay;
}

std::vector<PaymentRecord>::const_iterator recordsUpTo(const LoanFile& file, int lastPayment) {
    return std::find_if(file.records.begin(), file.records.end(),
                        [lastPayment](const PaymentRecord& r) { return r.number() > lastPayment; });
}

Money interestInYearOf(const std::vector<PaymentRecord>& records, Date date) {
    Money sum;
    for (const auto& r : records)
        if (r.date.year() == date.year() && r.date <= date) sum += r.interest;
    return sum;
}

// The records with payments added after the last, up to the term's last
// payment, at the last rate and the payment in force, without extra
// payments: room for a schedule that now runs longer than before.
std::vector<PaymentRecord> extendedToTerm(const LoanFile& file, int termPayments) {
    std::vector<PaymentRecord> records = file.records;
    if (records.empty()) return records;
    const int perYear = paymentsPerYear(file.header.kind);
    const Money inForce = records[records.size() >= 2 ? records.size() - 2 : 0].payment;
    PaymentRecord next = records.back();
    for (int k = next.number() + 1; k <= termPayments; ++k) {
        next.yearTag = yearTagText((k - 1) / perYear + 1);
        next.setPaymentNumber(k);
        next.date = perYear == 26 ? addDays(next.date, 14) : nextMonthlyDateChained(next.date);
        next.payment = inForce;
        next.extra = Money();
        records.push_back(next);
    }
    return records;
}

bool toTheCent(Money a, Money b) { return (a - b).centsHalfAwayFromZero() == 0; }

Result<Money> readAmount(std::string_view field, const std::string& typed, const LocaleRules& rules) {
    const auto value = rules.parseMoney(typed);
    if (!value)
        return fieldError(field, "The " + std::string(field) + " \"" + typed + "\" is not an amount." +
                                     (rules.isMisgrouped(typed) ? " " + rules.numberHint() + "." : std::string()));
    if (*value < Money())
        return fieldError(field, "The " + std::string(field) + " cannot be negative; \"" + typed + "\" was entered.");
    return *value;
}

}  // namespace

Result<Statement> readStatement(const StatementTexts& texts, const LocaleRules& rules, Date today) {
    Statement s;
    const auto date = rules.parseDate(texts.date, today);
    if (!date)
        return fieldError(fields::kStatementDate, "The " + std::string(fields::kStatementDate) + " \"" + texts.date +
                                                      "\" is not a date (for example " + rules.shortDate(today) + ").");
    s.date = *date;
    auto balance = readAmount(fields::kStatementBalance, texts.balance, rules);
    if (!balance) return balance.error();
    s.balance = *balance;
    if (texts.interestThisYear.find_first_not_of(" \t") != std::string::npos) {
        auto interest = readAmount(fields::kStatementInterest, texts.interestThisYear, rules);
        if (!interest) return interest.error();
        s.interestThisYear = *interest;
    }
    return s;
}

std::vector<PaymentRecord> replayUnder(const LoanFile& file, const LenderRules& rules, int lastPayment) {
    std::vector<PaymentRecord> out;
    replayOf(file, rules)
        .run(file.records.begin(), recordsUpTo(file, lastPayment), file.header.amount, file.header.start, out);
    return out;
}

Result<StatementCheck> checkStatement(const LoanFile& file, const Statement& statement, const LocaleRules& rules) {
    if (file.records.empty()) return fieldError(fields::kStatementDate, "The loan has no payments to check.");
    const PaymentRecord& first = file.records.front();
    const PaymentRecord& last = file.records.back();
    if (statement.date < first.date)
        return fieldError(fields::kStatementDate, "The Statement Date " + rules.shortDate(statement.date) +
                                                      " is before the loan's first payment on " +
                                                      rules.shortDate(first.date) + ".");
    if (statement.date > last.date)
        return fieldError(fields::kStatementDate, "The Statement Date " + rules.shortDate(statement.date) +
                                                      " is after the loan is paid off, on " +
                                                      rules.shortDate(last.date) + ".");
    const auto upTo = std::find_if(file.records.begin(), file.records.end(),
                                   [&](const PaymentRecord& r) { return r.date > statement.date; });
    const PaymentRecord& paid = *std::prev(upTo);
    const std::vector<PaymentRecord> own(file.records.begin(), upTo);

    StatementCheck check;
    check.payment = paid.number();
    check.paymentDate = paid.date;
    check.scheduleBalance = paid.balance;
    check.scheduleInterestThisYear = interestInYearOf(own, statement.date);
    check.difference = statement.balance - paid.balance;
    for (const LenderRules& candidate : candidateRuleSets()) {
        RuleSetFigures figures;
        figures.rules = candidate;
        const auto records = candidate == file.rules ? own : replayUnder(file, candidate, check.payment);
        figures.balance = records.empty() ? file.header.amount : records.back().balance;
        figures.interestThisYear = interestInYearOf(records, statement.date);
        figures.matches =
            toTheCent(figures.balance, statement.balance) &&
            (!statement.interestThisYear || toTheCent(figures.interestThisYear, *statement.interestThisYear));
        check.ruleSets.push_back(figures);
    }
    const auto matching = [&](const RuleSetFigures& f) { return f.matches; };
    const auto ownRules = std::find_if(check.ruleSets.begin(), check.ruleSets.end(),
                                       [&](const RuleSetFigures& f) { return f.matches && f.rules == file.rules; });
    const auto firstMatch = std::find_if(check.ruleSets.begin(), check.ruleSets.end(), matching);
    if (ownRules != check.ruleSets.end()) check.matched = ownRules->rules;
    else if (firstMatch != check.ruleSets.end()) check.matched = firstMatch->rules;
    return check;
}

Result<LoanFile> useStatementBalance(const LoanFile& file, const StatementCheck& check, const LenderRules& rules) {
    const auto upTo = recordsUpTo(file, check.payment);
    if (upTo == file.records.begin())
        return fieldError(fields::kStatementDate, "The schedule has no payment " + std::to_string(check.payment) + ".");
    const auto terms = termsOfHeader(file.header, rules);
    if (!terms) return fieldError(fields::kWorkFile, "The loan's term gives no valid number of payments.");
    try {
        LoanFile out = file;
        out.rules = rules;
        // The payments up to the statement as the rules make them: under the
        // rules that matched they give the statement's balance themselves.
        if (rules == file.rules) out.records.assign(file.records.begin(), upTo);
        else out.records = replayUnder(file, rules, check.payment);
        if (out.records.empty() || out.records.back().number() != check.payment)
            return fieldError(fields::kStatementDate, "Under these rules the loan is paid off before payment " +
                                                          std::to_string(check.payment) + ".");
        PaymentRecord& paid = out.records.back();
        const Money statementBalance = check.scheduleBalance + check.difference;
        // What is left of the difference is paid with this payment: less owed
        // is an extra payment, more owed a negative one.
        paid.extra -= statementBalance - paid.balance;
        paid.balance = statementBalance;
        Replay replay = replayOf(file, rules);
        replay.termPayments = terms->payments;
        const std::vector<PaymentRecord> source = extendedToTerm(file, terms->payments);
        const auto from = source.begin() + (upTo - file.records.begin());
        std::vector<PaymentRecord> later;
        replay.run(from, source.end(), statementBalance, paid.date, later);
        out.records.insert(out.records.end(), later.begin(), later.end());

        Money interest;
        for (const auto& r : out.records) interest += r.interest;
        auto level = computeNewLoan(*terms);
        const Money without =
            level ? level->file.summary->totalPayment : file.summary.value_or(LoanSummary{}).withoutPrepayments;
        out.summary = schedule::summaryOf(interest, file.header.amount, without);
        return out;
    } catch (const AmountOverflow&) {
        return fieldError(fields::kStatementBalance,
                          "The schedule from the statement's balance grows beyond what "
                          "can be held exactly.");
    }
}

}  // namespace quorvale
