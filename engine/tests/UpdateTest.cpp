// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Update.h"

#include "FailingFileSystem.h"
#include "LoanExamples.h"
#include "TempFolder.h"
#include "TestValues.h"

#include <gtest/gtest.h>

namespace quorvale {
namespace {

using namespace examples;
using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

using namespace test_values;

// For cases that expect a new file. A failure is recorded without stopping the test, and without
// an updated file the caller gets an empty LoanFile, so check records.size() before indexing. The
// file is returned by value because result ends with this function.
LoanFile updated(const LoanFile& old, const MainInputs& main, const YearWindowInputs& w) {
    auto result = updateSchedule(old, main, w, us(), today());
    if (!result) ADD_FAILURE() << result.error().field << ": " << result.error().message;
    if (outcomeIf<NothingToUpdate>(result)) ADD_FAILURE() << "nothing was updated";
    return updatedFile(result) ? *updatedFile(result) : LoanFile{};
}

// The counterpart of updated for input that has to be refused. NothingToUpdate and
// PaymentShortfall are values of the Result, not errors, so they count as "not rejected" here. The
// blank Error returned then also fails the caller's comparison of the field.
Error rejected(const LoanFile& old, const MainInputs& main, const YearWindowInputs& w) {
    auto result = updateSchedule(old, main, w, us(), today());
    if (!!result) ADD_FAILURE() << "the update was not rejected";
    return !result ? result.error() : Error{};
}

void expectSummary(const LoanFile& f, const char* interest, const char* total, const char* without, const char* saved) {
    ASSERT_TRUE(f.summary);
    EXPECT_EQ(ft(f.summary->totalInterest), ft(money(interest)));
    EXPECT_EQ(ft(f.summary->totalPayment), ft(money(total)));
    EXPECT_EQ(ft(f.summary->withoutPrepayments), ft(money(without)));
    EXPECT_EQ(ft(f.summary->interestSaved), ft(money(saved)));
}

// Payment numbers rise by one, years hold twelve (26), each balance follows
// from the one before.
void expectChained(const LoanFile& f, int perYear) {
    // The expected balance is carried here from the loan amount and never read back from a record,
    // so a wrong balance cannot become the basis for the next comparison.
    Money balance = f.header.amount;
    for (std::size_t i = 0; i < f.records.size(); ++i) {
        const PaymentRecord& r = f.records[i];
        const int k = static_cast<int>(i) + 1;
        ASSERT_EQ(r.number(), k);
        // Integer division puts the last payment of a year in that year: with 12 a year, payment
        // 12 gives 11 / 12 + 1 = 1 and payment 13 gives 12 / 12 + 1 = 2.
        ASSERT_EQ(r.year(), (k - 1) / perYear + 1) << k;
        ASSERT_EQ(ft(r.principal), ft(r.payment - r.interest)) << k;
        balance = balance - r.principal - r.extra;
        ASSERT_EQ(ft(r.balance), ft(balance)) << k;
    }
}

const PaymentRecord& payment(const LoanFile& f, int number) {
    return f.records.at(static_cast<std::size_t>(number - 1));
}

// GoogleTest builds a new fixture for each test, so a test may change main and loan freely. One
// that changes main has to build loan again, since the loan was made from the earlier inputs.
class MonthlyUpdate : public ::testing::Test {
protected:
    MainInputs main = homeLoan();
    // Has to stay below main: members are initialised in the order they are declared, and newLoan
    // reads main.
    LoanFile loan = newLoan(main).file;
};

// Payment 25 opens year 3: (25 - 1) / 12 + 1. With no extra payment the update has to reproduce
// the untouched schedule line by line, although the window shows the payment rounded to cents.
TEST_F(MonthlyUpdate, Year3WithoutExtrasSumsTheRecordsExactly) {
    const LoanFile f = updated(loan, main, window(25, "$699.21", 12));
    ASSERT_EQ(f.records.size(), 360u);
    for (std::size_t i = 0; i < 360; ++i) {
        // Day 10: the chained dates of years 4 on equal the anchored ones.
        EXPECT_EQ(recordLine(f.records[i]), recordLine(loan.records[i])) << i + 1;
    }
    // The worked example's totals: the interest column summed, and the level payment of the whole term.
    ASSERT_NO_FATAL_FAILURE(expectSummary(f, "151717.2283", "251717.2283", "251717.2231", "0"));
    // The written text is checked too: index 3 is the fourth line, which holds the term with its
    // unit, and the last line holds the interest saved.
    const auto lines = linesOf(writeLoanFile(f));
    EXPECT_EQ(lines[3], R"("Years in Loan: ",30)");
    EXPECT_EQ(lines.back(), R"("Interest Saved($): ",0)");
}

TEST_F(MonthlyUpdate, ExtraPaymentInYear3EndsTheLoanAtPayment273) {
    YearWindowInputs w = window(25, "$699.21", 12);
    // Row 0 of the extras belongs to the first payment of the window, here payment 25.
    w.extras[0] = "$10,000.00";
    const LoanFile f = updated(loan, main, w);
    ASSERT_EQ(f.records.size(), 273u);
    ASSERT_NO_FATAL_FAILURE(expectChained(f, 12));
    EXPECT_EQ(ft(payment(f, 25).extra), ft(money("10000")));
    // The last payment covers what is owed and no more: 621.1308 of principal plus its interest,
    // 621.1308 x 7.5 / 1200 = 3.8821, makes 625.0129.
    const PaymentRecord& last = f.records.back();
    // Pins of today's output; the total without prepayments is the worked example's.
    EXPECT_EQ(recordLine(last), "\"Year 23\",\"Payment 273\",#2020-08-10#,7.5,625.0129,3.8821,621.1308,0,0\r\n");
    ASSERT_NO_FATAL_FAILURE(expectSummary(f, "100811.3569", "200811.3569", "251717.2231", "50905.8662"));
}

// Year 1 takes the payment as the window shows it.
TEST_F(MonthlyUpdate, Year1WithDisplayedPaymentLeavesAResidue) {
    const LoanFile f = updated(loan, main, window(1, "$699.21", 12));
    ASSERT_EQ(f.records.size(), 360u);
    for (const auto& r : f.records) ASSERT_EQ(ft(r.payment), ft(money("699.21"))) << r.paymentTag();
    // The displayed 699.21 is slightly less than the exact payment, and the shortfall gathers
    // interest until 6.0731 is left. The summary counts that remainder as still to be paid: 360 x
    // 699.21 = 251715.6, plus 6.0731, is the 251721.6731 below.
    EXPECT_EQ(ft(f.records.back().balance), ft(money("6.0731")));
    ASSERT_NO_FATAL_FAILURE(expectSummary(f, "151721.6731", "251721.6731", "251717.2231", "0"));
}

// After year 1 a fixed-rate loan keeps the exact payment in force; the
// window's rate and payment boxes play no part.
TEST_F(MonthlyUpdate, FixedRateLaterYearIgnoresTheWindowBoxes) {
    const LoanFile shown = updated(loan, main, window(25, "$699.21", 12));
    // The last argument is the window's rate. Neither it nor a payment text that cannot be read
    // may cause an error or change a byte of the written file.
    const LoanFile other = updated(loan, main, window(25, "not a payment", 12, "9"));
    EXPECT_EQ(writeLoanFile(other), writeLoanFile(shown));
}

TEST_F(MonthlyUpdate, LaterYearsKeepTheirExtraPayments) {
    YearWindowInputs w = window(25, "$699.21", 12);
    w.extras[0] = "$10,000.00";
    const LoanFile year3 = updated(loan, main, w);
    // Updating year 2 afterwards carries the extra payment of year 3 forward.
    const LoanFile year2 = updated(year3, main, window(13, "$699.21", 12));
    // Year 2 is recomputed with the same payment and no extras, so the whole file comes out the
    // same only if the 10,000 at payment 25 is taken over from the old records.
    EXPECT_EQ(writeLoanFile(year2), writeLoanFile(year3));
    // Updating year 5 keeps year 3 as it stands.
    YearWindowInputs w5 = window(49, "$699.21", 12);
    // Row 11 is the last of the window: 49 + 11 = payment 60.
    w5.extras[11] = "500";
    const LoanFile year5 = updated(year3, main, w5);
    // Payments 1 to 48 come before the updated year, so their lines have to match the old ones
    // exactly, the extra payment at 25 included.
    for (int k = 1; k <= 48; ++k) EXPECT_EQ(recordLine(payment(year5, k)), recordLine(payment(year3, k))) << k;
    EXPECT_EQ(ft(payment(year5, 60).extra), ft(money("500")));
    EXPECT_LT(year5.records.size(), year3.records.size());
    ASSERT_NO_FATAL_FAILURE(expectChained(year5, 12));
}

TEST_F(MonthlyUpdate, ExtraBoxesThatAreNotNumbersCountAsNothing) {
    YearWindowInputs w = window(25, "$699.21", 12);
    w.extras = {"", "$", "-", "abc", ".", "$0.00"};  // fewer boxes than rows count as empty too
    const LoanFile f = updated(loan, main, w);
    for (const auto& r : f.records) ASSERT_EQ(ft(r.extra), ft(Money()));
    EXPECT_EQ(f.records.size(), 360u);
}

// An extra payment beyond the balance ends the loan with it; when the extra
// alone exceeds the balance, principal and payment turn negative.
TEST_F(MonthlyUpdate, ExtraPaymentBeyondTheBalance) {
    YearWindowInputs w = window(25, "$699.21", 12);
    w.extras[0] = "$200,000.00";
    const LoanFile f = updated(loan, main, w);
    ASSERT_EQ(f.records.size(), 25u);
    const PaymentRecord& last = f.records.back();
    // The balance after payment 24 is what payment 25 has to clear.
    const Money before = payment(f, 24).balance;
    EXPECT_EQ(ft(last.balance), ft(Money()));
    // Principal and extra together equal the balance owed, so the principal is what remains after
    // the extra, here below zero. The balance still ends at exactly 0 and expectChained holds
    // without a special case.
    EXPECT_EQ(ft(last.principal), ft(before - money("200000")));
    EXPECT_EQ(ft(last.payment), ft(last.interest + last.principal));
    EXPECT_LT(last.payment, Money());
    ASSERT_NO_FATAL_FAILURE(expectChained(f, 12));
}

// Payment 349 opens year 30, the last. An extra of 100 is too small to save a whole payment, so
// the count stays at 360, and payment 348 just before the window keeps its line.
TEST_F(MonthlyUpdate, LastYearRecomputesOnlyItself) {
    YearWindowInputs w = window(349, "$699.21", 12);
    w.extras[0] = "100";
    const LoanFile f = updated(loan, main, w);
    ASSERT_EQ(f.records.size(), 360u);
    EXPECT_EQ(ft(payment(f, 349).extra), ft(money("100")));
    EXPECT_EQ(recordLine(payment(f, 348)), recordLine(payment(loan, 348)));
}

// Window inputs that used to be dropped or misapplied. Each is refused naming
// the box and quoting the text, or, for a payment below the first interest
// ($625.00 on $100,000 at 7.5 percent: 100000 x 7.5 / 1200), asked about.
TEST(UpdateRefuses, HostileWindowInputs) {
    // Four hundred digits exceed even the range of a double, about 1.8e308, so the text has to be
    // refused with a message and not turned into some number.
    const std::string nines(400, '9');
    // The field column picks the check made below. Both bounds are inclusive: an extra of
    // 100,000,000,000.00 is computed and one cent more is refused, and a payment equal to the
    // 625.00 of interest is computed while a smaller one raises the question.
    const struct {
        const char* name;
        LoanKind kind;
        int first;            // first payment of the shown year
        std::string payment;  // MPay
        std::string extra;    // e1 row 0
        const char* field;    // empty: a PaymentShortfall; "ok": computed
        std::string quoted;   // what the message quotes
    } cases[] = {
        {"negative extra", LoanKind::Fixed, 25, "$699.21", "-50000", "Extra Payment", "\"-50000\""},
        {"bracketed extra", LoanKind::Fixed, 25, "$699.21", "($100.00)", "Extra Payment", "\"($100.00)\""},
        {"extra names its payment", LoanKind::Fixed, 25, "$699.21", "-1", "Extra Payment", "payment 25"},
        {"400 nines of extra", LoanKind::Fixed, 25, "$699.21", nines, "Extra Payment", "\"" + nines + "\""},
        {"extra past the limit", LoanKind::Fixed, 25, "$699.21", "100000000000.01", "Extra Payment",
         "$100,000,000,000.00"},
        {"zero payment", LoanKind::Fixed, 1, "$0.00", "", "Payment", "\"$0.00\""},
        {"negative payment", LoanKind::Adjustable, 25, "-5", "", "Payment", "\"-5\""},
        {"400 nines of payment", LoanKind::Adjustable, 25, nines, "", "Payment", "too large"},
        {"payment below the interest", LoanKind::Fixed, 1, "1", "", "", ""},
        {"adjustable payment below", LoanKind::Adjustable, 25, "$100.00", "", "", ""},
        {"biweekly payment below", LoanKind::Biweekly, 1, "$100.00", "", "", ""},
        {"payment equal to the interest", LoanKind::Fixed, 1, "$625.00", "", "ok", ""},
        {"extra of the whole limit", LoanKind::Fixed, 25, "$699.21", "$100,000,000,000.00", "ok", ""},
        // After year 1 a fixed-rate loan pays the payment in force, whatever the box says.
        {"fixed rate later year", LoanKind::Fixed, 25, "0", "", "ok", ""},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message, since the rows share the same assertions.
        SCOPED_TRACE(c.name);
        const MainInputs main = homeLoan(c.kind);
        const LoanFile loan = newLoan(main).file;
        // A window has one row for each payment of the year, so the row count follows the kind of
        // loan.
        const int rows = isBiweeklyKind(c.kind) ? 26 : 12;
        YearWindowInputs w = window(c.first, c.payment, rows);
        w.extras[0] = c.extra;
        // Called directly and not through updated or rejected, because a row may end in a file, a
        // question or an error.
        const Result<UpdateOutcome> result = updateSchedule(loan, main, w, us(), today());
        if (std::string_view(c.field) == "ok") {
            EXPECT_TRUE(updatedFile(result));
        } else if (std::string_view(c.field).empty()) {
            // A shortfall is a successful Result that holds a question, not an Error. The
            // assertion has to come before std::get, which throws if another outcome is held.
            ASSERT_TRUE(outcomeIf<PaymentShortfall>(result));
            const PaymentShortfall& s = std::get<PaymentShortfall>(result.value());
            EXPECT_LT(s.payment, s.interest);
            // Agreed to, the balance grows with the year's first payment.
            w.allowGrowingBalance = true;
            // The same window is sent again with just the consent added, so the consent alone
            // turns the question into a file.
            const LoanFile grown = updated(loan, main, w);
            const auto first = static_cast<std::size_t>(c.first);
            ASSERT_GE(grown.records.size(), first);
            // Payment 1 has no record before it, so its starting balance is the loan amount.
            // Otherwise first - 2 is the index of the payment before: for payment 25, index 23
            // holds payment 24.
            const Money before = first == 1 ? loan.header.amount : loan.records[first - 2].balance;
            EXPECT_GT(grown.records[first - 1].balance, before);
        } else {
            ASSERT_FALSE(result);
            const Error& e = result.error();
            EXPECT_EQ(e.field, c.field);
            // The message has to stand on its own, so it names the box as well as the separate
            // field member does.
            EXPECT_NE(e.message.find(c.field), std::string::npos) << e.message;
            EXPECT_NE(e.message.find(c.quoted), std::string::npos) << e.message;
        }
    }
    // The figures the window's question names.
    const MainInputs main = homeLoan();
    // Year 1 is used because a fixed-rate loan takes the window's payment there; in a later year
    // the 1 would be ignored.
    const Result<UpdateOutcome> low = updateSchedule(newLoan(main).file, main, window(1, "1", 12), us(), today());
    ASSERT_TRUE(outcomeIf<PaymentShortfall>(low));
    EXPECT_EQ(ft(std::get<PaymentShortfall>(low.value()).payment), ft(money("1")));
    EXPECT_EQ(ft(std::get<PaymentShortfall>(low.value()).interest), ft(money("625")));
}

// The empty remaining principal settles the outcome: the payment number beside it is empty too,
// yet that is not reported as an error.
TEST_F(MonthlyUpdate, EmptyRemainingPrincipalIsNothingToUpdate) {
    YearWindowInputs w = window(25, "$699.21", 12);
    w.remainingPrincipal.clear();
    w.firstPaymentNumber.clear();
    EXPECT_TRUE(outcomeIf<NothingToUpdate>(updateSchedule(loan, main, w, us(), today())));
}

// Payments 1 to 12 are dated from the start; later years step one month from
// the one before, so the day drifts to the 28th after the first February.
TEST_F(MonthlyUpdate, StartOnThe31stChainsLaterYears) {
    main.start = "01/31/2000";
    // The fixture built its loan from the earlier start date, so it is built again here.
    loan = newLoan(main).file;
    const LoanFile f = updated(loan, main, window(1, "$699.21", 12));
    // Payment 1 falls one month after the start. February 2000 has 29 days, so the 31st is cut to
    // the 29th, and payment 2, counted from the start again, returns to the 31st.
    EXPECT_EQ(isoDateText(payment(f, 1).date), isoDateText(ymd(2000, 2, 29)));
    EXPECT_EQ(isoDateText(payment(f, 2).date), isoDateText(ymd(2000, 3, 31)));
    EXPECT_EQ(isoDateText(payment(f, 3).date), isoDateText(ymd(2000, 4, 30)));
    EXPECT_EQ(isoDateText(payment(f, 12).date), isoDateText(ymd(2001, 1, 31)));
    // The first chained date: one month after payment 12 on 31 January 2001 is 28 February.
    // Payment 14 steps on from the 28th and so never gets back to the 31st.
    EXPECT_EQ(isoDateText(payment(f, 13).date), isoDateText(ymd(2001, 2, 28)));
    EXPECT_EQ(isoDateText(payment(f, 14).date), isoDateText(ymd(2001, 3, 28)));
    EXPECT_EQ(isoDateText(payment(f, 360).date), isoDateText(ymd(2030, 1, 28)));
    // A later update of year 3 dates its year from the start again and
    // chains on from the old date of payment 36.
    const LoanFile g = updated(f, main, window(25, "$699.21", 12));
    EXPECT_EQ(isoDateText(payment(g, 25).date), isoDateText(ymd(2002, 2, 28)));
    // In f this payment fell on the 28th by chaining. Updating its year dates it from the start,
    // 26 months on, which restores the 31st.
    EXPECT_EQ(isoDateText(payment(g, 26).date), isoDateText(ymd(2002, 3, 31)));
    EXPECT_EQ(isoDateText(payment(g, 36).date), isoDateText(ymd(2003, 1, 31)));
    EXPECT_EQ(isoDateText(payment(g, 37).date), isoDateText(ymd(2003, 2, 28)));
    EXPECT_EQ(isoDateText(payment(g, 38).date), isoDateText(ymd(2003, 3, 28)));
}

// A 15.5-year loan keeps its 186 payments and its term through updates
// (counting the years as the rounded term would stop it at payment 168, or
// stretch it to 192 once the term was rewritten as 16).
TEST_F(MonthlyUpdate, FractionalYearTermKeepsItsPayments) {
    main.term = "15.5";
    loan = newLoan(main).file;
    // 15.5 x 12 = 186, so the last year holds six payments.
    ASSERT_EQ(loan.records.size(), 186u);
    // "$x" is not a number, but a fixed-rate loan ignores the payment box after year 1, so the
    // update goes through.
    LoanFile f = updated(loan, main, window(25, "$x", 12));
    // Round 0 checks the first update, round 1 an update of the file already updated once. A term
    // rewritten by the first update would show in the second round.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(f.records.size(), 186u);
        EXPECT_EQ(linesOf(writeLoanFile(f))[3], R"("Years in Loan: ",15.5)");
        // Payment 186 lies in the half year at the end: (186 - 1) / 12 + 1 = 16.
        EXPECT_EQ(f.records.back().year(), 16);
        EXPECT_LT(std::abs(f.records.back().balance.toDouble()), 0.01);
        EXPECT_EQ(ft(f.summary->interestSaved), ft(Money())) << f.summary->interestSaved.fileText();
        ASSERT_NO_FATAL_FAILURE(expectChained(f, 12));
        f = updated(f, main, window(13, "$x", 12));
    }
}

TEST_F(MonthlyUpdate, MonthsTermStaysInMonths) {
    main.term = "180";
    // The term is now counted in payments: 180 of them, which is 15 years of 12.
    main.unitYears = false;
    loan = newLoan(main).file;
    const LoanFile f = updated(loan, main, window(13, "$x", 12));
    EXPECT_EQ(linesOf(writeLoanFile(f))[3], R"("Months in Loan: ",180)");
    ASSERT_EQ(f.records.size(), 180u);
    EXPECT_EQ(f.records.back().year(), 15);
    EXPECT_EQ(ft(f.summary->withoutPrepayments), ft(money("166862.2248")));
}

// One refused window. The name ends up in the test's name, and field is a view that does not own
// its text, so it has to refer to text that outlives the test run.
struct RejectedWindow {
    const char* name;
    YearWindowInputs window;
    std::string_view field;
};

// The window is taken by value, so the shared starting window stays unchanged. The lambdas passed
// in must capture nothing, or they would not convert to a plain function pointer.
YearWindowInputs changed(YearWindowInputs w, void (*change)(YearWindowInputs&)) {
    change(w);
    return w;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RejectedWindow. Without it a failing case would print its parameter as raw bytes.
void PrintTo(const RejectedWindow& c, std::ostream* os) { *os << c.name; }

class AdjustableRejects : public ::testing::TestWithParam<RejectedWindow> {};

TEST_P(AdjustableRejects, NamesTheBox) {
    // An adjustable loan is needed here: in year 3 a fixed-rate loan ignores the rate and payment
    // boxes, and those cases would not be refused.
    const MainInputs main = homeLoan(LoanKind::Adjustable);
    const LoanFile loan = newLoan(main).file;
    const Error e = rejected(loan, main, GetParam().window);
    EXPECT_EQ(e.field, GetParam().field) << e.message;
    EXPECT_FALSE(e.message.empty());
}

// A valid window; each case below spoils a copy of it.
const YearWindowInputs kYear3 = window(25, "$699.21", 12);

INSTANTIATE_TEST_SUITE_P(
    Windows, AdjustableRejects,
    ::testing::Values(
        RejectedWindow{"RateNotANumber", changed(kYear3, [](auto& w) { w.rate = "7.5%"; }), fields::kWindowRate},
        RejectedWindow{"NegativeRate", changed(kYear3, [](auto& w) { w.rate = "-2"; }), fields::kWindowRate},
        RejectedWindow{"PaymentNotANumber", changed(kYear3, [](auto& w) { w.payment = ""; }), fields::kWindowPayment},
        RejectedWindow{"FirstNumberNotANumber", changed(kYear3, [](auto& w) { w.firstPaymentNumber = "x"; }),
                       fields::kFirstPayment},
        RejectedWindow{"NotTheStartOfAYear", changed(kYear3, [](auto& w) { w.firstPaymentNumber = " 26"; }),
                       fields::kFirstPayment},
        RejectedWindow{"BeyondTheSchedule", changed(kYear3, [](auto& w) { w.firstPaymentNumber = " 361"; }),
                       fields::kFirstPayment},
        // The rate grows the balance beyond exact amounts: reported, never undefined.
        RejectedWindow{"BalanceOutgrowsMoney",
                       changed(kYear3,
                               [](auto& w) {
                                   w.rate = "900000";
                                   w.payment = "0";
                               }),
                       fields::kWindowPayment}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MonthlyUpdate, PanelInputsAreCheckedAsForANewLoan) {
    // Each case spoils one box on a fresh copy of main while the window stays valid, so the field
    // named has to come from the panel.
    MainInputs bad = main;
    bad.amount = "lots";
    EXPECT_EQ(rejected(loan, bad, window(25, "$699.21", 12)).field, fields::kAmount);
    bad = main;
    bad.start = "mm/dd/yyyy";
    EXPECT_EQ(rejected(loan, bad, window(25, "$699.21", 12)).field, fields::kStart);
}

// A lone "$" counts as nothing in an extra box, but year 1 cannot be computed without a payment,
// so here it is an error.
TEST_F(MonthlyUpdate, FixedRateYear1NeedsTheWindowPayment) {
    EXPECT_EQ(rejected(loan, main, window(1, "$", 12)).field, fields::kWindowPayment);
}

// The old file's records set the limit, not the term: 277 is below 360 and opens a year, yet no
// record with that number is left.
TEST_F(MonthlyUpdate, PaidOffYearIsRejected) {
    YearWindowInputs w = window(25, "$699.21", 12);
    w.extras[0] = "$10,000.00";
    const LoanFile f = updated(loan, main, w);
    // Year 24 begins with payment 277, after the payoff at 273.
    EXPECT_EQ(rejected(f, main, window(277, "$699.21", 12)).field, fields::kFirstPayment);
}

// The same loan with an adjustable rate. The years after the updated one get a newly computed
// payment, so these cases look at how the payment changes, where the fixed-rate ones look at how
// many payments remain.
class AdjustableUpdate : public ::testing::Test {
protected:
    MainInputs main = homeLoan(LoanKind::Adjustable);
    LoanFile loan = newLoan(main).file;
};

// A new rate and payment from year 3; from year 4 on the payment is the one
// that clears the balance over the payments left at the new rate.
TEST_F(AdjustableUpdate, NewRateFromYear3) {
    const LoanFile f = updated(loan, main, window(25, "$650.00", 12, "6.5"));
    ASSERT_EQ(f.records.size(), 360u);
    ASSERT_NO_FATAL_FAILURE(expectChained(f, 12));
    for (int k = 1; k <= 24; ++k) ASSERT_EQ(recordLine(payment(f, k)), recordLine(payment(loan, k)));
    for (int k = 25; k <= 36; ++k) {
        // 6.5 has an exact float value, so comparing with == is sound; a rate such as 7.1 would
        // have to be written as a float as well.
        EXPECT_EQ(payment(f, k).rate, 6.5f);
        EXPECT_EQ(ft(payment(f, k).payment), ft(money("650")));
    }
    // 633.3795 and 633.3183: adjustable_figures.py beside this test, a decimal
    // computation of the same schedule.
    EXPECT_EQ(ft(payment(f, 37).payment), ft(money("633.3795")));
    for (int k = 37; k <= 360; ++k) EXPECT_EQ(payment(f, k).rate, 6.5f);
    // Payments 37 and 48 are the first and last of year 4: the payment stays level within the
    // year.
    EXPECT_EQ(ft(payment(f, 37).payment), ft(payment(f, 48).payment));
    // The last payment is reduced to what is left.
    EXPECT_EQ(ft(payment(f, 360).balance), "0");
    EXPECT_EQ(ft(payment(f, 360).payment), "633.3183");
    // Year 3 paid more than the level payment at 6.5 percent would have (pins of today's output).
    ASSERT_NO_FATAL_FAILURE(expectSummary(f, "129795.2261", "229795.2261", "230014.8792", "219.6531"));
}

// Extra payments in an adjustable loan lower the later payments instead of
// shortening the loan.
TEST_F(AdjustableUpdate, ExtraPaymentLowersLaterPayments) {
    YearWindowInputs w = window(25, "$699.21", 12);
    w.extras[0] = "$10,000.00";
    const LoanFile f = updated(loan, main, w);
    ASSERT_EQ(f.records.size(), 360u);
    EXPECT_LT(payment(f, 37).payment, money("699.21"));
    // Here the payments fall a trace short and .0277 stays owed, where in NewRateFromYear3 the
    // last payment was cut to reach 0.
    EXPECT_EQ(ft(f.records.back().balance), ".0277");
    EXPECT_GT(f.summary->interestSaved, money("0.5"));
}

// A rate of 0 from year 3: the balance in equal parts over the payments left,
// no interest (the formula would divide by zero).
TEST_F(AdjustableUpdate, ZeroRateSpreadsTheBalance) {
    const LoanFile f = updated(loan, main, window(25, "$500.00", 12, "0"));
    ASSERT_EQ(f.records.size(), 360u);
    const Money after36 = payment(f, 36).balance;
    EXPECT_EQ(ft(payment(f, 37).payment), ft(after36.dividedBy(324)));
    for (int k = 25; k <= 360; ++k) ASSERT_EQ(ft(payment(f, k).interest), ft(Money()));
    // A part rounded to four decimals is off by at most 0.00005, which over 324 parts makes
    // 0.0162, inside the bound. The sign depends on the rounding, hence the absolute value.
    EXPECT_LT(std::abs(f.records.back().balance.toDouble()), 0.02);
}

// A schedule whose rate changed within year 3 (an old file converted):
// the summary takes each loan year at the rate of its first record, for the
// payment and for the balance without prepayments alike.
TEST_F(AdjustableUpdate, SummaryTakesEachYearAtItsFirstRecordsRate) {
    // Index 30 is payment 31, in the middle of year 3. Payment 25 keeps 7.5, so the summary takes
    // year 3 at 7.5 and turns to 8.25 from year 4.
    for (std::size_t i = 30; i < loan.records.size(); ++i) loan.records[i].rate = 8.25f;
    const LoanFile f = updated(loan, main, window(109, "$699.21", 12, "8.25"));
    ASSERT_EQ(f.records.size(), 360u);
    ASSERT_NO_FATAL_FAILURE(expectChained(f, 12));
    // The window covers year 10, payments 109 to 120, so payment 121 is the first with a newly
    // computed amount.
    EXPECT_EQ(ft(payment(f, 121).payment), "745.3769");
    EXPECT_EQ(recordLine(f.records.back()),
              std::string(R"("Year 30","Payment 360",#2027-11-10#,8.25,745.3887,5.0899,740.2988,0,.0498)") + "\r\n");
    ASSERT_NO_FATAL_FAILURE(expectSummary(f, "162796.8098", "262796.8098", "267604.5924", "4807.7826"));
}

// The biweekly loan has 26 payments a year, so year 3 opens at payment 53 and 30 years make 780
// payments.
class BiweeklyUpdate : public ::testing::Test {
protected:
    MainInputs main = homeLoan(LoanKind::Biweekly);
    LoanFile loan = newLoan(main).file;
};

TEST_F(BiweeklyUpdate, Year3WithoutExtrasTakesTheDisplayedPayment) {
    ASSERT_EQ(loan.records.size(), 780u);
    ASSERT_EQ(ft(loan.records[0].payment), "322.5705");
    const LoanFile f = updated(loan, main, window(53, "$322.57", 26));
    ASSERT_EQ(f.records.size(), 780u);
    ASSERT_NO_FATAL_FAILURE(expectChained(f, 26));
    for (int k = 1; k <= 52; ++k) ASSERT_EQ(ft(payment(f, k).payment), ft(money("322.5705")));
    // Unlike a monthly fixed-rate loan, this one takes the window's payment in a later year and
    // keeps it to the end. The total without prepayments follows it as well: 780 x 322.57 =
    // 251604.6.
    for (int k = 53; k <= 780; ++k) ASSERT_EQ(ft(payment(f, k).payment), ft(money("322.57")));
    EXPECT_EQ(ft(f.records.back().balance), ft(money("1.3007")));
    ASSERT_NO_FATAL_FAILURE(expectSummary(f, "151605.9267", "251605.9267", "251604.6", "0"));
}

TEST_F(BiweeklyUpdate, ExtraPaymentEndsTheLoanAtPayment591) {
    YearWindowInputs w = window(53, "$322.57", 26);
    w.extras[0] = "$10,000.00";
    const LoanFile f = updated(loan, main, w);
    ASSERT_EQ(f.records.size(), 591u);
    ASSERT_NO_FATAL_FAILURE(expectChained(f, 26));
    const PaymentRecord& last = f.records.back();
    EXPECT_EQ(ft(last.balance), ft(Money()));
    // The last payment is cut from 322.57 to what is still owed with its interest.
    EXPECT_EQ(ft(last.payment), ft(money("168.7233")));
    // The summary is exact Money: 51119.5507, not a double's 51119.5506999998.
    ASSERT_NO_FATAL_FAILURE(expectSummary(f, "100485.0493", "200485.0493", "251604.6", "51119.5507"));
    EXPECT_EQ(linesOf(writeLoanFile(f)).back(), R"("Interest Saved($): ",51119.5507)");
}

TEST_F(BiweeklyUpdate, DatesStayFourteenDaysApart) {
    YearWindowInputs w = window(53, "$322.57", 26);
    // Row 3 is payment 56; an extra payment must not shift the dates.
    w.extras[3] = "2500";
    const LoanFile f = updated(loan, main, w);
    // Days are counted through sys_days, because the difference of two calendar dates is not
    // defined directly.
    for (std::size_t i = 1; i < f.records.size(); ++i)
        ASSERT_EQ(std::chrono::sys_days(f.records[i].date) - std::chrono::sys_days(f.records[i - 1].date),
                  std::chrono::days(14))
            << i + 1;
    // Payment 1 falls 14 days after the start, so payment 53 falls 14 x 53 = 742 days after it.
    EXPECT_EQ(isoDateText(payment(f, 53).date), isoDateText(addDays(ymd(1997, 11, 10), 14 * 53)));
}

TEST_F(BiweeklyUpdate, BiweeksTermCountsItsPayments) {
    // The term is counted in biweekly payments here: 390 / 26 = 15 years, and payment 27 opens
    // year 2.
    main.term = "390";
    main.unitYears = false;
    loan = newLoan(main).file;
    ASSERT_EQ(loan.records.size(), 390u);
    ASSERT_EQ(ft(payment(loan, 1).payment), "427.4636");
    const LoanFile f = updated(loan, main, window(27, "$427.46", 26));
    EXPECT_EQ(linesOf(writeLoanFile(f))[3], R"("Biweeks in Loan: ",390)");
    ASSERT_EQ(f.records.size(), 390u);
    EXPECT_EQ(f.records.back().year(), 15);
    // 390 payments of the window's 427.46.
    EXPECT_EQ(ft(f.summary->withoutPrepayments), "166709.4");
}

TEST_F(BiweeklyUpdate, FractionalYearTermKeepsItsPayments) {
    main.term = "15.5";
    loan = newLoan(main).file;
    ASSERT_EQ(loan.records.size(), 403u);
    // The exact payment is typed into the box because a biweekly loan uses what it finds there;
    // one rounded to cents would leave a larger remainder at the end. 15.5 x 26 gives the 403
    // payments.
    const LoanFile f = updated(loan, main, window(27, "$" + payment(loan, 1).payment.fileText(), 26));
    ASSERT_EQ(f.records.size(), 403u);
    EXPECT_EQ(linesOf(writeLoanFile(f))[3], R"("Years in Loan: ",15.5)");
    EXPECT_LT(std::abs(f.records.back().balance.toDouble()), 0.5);
    EXPECT_EQ(ft(f.summary->interestSaved), ft(Money()));
}

// Each test gets its own temporary folder with a work file in it. The tests open their own
// ProgramFolder on the same path, so state passes between set-up and test through the disk.
class UpdateFiles : public ::testing::Test {
protected:
    faults::TempFolder temp;
    MainInputs main = homeLoan();
    NewLoan loan = newLoan(main);
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without its
    // work file.
    void SetUp() override {
        ProgramFolder folder(temp.path());
        ASSERT_TRUE(writeNewLoan(folder, loan, ""));
    }
};

TEST_F(UpdateFiles, ReplacesTheWorkFileAndKeepsTheOldOneForUndo) {
    ProgramFolder folder(temp.path());
    // Has to be read before runUpdate, which replaces this file; the undo file is compared with it
    // afterwards.
    const std::string before = faults::slurp(folder.workFile());
    YearWindowInputs w = window(25, "$699.21", 12);
    w.extras[0] = "$10,000.00";
    const Result<UpdateOutcome> result = runUpdate(folder, main, w, us(), today());
    ASSERT_TRUE(updatedFile(result));
    // The file on disk has to match the outcome handed back, byte for byte.
    EXPECT_EQ(faults::slurp(folder.workFile()), writeLoanFile(*updatedFile(result)));
    EXPECT_EQ(faults::slurp(folder.undoFile()), before);
    EXPECT_EQ(updatedFile(result)->records.size(), 273u);
}

// Four ways to end without a new file run one after another on the same folder: nothing to update,
// a bad panel box, a bad window box and a shortfall. The files are compared after the last, so a
// write by one of them shows.
TEST_F(UpdateFiles, NothingToUpdateAndErrorsTouchNoFile) {
    ProgramFolder folder(temp.path());
    const std::string before = faults::slurp(folder.workFile());
    YearWindowInputs paidOff = window(25, "$699.21", 12);
    paidOff.remainingPrincipal.clear();
    EXPECT_TRUE(outcomeIf<NothingToUpdate>(runUpdate(folder, main, paidOff, us(), today())));
    MainInputs bad = main;
    bad.rate = "x";
    EXPECT_FALSE(runUpdate(folder, bad, window(25, "$699.21", 12), us(), today()).ok());
    YearWindowInputs negative = window(25, "$699.21", 12);
    negative.extras[0] = "-50000";
    EXPECT_FALSE(runUpdate(folder, main, negative, us(), today()).ok());
    // A shortfall is a question still to be answered, so it must leave the disk as it was.
    EXPECT_TRUE(outcomeIf<PaymentShortfall>(runUpdate(folder, main, window(1, "1", 12), us(), today())));
    EXPECT_EQ(faults::slurp(folder.workFile()), before);
    EXPECT_FALSE(std::filesystem::exists(folder.undoFile()));
}

TEST_F(UpdateFiles, UnreadableOrFailedWorkFileIsReported) {
    {
        // A failed read has to come back as an error that names the work file, not as an empty
        // loan.
        faults::FailingFileSystem fs(faults::FailingFileSystem::Op::Read, 1);
        ProgramFolder folder(temp.path(), fs);
        const Result<UpdateOutcome> r = runUpdate(folder, main, window(25, "$699.21", 12), us(), today());
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().field, fields::kWorkFile);
    }
    {
        // The new work file's rename fails: the old one stays whole.
        ProgramFolder real(temp.path());
        // Taken through a folder without the fault and before the update, so these are the bytes
        // that have to survive.
        const std::string before = faults::slurp(real.workFile());
        faults::FailingFileSystem fs(faults::FailingFileSystem::Op::Rename, 2);
        ProgramFolder folder(temp.path(), fs);
        const Result<UpdateOutcome> r = runUpdate(folder, main, window(25, "$699.21", 12), us(), today());
        ASSERT_FALSE(r);
        EXPECT_EQ(faults::slurp(folder.workFile()), before);
    }
    {
        ProgramFolder folder(temp.path());
        // This file can be read but holds just a name line, so the refusal comes from its content
        // and the message has to say so.
        ASSERT_TRUE(folder.replaceWorkFile("\"Loan Name: \",\"x\"\r\n"));
        const Result<UpdateOutcome> r = runUpdate(folder, main, window(25, "$699.21", 12), us(), today());
        ASSERT_FALSE(r);
        EXPECT_NE(r.error().message.find("not a valid Loan File"), std::string::npos);
    }
}

}  // namespace
}  // namespace quorvale
