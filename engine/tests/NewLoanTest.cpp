// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/NewLoan.h"

#include "FailingFileSystem.h"
#include "LoanExamples.h"
#include "TempFolder.h"
#include "TestValues.h"
#include "engine/ScheduleMath.h"

#include <gtest/gtest.h>

namespace quorvale {
namespace {

using namespace examples;
using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

using namespace test_values;

// The example loan file line by line, as far as it is given: the header, the
// first three records, the last record and the summary.
TEST(NewLoan, ExampleFileBytes) {
    const NewLoan loan = newLoan(homeLoan());
    const std::string bytes = writeLoanFile(loan.file);
    const auto lines = linesOf(bytes);
    // 6 header lines, 360 payment records and 6 closing lines: the row of stars, the summary title
    // and four totals.
    ASSERT_EQ(lines.size(), 372u);
    // Line numbers count from 1, hence the index less one below. The records can be checked by
    // hand: 99925.7855 x 7.5 / 1200 = 624.5362 interest, and 699.2145 less that is 74.6783
    // principal. The totals use the payment in whole cents: 360 x 699.21 = 251715.6.
    const std::vector<std::pair<std::size_t, std::string>> given = {
        {1, R"("Loan Name: ","Home")"},
        {2, R"("Amount of Loan ($): ",100000)"},
        {3, R"("Initial Interest Rate (%): ",7.5)"},
        {4, R"("Years in Loan: ",30)"},
        {5, R"("Loan Starting Date: ",#1997-11-10#)"},
        {6, R"("Loan Type: ","Fixed Rate")"},
        {7, R"("Year 1","Payment 1",#1997-12-10#,7.5,699.2145,625,74.2145,0,99925.7855)"},
        {8, R"("Year 1","Payment 2",#1998-01-10#,7.5,699.2145,624.5362,74.6783,0,99851.1072)"},
        {9, R"("Year 1","Payment 3",#1998-02-10#,7.5,699.2145,624.0694,75.1451,0,99775.9621)"},
        {366, R"("Year 30","Payment 360",#2027-11-10#,7.5,699.2145,4.343,694.8715,0,.0083)"},
        {367, R"("*****")"},
        {368, R"("Loan Summary")"},
        {369, R"("Interest Payment for the Entire Loan($): ",151715.6)"},
        {370, R"("Payment for the Entire Loan($): ",251715.6)"},
        {371, R"("Payment without Any Prepayments($): ",251715.6)"},
        {372, R"("Interest Saved($): ",0)"},
    };
    for (const auto& [number, text] : given) EXPECT_EQ(lines[number - 1], text) << "line " << number;
    EXPECT_EQ(loan.termCount, 360);
    EXPECT_EQ(loan.years, 30);
    EXPECT_EQ(loan.payments, 360);
}

// Every byte of the example, the records left out above included (the file
// was checked against the given lines and the invariants below).
TEST(NewLoan, ExampleFileMatchesGoldenFile) {
    const std::string golden = faults::slurp(std::filesystem::path(QUORVALE_TEST_DATA) / "home-100000-7.5-30y.qvr");
    // Stops on an empty reference text, which would otherwise show up as a confusing difference
    // over the whole file.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(writeLoanFile(newLoan(homeLoan()).file), golden);
}

// The invariants of every record: numbering, years, dates from the anchor,
// principal and balance arithmetic, one payment throughout.
TEST(NewLoan, ExampleRecordsKeepTheFileInvariants) {
    const NewLoan loan = newLoan(homeLoan());
    // A running balance kept apart from the records, so that an error in one stored balance cannot
    // carry over into the expected values after it.
    Money balance = loan.file.header.amount;
    for (std::size_t i = 0; i < loan.file.records.size(); ++i) {
        const PaymentRecord& r = loan.file.records[i];
        const int k = static_cast<int>(i) + 1;
        SCOPED_TRACE("payment " + std::to_string(k));
        EXPECT_EQ(r.number(), k);
        // Whole-number division: payments 1 to 12 give year 1, and payment 13 gives 12 / 12 + 1 =
        // 2.
        EXPECT_EQ(r.year(), (k - 1) / 12 + 1);
        EXPECT_EQ(isoDateText(r.date), isoDateText(addMonths(ymd(1997, 11, 10), k)));
        EXPECT_EQ(ft(r.payment), ft(money("699.2145")));
        EXPECT_EQ(ft(r.principal), ft(r.payment - r.interest));
        EXPECT_EQ(ft(r.extra), ft(Money()));
        // The principal comes off before the comparison because a record holds the balance after
        // its payment: 100000 - 74.2145 = 99925.7855. Amounts subtract exactly, so no tolerance is
        // needed even after 360 steps.
        balance -= r.principal;
        EXPECT_EQ(ft(r.balance), ft(balance));
    }
}

TEST(NewLoan, AdjustableRateDiffersOnlyInTheKindLine) {
    std::string fixed = writeLoanFile(newLoan(homeLoan(LoanKind::Fixed)).file);
    const std::string adjustable = writeLoanFile(newLoan(homeLoan(LoanKind::Adjustable)).file);
    const std::string line = R"("Loan Type: ","Fixed Rate")";
    // If the line were missing, find would give npos and replace would throw, so the test cannot
    // pass by replacing nothing.
    fixed.replace(fixed.find(line), line.size(), R"("Loan Type: ","Adjustable Rate")");
    EXPECT_EQ(fixed, adjustable);
}

// The interest quotient is the exact quotient rounded half to even: these
// products are ties at the fifth decimal.
TEST(NewLoan, InterestQuotientRoundsTiesToEven) {
    struct Case {
        std::int64_t balanceUnits;
        float rate;
        std::int64_t divisor;
        std::int64_t interestUnits;
    };
    const Case cases[] = {
        {240, 7.5f, 1200, 2},    // 1800 / 1200 = 1.5 -> 2
        {80, 7.5f, 1200, 0},     // 600 / 1200 = 0.5 -> 0
        {400, 7.5f, 1200, 2},    // 3000 / 1200 = 2.5 -> 2
        {-240, 7.5f, 1200, -2},  // symmetric below zero
        {-400, 7.5f, 1200, -2},
        {520, 7.5f, 2600, 2},                // 3900 / 2600 = 1.5 -> 2
        {1000000000, 7.37f, 1200, 6141667},  // float 7.37 counts as 7.37
    };
    for (const Case& c : cases)
        EXPECT_EQ(schedule::periodInterest(Money::fromUnits(c.balanceUnits), c.rate, c.divisor).units(),
                  c.interestUnits)
            << c.balanceUnits << " at " << c.rate;
}

// By hand: 100,000 · 7.37 / 1200 = 614.1667.
TEST(NewLoan, SinglePrecisionRateIsWrittenAndChargedAsTyped) {
    MainInputs in = homeLoan();
    in.rate = "7.37";
    const NewLoan loan = newLoan(in);
    const auto lines = linesOf(writeLoanFile(loan.file));
    EXPECT_EQ(lines[2], R"("Initial Interest Rate (%): ",7.37)");
    EXPECT_EQ(ft(loan.file.records[0].interest), ft(money("614.1667")));
    // The first 41 characters end two digits into the payment, enough to show that the record
    // carries the rate as 7.37 and not as 7.3699998.
    EXPECT_EQ(lines[6].substr(0, 41), R"("Year 1","Payment 1",#1997-12-10#,7.37,69)");
}

struct TermCase {
    const char* name;
    StatedKind kind;
    const char* term;
    bool years;
    // The fourth line of the file. It repeats the term in the unit it was typed in, even where the
    // count of payments differs.
    const char* termLine;
    // Three separate counts. A biweekly loan of 30 years has a termCount of 360, as the years are
    // converted to months, but 780 payments; a started year counts as a whole one in yearsOfLoan.
    int termCount, payments, yearsOfLoan;
    int firstOfLastYear;
};

void PrintTo(const TermCase& c, std::ostream* os) { *os << c.name; }

class NewLoanTerms : public ::testing::TestWithParam<TermCase> {};

TEST_P(NewLoanTerms, CountsYearsAndRecords) {
    const TermCase& c = GetParam();
    const NewLoan loan = newLoan(homeLoan(c.kind, c.term, c.years));
    EXPECT_EQ(linesOf(writeLoanFile(loan.file))[3], c.termLine);
    EXPECT_EQ(loan.termCount, c.termCount);
    EXPECT_EQ(loan.payments, c.payments);
    EXPECT_EQ(loan.years, c.yearsOfLoan);
    // Must hold before the lines below use back() and an index, which would be undefined on a list
    // that is too short.
    ASSERT_EQ(loan.file.records.size(), static_cast<std::size_t>(c.payments));
    const PaymentRecord& last = loan.file.records.back();
    EXPECT_EQ(last.year(), c.yearsOfLoan);
    EXPECT_EQ(last.number(), c.payments);
    const int perYear = isBiweeklyKind(c.kind) ? 26 : 12;
    // The index skips the full years before the last one. For 15.5 biweekly years that is 26 x 15
    // = 390, and the record found there has number 391.
    EXPECT_EQ(loan.file.records[static_cast<std::size_t>(perYear * (c.yearsOfLoan - 1))].number(), c.firstOfLastYear);
    // The payment amortizes over exactly the payments written: a rounding residue remains.
    EXPECT_LT(std::abs(last.balance.toDouble()), 0.5) << last.balance.fileText();
}

// Worked rows: 15.5 years are 186 months, a started sixteenth year, whose first payment is 12 x 15
// + 1 = 181. 100 biweeks are 3.8 years of 26 payments, so 4 years, and the last one starts with
// payment 26 x 3 + 1 = 79. The last row states no kind at all and must be treated as monthly.
INSTANTIATE_TEST_SUITE_P(
    Terms, NewLoanTerms,
    ::testing::Values(
        TermCase{"Months180", LoanKind::Fixed, "180", false, R"("Months in Loan: ",180)", 180, 180, 15, 169},
        TermCase{"Years15_5", LoanKind::Fixed, "15.5", true, R"("Years in Loan: ",15.5)", 186, 186, 16, 181},
        TermCase{"Years40", LoanKind::Adjustable, "40", true, R"("Years in Loan: ",40)", 480, 480, 40, 469},
        TermCase{"Biweekly30Years", LoanKind::Biweekly, "30", true, R"("Years in Loan: ",30)", 360, 780, 30, 755},
        TermCase{"Biweeks100", LoanKind::Biweekly, "100", false, R"("Biweeks in Loan: ",100)", 100, 100, 4, 79},
        // 26 x 15.5 = 403 payments, the exponent of the payment formula.
        TermCase{"Biweekly15_5Years", LoanKind::Biweekly, "15.5", true, R"("Years in Loan: ",15.5)", 186, 403, 16, 391},
        // 365 biweeks need a fifteenth year for the last payment.
        TermCase{"Biweeks365", LoanKind::Biweekly, "365", false, R"("Biweeks in Loan: ",365)", 365, 365, 15, 365},
        TermCase{"NoKindIsMonthly", StatedKind(), "1", true, R"("Years in Loan: ",1)", 12, 12, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The payment by hand: 100,000 · i / (1 − (1 + i)^−780), i = 7.5 / 2600, is
// 322.5705; the last balance .0633 is today's output, kept to catch a change.
TEST(NewLoan, BiweeklyPaymentAndDates) {
    const NewLoan loan = newLoan(homeLoan(LoanKind::Biweekly));
    ASSERT_EQ(loan.file.records.size(), 780u);
    EXPECT_EQ(ft(loan.file.records[0].payment), ft(money("322.5705")));
    EXPECT_EQ(isoDateText(loan.file.records[0].date), isoDateText(ymd(1997, 11, 24)));
    // Index 26 is payment 27, the first after a full year of 26 payments. Its year number follows
    // that count and not the calendar, which still shows 1998.
    const PaymentRecord& firstOfYear2 = loan.file.records[26];
    EXPECT_EQ(firstOfYear2.number(), 27);
    EXPECT_EQ(firstOfYear2.year(), 2);
    EXPECT_EQ(isoDateText(firstOfYear2.date), isoDateText(addDays(ymd(1997, 11, 10), 54 * 7)));
    EXPECT_EQ(ft(loan.file.records.back().balance), ft(money(".0633")));
    // Totals count the 780 payments in whole cents: 780 x 322.57.
    EXPECT_EQ(ft(loan.file.summary->totalPayment), ft(money("251604.6")));
    // The total payment less the amount of 100000. With the unrounded 322.5705 the payments would
    // add up to 251604.99, so this also shows that cents are counted.
    EXPECT_EQ(ft(loan.file.summary->totalInterest), ft(money("151604.6")));
}

TEST(NewLoan, MonthEndStartKeepsTheDayFromTheAnchor) {
    MainInputs in = homeLoan();
    in.start = "01/31/2000";
    const NewLoan loan = newLoan(in);
    const Date expected[] = {ymd(2000, 2, 29), ymd(2000, 3, 31), ymd(2000, 4, 30),
                             ymd(2000, 5, 31), ymd(2001, 2, 28), ymd(2001, 3, 31)};
    const int numbers[] = {1, 2, 3, 4, 13, 14};
    for (std::size_t i = 0; i < std::size(numbers); ++i)
        EXPECT_EQ(isoDateText(loan.file.records[static_cast<std::size_t>(numbers[i] - 1)].date),
                  isoDateText(expected[i]))
            << numbers[i];
}

// A rate of 0 is a loan without interest: the amount in equal payments.
// 100,000 / 360 = 277.7778.
TEST(NewLoan, ZeroRateSpreadsTheAmount) {
    MainInputs in = homeLoan();
    // The usual payment formula becomes 0 / 0 at this rate, so the calculation needs its own way
    // to a payment here: 100000 / 360 = 277.7778.
    in.rate = "0";
    const NewLoan loan = newLoan(in);
    ASSERT_EQ(loan.file.records.size(), 360u);
    for (const auto& r : loan.file.records) {
        EXPECT_EQ(ft(r.interest), ft(Money()));
        EXPECT_EQ(ft(r.payment), ft(money("277.7778")));
    }
    // The payment was rounded up, and 360 x 277.7778 = 100000.008, so the last balance ends
    // slightly below zero. It is kept as it is and not corrected in the last record.
    EXPECT_EQ(ft(loan.file.records.back().balance), ft(money("-.008")));
    // The totals count the payments in whole cents, as for every loan.
    EXPECT_EQ(ft(loan.file.summary->totalPayment), ft(money("100000.8")));
    // Not zero although no record has interest: 360 x 277.78 = 100000.8, and the rounding to cents
    // appears as interest.
    EXPECT_EQ(ft(loan.file.summary->totalInterest), ft(money(".8")));
}

// A payment's dropped fraction of a cent, counted over the term, outgrew the
// interest: "new --amount 1 --rate 1 --term 1" showed a total interest of
// -$0.04 (12 payments of $0.0838 counted as $0.08 each). The totals still
// count whole cents, but never below the amount lent. Figures: 12 x 0.08 =
// 0.96 and 227 x 0.93 = 211.11, both under the amount.
TEST(NewLoan, TheTotalInterestIsNeverBelowZero) {
    const struct {
        const char* amount;
        const char* rate;
        const char* term;
        bool years;
    } cases[] = {{"1", "1", "1", true}, {"211.95", "0", "227", false}};
    for (const auto& c : cases) {
        MainInputs in = homeLoan();
        in.amount = c.amount;
        in.rate = c.rate;
        in.term = c.term;
        in.unitYears = c.years;
        const NewLoan loan = newLoan(in);
        ASSERT_TRUE(loan.file.summary);
        EXPECT_EQ(ft(loan.file.summary->totalInterest), ft(Money())) << c.amount;
        EXPECT_EQ(ft(loan.file.summary->totalPayment), ft(money(c.amount))) << c.amount;
        EXPECT_EQ(ft(loan.file.summary->withoutPrepayments), ft(money(c.amount))) << c.amount;
    }
    // A file written before holds the figure below zero: it reads and writes
    // back as it is, and shows a total interest of zero.
    MainInputs in = homeLoan();
    in.amount = "1";
    in.rate = "1";
    in.term = "1";
    LoanFile stored = newLoan(in).file;
    stored.summary->totalInterest = money("-.04");
    stored.summary->totalPayment = stored.summary->withoutPrepayments = money(".96");
    const std::string bytes = writeLoanFile(stored);
    ASSERT_NE(bytes.find("($): \",-.04\r\n"), std::string::npos);
    const auto read = readLoanFile(bytes);
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(writeLoanFile(*read), bytes);
    EXPECT_EQ(ft(read->summary->shownTotalInterest()), ft(Money()));
}

struct BadInput {
    const char* name;
    MainInputs inputs;
    std::string_view field;
    const char* quoted;  // what the message must quote
};

// Starts from the valid example loan and applies one change, so that an error can come only from
// what the case altered. The parameter is a plain function pointer, which means that the lambdas
// passed in cannot capture anything.
MainInputs with(void (*change)(MainInputs&), StatedKind kind = LoanKind::Fixed) {
    MainInputs in = homeLoan(std::move(kind));
    change(in);
    return in;
}

void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

class NewLoanRejects : public ::testing::TestWithParam<BadInput> {};

TEST_P(NewLoanRejects, NamesTheFieldAndQuotesTheText) {
    const BadInput& c = GetParam();
    const auto result = newLoanCalculation(c.inputs, us(), today());
    // An assertion, because the lines below read the error, which exists only if the calculation
    // was refused.
    ASSERT_FALSE(result);
    const Error& e = result.error();
    EXPECT_EQ(e.field, c.field);
    // The field is checked twice: as a separate value that code can act on, and inside the
    // message, where the user reads it.
    EXPECT_NE(e.message.find(std::string(c.field)), std::string::npos) << e.message;
    EXPECT_NE(e.message.find(c.quoted), std::string::npos) << e.message;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, NewLoanRejects,
    ::testing::Values(
        // Longer than a line a person types; counted in characters, not bytes.
        BadInput{"LongDescription", with([](MainInputs& i) { i.loanName = std::string(1001, 'x'); }),
                 fields::kDescription, "1001 characters"},
        BadInput{"LongAccentedDescription", with([](MainInputs& i) {
                     i.loanName.clear();
                     for (int k = 0; k < 1001; ++k) i.loanName += "\xC3\xA9";
                 }),
                 fields::kDescription, "1001 characters"},
        BadInput{"EmptyAmount", with([](MainInputs& i) { i.amount = ""; }), fields::kAmount, "is empty"},
        BadInput{"LetterAmount", with([](MainInputs& i) { i.amount = "12a"; }), fields::kAmount, "\"12a\""},
        BadInput{"ZeroAmount", with([](MainInputs& i) { i.amount = "$0.00"; }), fields::kAmount, "\"$0.00\""},
        BadInput{"NegativeAmount", with([](MainInputs& i) { i.amount = "($5.00)"; }), fields::kAmount, "($5.00)"},
        BadInput{"HugeAmount", with([](MainInputs& i) { i.amount = "100000000000.01"; }), fields::kAmount,
                 "$100,000,000,000.00"},
        BadInput{"LetterRate", with([](MainInputs& i) { i.rate = "7,5%"; }), fields::kRate, "\"7,5%\""},
        BadInput{"LonePoint", with([](MainInputs& i) { i.rate = "."; }), fields::kRate, "\".\""},
        BadInput{"NegativeRate", with([](MainInputs& i) { i.rate = "-1"; }), fields::kRate, "\"-1\""},
        BadInput{"EmptyTerm", with([](MainInputs& i) { i.term = ""; }), fields::kTerm, "is empty"},
        BadInput{"EmptyDate", with([](MainInputs& i) { i.start = " "; }), fields::kStart, "is empty: type a date"},
        BadInput{"ZeroTerm", with([](MainInputs& i) { i.term = "0"; }), fields::kTerm, "\"0\""},
        BadInput{"NegativeTerm", with([](MainInputs& i) { i.term = "-30"; }), fields::kTerm, "\"-30\""},
        BadInput{"TermWithoutPayment", with([](MainInputs& i) { i.term = "0.01"; }), fields::kTerm, "\"0.01\""},
        BadInput{"TooManyMonths", with([](MainInputs& i) {
                     i.term = "32768";
                     i.unitYears = false;
                 }),
                 fields::kTerm, "32767"},
        BadInput{"TooManyYears", with([](MainInputs& i) { i.term = "2731"; }), fields::kTerm, "\"2731\""},
        // 1261 years are 15132 months but 32786 biweekly payments.
        BadInput{"TooManyBiweeks", with([](MainInputs& i) { i.term = "1261"; }, LoanKind::Biweekly), fields::kTerm,
                 "32767"},
        BadInput{"InitialDateText", with([](MainInputs& i) { i.start = "mm/dd/yyyy"; }), fields::kStart,
                 "\"mm/dd/yyyy\""},
        BadInput{"ImpossibleDate", with([](MainInputs& i) { i.start = "02/30/2001"; }), fields::kStart,
                 "\"02/30/2001\""},
        // One smallest amount for New Loan Calculation and the update: a cent.
        BadInput{"AmountBelowACent", with([](MainInputs& i) { i.amount = "0.0001"; }), fields::kAmount,
                 "\"0.0001\" was entered"},
        // A payment shown as $0.00 could never be updated.
        BadInput{"PaymentBelowACent", with([](MainInputs& i) { i.amount = "0.01"; }), fields::kAmount,
                 "below one cent"},
        // The file's dates have four-digit years.
        BadInput{"PaymentsPastTheYear9999", with([](MainInputs& i) { i.start = "12/10/9970"; }), fields::kStart,
                 "\"12/10/9970\""},
        BadInput{"BiweeklyPastTheYear9999", with([](MainInputs& i) { i.start = "01/01/9971"; }, LoanKind::Biweekly),
                 fields::kStart, "12/31/9999"},
        // The payments of a rate this large cannot be held exactly.
        BadInput{"ExtremeRate", with([](MainInputs& i) { i.rate = "99999999999"; }), fields::kRate, "99999999999"},
        // Held exactly, but the payments add up past what a loan file may
        // hold (the reader would refuse the file written).
        BadInput{"RateBeyondTheFileLimits", with([](MainInputs& i) {
                     i.amount = "$100,000,000,000.00";
                     i.rate = "9000";
                 }),
                 fields::kRate, "\"9000\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NewLoan, LargestAmountIsComputed) {
    MainInputs in = homeLoan();
    in.amount = "$100,000,000,000.00";
    const NewLoan loan = newLoan(in);
    ASSERT_EQ(loan.file.records.size(), 360u);
    // The example payment of 699.2145 with the amount a million times larger: the further digits
    // now lie within four decimals and show that the formula does not lose them.
    EXPECT_EQ(ft(loan.file.records[0].payment), ft(money("699214508.5528")));
}

TEST(NewLoan, SmallestAmountAndLastDateAreTaken) {
    MainInputs in = homeLoan();
    in.start = "11/30/9969";  // the 360th payment falls on 11/30/9999
    const NewLoan loan = newLoan(in);
    ASSERT_EQ(loan.file.records.size(), 360u);
    EXPECT_EQ(isoDateText(loan.file.records.back().date), "9999-11-30");
    // A cent repaid in one payment.
    in = homeLoan(LoanKind::Fixed, "1", false);
    in.amount = "0.01";
    const NewLoan cent = newLoan(in);
    ASSERT_EQ(cent.file.records.size(), 1u);
    EXPECT_EQ(ft(cent.file.header.amount), ft(money(".01")));
    EXPECT_EQ(cent.file.records[0].payment.centsHalfAwayFromZero(), 1);
}

TEST(NewLoan, TermsAcceptTheLimits) {
    MainInputs in = homeLoan(LoanKind::Fixed, "32767", false);
    in.loanName.clear();
    for (int k = 0; k < 1000; ++k) in.loanName += "\xE2\x82\xAC";  // 1,000 characters of three bytes
    const auto result = readLoanTerms(in, us(), today());
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.value().payments, 32767);
    EXPECT_EQ(result.value().years, 2731);
}

class NewLoanFiles : public ::testing::Test {
protected:
    // googletest builds a new fixture object for each test, so one test never finds the files of
    // another.
    faults::TempFolder temp;
};

TEST_F(NewLoanFiles, WritesWorkFileUndoCopyAndListFile) {
    ProgramFolder folder(temp.path());
    const NewLoan first = newLoan(homeLoan());
    ASSERT_TRUE(writeNewLoan(folder, first, R"(C:\Loans\Home.qvr)"));
    EXPECT_EQ(faults::slurp(folder.workFile()), writeLoanFile(first.file));
    EXPECT_FALSE(std::filesystem::exists(folder.undoFile())) << "the first calculation has nothing to keep";
    EXPECT_EQ(faults::slurp(folder.listFile()), "\"C:\\Loans\\Home.qvr\"\r\n");

    const NewLoan second = newLoan(homeLoan(LoanKind::Fixed, "15"));
    // The second calculation is what creates the undo file: it must hold the first loan byte for
    // byte, while the work file already has the new one.
    ASSERT_TRUE(writeNewLoan(folder, second, ""));
    EXPECT_EQ(faults::slurp(folder.workFile()), writeLoanFile(second.file));
    EXPECT_EQ(faults::slurp(folder.undoFile()), writeLoanFile(first.file));
    // An empty name is still written, as an empty pair of quotes with its line end, and replaces
    // the name from the first calculation.
    EXPECT_EQ(faults::slurp(folder.listFile()), "\"\"\r\n");
}

TEST_F(NewLoanFiles, FailedWriteKeepsTheWorkFileAndTheListFile) {
    {
        // The inner block writes a good starting state through the normal file system, and this
        // folder object is gone before the failing one is set up.
        ProgramFolder folder(temp.path());
        ASSERT_TRUE(writeNewLoan(folder, newLoan(homeLoan()), "old.qvr"));
    }
    const std::string before = faults::slurp(temp.path() / "workfile.dat");
    // The undo copy is a second name of the old work file: the new work file
    // is the first write.
    faults::FailingFileSystem fs(faults::FailingFileSystem::Op::Write, 1);
    ProgramFolder folder(temp.path(), fs);
    const Result<void> st = writeNewLoan(folder, newLoan(homeLoan(LoanKind::Biweekly)), "new.qvr");
    EXPECT_FALSE(st);
    // The message must carry the reason given by the file system, so that the user learns why the
    // write failed and not only that it did.
    EXPECT_NE(st.error().message.find(faults::FailingFileSystem::reason(faults::FailingFileSystem::Op::Write)),
              std::string::npos)
        << st.error().message;
    EXPECT_EQ(faults::slurp(folder.workFile()), before);
    // The list file still names the old loan, in step with the old work file. Writing the new name
    // before the work file had succeeded would leave the two apart, and this line would fail.
    EXPECT_EQ(faults::slurp(folder.listFile()), "\"old.qvr\"\r\n");
}

// Each half's failure is told apart: the work file's (nothing replaced) is
// the outer failure, the list file's comes with the new work file in place.
TEST_F(NewLoanFiles, TheResultTellsWhichHalfFailed) {
    {
        ProgramFolder folder(temp.path());
        ASSERT_TRUE(writeNewLoan(folder, newLoan(homeLoan()), "old.qvr"));
    }
    const std::string before = faults::slurp(temp.path() / "workfile.dat");
    {
        faults::FailingFileSystem fs(faults::FailingFileSystem::Op::Write, 1);
        ProgramFolder folder(temp.path(), fs);
        const Result<WorkFileReplaced> st = writeNewLoanFiles(folder, newLoan(homeLoan(LoanKind::Biweekly)), "new.qvr");
        EXPECT_FALSE(st);
        EXPECT_EQ(faults::slurp(folder.workFile()), before);
    }
    // The second write is the list file's: the work file is new, the list file as it was.
    faults::FailingFileSystem fs(faults::FailingFileSystem::Op::Write, 2);
    ProgramFolder folder(temp.path(), fs);
    const NewLoan biweekly = newLoan(homeLoan(LoanKind::Biweekly));
    const Result<WorkFileReplaced> st = writeNewLoanFiles(folder, biweekly, "new.qvr");
    ASSERT_TRUE(st);
    EXPECT_FALSE(st->listFile);
    EXPECT_EQ(faults::slurp(folder.workFile()), writeLoanFile(biweekly.file));
    EXPECT_EQ(faults::slurp(folder.listFile()), "\"old.qvr\"\r\n");
    EXPECT_EQ(faults::slurp(folder.undoFile()), before);
}

}  // namespace
}  // namespace quorvale
