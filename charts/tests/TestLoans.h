/*
 * Computes a level payment from the loan terms, then walks the schedule payment by payment,
 * carrying the balance and total interest into the records and summary. Extra payments can end the
 * walk early and select a different summary.
 */
#pragma once
// Work files for the chart tests, written as the new loan calculation writes
// them, with optional extra payments that end the schedule early.

#include "engine/LoanFile.h"

#include <cmath>
#include <map>
#include <string>

namespace quorvale::testloans {

struct Loan {
    std::string kind{kinds::kFixed};
    Money amount = Money::fromWhole(100000);
    float rate = 7.5f;
    int payments = 360;
    std::map<int, Money> extras;   // payment number -> extra principal
};

inline LoanFile workFile(const Loan& loan) {
    const bool biweekly = isBiweeklyKind(loan.kind);
    // Periods per year times 100, so a percent rate divided by it gives the rate per period.
    const int divisor = biweekly ? 2600 : 1200;
    const int perYear = biweekly ? 26 : 12;
    LoanFile file;
    file.header.name = "Home";
    file.header.amount = loan.amount;
    file.header.rate = loan.rate;
    file.header.termLabel = std::string(biweekly ? labels::kBiweeks : labels::kMonths);
    file.header.term = loan.payments;
    file.header.termForm = TermForm::Integer;
    file.header.start = std::chrono::year{1997} / 11 / 10;
    file.header.kind = loan.kind;
    const double a = loan.amount.toDouble();
    const double r = loan.rate;
    // Level payment formula; the rate and the payment count must be non-zero, or the denominator
    // is zero. 100000 at 7.5 over 360 months gives about 699.21.
    const Money payment = *Money::fromDouble(a * r / divisor / (1 - 1 / std::pow(1 + r / divisor, loan.payments)));
    const Money rate = *Money::fromDouble(loan.rate);
    Money balance = loan.amount;
    Money interestTotal;
    for (int k = 1; k <= loan.payments; ++k) {
        PaymentRecord rec;
        // Payments 1 to 12 of a monthly loan fall in year 1, and payment 13 starts year 2.
        rec.yearTag = yearTagText((k - 1) / perYear + 1);
        rec.paymentTag = paymentTagText(k);
        rec.date = biweekly ? biweeklyPaymentDate(file.header.start, k) : monthlyPaymentDate(file.header.start, k);
        rec.rate = loan.rate;
        // Uses the balance before this payment, so it must run before the subtraction below:
        // 100000 at 7.5 gives 625.00 first.
        rec.interest = balance.times(rate).dividedBy(divisor);
        rec.payment = payment;
        rec.principal = payment - rec.interest;
        rec.extra = loan.extras.count(k) ? loan.extras.at(k) : Money{};
        balance -= rec.principal + rec.extra;
        // Without extras the loop runs the full term, and any rounding remainder stays in the last
        // balance.
        const bool paidOff = !loan.extras.empty() && balance <= Money{};
        if (paidOff) {
            // The balance is zero or negative here, so this takes the overshoot off the principal:
            // 500 owed, 450 principal and 100 extra leave -50, and principal becomes 400.
            rec.principal += balance;
            rec.payment = rec.interest + rec.principal;
            balance = Money{};
        }
        rec.balance = balance;
        interestTotal += rec.interest;
        file.records.push_back(rec);
        if (paidOff) break;
    }
    // Without extras the totals count every payment in whole cents.
    const Money total = Money::fromUnits(payment.wholeCents() * 100).times(std::int64_t{loan.payments});
    if (loan.extras.empty()) {
        file.summary = LoanSummary{total - loan.amount, total, total, Money{}};
    } else {
        // Uses the interest really charged; the last summary value is the scheduled total less
        // this.
        const Money paid = loan.amount + interestTotal;
        file.summary = LoanSummary{interestTotal, paid, total, total - paid};
    }
    return file;
}

inline std::string workFileBytes(const Loan& loan) { return writeLoanFile(workFile(loan)); }

}  // namespace quorvale::testloans
