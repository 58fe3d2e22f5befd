// SPDX-License-Identifier: GPL-3.0-or-later
// Comparing options: each option's schedule must be the file the command it
// stands for writes, and its figures must add up from that file's records.

#include "engine/Compare.h"
#include "engine/ExtraPlan.h"
#include "engine/NamedLocales.h"
#include "engine/Rounding.h"
#include "engine/ScheduleCsv.h"
#include "engine/Update.h"
#include "engine/YearPage.h"
#include "engine/tests/LoanExamples.h"
#include "engine/tests/TestValues.h"

#include <gtest/gtest.h>

#include <random>

namespace quorvale {
// Named, not anonymous: the sources are compiled in combined batches.
namespace compare_test {

using namespace examples;
using test_values::ymd;

Comparison comparisonOf(Result<Comparison> r) {
    if (!r) ADD_FAILURE() << r.error().field << ": " << r.error().message;
    return r ? std::move(r).value() : Comparison{};
}

CompareOptionInputs refinanceAt(std::string rate, std::string term, std::string costs = "", bool added = false) {
    CompareOptionInputs o;
    o.kind = CompareKind::Refinance;
    o.rate = std::move(rate);
    o.term = std::move(term);
    o.costs = std::move(costs);
    o.costsAdded = added;
    return o;
}

CompareOptionInputs withAmount(CompareKind kind, std::string amount, std::string fee = "") {
    CompareOptionInputs o;
    o.kind = kind;
    o.amount = std::move(amount);
    o.costs = std::move(fee);
    return o;
}

// ---- the example loan, worked by hand ---------------------------------------------

// 100,000 at 7.5 % for 30 years from 11/10/1997, after payment 60. Every figure
// comes from engine/tests/compare_seed.py, which works the schedules in Python's
// exact decimals from the loan file's rules alone.
TEST(Compare, TheExampleLoanAfterPayment60AsWorkedInExactDecimals) {
    const MainInputs main = homeLoan();
    const LoanFile loan = newLoan(main).file;
    CompareInputs in;
    in.at = 60;
    in.options = {refinanceAt("6", "25", "3000"), withAmount(CompareKind::Shorten, "10000"),
                  withAmount(CompareKind::Recast, "10000")};
    const Comparison c = comparisonOf(compareOptions(loan, main, in, us(), today()));
    ASSERT_EQ(c.options.size(), 4u);
    EXPECT_EQ(ft(c.balance), "94617.437");
    EXPECT_EQ(isoDateText(c.date), "2002-11-10");

    const CompareOutcome& keep = c.options[0];
    EXPECT_EQ(keep.payments, 300);
    EXPECT_EQ(ft(keep.interest), "115146.9213");
    EXPECT_EQ(ft(keep.paid), "209764.35");

    const CompareOutcome& refinance = c.options[1];
    EXPECT_EQ(ft(refinance.payment), "609.6215");
    EXPECT_EQ(ft(refinance.interest), "88268.9938");
    EXPECT_EQ(ft(refinance.paid), "185886.45");
    EXPECT_EQ(ft(refinance.saving), "23877.9");
    EXPECT_EQ(refinance.breakEven, 26);

    const CompareOutcome& shorter = c.options[2];
    EXPECT_EQ(shorter.payments, 228);
    EXPECT_EQ(ft(shorter.interest), "74106.1204");
    EXPECT_EQ(ft(shorter.paid), "168723.5574");
    EXPECT_EQ(ft(shorter.saving), "41040.7926");
    EXPECT_EQ(shorter.breakEven, std::nullopt);

    const CompareOutcome& lower = c.options[3];
    EXPECT_EQ(ft(lower.payment), "625.3154");
    EXPECT_EQ(ft(lower.interest), "102977.1789");
    EXPECT_EQ(ft(lower.paid), "197594.62");
    EXPECT_EQ(ft(lower.saving), "12169.73");
    EXPECT_EQ(lower.breakEven, 1);

    EXPECT_EQ(c.best, 2u);
}

// The break-even moves with the costs: added to the loan they are paid back
// with interest, so the refinance breaks even later and saves less.
TEST(Compare, CostsAddedToTheLoanBreakEvenLaterThanCostsPaidInCash) {
    const MainInputs main = homeLoan();
    const LoanFile loan = newLoan(main).file;
    CompareInputs in;
    in.at = 60;
    in.options = {refinanceAt("6", "25", "3000"), refinanceAt("6", "25", "3000", true),
                  refinanceAt("7.5", "25", "3000")};
    const Comparison c = comparisonOf(compareOptions(loan, main, in, us(), today()));
    ASSERT_EQ(c.options.size(), 4u);
    EXPECT_LT(c.options[2].saving, c.options[1].saving);
    EXPECT_GT(*c.options[2].breakEven, *c.options[1].breakEven);
    EXPECT_EQ(c.options[2].upFront, Money());
    EXPECT_EQ(c.options[2].file.header.amount, c.balance + Money::fromWhole(3000));
    // The same rate and term only costs the costs: it never breaks even.
    EXPECT_LT(c.options[3].saving, Money());
    EXPECT_EQ(c.options[3].breakEven, std::nullopt);
}

// The default N is the last payment dated on or before today.
TEST(Compare, TheDefaultPaymentIsTheLastDatedOnOrBeforeToday) {
    const LoanFile loan = newLoan(homeLoan()).file;  // payments on the 10th from 12/10/1997
    EXPECT_EQ(lastPaymentOnOrBefore(loan, ymd(1997, 12, 9)), 0);
    EXPECT_EQ(lastPaymentOnOrBefore(loan, ymd(1997, 12, 10)), 1);
    EXPECT_EQ(lastPaymentOnOrBefore(loan, ymd(2002, 11, 9)), 59);
    EXPECT_EQ(lastPaymentOnOrBefore(loan, ymd(2040, 1, 1)), 360);
    const Comparison c = comparisonOf(compareOptions(loan, homeLoan(), {}, us(), ymd(2002, 11, 10)));
    EXPECT_EQ(c.at, 60);
    const Comparison first = comparisonOf(compareOptions(loan, homeLoan(), CompareInputs{0, {}}, us(), today()));
    EXPECT_EQ(first.balance, Money::fromWhole(100000));
    EXPECT_EQ(first.date, loan.header.start);
    EXPECT_EQ(first.options[0].payments, 360);
}

// ---- refusals name the box ------------------------------------------------------------

TEST(Compare, RefusalsNameTheBox) {
    const MainInputs main = homeLoan();
    const LoanFile loan = newLoan(main).file;
    struct Case {
        std::optional<int> at;
        CompareOptionInputs option;
        std::string_view field;
        std::string words;
    };
    const Case cases[] = {
        {360, withAmount(CompareKind::Extra, "100"), fields::kCompareAt, "paid off with payment 360"},
        {-1, withAmount(CompareKind::Extra, "100"), fields::kCompareAt, "from 0 to 359, not -1"},
        {60, refinanceAt("six", "25"), fields::kCompareRate, "\"six\" is not a number"},
        {60, refinanceAt("-1", "25"), fields::kCompareRate, "cannot be negative"},
        {60, refinanceAt("6", "0"), fields::kCompareTerm, ""},
        {60, refinanceAt("6", "5000"), fields::kCompareTerm, ""},
        {60, refinanceAt("6", "25", "3.001"), fields::kCompareCosts, "more than two decimals"},
        {60, withAmount(CompareKind::Shorten, "94617.44"), fields::kCompareLumpSum, "more than the balance $94,617.44"},
        // All but a cent of it leaves less than a cent to lend.
        {60, withAmount(CompareKind::Recast, "94617.43"), fields::kCompareLumpSum, "must be at least"},
        {60, withAmount(CompareKind::Recast, "94617.44"), fields::kCompareLumpSum, "leaves nothing"},
        {60, withAmount(CompareKind::Recast, "100", "-5"), fields::kCompareFee, "cannot be negative"},
        {60, withAmount(CompareKind::Extra, "lots"), fields::kCompareExtra, "\"lots\" is not an amount"},
    };
    for (const Case& c : cases) {
        auto r = compareOptions(loan, main, CompareInputs{c.at, {c.option}}, us(), today());
        if (c.words.empty() && r) continue;  // within the limits: computed
        ASSERT_FALSE(r.ok()) << c.field;
        EXPECT_EQ(r.error().field, c.field) << r.error().message;
        EXPECT_NE(r.error().message.find(c.words), std::string::npos) << r.error().message;
    }
    // A term of 5000 years or of none is refused by the new loan.
    EXPECT_FALSE(compareOptions(loan, main, CompareInputs{60, {refinanceAt("6", "5000")}}, us(), today()).ok());
    EXPECT_FALSE(compareOptions(loan, main, CompareInputs{60, {refinanceAt("6", "0")}}, us(), today()).ok());
}

// The boxes read in the locale's forms: German inputs give the US figures.
TEST(Compare, BoxesReadInTheLocalesForms) {
    const MainInputs main = homeLoan();
    const LoanFile loan = newLoan(main).file;
    const LocaleRules de(*namedLocaleSettings("de_DE"));
    MainInputs panel = main;  // the German panel
    panel.amount = "100.000,00 €";
    panel.rate = "7,5";
    panel.start = "10.11.1997";
    const CompareInputs us_in{60,
                              {refinanceAt("6.25", "22.5", "3,000.50"), withAmount(CompareKind::Extra, "1,250.75")}};
    const CompareInputs de_in{60,
                              {refinanceAt("6,25", "22,5", "3.000,50"), withAmount(CompareKind::Extra, "1.250,75")}};
    const Comparison a = comparisonOf(compareOptions(loan, main, us_in, us(), today()));
    const Comparison b = comparisonOf(compareOptions(loan, panel, de_in, de, today()));
    ASSERT_EQ(a.options.size(), b.options.size());
    for (std::size_t i = 0; i < a.options.size(); ++i) {
        EXPECT_EQ(a.options[i].paid, b.options[i].paid) << i;
        EXPECT_EQ(writeLoanFile(a.options[i].file), writeLoanFile(b.options[i].file)) << i;
    }
}

// ---- the property: each option is its command, over generated loans ---------------

struct Dice {
    std::mt19937_64 rng;
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }
    std::string cents(int lo, int hi) {
        return std::to_string(between(lo, hi)) + "." + std::to_string(between(10, 99));
    }
};

MainInputs rolledLoan(Dice& d, LoanKind kind) {
    MainInputs in;
    in.loanName = "Rolled";
    in.kind = kind;
    in.amount = std::to_string(d.between(20, 800) * 1000);
    static const char* const kRates[] = {"0", "4.125", "6", "7.5", "11"};
    in.rate = kRates[d.between(0, 4)];
    in.unitYears = d.chance(0.7);
    in.term = in.unitYears ? std::to_string(d.between(5, 30))
                           : std::to_string(kind == LoanKind::Biweekly ? d.between(60, 780) : d.between(30, 360));
    static const int kDays[] = {1, 15, 29, 31};
    in.start = std::to_string(d.between(1, 12)) + "/" + std::to_string(kDays[d.between(0, 3)]) + "/" +
               std::to_string(d.between(1995, 2025));
    return in;
}

// The window on the year that holds payment `number`, as it shows it.
struct OpenYear {
    YearViewModel view;
    YearWindowInputs window;
    std::size_t row = 0;
};

OpenYear openYearOf(const LoanFile& file, int number) {
    const int perYear = paymentsPerYear(file.header.kind);
    const int rows = isBiweeklyKind(file.header.kind) ? kBiweeklyRows : kMonthlyRows;
    OpenYear y;
    y.view = openYearView(file, paymentsBeforeYear((number - 1) / perYear + 1, perYear), rows, us());
    y.window.firstPaymentNumber = y.view.rows.front().number;
    y.window.remainingPrincipal = y.view.remainingPrincipal;
    y.window.rate = y.view.rate;
    y.window.payment = y.view.payment;
    for (const YearRowTexts& r : y.view.rows) y.window.extras.push_back(r.extra);
    y.window.extras.resize(static_cast<std::size_t>(rows));
    y.row = static_cast<std::size_t>((number - 1) % perYear);
    return y;
}

// An earlier update: extras typed into a year, and for an adjustable loan a new rate.
LoanFile withEdits(Dice& d, const LoanFile& file, const MainInputs& main) {
    OpenYear y = openYearOf(file, d.between(1, static_cast<int>(file.records.size())));
    if (main.kind == LoanKind::Adjustable) y.window.rate = "9.25";
    y.window.extras[y.row] = "$2,000.00";
    y.window.allowGrowingBalance = true;
    Result<UpdateOutcome> r = updateSchedule(file, main, y.window, us(), today());
    return updatedFile(r) ? *updatedFile(r) : file;
}

// What the user types for each option, and the file that command writes.
std::string byTheCommand(const LoanFile& loan, const MainInputs& main, const Comparison& c,
                         const CompareOptionInputs& in, const CompareOutcome& o) {
    const auto newLoanOf = [&](Money amount, std::string rate, std::string term, bool years, LoanKind kind) {
        MainInputs typed;
        typed.loanName = o.file.header.name;  // the description is the option's to choose
        typed.amount = exactAmountText(amount);
        typed.rate = std::move(rate);
        typed.term = std::move(term);
        typed.unitYears = years;
        typed.start = us().shortDate(c.date);
        typed.kind = kind;
        auto r = newLoanCalculation(typed, us(), today());
        return r ? writeLoanFile(r->file) : "refused: " + r.error().message;
    };
    switch (in.kind) {
    case CompareKind::Keep: break;
    case CompareKind::Refinance:
        return newLoanOf(c.balance + (in.costsAdded ? *us().parseMoney(in.costs) : Money()), in.rate, in.term,
                         in.termInYears, LoanKind::Fixed);
    case CompareKind::Recast: {
        const int left =
            static_cast<int>(termCounts(loan.header.unit(), loan.header.term, isBiweeklyKind(main.kind))->payments) -
            c.at;
        return newLoanOf(c.balance - *us().parseMoney(in.amount),
                         rateDisplayText(loan.records[static_cast<std::size_t>(c.at)].rate), std::to_string(left),
                         false, *main.kind.known());
    }
    case CompareKind::Shorten: {
        OpenYear y = openYearOf(loan, c.at + 1);
        y.window.extras[y.row] = in.amount;
        y.window.allowGrowingBalance = true;
        Result<UpdateOutcome> r = updateSchedule(loan, main, y.window, us(), today());
        return updatedFile(r) ? writeLoanFile(*updatedFile(r)) : "no update";
    }
    case CompareKind::Extra: {
        ExtraPlanInputs plan;
        plan.amount = in.amount;
        plan.first = std::to_string(c.at + 1);
        auto r = applyPlan(loan, plan, main, us(), today());
        return r ? writeLoanFile(r->file) : "refused: " + r.error().message;
    }
    }
    return writeLoanFile(loan);
}

// The figures from the option's records: the accounts balance, and the
// break-even is the first payment where the option's cost meets Keep's.
void expectFiguresAddUp(const Comparison& c, const CompareOutcome& o, const CompareOutcome& keep) {
    const BalancePoint& start = o.points.front();
    const BalancePoint& end = o.points.back();
    // Paid less up front is what left the balance, and the interest.
    EXPECT_EQ(o.paid - o.upFront, start.balance - end.balance + o.interest);
    EXPECT_EQ(o.paid, end.paid);
    EXPECT_EQ(o.saving, keep.paid - o.paid);
    EXPECT_EQ(o.payments + 1, static_cast<int>(o.points.size()));
    EXPECT_EQ(o.payoffDate, o.file.records.back().date);
    if (!o.breakEven || isBiweeklyKind(keep.file.header.kind) != isBiweeklyKind(o.file.header.kind)) return;
    // Same payment dates: the k-th after N of each, each held at its end.
    const auto cost = [](const std::vector<BalancePoint>& p, int k) {
        const BalancePoint& at =
            p[static_cast<std::size_t>(std::min<std::size_t>(static_cast<std::size_t>(k), p.size() - 1))];
        return at.paid + at.balance;
    };
    for (int k = 1; k < *o.breakEven; ++k) EXPECT_GT(cost(o.points, k), cost(keep.points, k)) << k;
    EXPECT_LE(cost(o.points, *o.breakEven), cost(keep.points, *o.breakEven)) << c.at;
}

struct Tally {
    std::map<CompareKind, int> compared;
};

void checkLoansOfKind(LoanKind kind, int loans, Tally& tally) {
    Dice d{std::mt19937_64(static_cast<std::uint64_t>(kind) * 7919 + 31)};
    for (int i = 0; i < loans; ++i) {
        const MainInputs main = rolledLoan(d, kind);
        auto created = newLoanCalculation(main, us(), today());
        if (!created) continue;
        LoanFile loan = created->file;
        if (d.chance(0.6)) loan = withEdits(d, loan, main);
        const int records = static_cast<int>(loan.records.size());
        CompareInputs in;
        in.at = d.between(0, records - 1);
        const Money balance =
            *in.at == 0 ? loan.header.amount : loan.records[static_cast<std::size_t>(*in.at - 1)].balance;
        const int lumpCap = static_cast<int>(std::max<std::int64_t>(balance.units() / Money::kScale - 1, 0));
        in.options = {
            refinanceAt(d.chance(0.5) ? "5.5" : "3", d.chance(0.5) ? "15" : std::to_string(d.between(12, 300)),
                        d.cents(0, 5000), d.chance(0.5)),
            withAmount(CompareKind::Shorten, std::to_string(d.between(0, lumpCap))),
            withAmount(CompareKind::Extra, d.cents(1, 900))};
        in.options[0].termInYears = in.options[0].term == "15";
        if (lumpCap > 0)
            in.options.push_back(withAmount(CompareKind::Recast, std::to_string(d.between(0, lumpCap - 1)), "250"));
        auto r = compareOptions(loan, main, in, us(), today());
        ASSERT_TRUE(r.ok()) << main.amount << " at " << main.rate << " for " << main.term << " from " << main.start
                            << " after " << *in.at << ": " << r.error().field << ": " << r.error().message;
        const Comparison& c = *r;
        EXPECT_EQ(writeLoanFile(c.options[0].file), writeLoanFile(loan));
        for (std::size_t k = 0; k < in.options.size(); ++k) {
            const CompareOutcome& o = c.options[k + 1];
            ASSERT_EQ(writeLoanFile(o.file), byTheCommand(loan, main, c, in.options[k], o))
                << compareKindName(o.kind) << ": " << main.amount << " at " << main.rate << " for " << main.term
                << " from " << main.start << " after " << *in.at;
            expectFiguresAddUp(c, o, c.options[0]);
            ++tally.compared[o.kind];
        }
    }
}

class CompareProperty : public ::testing::TestWithParam<LoanKind> {};

TEST_P(CompareProperty, EachOptionIsTheFileOfItsCommand) {
    Tally tally;
    ASSERT_NO_FATAL_FAILURE(checkLoansOfKind(GetParam(), 30, tally));
    for (CompareKind k : {CompareKind::Refinance, CompareKind::Shorten, CompareKind::Recast, CompareKind::Extra})
        EXPECT_GE(tally.compared[k], 10) << compareKindName(k);
    int total = 0;
    for (const auto& [kind, n] : tally.compared) total += n;
    RecordProperty("options_compared", total);
}

INSTANTIATE_TEST_SUITE_P(EachKind, CompareProperty,
                         ::testing::Values(LoanKind::Fixed, LoanKind::Adjustable, LoanKind::Biweekly),
                         [](const auto& info) {
                             std::string name(loanKindText(info.param));
                             return name.substr(0, name.find(' '));
                         });

}  // namespace compare_test
}  // namespace quorvale
