// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/LenderRules.h"

#include <array>
#include <utility>

namespace quorvale {

namespace {

template <class Rule, std::size_t N>
using Names = std::array<std::pair<Rule, std::string_view>, N>;

constexpr Names<RoundingRule, 2> kRoundingNames{{{RoundingRule::Exact, "exact"}, {RoundingRule::Cents, "cents"}}};
constexpr Names<PaymentRounding, 2> kPaymentNames{{{PaymentRounding::Nearest, "nearest"}, {PaymentRounding::Up, "up"}}};
constexpr Names<InterestRounding, 3> kInterestNames{{{InterestRounding::HalfUp, "half-up"},
                                                     {InterestRounding::HalfEven, "half-even"},
                                                     {InterestRounding::Down, "down"}}};
constexpr Names<DayCount, 2> kDayCountNames{{{DayCount::Thirty360, "30/360"}, {DayCount::Actual365, "actual/365"}}};
constexpr Names<Compounding, 2> kCompoundingNames{
    {{Compounding::Monthly, "monthly"}, {Compounding::SemiAnnual, "semi-annual"}}};

template <class Rule, std::size_t N>
std::string_view nameOf(const Names<Rule, N>& names, Rule rule) {
    for (const auto& [r, name] : names)
        if (r == rule) return name;
    return names.front().second;
}

template <class Rule, std::size_t N>
std::optional<Rule> ruleOf(const Names<Rule, N>& names, std::string_view text) {
    for (const auto& [r, name] : names)
        if (name == text) return r;
    return std::nullopt;
}

}  // namespace

std::string_view ruleText(RoundingRule r) { return nameOf(kRoundingNames, r); }
std::string_view ruleText(PaymentRounding r) { return nameOf(kPaymentNames, r); }
std::string_view ruleText(InterestRounding r) { return nameOf(kInterestNames, r); }
std::string_view ruleText(DayCount r) { return nameOf(kDayCountNames, r); }
std::string_view ruleText(Compounding r) { return nameOf(kCompoundingNames, r); }

std::optional<RoundingRule> roundingRuleFromText(std::string_view t) { return ruleOf(kRoundingNames, t); }
std::optional<PaymentRounding> paymentRoundingFromText(std::string_view t) { return ruleOf(kPaymentNames, t); }
std::optional<InterestRounding> interestRoundingFromText(std::string_view t) { return ruleOf(kInterestNames, t); }
std::optional<DayCount> dayCountFromText(std::string_view t) { return ruleOf(kDayCountNames, t); }
std::optional<Compounding> compoundingFromText(std::string_view t) { return ruleOf(kCompoundingNames, t); }

Result<void> checkRulesGoTogether(const LenderRules& r) {
    if (r.isExact()) {
        LenderRules defaults = r;
        defaults.rounding = RoundingRule::Exact;
        if (defaults != kExactRules)
            return failure(
                "Exact arithmetic has no payment or interest rounding, day count or compounding of "
                "its own: choose cents rounding for these.");
        return {};
    }
    if (r.dayCount == DayCount::Actual365 && r.compounding == Compounding::SemiAnnual)
        return failure(
            "The actual/365 day count goes with monthly compounding; semi-annual compounding "
            "counts each period alike.");
    return {};
}

std::string rulesSummary(const LenderRules& r) {
    if (r.isExact()) return std::string(ruleText(r.rounding));
    std::string s(ruleText(r.rounding));
    s += ", payment ";
    s += ruleText(r.payment);
    s += ", interest ";
    s += ruleText(r.interest);
    // Semi-annual compounding counts every period alike: no day count to name.
    if (r.compounding == Compounding::Monthly) {
        s += ", ";
        s += ruleText(r.dayCount);
    }
    s += ", ";
    s += ruleText(r.compounding);
    return s;
}

std::vector<LenderRules> candidateRuleSets() {
    std::vector<LenderRules> sets{kExactRules};
    const auto cents = [&](DayCount days, Compounding compounding) {
        for (const auto& [payment, paymentName] : kPaymentNames)
            for (const auto& [interest, interestName] : kInterestNames)
                sets.push_back({RoundingRule::Cents, payment, interest, days, compounding});
    };
    cents(DayCount::Thirty360, Compounding::Monthly);
    cents(DayCount::Actual365, Compounding::Monthly);
    cents(DayCount::Thirty360, Compounding::SemiAnnual);
    return sets;
}

}  // namespace quorvale
