// SPDX-License-Identifier: GPL-3.0-or-later
// Lender rules: schedules in cents, the rules block of the loan file, updates
// that keep the rules, and the statement check.
//
// Every figure of a cents schedule comes from lender/lender_schedule.py (an
// independent schedule in Python's decimal module); the command beside each
// case gives it again.

#include "engine/Compare.h"
#include "engine/ExtraPlan.h"
#include "engine/HeaderInputs.h"
#include "engine/LenderRules.h"
#include "engine/NewLoan.h"
#include "engine/Rounding.h"
#include "engine/ScheduleMath.h"
#include "engine/StatementCheck.h"
#include "engine/Update.h"

#include "LoanExamples.h"
#include "TempFolder.h"
#include "TestValues.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace quorvale {
namespace {

using namespace examples;
using test_values::ymd;

constexpr LenderRules kCents{RoundingRule::Cents};

LenderRules centsWith(PaymentRounding p, InterestRounding i, DayCount d = DayCount::Thirty360,
                      Compounding c = Compounding::Monthly) {
    return {RoundingRule::Cents, p, i, d, c};
}

MainInputs panel(LenderRules rules, StatedKind kind = LoanKind::Fixed, std::string amount = "$100,000.00",
                 std::string rate = "7.5", std::string term = "30", std::string start = "11/10/1997") {
    MainInputs in = homeLoan(std::move(kind), std::move(term));
    in.amount = std::move(amount);
    in.rate = std::move(rate);
    in.start = std::move(start);
    in.rules = rules;
    return in;
}

struct BalanceAfter {
    int payment;
    const char* balance;
};

struct LenderCase {
    const char* name;
    MainInputs inputs;
    std::vector<BalanceAfter> balances;
    int lastPayment;
    const char* lastAmount;
};

// Payments, interest and balances in whole cents; each balance follows from
// the one before; the loan ends at 0.
void expectCentsSchedule(const LoanFile& f) {
    Money balance = f.header.amount;
    for (const PaymentRecord& r : f.records) {
        for (Money m : {r.payment, r.interest, r.principal, r.balance})
            ASSERT_EQ(m.units() % 100, 0) << "payment " << r.number() << ": " << ft(m);
        ASSERT_EQ(ft(r.principal), ft(r.payment - r.interest)) << r.number();
        balance = balance - r.principal - r.extra;
        ASSERT_EQ(ft(r.balance), ft(balance)) << r.number();
    }
    EXPECT_EQ(ft(f.records.back().balance), "0");
}

TEST(LenderSchedule, NewLoansInCentsAgreeWithTheIndependentSchedule) {
    const std::vector<LenderCase> cases{
        // lender_schedule.py 100000 7.5 360 1997-11-10 --after 1,12,60,120,240,359
        {"the seed loan, nearest and half up",
         panel(kCents),
         {{1, "99925.79"}, {12, "99078.23"}, {60, "94617.80"}, {120, "86795.89"}, {240, "58907.78"}, {359, "701.22"}},
         360,
         "705.60"},
        // ... --payment-rounding up --interest-rounding half-even --after 12,120,359
        {"payment up, interest half even",
         panel(centsWith(PaymentRounding::Up, InterestRounding::HalfEven)),
         {{12, "99078.10"}, {120, "86794.05"}, {359, "687.75"}},
         360,
         "692.05"},
        // ... --interest-rounding down --after 12,120,359
        {"interest down",
         panel(centsWith(PaymentRounding::Nearest, InterestRounding::Down)),
         {{12, "99078.15"}, {120, "86794.87"}, {359, "694.18"}},
         360,
         "698.51"},
        // lender_schedule.py 100000 7.5 780 1997-11-10 --biweekly --after 1,26,260,779
        {"biweekly",
         panel(kCents, LoanKind::Biweekly),
         {{1, "99965.89"}, {26, "99080.46"}, {260, "86819.33"}, {779, "323.25"}},
         780,
         "324.18"},
        // lender_schedule.py 100000 7.5 360 1997-11-10 --day-count actual/365 --after 1,2,12,120,359
        {"actual/365",
         panel(centsWith(PaymentRounding::Nearest, InterestRounding::HalfUp, DayCount::Actual365)),
         {{1, "99917.23"}, {2, "99854.48"}, {12, "99077.10"}, {120, "86840.51"}, {359, "1034.74"}},
         360,
         "1041.33"},
        // lender_schedule.py 100000 7.5 780 1997-11-10 --biweekly --day-count actual/365 --after 26,779:
        // fourteen days of 365 earn less than a 26th of a year, so the loan ends early.
        {"biweekly actual/365",
         panel(centsWith(PaymentRounding::Nearest, InterestRounding::HalfUp, DayCount::Actual365), LoanKind::Biweekly),
         {{26, "99059.22"}},
         775,
         "54.72"},
        // lender_schedule.py 250000 5.25 300 2020-01-15 --compounding semi-annual --after 1,12,299
        {"semi-annual compounding",
         panel(centsWith(PaymentRounding::Nearest, InterestRounding::HalfUp, DayCount::Thirty360,
                         Compounding::SemiAnnual),
               LoanKind::Fixed, "$250,000.00", "5.25", "25", "1/15/2020"),
         {{1, "249592.18"}, {12, "244987.92"}, {299, "1480.21"}},
         300,
         "1486.62"},
    };
    for (const LenderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LoanFile f = newLoan(c.inputs).file;
        ASSERT_FALSE(f.records.empty());
        ASSERT_NO_FATAL_FAILURE(expectCentsSchedule(f));
        for (const BalanceAfter& b : c.balances)
            EXPECT_EQ(ft(f.records.at(static_cast<std::size_t>(b.payment - 1)).balance), ft(money(b.balance)))
                << "after payment " << b.payment;
        EXPECT_EQ(f.records.back().number(), c.lastPayment);
        EXPECT_EQ(ft(f.records.back().payment), ft(money(c.lastAmount)));
        EXPECT_EQ(f.rules, c.inputs.rules);
    }
}

TEST(LenderSchedule, CentsSummaryAddsUpTheRecords) {
    const LoanFile f = newLoan(panel(kCents)).file;
    ASSERT_TRUE(f.summary);
    // The interest column of lender_schedule.py 100000 7.5 360 1997-11-10, summed.
    EXPECT_EQ(ft(f.summary->totalInterest), "151721.99");
    EXPECT_EQ(ft(f.summary->totalPayment), "251721.99");
    EXPECT_EQ(ft(f.summary->withoutPrepayments), "251721.99");
}

TEST(LenderSchedule, RulesThatDoNotGoTogetherAreRefusedNamingTheDialog) {
    MainInputs in = panel(
        centsWith(PaymentRounding::Nearest, InterestRounding::HalfUp, DayCount::Actual365, Compounding::SemiAnnual));
    auto r = newLoanCalculation(in, us(), today());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().field, fields::kLenderRules);
    in.rules = LenderRules{RoundingRule::Exact, PaymentRounding::Up};
    r = newLoanCalculation(in, us(), today());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().field, fields::kLenderRules);
}

TEST(LenderSchedule, RoundingOfAQuotientToCents) {
    using schedule::centsOfQuotient;
    // 2.5 cents, 3.5 cents, 2.4 cents and -2.5 cents under each interest rule.
    struct Case {
        std::int64_t numerator, denominator;
        InterestRounding rule;
        const char* cents;
    };
    const Case cases[] = {
        {25, 10, InterestRounding::HalfUp, ".03"},   {25, 10, InterestRounding::HalfEven, ".02"},
        {35, 10, InterestRounding::HalfEven, ".04"}, {25, 10, InterestRounding::Down, ".02"},
        {24, 10, InterestRounding::HalfUp, ".02"},   {-25, 10, InterestRounding::HalfUp, "-.02"},
        {-25, 10, InterestRounding::Down, "-.03"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ft(centsOfQuotient(c.numerator, c.denominator, c.rule)), c.cents) << c.numerator;
    EXPECT_EQ(ft(schedule::paymentInCents(money("699.2145"), PaymentRounding::Nearest)), "699.21");
    EXPECT_EQ(ft(schedule::paymentInCents(money("699.2145"), PaymentRounding::Up)), "699.22");
    EXPECT_EQ(ft(schedule::paymentInCents(money("699.22"), PaymentRounding::Up)), "699.22");
    EXPECT_EQ(ft(schedule::paymentInCents(money("699.215"), PaymentRounding::Nearest)), "699.22");
}

// ---- the rules block of the file ----------------------------------------------

std::string goldenFile(const char* name) { return faults::slurp(std::filesystem::path(QUORVALE_TEST_DATA) / name); }

TEST(LenderRulesFile, AnExactLoanWritesNoBlockAndReadsAsExact) {
    const std::string golden = goldenFile("home-100000-7.5-30y.qvr");
    EXPECT_EQ(golden.find("Lender Rules"), std::string::npos);
    const auto read = readLoanFile(golden);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->rules, kExactRules);
    EXPECT_EQ(writeLoanFile(*read), golden);
}

TEST(LenderRulesFile, TheBlockFollowsTheSummaryAndIsReadBack) {
    // The program's output kept to catch a change; its figures are those of
    // the independent schedule (NewLoansInCentsAgreeWithTheIndependentSchedule).
    const std::string golden = goldenFile("home-100000-7.5-30y-cents.qvr");
    EXPECT_EQ(writeLoanFile(newLoan(panel(kCents)).file), golden);
    const auto lines = linesOf(golden);
    ASSERT_GE(lines.size(), 6u);
    const std::vector<std::string> block(lines.end() - 6, lines.end());
    EXPECT_EQ(block,
              (std::vector<std::string>{R"("Lender Rules")", R"("Rounding: ","cents")",
                                        R"("Payment Rounding: ","nearest")", R"("Interest Rounding: ","half-up")",
                                        R"("Day Count: ","30/360")", R"("Compounding: ","monthly")"}));
    EXPECT_EQ(lines[lines.size() - 7], R"("Interest Saved($): ",0)");
    for (const auto& read : {readLoanFile(golden), readLoanFileItemByItem(golden)}) {
        ASSERT_TRUE(read) << read.error().message;
        EXPECT_EQ(read->rules, kCents);
        EXPECT_EQ(writeLoanFile(*read), golden);
    }
    const LenderRules other = centsWith(PaymentRounding::Up, InterestRounding::Down, DayCount::Actual365);
    LoanFile f = *readLoanFile(golden);
    f.rules = other;
    EXPECT_EQ(readLoanFile(writeLoanFile(f))->rules, other);
}

TEST(LenderRulesFile, TheReaderThatStopsAtTheSummaryReadsAFileWithTheBlock) {
    // What the program read before loans had rules: everything up to the
    // summary, nothing after it. The loan reads the same, only exact.
    const std::string golden = goldenFile("home-100000-7.5-30y-cents.qvr");
    const auto withRules = readLoanFile(golden);
    const auto toSummary = readLoanFileToSummary(golden);
    ASSERT_TRUE(withRules);
    ASSERT_TRUE(toSummary) << toSummary.error().message;
    EXPECT_EQ(toSummary->rules, kExactRules);
    LoanFile same = *withRules;
    same.rules = kExactRules;
    EXPECT_EQ(writeLoanFile(*toSummary), writeLoanFile(same));
    // The block is the only difference of the bytes.
    EXPECT_EQ(writeLoanFile(*toSummary) + lenderRulesLines(kCents), golden);
}

TEST(LenderRulesFile, ThePanelTakesTheRulesAtTheEndOfAnOpenedFile) {
    const std::string cents = goldenFile("home-100000-7.5-30y-cents.qvr");
    EXPECT_EQ(lenderRulesAtEnd(cents), kCents);
    EXPECT_EQ(readHeaderInputs(cents, us()).rules, kCents);
    EXPECT_EQ(lenderRulesAtEnd(goldenFile("home-100000-7.5-30y.qvr")), kExactRules);
    std::string unknown = cents;
    unknown.replace(unknown.find("\"cents\""), 7, "\"pence\"");
    EXPECT_EQ(lenderRulesAtEnd(unknown), kExactRules);
    MainInputs in;
    applyHeaderInputs(readHeaderInputs(cents, us()), in);
    EXPECT_EQ(in.rules, kCents);
}

TEST(LenderRulesFile, AnUnknownRuleIsRefusedAndOtherTextAfterTheSummaryIgnored) {
    const std::string golden = goldenFile("home-100000-7.5-30y-cents.qvr");
    std::string unknown = golden;
    unknown.replace(unknown.find("\"half-up\""), 9, "\"ceiling\"");
    const auto refused = readLoanFile(unknown);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().message.find("Interest Rounding: ceiling"), std::string::npos) << refused.error().message;
    std::string conflicting = golden;
    conflicting.replace(conflicting.find("\"30/360\""), 8, "\"actual/365\"");
    conflicting.replace(conflicting.find("\"monthly\""), 9, "\"semi-annual\"");
    EXPECT_FALSE(readLoanFile(conflicting));
    // As before: whatever follows the summary and is not the block stays unread.
    const std::string exact = goldenFile("home-100000-7.5-30y.qvr");
    const auto trailing = readLoanFile(exact + "\"A note\"\r\n");
    ASSERT_TRUE(trailing);
    EXPECT_EQ(trailing->rules, kExactRules);
}

// ---- updates under the stored rules ----------------------------------------------

YearWindowInputs unchangedWindow(const LoanFile& f, int year) {
    const int perYear = paymentsPerYear(f.header.kind);
    const int before = perYear * (year - 1);
    const PaymentRecord& first = f.records.at(static_cast<std::size_t>(before));
    return window(first.number(), us().currency(first.payment), perYear, rateDisplayText(first.rate));
}

TEST(LenderUpdate, AnUpdateWithoutChangeGivesBackTheSameBytes) {
    std::mt19937 random(35);
    const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    const std::vector<LenderRules> rules = candidateRuleSets();
    for (int i = 0; i < 24; ++i) {
        const bool biweekly = pick(0, 3) == 0;
        const int years = pick(2, 30);
        const std::string amount = std::to_string(pick(20, 900) * 1000 + pick(0, 99));
        const std::string rate = std::to_string(pick(1, 14)) + "." + std::to_string(pick(0, 9));
        const std::string start =
            std::to_string(pick(1, 12)) + "/" + std::to_string(pick(1, 28)) + "/" + std::to_string(pick(1990, 2030));
        const LenderRules r = rules[static_cast<std::size_t>(pick(1, static_cast<int>(rules.size()) - 1))];
        const MainInputs in =
            panel(r, biweekly ? LoanKind::Biweekly : LoanKind::Fixed, amount, rate, std::to_string(years), start);
        const LoanFile loan = newLoan(in).file;
        const int lastYear = loan.records.back().year();
        const int year = pick(1, lastYear);
        std::string trace = amount;
        trace += " at " + rate;
        trace += " for " + std::to_string(years);
        trace += " from " + start;
        trace += ", year " + std::to_string(year);
        trace += ", " + rulesSummary(r);
        SCOPED_TRACE(trace);
        MainInputs panelNow = in;
        panelNow.rules = kExactRules;  // the loan's own rules hold, not the panel's
        auto result = updateSchedule(loan, panelNow, unchangedWindow(loan, year), us(), today());
        ASSERT_TRUE(result) << result.error().message;
        const LoanFile* f = updatedFile(result);
        ASSERT_TRUE(f);
        EXPECT_EQ(writeLoanFile(*f), writeLoanFile(loan));
    }
}

TEST(LenderUpdate, AnExtraPaymentUnderCentsEndsInCentsAtZero) {
    const LoanFile loan = newLoan(panel(kCents)).file;
    YearWindowInputs w = unchangedWindow(loan, 3);
    w.extras[0] = "$10,000.00";
    auto result = updateSchedule(loan, panel(kExactRules), w, us(), today());
    ASSERT_TRUE(result);
    const LoanFile& f = *updatedFile(result);
    ASSERT_NO_FATAL_FAILURE(expectCentsSchedule(f));
    EXPECT_EQ(f.rules, kCents);
    EXPECT_LT(f.records.size(), 300u);
    EXPECT_GT(f.summary->interestSaved, money("40000"));
    EXPECT_EQ(ft(f.summary->withoutPrepayments), "251721.99");  // the level schedule's total, as above
}

TEST(LenderUpdate, APlanKeepsTheRulesAndTheCents) {
    const LoanFile loan = newLoan(panel(kCents, LoanKind::Biweekly)).file;
    ExtraPlanInputs plan;
    plan.amount = "$100.00";
    plan.first = "27";
    plan.last = "130";
    auto result = applyPlan(loan, plan, panel(kExactRules, LoanKind::Biweekly), us(), today());
    ASSERT_TRUE(result) << result.error().message;
    EXPECT_EQ(result->file.rules, kCents);
    ASSERT_NO_FATAL_FAILURE(expectCentsSchedule(result->file));
    EXPECT_EQ(ft(result->file.records.at(26).extra), "100");
}

TEST(LenderUpdate, EveryOptionOfACompareKeepsTheRules) {
    const MainInputs main = panel(kCents);
    const LoanFile loan = newLoan(main).file;
    CompareInputs in;
    in.at = 60;
    for (CompareKind kind : {CompareKind::Refinance, CompareKind::Shorten, CompareKind::Recast, CompareKind::Extra}) {
        CompareOptionInputs o;
        o.kind = kind;
        o.rate = "6";
        o.term = "25";
        o.amount = kind == CompareKind::Extra ? "100" : "10000";
        in.options.push_back(o);
    }
    auto c = compareOptions(loan, main, in, us(), today());
    ASSERT_TRUE(c) << c.error().message;
    ASSERT_EQ(c->options.size(), 5u);
    for (const CompareOutcome& o : c->options) {
        EXPECT_EQ(o.file.rules, kCents) << static_cast<int>(o.kind);
        ASSERT_NO_FATAL_FAILURE(expectCentsSchedule(o.file));
    }
}

// ---- the statement check -----------------------------------------------------------

TEST(StatementCheckTest, FindsTheRuleSetOfAGeneratedLenderSchedule) {
    const LoanFile exact = newLoan(panel(kExactRules)).file;
    const Date date = ymd(2007, 12, 1);  // payment 120 falls on 11/10/2007
    for (const LenderRules& lender : candidateRuleSets()) {
        SCOPED_TRACE(rulesSummary(lender));
        const LoanFile statementLoan = newLoan(panel(lender)).file;
        const PaymentRecord& paid = statementLoan.records.at(119);
        Money interestThisYear;
        for (const auto& r : statementLoan.records)
            if (r.date.year() == date.year() && r.date <= date) interestThisYear += r.interest;
        auto check = checkStatement(exact, {date, paid.balance, interestThisYear}, us());
        ASSERT_TRUE(check) << check.error().message;
        EXPECT_EQ(check->payment, 120);
        EXPECT_EQ(ft(check->scheduleBalance), ft(exact.records.at(119).balance));
        EXPECT_EQ(ft(check->difference), ft(paid.balance - exact.records.at(119).balance));
        ASSERT_TRUE(check->matched);
        const auto own = std::find_if(check->ruleSets.begin(), check->ruleSets.end(),
                                      [&](const RuleSetFigures& f) { return f.rules == lender; });
        ASSERT_NE(own, check->ruleSets.end());
        EXPECT_TRUE(own->matches);
        EXPECT_EQ(ft(own->balance), ft(paid.balance));
        // Another rule set may give the same figures (halves are rare); the first that does is chosen.
        const auto first = std::find_if(check->ruleSets.begin(), check->ruleSets.end(),
                                        [](const RuleSetFigures& f) { return f.matches; });
        EXPECT_EQ(*check->matched, first->rules);
    }
}

TEST(StatementCheckTest, TheSeedLoanAgainstTheLenderAfterAYear) {
    const LoanFile exact = newLoan(panel(kExactRules)).file;
    // lender_schedule.py 100000 7.5 360 1997-11-10 --after 12: 99,078.23, and
    // the interest of its 1998 payments, 6,843.75.
    auto check = checkStatement(exact, {ymd(1998, 12, 1), money("99078.23"), money("6843.75")}, us());
    ASSERT_TRUE(check);
    EXPECT_EQ(check->payment, 12);
    EXPECT_EQ(ft(check->scheduleBalance), "99078.1657");  // the worked example's schedule after payment 12
    EXPECT_EQ(ft(check->difference), ".0643");
    ASSERT_TRUE(check->matched);
    EXPECT_EQ(*check->matched, kCents);
    EXPECT_TRUE(check->ruleSets.front().rules.isExact());
    EXPECT_FALSE(check->ruleSets.front().matches);
}

TEST(StatementCheckTest, DatesOutsideTheScheduleAreRefusedNamingTheBox) {
    const LoanFile exact = newLoan(panel(kExactRules)).file;
    for (const Date d : {ymd(1997, 12, 9), ymd(2027, 11, 11)}) {
        auto check = checkStatement(exact, {d, money("1000"), std::nullopt}, us());
        ASSERT_FALSE(check);
        EXPECT_EQ(check.error().field, fields::kStatementDate);
        // The first payment or the payoff, in the locale's short form.
        const bool early = d < ymd(2000, 1, 1);
        EXPECT_NE(check.error().message.find(early ? "12/10/1997" : "11/10/2027"), std::string::npos)
            << check.error().message;
    }
    EXPECT_TRUE(checkStatement(exact, {ymd(1997, 12, 10), money("1000"), std::nullopt}, us()));
    EXPECT_TRUE(checkStatement(exact, {ymd(2027, 11, 10), money("0"), std::nullopt}, us()));
}

// Balance = previous Balance − Principal − Extra, Principal = Payment − Interest,
// and the summary's interest the records' sum.
void expectInvariants(const LoanFile& f) {
    Money balance = f.header.amount, interest;
    for (const auto& r : f.records) {
        ASSERT_EQ(ft(r.principal), ft(r.payment - r.interest)) << r.number();
        balance = balance - r.principal - r.extra;
        ASSERT_EQ(ft(r.balance), ft(balance)) << r.number();
        interest += r.interest;
    }
    ASSERT_TRUE(f.summary);
    EXPECT_EQ(ft(f.summary->totalInterest), ft(interest));
}

TEST(StatementCheckTest, UsingAMatchingStatementMakesTheLoanTheLenders) {
    const LoanFile exact = newLoan(panel(kExactRules)).file;
    auto check = checkStatement(exact, {ymd(1998, 12, 1), money("99078.23"), std::nullopt}, us());
    ASSERT_TRUE(check && check->matched);
    auto used = useStatementBalance(exact, *check, *check->matched);
    ASSERT_TRUE(used) << used.error().message;
    // The rules that matched give the statement's balance themselves: every
    // payment is the lender's (lender_schedule.py ..., as above) and no
    // difference is left for payment 12.
    EXPECT_EQ(writeLoanFile(*used), writeLoanFile(newLoan(panel(kCents)).file));
    const auto read = readLoanFile(writeLoanFile(*used));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->rules, kCents);
}

TEST(StatementCheckTest, ADifferenceNoRuleSetExplainsIsPaidWithThatPayment) {
    const LoanFile exact = newLoan(panel(kExactRules)).file;
    for (const char* statement : {"99070", "99080.5"}) {
        SCOPED_TRACE(statement);
        auto check = checkStatement(exact, {ymd(1998, 12, 1), money(statement), std::nullopt}, us());
        ASSERT_TRUE(check);
        EXPECT_FALSE(check->matched);
        auto used = useStatementBalance(exact, *check, exact.rules);
        ASSERT_TRUE(used) << used.error().message;
        const LoanFile& f = *used;
        EXPECT_EQ(f.rules, kExactRules);
        for (std::size_t i = 0; i < 11; ++i) EXPECT_EQ(recordLine(f.records[i]), recordLine(exact.records[i]));
        EXPECT_EQ(ft(f.records[11].extra), ft(exact.records[11].balance - money(statement)));
        EXPECT_EQ(ft(f.records[11].balance), ft(money(statement)));
        ASSERT_NO_FATAL_FAILURE(expectInvariants(f));
        const auto read = readLoanFile(writeLoanFile(f));
        ASSERT_TRUE(read) << read.error().message;
        // The yearly window shows that extra in cents; an update with the
        // boxes as shown keeps it, negative or not, to the ten-thousandth.
        YearWindowInputs w = unchangedWindow(f, 1);
        for (std::size_t row = 0; row < 12; ++row) w.extras[row] = us().currency(f.records[row].extra);
        auto again = updateSchedule(f, panel(kExactRules), w, us(), today());
        ASSERT_TRUE(again) << again.error().message;
        EXPECT_EQ(ft(updatedFile(again)->records[11].extra), ft(f.records[11].extra));
        ASSERT_NO_FATAL_FAILURE(expectInvariants(*updatedFile(again)));
    }
    // Any other negative extra is refused as before.
    YearWindowInputs w = unchangedWindow(exact, 1);
    w.extras[3] = "-$5.00";
    EXPECT_FALSE(updateSchedule(exact, panel(kExactRules), w, us(), today()));
}

TEST(StatementCheckTest, AHigherBalanceThanAnEarlyPayoffRunsToTheTerm) {
    // An exact loan paid off early by an extra payment, then a statement that owes more.
    const LoanFile base = newLoan(panel(kExactRules)).file;
    YearWindowInputs w = unchangedWindow(base, 2);
    w.extras[0] = "$50,000.00";
    auto paidDown = updateSchedule(base, panel(kExactRules), w, us(), today());
    ASSERT_TRUE(paidDown);
    const LoanFile& early = *updatedFile(paidDown);
    ASSERT_LT(early.records.size(), 360u);
    auto check = checkStatement(early, {ymd(1999, 12, 1), money("98000"), std::nullopt}, us());
    ASSERT_TRUE(check);
    auto used = useStatementBalance(early, *check, kCents);
    ASSERT_TRUE(used);
    EXPECT_EQ(used->records.back().number(), 360);
    EXPECT_EQ(ft(used->records.back().balance), "0");
}

}  // namespace
}  // namespace quorvale
