// SPDX-License-Identifier: GPL-3.0-or-later
// Extra payment plans: the result must be the file a user gets by typing the
// same extras into the yearly window year by year and pressing Update each
// time, for every kind of loan and every frequency of plan.

#include "engine/ExtraPlan.h"
#include "engine/NamedLocales.h"
#include "engine/ProgramFolder.h"
#include "engine/Update.h"
#include "engine/YearPage.h"
#include "engine/tests/LoanExamples.h"
#include "engine/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

namespace quorvale {
// Named, not anonymous: the sources are compiled in combined batches.
namespace extra_plan_test {

using namespace examples;

// Decides, row by row in schedule order, whether the plan falls on a payment
// the typist sees (its number and its date as the window shows them).
using PlanRule = std::function<bool(int number, Date date)>;

// The user: every loan year from the first is opened as the window shows it;
// in a year with plan payments the extras are typed into their boxes and
// Update is pressed.
LoanFile typeYearByYear(LoanFile file, const MainInputs& main, const PlanRule& onPlan, Money amount, bool replace,
                        const LocaleRules& rules = us()) {
    const int rows = isBiweeklyKind(main.kind) ? kBiweeklyRows : kMonthlyRows;
    for (int year = 1;; ++year) {
        const int before = paymentsBeforeYear(year, rows);
        if (navigateToYear(file, before, rules).paidOff) break;
        const YearViewModel view = openYearView(file, before, rows, rules);
        if (view.rows.empty()) break;
        YearWindowInputs window;
        window.firstPaymentNumber = view.rows.front().number;
        window.remainingPrincipal = view.remainingPrincipal;
        window.rate = view.rate;
        window.payment = view.payment;
        bool typed = false;
        for (const YearRowTexts& row : view.rows) {
            std::string text = row.extra;
            if (onPlan(std::stoi(row.number), *rules.parseDate(row.date, today()))) {
                const Money stored = *rules.parseMoney(row.extra);
                text = rules.currency(replace ? amount : stored + amount);
                typed = true;
            }
            window.extras.push_back(text);
        }
        window.extras.resize(static_cast<std::size_t>(rows));
        if (!typed) continue;
        Result<UpdateOutcome> result = updateSchedule(file, main, window, rules, today());
        if (!updatedFile(result)) {
            ADD_FAILURE() << "Update refused year " << year;
            break;
        }
        file = *updatedFile(result);
    }
    return file;
}

// The rule of a resolved plan, written out plainly.
PlanRule ruleOf(const ExtraPlan& plan, int perYear) {
    auto yearsTaken = std::make_shared<std::set<int>>();
    return [plan, perYear, yearsTaken](int k, Date date) {
        if (k < plan.firstPayment || k > plan.lastPayment) return false;
        switch (plan.frequency) {
        case PlanFrequency::EveryPayment: return true;
        case PlanFrequency::Once: return k == plan.firstPayment;
        case PlanFrequency::Yearly:
            if (plan.anchor == YearlyAnchor::PaymentOfLoanYear) return (k - 1) % perYear + 1 == plan.yearlyIndex;
            return static_cast<int>(static_cast<unsigned>(date.month())) == plan.yearlyIndex &&
                   yearsTaken->insert(static_cast<int>(date.year())).second;
        }
        return false;
    };
}

PlanResult resultOf(Result<PlanResult> r) {
    if (!r) ADD_FAILURE() << r.error().field << ": " << r.error().message;
    return r ? std::move(r).value() : PlanResult{};
}

ExtraPlanInputs everyPayment(std::string amount, std::string first, std::string last = "") {
    ExtraPlanInputs in;
    in.amount = std::move(amount);
    in.first = std::move(first);
    in.last = std::move(last);
    return in;
}

// ---- the example loan ------------------------------------------------------------

// 100,000 at 7.5 percent for 30 years, $200 with every payment from payment 13:
// the plan gives what typing $200 into every box of years 2 to the payoff gives.
TEST(ExtraPlan, TwoHundredFromPayment13IsWhatTypingItInGives) {
    const MainInputs main = homeLoan();
    const LoanFile loan = newLoan(main).file;
    const PlanResult r = resultOf(applyPlan(loan, everyPayment("200", "13"), main, us(), today()));
    ASSERT_FALSE(r.file.records.empty());

    const LoanFile typed = typeYearByYear(
        loan, main, [](int k, Date) { return k >= 13; }, money("200"), false);
    EXPECT_EQ(writeLoanFile(r.file), writeLoanFile(typed));

    // Year 1 stays as New Loan Calculation wrote it.
    for (int k = 0; k < 12; ++k) EXPECT_EQ(recordLine(r.file.records[k]), recordLine(loan.records[k]));
    EXPECT_EQ(r.firstYear, 2);
    EXPECT_EQ(r.before.payoffPayment, 360);
    EXPECT_EQ(ft(r.before.interestSaved), "0");
    // Pinned from the typed file above (a pin of today's output, standing
    // beside the comparison): paid off with the reduced payment 200 in
    // July 2014, 160 months sooner; the interest is 76,790.3213 against the
    // 151,717.2283 of an update without extras.
    EXPECT_EQ(recordLine(r.file.records.back()),
              "\"Year 17\",\"Payment 200\",#2014-07-10#,7.5,46.6358,1.5319,45.1039,200,0\r\n");
    EXPECT_EQ(monthsSooner(r), 160);
    EXPECT_EQ(ft(r.after.totalInterest), "76790.3213");
    // Two definitions of what the plan saves. The summary's interest saved is
    // the payment without prepayments of the worked example, 251,717.2231,
    // less the amount and the interest paid: 251717.2231 - 100000 - 76790.3213.
    EXPECT_EQ(ft(r.after.interestSaved), "74926.9018");
    // The effect line compares the interest of the two files' summaries: the
    // new loan's is 360 whole-cent payments of 699.21 less the amount,
    // 151,715.60, and 151715.60 - 76790.3213 = 74925.2787, shown as $74,925.28.
    EXPECT_EQ(ft(r.before.totalInterest), "151715.6");
    EXPECT_EQ(r.yearsUpdated, 16);
    EXPECT_EQ(r.extrasWritten, 200 - 12);
    EXPECT_EQ(planEffectLines(r, us()),
              (std::vector<std::string>{
                  "With the plan the loan is paid off 160 months sooner, in Jul. 2014 instead of Nov. 2027.",
                  "Interest saved by the plan: $74,926.91."}));
    // One saving: the records' interest now (151,717.2283, the worked example's sum)
    // less with the plan, beside the two totals it is the difference of. The
    // summary's 151,715.60 for the new loan counts whole-cent payments and is
    // not what the saving is taken from.
    EXPECT_EQ(ft(r.before.interestPaid), "151717.2283");
    EXPECT_EQ(ft(r.after.interestPaid), "76790.3213");
    EXPECT_EQ(ft(interestSavedByPlan(r)), "74926.907");
    EXPECT_EQ(ft(r.before.totalInterest), "151715.6");
}

// Under German settings the boxes show "1.234,56 €": the plan still gives
// what typing it in those boxes gives, for each kind, adding to stored
// extras of the first year and replacing them.
TEST(ExtraPlan, UnderGermanSettingsThePlanIsWhatTypingItInGives) {
    const LocaleRules de(*namedLocaleSettings("de_DE"));
    for (const StatedKind& kind :
         {StatedKind(LoanKind::Fixed), StatedKind(LoanKind::Adjustable), StatedKind(LoanKind::Biweekly)}) {
        MainInputs main = homeLoan(kind);
        main.amount = "100000";
        main.rate = "7,5";
        main.start = "1997-11-10";
        auto created = newLoanCalculation(main, de, today());
        ASSERT_TRUE(created.ok()) << created.error().message;
        const LoanFile loan = created.value().file;
        for (const bool replace : {false, true}) {
            ExtraPlanInputs in = everyPayment("1.234,56", "3");
            in.replace = replace;
            const PlanResult r = resultOf(applyPlan(loan, in, main, de, today()));
            const LoanFile typed = typeYearByYear(
                loan, main, [](int k, Date) { return k >= 3; }, money("1234.56"), replace, de);
            EXPECT_EQ(writeLoanFile(r.file), writeLoanFile(typed)) << kind.text() << replace;
        }
    }
}

// ---- the property: plan = typing, over generated loans and plans ---------------

struct Generator {
    std::mt19937_64 rng;
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }
};

MainInputs generatedLoan(Generator& g, const StatedKind& kind) {
    MainInputs in;
    in.loanName = "Generated";
    in.kind = kind;
    in.amount = std::to_string(g.between(5, 900) * 1000 + g.between(0, 99));
    static const char* const kRates[] = {"0", "3.25", "5", "6.875", "7.5", "9.99", "14"};
    in.rate = kRates[g.between(0, 6)];
    in.unitYears = g.chance(0.7);
    if (in.unitYears) in.term = std::to_string(g.between(1, 30));
    else in.term = std::to_string(isBiweeklyKind(kind) ? g.between(20, 780) : g.between(10, 360));
    // Days late in the month make the update's chained dates differ from the anchored ones.
    static const int kDays[] = {1, 10, 28, 29, 30, 31};
    in.start = std::to_string(g.between(1, 12)) + "/" + std::to_string(kDays[g.between(0, 5)]) + "/" +
               std::to_string(g.between(1990, 2030));
    return in;
}

// An earlier update of a random year: typed extras, and for an adjustable loan a new rate.
LoanFile withEarlierEdits(Generator& g, LoanFile file, const MainInputs& main) {
    const int rows = isBiweeklyKind(main.kind) ? kBiweeklyRows : kMonthlyRows;
    const int years = file.records.back().year();
    const YearViewModel view = openYearView(file, paymentsBeforeYear(g.between(1, years), rows), rows, us());
    YearWindowInputs window;
    window.firstPaymentNumber = view.rows.front().number;
    window.remainingPrincipal = view.remainingPrincipal;
    window.rate = main.kind == LoanKind::Adjustable ? std::string("8.25") : view.rate;
    window.payment = view.payment;
    for (const auto& row : view.rows) window.extras.push_back(g.chance(0.3) ? "$150.00" : row.extra);
    window.extras.resize(static_cast<std::size_t>(rows));
    Result<UpdateOutcome> r = updateSchedule(file, main, window, us(), today());
    return updatedFile(r) ? *updatedFile(r) : file;
}

ExtraPlanInputs generatedPlan(Generator& g, int records, int perYear) {
    ExtraPlanInputs in;
    in.amount = g.chance(0.1) ? "0" : std::to_string(g.between(1, 3000)) + "." + std::to_string(g.between(10, 99));
    in.frequency = static_cast<PlanFrequency>(g.between(0, 2));
    in.anchor = g.chance(0.5) ? YearlyAnchor::PaymentOfLoanYear : YearlyAnchor::CalendarMonth;
    in.yearlyIndex = g.chance(0.3) ? 0 : g.between(1, in.anchor == YearlyAnchor::CalendarMonth ? 12 : perYear);
    const int first = g.between(1, records);
    in.first = std::to_string(first);
    if (g.chance(0.5)) in.last = std::to_string(g.between(first, records + perYear));
    in.replace = g.chance(0.3);
    return in;
}

struct PropertyCounts {
    int plans = 0;
    int refused = 0;
    int onePass = 0;  // loans the plan computes in one pass: no extras stored after its first year
    std::map<PlanFrequency, int> byFrequency;
};

void checkPlansOfKind(const std::string& kindText, std::uint64_t seed, int loans, PropertyCounts& counts) {
    const StatedKind kind = StatedKind::fromText(kindText);
    Generator g{std::mt19937_64(seed)};
    for (int i = 0; i < loans; ++i) {
        const MainInputs main = generatedLoan(g, kind);
        auto created = newLoanCalculation(main, us(), today());
        if (!created.ok()) continue;
        LoanFile loan = created.value().file;
        if (g.chance(0.5)) loan = withEarlierEdits(g, loan, main);

        const ExtraPlanInputs in = generatedPlan(g, loan.records.back().number(), paymentsPerYear(kind));
        auto plan = readExtraPlan(in, loan, us(), today());
        if (!plan) {
            ++counts.refused;
            continue;
        }
        const ExtraPlan& resolved = plan.value();
        auto applied = applyPlan(loan, resolved, main, us(), today());
        const PlanResult r = resultOf(applied);
        const LoanFile typed =
            typeYearByYear(loan, main, ruleOf(resolved, paymentsPerYear(kind)), resolved.amount, resolved.replace);
        ASSERT_EQ(writeLoanFile(r.file), writeLoanFile(typed))
            << kindText << " loan " << main.amount << " at " << main.rate << " for " << main.term
            << (main.unitYears ? " years" : " payments") << " from " << main.start << "; plan " << in.amount
            << " frequency " << static_cast<int>(in.frequency) << " anchor " << static_cast<int>(in.anchor) << " index "
            << in.yearlyIndex << " from " << in.first << " to " << in.last << (in.replace ? " replacing" : " adding");
        ++counts.plans;
        ++counts.byFrequency[resolved.frequency];
        const int perYear = paymentsPerYear(kind);
        const int endOfFirstYear = perYear * ((resolved.firstPayment - 1) / perYear + 1);
        if (std::none_of(loan.records.begin(), loan.records.end(), [&](const PaymentRecord& rec) {
                return rec.number() > endOfFirstYear && rec.extra != Money();
            }))
            ++counts.onePass;
    }
}

class PlanProperty : public ::testing::TestWithParam<std::string> {};

TEST_P(PlanProperty, ThePlanGivesTheFileThatTypingItYearByYearGives) {
    PropertyCounts counts;
    ASSERT_NO_FATAL_FAILURE(checkPlansOfKind(GetParam(), std::hash<std::string>{}(GetParam()), 48, counts));
    // Enough plans of each frequency were compared, not only refused, both
    // those computed in one pass and those typed in year by year.
    EXPECT_GE(counts.plans, 24) << "refused " << counts.refused;
    EXPECT_GE(counts.onePass, 8);
    EXPECT_GE(counts.plans - counts.onePass, 4);
    for (PlanFrequency f : {PlanFrequency::EveryPayment, PlanFrequency::Yearly, PlanFrequency::Once})
        EXPECT_GE(counts.byFrequency[f], 1) << static_cast<int>(f);
}

INSTANTIATE_TEST_SUITE_P(EachKind, PlanProperty, ::testing::Values("Fixed Rate", "Adjustable Rate", "Biweekly"),
                         [](const auto& info) {
                             std::string name = info.param;
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

// ---- files whose records are not numbered from 1 --------------------------------

// An old or hand-edited file may start at another number or leave numbers
// out. The plan is still what typing it year by year gives, and where the
// records from the plan's first year on count up from its first payment and
// none before has a later number, it is computed in one pass (linear in the
// payments, as for a file numbered from 1). The plan runs from payment 37 to
// 200, so that no window before year 4 shows one of its numbers.
TEST(ExtraPlan, OnAFileNotNumberedFromOneThePlanIsWhatTypingItInGives) {
    const MainInputs main = homeLoan();
    const LoanFile loan = newLoan(main).file;
    LoanFile startsAtFive = loan;  // the first four payments cut out
    startsAtFive.records.erase(startsAtFive.records.begin(), startsAtFive.records.begin() + 4);
    LoanFile gapInYearTwo = loan;  // payment 13 left out
    gapInYearTwo.records.erase(gapInYearTwo.records.begin() + 12);
    LoanFile laterNumberBefore = loan;  // payment 21 numbered 300
    laterNumberBefore.records[20].setPaymentNumber(300);
    LoanFile gapInTheYear = loan;  // payment 40 left out: the years from 4 on are not counted
    gapInTheYear.records.erase(gapInTheYear.records.begin() + 39);

    struct Case {
        const char* name;
        const LoanFile& file;
        bool onePass;
    };
    const Case cases[] = {{"starts at 5", startsAtFive, true},
                          {"no payment 13", gapInYearTwo, true},
                          {"payment 21 numbered 300", laterNumberBefore, false},
                          {"no payment 40", gapInTheYear, false}};
    const auto untouched = [](const YearBeforeTyping& year) { return std::optional<std::vector<Money>>(year.extras); };
    for (const Case& c : cases) {
        EXPECT_EQ(updateYearsInTurn(c.file, main, {4, 5}, untouched, us(), today()).has_value(), c.onePass) << c.name;
        for (const bool replace : {false, true}) {
            ExtraPlanInputs in = everyPayment(replace ? "0" : "200", "37", "200");
            in.replace = replace;
            const PlanResult r = resultOf(applyPlan(c.file, in, main, us(), today()));
            const LoanFile typed = typeYearByYear(
                c.file, main, [](int k, Date) { return k >= 37 && k <= 200; }, money(in.amount.c_str()), replace);
            EXPECT_EQ(writeLoanFile(r.file), writeLoanFile(typed)) << c.name << (replace ? " replacing" : " adding");
            // The records before the plan's first year stay as the file holds them.
            ASSERT_GE(r.file.records.size(), 30u);
            EXPECT_EQ(recordLine(r.file.records[29]), recordLine(c.file.records[29])) << c.name;
        }
    }
}

// ---- the plan's payments ---------------------------------------------------------

std::vector<int> paymentsOf(const LoanFile& loan, const ExtraPlanInputs& in) {
    auto plan = readExtraPlan(in, loan, us(), today());
    if (!plan) {
        ADD_FAILURE() << plan.error().field << ": " << plan.error().message;
        return {};
    }
    return planPayments(loan, plan.value());
}

TEST(ExtraPlan, PaymentsByNumberDateLoanYearAndCalendarMonth) {
    const LoanFile monthly = newLoan(homeLoan()).file;  // payments on the 10th from Dec. 10, 1997
    ExtraPlanInputs in = everyPayment("100", "12/1/1998", "3/10/1999");
    EXPECT_EQ(paymentsOf(monthly, in), (std::vector<int>{13, 14, 15, 16}));  // Dec. 10, 1998 to Mar. 10, 1999

    in = everyPayment("100", "25", "49");
    in.frequency = PlanFrequency::Yearly;  // index 0: where the first payment lies in its year
    EXPECT_EQ(paymentsOf(monthly, in), (std::vector<int>{25, 37, 49}));
    in.yearlyIndex = 4;
    EXPECT_EQ(paymentsOf(monthly, in), (std::vector<int>{28, 40}));
    in.anchor = YearlyAnchor::CalendarMonth;
    in.yearlyIndex = 3;  // March: payment 4 is March 1998
    EXPECT_EQ(paymentsOf(monthly, in), (std::vector<int>{28, 40}));

    in.frequency = PlanFrequency::Once;
    EXPECT_EQ(paymentsOf(monthly, in), (std::vector<int>{25}));

    // A biweekly year holds 26 payments; a calendar month two or three: the first is taken.
    const LoanFile biweekly = newLoan(homeLoan(LoanKind::Biweekly)).file;  // Nov. 24, 1997, then every 14 days
    in = everyPayment("100", "1", "60");
    in.frequency = PlanFrequency::Yearly;
    in.yearlyIndex = 26;
    EXPECT_EQ(paymentsOf(biweekly, in), (std::vector<int>{26, 52}));
    in.anchor = YearlyAnchor::CalendarMonth;
    in.yearlyIndex = 1;
    // January 1998: payments 4 (Jan. 5) and 5 (Jan. 19); January 1999: payment 30 (Jan. 4).
    EXPECT_EQ(isoDateText(biweekly.records[3].date), "1998-01-05");
    EXPECT_EQ(isoDateText(biweekly.records[29].date), "1999-01-04");
    EXPECT_EQ(paymentsOf(biweekly, in), (std::vector<int>{4, 30, 56}));
}

TEST(ExtraPlan, AddingKeepsStoredExtrasAndReplacingOverwritesThem) {
    const MainInputs main = homeLoan();
    const LoanFile plain = newLoan(main).file;
    const LoanFile withExtras = resultOf(applyPlan(plain, everyPayment("50", "25", "36"), main, us(), today())).file;

    ExtraPlanInputs in = everyPayment("100", "30", "40");
    in.frequency = PlanFrequency::EveryPayment;
    const LoanFile added = resultOf(applyPlan(withExtras, in, main, us(), today())).file;
    in.replace = true;
    const LoanFile replaced = resultOf(applyPlan(withExtras, in, main, us(), today())).file;
    auto extraOf = [](const LoanFile& f, int k) { return ft(f.records[static_cast<std::size_t>(k - 1)].extra); };
    EXPECT_EQ(extraOf(added, 29), "50");
    EXPECT_EQ(extraOf(added, 30), "150");
    EXPECT_EQ(extraOf(added, 37), "100");
    EXPECT_EQ(extraOf(replaced, 29), "50");
    EXPECT_EQ(extraOf(replaced, 30), "100");
    EXPECT_EQ(extraOf(replaced, 41), "0");
}

// An adjustable-rate loan pays off at the end of its term; the preview says why.
TEST(ExtraPlan, AnAdjustableLoanLowersItsLaterPayments) {
    const MainInputs main = homeLoan(LoanKind::Adjustable);
    const LoanFile loan = newLoan(main).file;
    ExtraPlanInputs in = everyPayment("5000", "13");
    in.frequency = PlanFrequency::Once;
    const PlanResult r = resultOf(applyPlan(loan, in, main, us(), today()));
    ASSERT_TRUE(r.adjustable);
    EXPECT_EQ(r.after.payoffPayment, 360);
    ASSERT_TRUE(r.before.paymentAfterPlan && r.after.paymentAfterPlan);
    EXPECT_LT(*r.after.paymentAfterPlan, *r.before.paymentAfterPlan);
    const auto lines = planEffectLines(r, us());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "The loan is still paid off in Nov. 2027.");
    EXPECT_EQ(lines[2],
              "On an adjustable-rate loan extra payments lower the later payments rather than shorten the "
              "loan: the payment of loan year 3 goes from $699.21 to $661.04.");  // a pin of this run
}

// ---- refusals ----------------------------------------------------------------

struct RefusalCase {
    const char* name;
    ExtraPlanInputs inputs;
    std::string_view field;
};

TEST(ExtraPlan, PlansThatCannotBeAppliedAreRefusedNamingTheField) {
    auto yearly = [](int index, YearlyAnchor anchor) {
        ExtraPlanInputs in = everyPayment("100", "13");
        in.frequency = PlanFrequency::Yearly;
        in.anchor = anchor;
        in.yearlyIndex = index;
        return in;
    };
    const RefusalCase cases[] = {
        {"unreadable amount", everyPayment("abc", "13"), fields::kPlanAmount},
        {"empty amount", everyPayment("", "13"), fields::kPlanAmount},
        {"negative amount", everyPayment("-200", "13"), fields::kPlanAmount},
        {"fraction of a cent", everyPayment("200.005", "13"), fields::kPlanAmount},
        {"first after last", everyPayment("200", "40", "30"), fields::kPlanLast},
        {"first beyond the term", everyPayment("200", "361"), fields::kPlanFirst},
        {"first not a date", everyPayment("200", "soon"), fields::kPlanFirst},
        {"last date before every payment", everyPayment("200", "1", "1/1/1990"), fields::kPlanLast},
        {"first date after every payment", everyPayment("200", "1/1/2040"), fields::kPlanFirst},
        {"payment 13 of a monthly year", yearly(13, YearlyAnchor::PaymentOfLoanYear), fields::kPlanYearlyPayment},
        {"month 0 is fine, month 13 is not", yearly(13, YearlyAnchor::CalendarMonth), fields::kPlanYearlyMonth},
        {"a yearly plan on no payment",
         [] {
             ExtraPlanInputs in = everyPayment("100", "13", "14");
             in.frequency = PlanFrequency::Yearly;
             in.yearlyIndex = 5;
             return in;
         }(),
         fields::kPlanFrequency},
    };
    const LoanFile loan = newLoan(homeLoan()).file;
    for (const RefusalCase& c : cases) {
        auto r = readExtraPlan(c.inputs, loan, us(), today());
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error().field, c.field) << c.name << ": " << r.error().message;
    }
    EXPECT_EQ(readExtraPlan(everyPayment("-200", "13"), loan, us(), today()).error().message,
              "The Amount cannot be negative; \"-200\" was entered.");
}

TEST(ExtraPlan, APlanAfterThePayoffIsRefused) {
    const MainInputs main = homeLoan();
    // $10,000 with payment 25 pays the loan off with payment 273.
    ExtraPlanInputs once = everyPayment("10000", "25");
    once.frequency = PlanFrequency::Once;
    const LoanFile shorter = resultOf(applyPlan(newLoan(main).file, once, main, us(), today())).file;
    ASSERT_EQ(shorter.records.back().number(), 273);
    auto r = readExtraPlan(everyPayment("200", "274"), shorter, us(), today());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().field, fields::kPlanFirst);
    EXPECT_EQ(r.error().message,
              "The loan is paid off with payment 273 (August 10, 2020): the plan's first payment 274 comes after it.");
    // Without a first payment the plan starts with the first payment due on or after today (2024): none.
    r = readExtraPlan(everyPayment("200", ""), shorter, us(), today());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().field, fields::kPlanFirst);
}

// ---- the command on the program folder -------------------------------------------

TEST(ExtraPlan, RunPlanKeepsTheFileBeforeThePlanAsTheUndoCopy) {
    faults::TempFolder dir;
    ProgramFolder folder(dir.path());
    const MainInputs main = homeLoan();
    const std::string before = writeLoanFile(newLoan(main).file);
    ASSERT_TRUE(folder.replaceWorkFileKeepingUndo(before).ok());

    ExtraPlanInputs in = everyPayment("2000", "13");
    in.frequency = PlanFrequency::Yearly;
    const auto r = runPlan(folder, in, main, us(), today());
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*folder.readWorkFile(), writeLoanFile(r->file));
    EXPECT_EQ(*folder.fs().readAll(folder.undoFile()), before);

    // A refused plan writes nothing.
    ASSERT_FALSE(runPlan(folder, everyPayment("x", "13"), main, us(), today()).ok());
    EXPECT_EQ(*folder.fs().readAll(folder.undoFile()), before);
}

}  // namespace extra_plan_test
}  // namespace quorvale
