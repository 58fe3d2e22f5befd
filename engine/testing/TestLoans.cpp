// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/testing/TestLoans.h"

#include "engine/ScheduleMath.h"

namespace quorvale::test_loans {

namespace {

LoanHeader headerOf(const TestLoan& loan, bool biweekly) {
    LoanHeader h;
    h.name = "Home";
    h.amount = loan.amount;
    h.rate = loan.rate;
    h.termLabel = std::string(biweekly ? labels::kBiweeks : labels::kMonths);
    h.term = loan.payments;
    h.termForm = TermForm::Integer;
    h.start = loan.start;
    h.kind = loan.kind;
    return h;
}

// A year without an entry keeps the caller's running rate, so a change lasts: with 8.25 entered
// for year 3 of a 7.5 loan, years 1 and 2 use 7.5 and year 3 onwards 8.25.
float rateInYear(const TestLoan& loan, int year, float current) {
    const auto it = loan.yearRates.find(year);
    return it != loan.yearRates.end() ? it->second : current;
}

Money extraAt(const TestLoan& loan, int number) {
    const auto it = loan.extras.find(number);
    return it != loan.extras.end() ? it->second : Money();
}

Money levelPaymentOf(const TestLoan& loan, std::int64_t divisor) {
    if (loan.payments <= 0) return Money();
    return schedule::levelPayment(loan.amount, loan.amount.toDouble(), loan.rate, divisor, loan.payments).value();
}

}  // namespace

LoanFile workFile(const TestLoan& loan) {
    const bool biweekly = isBiweeklyKind(loan.kind);
    const std::int64_t divisor = biweekly ? schedule::kBiweeklyDivisor : schedule::kMonthlyDivisor;
    const int perYear = biweekly ? 26 : 12;
    LoanFile file;
    file.header = headerOf(loan, biweekly);
    // Worked out once from the opening rate; later entries in yearRates change the interest but
    // not this payment.
    const Money level = loan.payment ? *loan.payment : levelPaymentOf(loan, divisor);
    // One entry is enough, even one of zero.
    const bool early = !loan.extras.empty();
    Money balance = loan.amount;
    Money interestPaid;
    float rate = loan.rate;
    for (int k = 1; k <= loan.payments; ++k) {
        // Payment 12 of a monthly loan gives 11 / 12 + 1 = year 1, payment 13 gives year 2.
        const int year = (k - 1) / perYear + 1;
        rate = rateInYear(loan, year, rate);
        const Date date = biweekly ? biweeklyPaymentDate(loan.start, k) : monthlyPaymentDate(loan.start, k);
        // Interest is due on the balance before this payment, so it is taken before the step
        // replaces it.
        const Money interest = schedule::periodInterest(balance, rate, divisor);
        const schedule::PaymentStep step = early ? schedule::applyPayment(balance, level, interest, extraAt(loan, k))
                                                 : schedule::applyLevelPayment(balance, level, interest);
        balance = step.balance;
        interestPaid = interestPaid + step.interest;
        file.records.push_back(schedule::makeRecord(year, k, date, rate, step));
        // Tested after the record is stored, so the payment that clears the loan stays in the
        // schedule.
        if (early && balance == Money()) break;
    }
    // Counts the whole term, even when the loop ended early.
    const Money levelTotal = schedule::wholeCentsTimes(level, loan.payments);
    if (early) {
        file.summary = schedule::summaryOf(interestPaid, loan.amount, levelTotal);
    } else {
        file.summary = LoanSummary{levelTotal - loan.amount, levelTotal, levelTotal, Money()};
    }
    return file;
}

std::string workFileBytes(const TestLoan& loan) { return writeLoanFile(workFile(loan)); }

MainInputs panelInputs(StatedKind kind, std::string term, bool years, std::string amount, std::string rate) {
    MainInputs in;
    in.loanName = "Home";
    in.amount = std::move(amount);
    in.rate = std::move(rate);
    in.term = std::move(term);
    in.start = "11/10/1997";
    in.kind = std::move(kind);
    in.unitYears = years;
    return in;
}

}  // namespace quorvale::test_loans
