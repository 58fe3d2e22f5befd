// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A lender's rules for a loan: how its payment and each period's interest are
// rounded, how the days of a period are counted and how the rate compounds.
// "exact" is the program's own arithmetic in ten-thousandths; "cents" is what
// a lender's statement shows, every amount in whole cents.

#include "engine/Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale {

enum class RoundingRule { Exact, Cents };
enum class PaymentRounding { Nearest, Up };
enum class InterestRounding { HalfUp, HalfEven, Down };
enum class DayCount { Thirty360, Actual365 };
enum class Compounding { Monthly, SemiAnnual };

struct LenderRules {
    RoundingRule rounding = RoundingRule::Exact;
    PaymentRounding payment = PaymentRounding::Nearest;
    InterestRounding interest = InterestRounding::HalfUp;
    DayCount dayCount = DayCount::Thirty360;
    Compounding compounding = Compounding::Monthly;

    bool isExact() const { return rounding == RoundingRule::Exact; }
    bool operator==(const LenderRules&) const = default;
};

// The exact rules with every other choice at its default: what a file
// without the rules block holds.
inline constexpr LenderRules kExactRules{};

// The words of each choice as the command line takes them and the file
// stores them ("cents", "half-even", "actual/365").
std::string_view ruleText(RoundingRule r);
std::string_view ruleText(PaymentRounding r);
std::string_view ruleText(InterestRounding r);
std::string_view ruleText(DayCount r);
std::string_view ruleText(Compounding r);

std::optional<RoundingRule> roundingRuleFromText(std::string_view text);
std::optional<PaymentRounding> paymentRoundingFromText(std::string_view text);
std::optional<InterestRounding> interestRoundingFromText(std::string_view text);
std::optional<DayCount> dayCountFromText(std::string_view text);
std::optional<Compounding> compoundingFromText(std::string_view text);

// Whether the rules go together, or why they cannot be used: under exact
// arithmetic the other choices must stay at their defaults, and a count of
// actual days goes with monthly compounding only.
Result<void> checkRulesGoTogether(const LenderRules& rules);

// One line for people: "exact", "cents, payment up, interest half-even,
// actual/365, monthly" or "cents, payment nearest, interest down, semi-annual".
std::string rulesSummary(const LenderRules& rules);

// The rule sets a statement is checked against: exact, then cents with each
// payment and interest rounding under 30/360, then those under actual/365,
// then semi-annual compounding with each rounding.
std::vector<LenderRules> candidateRuleSets();

}  // namespace quorvale
