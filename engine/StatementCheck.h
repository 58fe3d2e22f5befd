// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A lender's statement beside the schedule: the balance after the last
// payment on or before the statement's date, and the rule set under which the
// schedule would give the statement's figures.

#include "engine/Date.h"
#include "engine/LenderRules.h"
#include "engine/LoanFile.h"
#include "engine/LocaleRules.h"
#include "engine/Money.h"
#include "engine/Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale {

namespace fields {
inline constexpr std::string_view kStatementDate = "Statement Date";
inline constexpr std::string_view kStatementBalance = "Statement Balance";
inline constexpr std::string_view kStatementInterest = "Interest This Year";
}  // namespace fields

struct Statement {
    Date date{};
    Money balance;
    // The interest the statement counts from January 1 of its year to its date.
    std::optional<Money> interestThisYear;
};

// The statement's boxes as typed.
struct StatementTexts {
    std::string date, balance, interestThisYear;
};

// The boxes read by the locale's rules; a date or amount that does not read
// (or a negative amount) is refused naming its box. An empty interest box
// leaves the interest out of the check.
Result<Statement> readStatement(const StatementTexts& texts, const LocaleRules& rules, Date today);

// The schedule's figures up to one payment under one rule set.
struct RuleSetFigures {
    LenderRules rules;
    Money balance;           // after the payment
    Money interestThisYear;  // the payments of the statement's calendar year up to it
    bool matches = false;    // both agree with the statement to the cent
};

struct StatementCheck {
    int payment = 0;  // the last payment on or before the statement's date
    Date paymentDate{};
    Money scheduleBalance;  // its Balance in the file
    Money scheduleInterestThisYear;
    Money difference;                      // the statement's balance less the schedule's
    std::vector<RuleSetFigures> ruleSets;  // candidateRuleSets() in order
    // The rule set that matches: the loan's own when it does, else the first
    // that does; empty when none does.
    std::optional<LenderRules> matched;
};

// The payments of a schedule replayed from the loan's amount under other
// rules: each record's rate, date and extra payment; the level payment of the
// header's terms under the rules where the record paid the loan's level
// payment, else the record's payment (in cents under cents rules); the last
// payment of the term under cents rules pays the balance left. The records
// up to `lastPayment` are given back.
std::vector<PaymentRecord> replayUnder(const LoanFile& file, const LenderRules& rules, int lastPayment);

// Refused, naming the box: a date before the first payment or after the
// payoff (the last record's date), the dates in the locale's short form.
Result<StatementCheck> checkStatement(const LoanFile& file, const Statement& statement, const LocaleRules& rules);

// The schedule continued from the checked payment with the statement's
// balance under `rules`: the payments up to it replayed under the rules
// (kept as they are under the loan's own), that payment's Extra takes what
// is left of the difference (less owed is more paid; more owed is a negative
// extra; nothing under rules that matched), so that Balance = previous
// Balance − Principal − Extra still holds; the later payments are recomputed
// under the rules with their own extra payments up to the payoff or the
// term's last payment, the summary adds up the records, and the rules are
// stored with the loan.
Result<LoanFile> useStatementBalance(const LoanFile& file, const StatementCheck& check, const LenderRules& rules);

}  // namespace quorvale
