// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/NewLoan.h"

#include <algorithm>

#include "engine/Rounding.h"
#include "engine/ScheduleMath.h"

#include <charconv>
#include <cmath>

namespace quorvale {

namespace {

std::string quotedText(std::string_view typed) {
    std::string out;
    out.reserve(typed.size() + 2);
    out += '"';
    out += typed;
    out += '"';
    return out;
}

// An empty text is blank too, since no character other than a space or tab is found in it.
bool isBlank(std::string_view typed) { return typed.find_first_not_of(" \t") == std::string_view::npos; }

std::string isEmpty(std::string_view field, std::string_view what) {
    return "The " + std::string(field) + " is empty: type " + std::string(what) + ".";
}

std::string notANumber(std::string_view field, std::string_view typed, const LocaleRules& rules) {
    if (isBlank(typed)) return isEmpty(field, "a number");
    const std::string message = "The " + std::string(field) + " " + quotedText(typed) + " is not a number.";
    return rules.isMisgrouped(typed) ? message + " " + rules.numberHint() + "." : message;
}

Result<Money> readAmount(std::string_view typed, const LocaleRules& rules) {
    const auto amount = rules.parseMoney(typed);
    if (!amount) return fieldError(fields::kAmount, notANumber(fields::kAmount, typed, rules));
    if (*amount <= Money())
        return fieldError(fields::kAmount, "The " + std::string(fields::kAmount) + " must be more than zero; " +
                                               quotedText(typed) + " was entered.");
    if (*amount < kSmallestAmount)
        return fieldError(fields::kAmount, "The " + std::string(fields::kAmount) + " must be at least " +
                                               rules.currency(kSmallestAmount) + "; " + quotedText(typed) +
                                               " was entered.");
    if (amount->units() > Money::kMaxAbsUnits)
        return fieldError(fields::kAmount, "The " + std::string(fields::kAmount) + " " + quotedText(typed) +
                                               " is too large: amounts up to " +
                                               rules.currency(Money::fromUnits(Money::kMaxAbsUnits)) +
                                               " are computed exactly.");
    return *amount;
}

Result<float> readRate(std::string_view typed, const LocaleRules& rules) {
    const auto rate = rules.parseRate(typed);
    if (!rate) return fieldError(fields::kRate, notANumber(fields::kRate, typed, rules));
    if (*rate < 0)
        return fieldError(fields::kRate, "The " + std::string(fields::kRate) + " cannot be negative; " +
                                             quotedText(typed) + " was entered.");
    return *rate;
}

std::string_view unitName(TermUnit unit) {
    switch (unit) {
    case TermUnit::Years: return "years";
    case TermUnit::Biweeks: return "biweeks";
    default: return "months";
    }
}

// The count of a term in its unit; empty when out of the 16-bit range.
std::optional<std::int64_t> countOf(double value) {
    // Just the upper end is limited here. A count that rounds to zero is passed on, and readTerm
    // refuses it with a message of its own.
    const auto n = roundHalfEven(value);
    if (!n || *n > kMaxPayments) return std::nullopt;
    return n;
}

}  // namespace

std::optional<TermCounts> termCounts(TermUnit unit, double term, bool biweekly) {
    if (unit != TermUnit::Years) {
        const auto n = countOf(term);
        if (!n) return std::nullopt;
        return TermCounts{*n, *n};
    }
    // A term in years is rounded to whole months first, and the biweeks are derived from that
    // rounded count. For 15.5 years this gives 186 months and 186 x 26 / 12 = 403 biweeks. The
    // order matters for short terms: 0.1 years is 1.2, so 1 month and then 2 biweeks, whereas 26 x
    // 0.1 = 2.6 would round to 3.
    const auto months = countOf(12 * term);
    if (!months) return std::nullopt;
    if (!biweekly) return TermCounts{*months, *months};
    const auto biweeks = countOf(static_cast<double>(*months) * 26 / 12);
    if (!biweeks) return std::nullopt;
    return TermCounts{*months, *biweeks};
}

namespace {

Result<TermCounts> readTerm(std::string_view typed, TermUnit unit, bool biweekly, const LocaleRules& rules,
                            double& termValue) {
    const auto term = rules.parseNumber(typed);
    if (!term) return fieldError(fields::kTerm, notANumber(fields::kTerm, typed, rules));
    termValue = *term;
    const std::string what =
        "The " + std::string(fields::kTerm) + " " + quotedText(typed) + " (" + std::string(unitName(unit)) + ")";
    if (*term <= 0)
        return fieldError(fields::kTerm, "The " + std::string(fields::kTerm) + " must be more than zero; " +
                                             quotedText(typed) + " was entered.");
    const auto counts = termCounts(unit, *term, biweekly);
    if (!counts)
        return fieldError(fields::kTerm, what + " gives more than " + std::to_string(kMaxPayments) +
                                             " payments, the most a loan can have.");
    if (counts->payments < 1) return fieldError(fields::kTerm, what + " is too short for a single payment.");
    return *counts;
}

Result<Date> readStart(std::string_view typed, const LocaleRules& rules, Date today) {
    const auto date = rules.parseDate(typed, today);
    // Blankness is looked at once parsing has failed, and it selects the message that asks for a
    // date instead of quoting an empty text.
    if (!date && isBlank(typed))
        return fieldError(fields::kStart, isEmpty(fields::kStart, "a date such as " + rules.shortDate(today)));
    if (!date)
        return fieldError(fields::kStart, "The " + std::string(fields::kStart) + " " + quotedText(typed) +
                                              " is not a date (for example " + rules.shortDate(today) + ").");
    return *date;
}

// The years option wins over the loan kind, so a biweekly loan entered in years keeps the unit
// Years and has its biweeks derived in termCounts.
TermUnit unitOf(const MainInputs& inputs) {
    if (inputs.unitYears) return TermUnit::Years;
    return isBiweeklyKind(inputs.kind) ? TermUnit::Biweeks : TermUnit::Months;
}

// The term as a later reading of the file gets it back: a Single in seven
// significant digits.
double termAsWritten(double term) {
    const std::string text = plainNumberText(static_cast<float>(term), 7, LeadingZero::Keep);
    // Starting from the unrounded term gives a fallback, because from_chars leaves the value alone
    // when it cannot parse. Normally the rounded text replaces it: 10.123456789 becomes 10.12346.
    double value = term;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

Money levelPayment(const LoanTerms& t) {
    const auto payment = schedule::levelPaymentUnder(t.rules, t.amount, t.amountAsDouble, t.rateAsDouble,
                                                     paymentsPerYear(t.kind), t.payments);
    if (!payment) throwAmountOverflow("a computed amount");
    return *payment;
}

// The totals of a schedule that counts every payment in whole cents: exact
// rules, the payment's cents times the payments; cents rules, the records'
// own sums (the last payment differs from the others).
LoanSummary newLoanSummary(const LoanTerms& t, Money payment, const std::vector<PaymentRecord>& records) {
    // Exact: never less than the amount lent, for the cents a tiny payment
    // drops would add up to more than its interest and show a total
    // interest below zero.
    Money total = std::max(schedule::wholeCentsTimes(payment, t.payments), t.amount);
    if (!t.rules.isExact()) {
        total = Money();
        for (const auto& r : records) total += r.payment;
    }
    LoanSummary summary;
    summary.totalInterest = total - t.amount;
    summary.totalPayment = total;
    summary.withoutPrepayments = total;
    summary.interestSaved = Money();
    return summary;
}

NewLoan buildSchedule(const LoanTerms& t) {
    NewLoan loan;
    loan.termCount = t.termCount;
    loan.years = t.years;
    loan.payments = t.payments;
    loan.file.header = loanHeaderFor(t);

    loan.file.rules = t.rules;

    const int perYear = paymentsPerYear(t.kind);
    const Money payment = levelPayment(t);
    const schedule::LenderInterest lender(t.rules, t.rate, perYear);
    Money balance = t.amount;
    Date previous = t.start;
    auto& records = loan.file.records;
    records.reserve(static_cast<std::size_t>(t.payments));
    schedule::RecordAppender appender(records);
    MonthlyDates monthly(t.start);
    for (int k = 1; k <= t.payments; ++k) {
        const int year = (k - 1) / perYear + 1;
        const Date date = t.biweekly() ? biweeklyPaymentDate(t.start, k) : monthly.next();
        const Money interest = lender.interest(balance, previous, date);
        schedule::PaymentStep step = schedule::applyLevelPayment(balance, payment, interest);
        if (lender.inCents() && (k == t.payments || step.balance < Money()))
            step = schedule::applyLastPayment(balance, interest, Money());
        balance = step.balance;
        previous = date;
        appender.append(year, k, date, t.rate, step);
        if (lender.inCents() && balance == Money()) break;
    }
    loan.file.summary = newLoanSummary(t, payment, records);
    // A payment rounded up may pay the loan off before the term's last payment.
    loan.payments = static_cast<int>(records.size());
    loan.years = (loan.payments + perYear - 1) / perYear;
    return loan;
}

Result<NewLoan> computeQuotingRate(const LoanTerms& terms, std::string_view rateText) {
    try {
        // A payment shown as $0.00 could never be updated: the update refuses a payment of zero.
        if (levelPayment(terms).centsHalfAwayFromZero() <= 0)
            return fieldError(fields::kAmount,
                              "The " + std::string(fields::kAmount) + " " +
                                  quotedText(plainNumberText(terms.amount.toDouble(), 15, LeadingZero::Keep)) +
                                  " over " + std::to_string(terms.payments) +
                                  " payments gives a payment below one cent; a larger amount "
                                  "or a shorter term is needed.");
        NewLoan loan = buildSchedule(terms);
        // A schedule the loan file reader would refuse is not written.
        if (!checkLoanLimits(loan.file)) throwAmountOverflow("the loan's limits");
        return loan;
    } catch (const AmountOverflow&) {
        return fieldError(fields::kRate, "At the " + std::string(fields::kRate) + " " + quotedText(rateText) +
                                             " the payments of this loan grow too large to be computed exactly.");
    }
}

}  // namespace

Result<LoanTerms> readLoanTerms(const MainInputs& in, const LocaleRules& rules, Date today) {
    if (const std::size_t length = characterCount(in.loanName); length > kMaxDescriptionLength)
        return fieldError(fields::kDescription, "The " + std::string(fields::kDescription) + " has " +
                                                    std::to_string(length) + " characters; it may have at most " +
                                                    std::to_string(kMaxDescriptionLength) + ".");
    LoanTerms t;
    t.name = in.loanName;
    t.kind = in.kind;
    t.unit = unitOf(in);
    t.rules = in.rules;
    if (const Result<void> together = checkRulesGoTogether(t.rules); !together)
        return fieldError(fields::kLenderRules, together.error().message);

    auto amount = readAmount(in.amount, rules);
    if (!amount) return amount.error();
    t.amount = *amount;
    t.amountAsDouble = rules.parseNumber(in.amount).value_or(t.amount.toDouble());

    auto rate = readRate(in.rate, rules);
    if (!rate) return rate.error();
    t.rate = *rate;
    t.rateAsDouble = rules.parseNumber(in.rate).value_or(t.rate);

    auto counts = readTerm(in.term, t.unit, t.biweekly(), rules, t.termAsEntered);
    if (!counts) return counts.error();
    t.termCount = static_cast<int>(counts->termCount);
    t.payments = static_cast<int>(counts->payments);
    const int perYear = paymentsPerYear(t.kind);
    t.years = (t.payments + perYear - 1) / perYear;

    auto start = readStart(in.start, rules, today);
    if (!start) return start.error();
    t.start = *start;
    // The file writes four-digit years: every payment must fall by 12/31/9999.
    const Date last = t.biweekly() ? biweeklyPaymentDate(t.start, t.payments) : monthlyPaymentDate(t.start, t.payments);
    if (last > kLastPaymentDate)
        return fieldError(fields::kStart, "The " + std::string(fields::kStart) + " " + quotedText(in.start) +
                                              " puts the last payment on " + rules.shortDate(last) + ", after " +
                                              rules.shortDate(kLastPaymentDate) + ", the last date a loan file holds.");
    return t;
}

LoanHeader loanHeaderFor(const LoanTerms& t) {
    LoanHeader h;
    h.name = t.name;
    h.amount = t.amount;
    h.rate = t.rate;
    h.termLabel = std::string(termLabel(t.unit));
    if (t.unit == TermUnit::Years) {
        // The header holds the rounded term rather than the typed one, so the loan in memory
        // agrees with what the file gives back.
        h.term = termAsWritten(t.termAsEntered);
        h.termForm = TermForm::Single;
    } else {
        h.term = t.termCount;
        h.termForm = TermForm::Integer;
    }
    h.start = t.start;
    h.typeLabel = std::string(labels::kType);
    h.kind = t.kind;
    return h;
}

Result<NewLoan> computeNewLoan(const LoanTerms& terms) {
    // No typed text exists on this path, so the rate to quote in messages is rebuilt from the
    // double.
    return computeQuotingRate(terms, plainNumberText(terms.rateAsDouble, 7, LeadingZero::Keep));
}

Result<NewLoan> newLoanCalculation(const MainInputs& inputs, const LocaleRules& rules, Date today) {
    auto terms = readLoanTerms(inputs, rules, today);
    if (!terms) return terms.error();
    return computeQuotingRate(*terms, inputs.rate);
}

Result<void> writeNewLoan(ProgramFolder& folder, const NewLoan& loan, std::string_view loanFileName,
                          const std::optional<FileStamp>& loanFileStamp) {
    return folder.replaceWorkFileKeepingUndo(
        writeLoanFile(loan.file),
        ListFileContent{std::string(loanFileName), std::nullopt, std::nullopt, loanFileStamp});
}

Result<WorkFileReplaced> writeNewLoanFiles(ProgramFolder& folder, const NewLoan& loan, std::string_view loanFileName,
                                           const std::optional<FileStamp>& loanFileStamp) {
    return folder.replaceWorkFileKeepingUndoThenList(
        writeLoanFile(loan.file),
        ListFileContent{std::string(loanFileName), std::nullopt, std::nullopt, loanFileStamp});
}

}  // namespace quorvale
