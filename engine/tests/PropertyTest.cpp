// SPDX-License-Identifier: GPL-3.0-or-later
// Generated loans of every kind and term unit, from the smallest to the
// largest accepted amount and term, put through generated sequences of the
// window's edits (updates of random years with random extra payments, rate
// and payment changes, undo, new calculations) in a real program folder.
// After every step the work file keeps every rule of the format, writes back
// to the same bytes, and the undo copy is the file before the step.

#include "TestValues.h"
#include "engine/HeaderInputs.h"
#include "engine/NewLoan.h"
#include "engine/ProgramFolder.h"
#include "engine/Rounding.h"
#include "engine/Update.h"
#include "engine/YearPage.h"
#include "engine/tests/LoanInvariants.h"
#include "engine/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <random>

namespace quorvale {
namespace {

using faults::TempFolder;
using invariants::Expectation;

using namespace test_values;

// The payments a header's term gives, as the schedule computations count them.
int termPayments(const LoanHeader& h) {
    if (h.unit() != TermUnit::Years) return static_cast<int>(roundHalfEven(h.term).value_or(0));
    const auto months = roundHalfEven(12 * h.term).value_or(0);
    if (!isBiweeklyKind(h.kind)) return static_cast<int>(months);
    return static_cast<int>(roundHalfEven(static_cast<double>(months) * 26 / 12).value_or(0));
}

// The real files without waiting for the disk: the property is about what
// the files hold, and a flush per write would make the run take minutes.
class UnflushedFileSystem : public FileSystem {
public:
    Result<void> writeAndFlush(const path& file, std::string_view bytes, const FileAccess&) override {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        return out ? Result<void>{} : failure("Cannot write \"" + file.string() + "\"");
    }
    void flushFolder(const path&) override {}
};

// One version of the work file and what its rules expect.
struct Version {
    std::string bytes;
    Expectation expect;
};

struct Counts {
    int loans = 0;
    int steps = 0;
    int updates = 0;
    int undos = 0;
    int newLoans = 0;
    int paidOffNotices = 0;
    int nothingToUpdate = 0;
    int refusedUndos = 0;
    long long recordsChecked = 0;
    std::map<std::string, int> updateErrors;
};

class LoanGenerator {
public:
    explicit LoanGenerator(std::uint64_t seed) : rng_(seed) {}

    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    template <class T, std::size_t N>
    const T& oneOf(const T (&options)[N]) {
        return options[static_cast<std::size_t>(between(0, static_cast<int>(N) - 1))];
    }

    // Amounts from 1 to the largest accepted, in the forms a user types them.
    std::string amount() {
        Money m;
        const int kind = between(0, 9);
        if (kind == 0) m = Money::fromWhole(1);
        else if (kind == 1) m = Money::fromUnits(Money::kMaxAbsUnits);
        else m = *Money::fromDouble(std::round(std::pow(10.0, real(0, 11)) * 100) / 100);
        if (m < Money::fromWhole(1)) m = Money::fromWhole(1);
        if (m.units() > Money::kMaxAbsUnits) m = Money::fromUnits(Money::kMaxAbsUnits);
        return chance(0.5) ? kUs.currency(m) : m.fileText();
    }

    // Rates from 0 to 30 percent with up to three decimals.
    std::string rate() {
        const int kind = between(0, 9);
        if (kind == 0) return "0";
        if (kind == 1) return "30";
        const double r = std::round(real(0, 30) * 1000) / 1000;
        return plainNumberText(r, 7, LeadingZero::Keep);
    }

    // Terms from one payment to the largest accepted, in the panel's unit.
    std::string term(bool biweekly, bool years) {
        const int kind = between(0, 29);
        if (years) {
            if (kind == 0) return "0.0833";                          // one month (two biweekly payments)
            if (kind == 1) return biweekly ? "1260.25" : "2730.58";  // 32766 and 32767 payments
            if (kind == 2) return plainNumberText(real(41, biweekly ? 1260 : 2730), 5, LeadingZero::Keep);
            if (kind < 8) return plainNumberText(between(1, 80) / 2.0, 7, LeadingZero::Keep);
            return std::to_string(between(1, 40));
        }
        if (kind == 0) return "1";
        if (kind == 1) return "32767";
        if (kind == 2) return std::to_string(between(1000, 32767));
        return std::to_string(between(1, biweekly ? 1040 : 480));
    }

    // Starting dates, many of them on a month's end or on February 29.
    std::string start() {
        using namespace std::chrono;
        const int kind = between(0, 3);
        Date d;
        if (kind == 0) {
            int y = between(1950, 2035);
            while (!year(y).is_leap()) ++y;
            d = year(y) / February / 29;
        } else if (kind == 1) {
            const year_month_day_last last{year(between(1950, 2035)) / month(static_cast<unsigned>(between(1, 12))) /
                                           std::chrono::last};
            d = Date(last);
        } else {
            d = year(between(1950, 2035)) / month(static_cast<unsigned>(between(1, 12))) /
                day(static_cast<unsigned>(between(1, 28)));
        }
        const unsigned m = static_cast<unsigned>(d.month()), dd = static_cast<unsigned>(d.day());
        const int y = static_cast<int>(d.year());
        if (chance(0.2)) return isoDateText(d);
        char buf[32];
        std::snprintf(buf, sizeof buf, chance(0.5) ? "%02u/%02u/%04d" : "%u/%u/%d", m, dd, y);
        return buf;
    }

    // Terms from a hundred years to the largest accepted.
    std::string longestTerm(bool biweekly, bool years) {
        if (chance(0.5)) return years ? (biweekly ? "1260.25" : "2730.58") : "32767";
        if (years) return plainNumberText(real(100, biweekly ? 1260 : 2730), 6, LeadingZero::Keep);
        return std::to_string(between(1200, 32767));
    }

    MainInputs panel(bool allowLong) {
        static const StatedKind kKinds[] = {LoanKind::Fixed, LoanKind::Adjustable, LoanKind::Biweekly,
                                            LoanKind::Fixed, LoanKind::Adjustable, LoanKind::Biweekly,
                                            StatedKind()};
        MainInputs in;
        in.loanFileName = "/loans/Generated.qvr";
        in.loanName = chance(0.2) ? "Cabin, \"lake\" side" : "Home";
        in.kind = oneOf(kKinds);
        in.unitYears = chance(0.5);
        in.amount = amount();
        in.rate = rate();
        do {
            in.term = term(isBiweeklyKind(in.kind), in.unitYears);
        } while (!allowLong && longTerm(in));
        keepAPaymentOfACent(in);
        in.start = start();
        return in;
    }

    // New Loan Calculation refuses a loan whose payment would show as $0.00:
    // a tiny amount over a long term is raised to a cent a payment.
    static void keepAPaymentOfACent(MainInputs& in) {
        const auto term = kUs.parseNumber(in.term);
        const auto amount = kUs.parseMoney(in.amount);
        if (!term || !amount) return;
        const TermUnit unit = in.unitYears              ? TermUnit::Years
                              : isBiweeklyKind(in.kind) ? TermUnit::Biweeks
                                                        : TermUnit::Months;
        const auto counts = termCounts(unit, *term, isBiweeklyKind(in.kind));
        if (!counts) return;
        const Money least = Money::fromUnits(Money::kScale / 100).times(counts->payments);
        if (*amount < least) in.amount = kUs.currency(least);
    }

    static bool longTerm(const MainInputs& in) {
        const double t = kUs.parseNumber(in.term).value_or(0);
        return (in.unitYears ? 12 * t : t) > 1200;
    }

    // What a user types into an extra box.
    std::string extra(Money balance) {
        switch (between(0, 7)) {
        case 0: return "";
        case 1: return "abc";                                                 // not a number: no extra payment
        case 2: return kUs.currency(balance.times(2) + Money::fromWhole(1));  // more than the balance
        case 3: return kUs.currency(balance);                                 // the balance exactly
        case 4: return "-" + std::to_string(between(1, 500));                 // a negative extra
        default: return kUs.currency(Money::fromUnits(static_cast<std::int64_t>(between(1, 5'000'000)) * 100));
        }
    }

private:
    std::mt19937_64 rng_;
};

class EditSequence {
public:
    EditSequence(LoanGenerator& gen, Counts& counts, const std::filesystem::path& dir)
        : gen_(gen), counts_(counts), folder_(dir, files_) {}

    void newLoan(const MainInputs& panel) {
        SCOPED_TRACE(describe(panel));
        const auto made = newLoanCalculation(panel, kUs, kToday);
        ASSERT_TRUE(made.ok()) << describe(panel) << ": " << made.error().message;
        const NewLoan& loan = made.value();
        ASSERT_TRUE(writeNewLoan(folder_, loan, panel.loanFileName));
        EXPECT_EQ(loan.payments, termPayments(loan.file.header));
        EXPECT_EQ(loan.years, (loan.payments + paymentsPerYear(panel.kind) - 1) / paymentsPerYear(panel.kind));
        EXPECT_EQ(folder_.readList().loanFilePath, panel.loanFileName);
        Version made_{writeLoanFile(loan.file), {loan.payments, 0, true}};
        undo_ = current_;
        current_ = std::move(made_);
        panel_ = panel;
        ++counts_.newLoans;
        expectFolderHoldsVersions("new loan");
    }

    void step() {
        ++counts_.steps;
        const double r = gen_.real(0, 1);
        if (r < 0.7) update();
        else if (r < 0.9) undo();
        else newLoan(gen_.panel(false));
    }

private:
    static std::string describe(const MainInputs& in) {
        return "\"" + std::string(in.kind.text()) + "\" " + in.amount + " at " + in.rate + " for " + in.term +
               (in.unitYears ? " years" : " months/biweeks") + " from " + in.start;
    }

    void update() {
        SCOPED_TRACE(describe(panel_));
        const auto read = readLoanFile(current_->bytes);
        ASSERT_TRUE(read.ok());
        const LoanFile& loan = read.value();
        const int perYear = paymentsPerYear(loan.header.kind);
        const int rows = isBiweeklyKind(loan.header.kind) ? kBiweeklyRows : kMonthlyRows;
        const int last = lastYearNumber(loan);
        const int year = gen_.chance(0.05) ? last + gen_.between(1, 2) : gen_.between(1, last);
        const YearNavigation nav = navigateToYear(loan, paymentsBeforeYear(year, perYear), kUs);
        if (nav.paidOff) {
            ++counts_.paidOffNotices;
            EXPECT_GT(year, last);
            return;
        }
        const YearViewModel view = openYearView(loan, nav.paymentsBefore, rows, kUs);
        const YearWindowInputs window = typeInto(view, loan, rows);
        const Result<UpdateOutcome> result = runUpdate(folder_, panel_, window, kUs, kToday);
        if (outcomeIf<NothingToUpdate>(result)) {
            ++counts_.nothingToUpdate;
            EXPECT_TRUE(view.paidOffPresentation);
            expectFolderHoldsVersions("nothing to update");
            return;
        }
        if (!result) {
            ++counts_.updateErrors[result.error().field];
            // A payment below the interest makes the balance grow; over a long
            // enough term it outgrows exact amounts and the update is refused.
            // A payment of zero or less (a tiny loan's $0.00, or the negative
            // payment of a year ended by a large extra) is refused too.
            const bool grows = (lowered_ || nonPositivePayment_) && result.error().field == fields::kWindowPayment;
            // A negative extra payment, or one beyond the exact amounts, is refused.
            const bool badExtra = refusableExtra_ && result.error().field == fields::kWindowExtra;
            if (!grows && !badExtra)
                ADD_FAILURE() << "update of year " << year << " refused: " << result.error().message;
            EXPECT_FALSE(result.error().message.empty());
            expectFolderHoldsVersions("refused update");
            return;
        }
        ++counts_.updates;
        const LoanFile& updated = *updatedFile(result);
        const int first = nav.paymentsBefore + 1;
        const int updatedFrom =
            current_->expect.updatedFrom == 0 ? first : std::min(current_->expect.updatedFrom, first);
        Version next{writeLoanFile(updated), {termPayments(loan.header), updatedFrom, false}};
        // The records before the shown year stay as they were.
        for (int k = 0; k < nav.paymentsBefore && k < static_cast<int>(updated.records.size()); ++k)
            ASSERT_EQ(recordLine(updated.records[static_cast<std::size_t>(k)]),
                      recordLine(loan.records[static_cast<std::size_t>(k)]))
                << "payment " << k + 1 << " changed by an update of year " << year;
        undo_ = current_;
        current_ = std::move(next);
        expectFolderHoldsVersions("update of year " + std::to_string(year));
    }

    // The window as the user leaves it: extra payments typed into some rows,
    // for an adjustable loan a new rate (and the payment it gives), sometimes
    // another payment.
    YearWindowInputs typeInto(const YearViewModel& view, const LoanFile& loan, int rows) {
        YearWindowInputs w;
        w.firstPaymentNumber = view.rows.empty() ? std::string() : view.rows.front().number;
        w.remainingPrincipal = view.remainingPrincipal;
        w.rate = view.rate;
        w.payment = view.payment;
        for (const auto& row : view.rows) w.extras.push_back(row.extra);
        w.extras.resize(static_cast<std::size_t>(rows));
        if (view.rows.empty()) return w;
        const Money balance = kUs.parseMoney(view.rows.front().balance).value_or(Money::fromWhole(1000));
        const double extraChance = gen_.chance(0.3) ? 0.0 : 0.15;
        for (auto& e : w.extras)
            if (gen_.chance(extraChance)) e = gen_.extra(balance);
        refusableExtra_ = std::any_of(w.extras.begin(), w.extras.end(), [](const std::string& e) {
            const auto v = kUs.parseMoney(e);
            return v && (*v < Money() || v->units() > Money::kMaxAbsUnits);
        });
        // The rate box is enabled for the monthly kinds other than "Fixed Rate" only.
        if (loan.header.kind != LoanKind::Fixed && !isBiweeklyKind(loan.header.kind) && gen_.chance(0.4)) {
            w.rate = gen_.rate();
            if (const auto p = yearPayment(loan, w.firstPaymentNumber, w.rate, panel_, kUs))
                w.payment = kUs.currency(*p);
        }
        lowered_ = false;
        if (gen_.chance(0.15)) {
            const Money shown = kUs.parseMoney(w.payment).value_or(Money());
            const double factor = gen_.real(0.5, 2.0);
            w.payment = kUs.currency(*Money::fromDouble(shown.toDouble() * factor));
            lowered_ = factor < 1;
        }
        // A payment below the interest is asked about first; the user says Yes.
        w.allowGrowingBalance = true;
        nonPositivePayment_ = kUs.parseMoney(w.payment).value_or(Money()) <= Money();
        return w;
    }

    void undo() {
        const Result<void> st = folder_.restoreUndoCopy();
        if (!undo_) {
            ++counts_.refusedUndos;
            EXPECT_FALSE(st);
            EXPECT_EQ(st.error().message, "There is nothing to undo.");
            expectFolderHoldsVersions("undo without an undo copy");
            return;
        }
        ASSERT_TRUE(st) << st.error().message;
        ++counts_.undos;
        current_ = std::move(undo_);
        undo_.reset();
        // Undo loads the panel from the restored header. A kind other than
        // the three leaves LoanType as it is; the generated panel follows the
        // file so that the window opened matches its loan.
        applyHeaderInputs(readHeaderInputs(current_->bytes, kUs, AmountForm::Plain), panel_);
        if (const auto restored = readLoanFile(current_->bytes); restored.ok())
            panel_.kind = restored.value().header.kind;
        expectFolderHoldsVersions("undo");
    }

    void expectFolderHoldsVersions(const std::string& after) {
        const auto work = folder_.readWorkFile();
        ASSERT_TRUE(work) << after;
        ASSERT_EQ(work->size(), current_->bytes.size()) << after;
        ASSERT_TRUE(*work == current_->bytes) << after << ": the work file is not the file expected";
        const auto undo = folder_.fs().readAll(folder_.undoFile());
        if (undo_) {
            ASSERT_TRUE(undo && *undo == undo_->bytes) << after << ": the undo copy is not the file before";
        } else {
            EXPECT_FALSE(undo) << after << ": an undo copy where none should be";
        }
        const std::vector<std::string> broken = invariants::violations(*work, current_->expect);
        counts_.recordsChecked += static_cast<long long>(std::count(work->begin(), work->end(), '\n'));
        for (const std::string& b : broken) ADD_FAILURE() << after << ": " << b;
        ASSERT_TRUE(broken.empty()) << describe(panel_);
    }

    LoanGenerator& gen_;
    Counts& counts_;
    UnflushedFileSystem files_;
    ProgramFolder folder_;
    MainInputs panel_;
    std::optional<Version> current_;
    std::optional<Version> undo_;
    bool lowered_ = false;             // the payment typed is below the one shown
    bool nonPositivePayment_ = false;  // the payment box holds zero or less
    bool refusableExtra_ = false;      // an extra box holds a negative or too large amount
};

void runSequences(std::uint64_t seed, std::optional<LoanKind> firstKind, int loans, int longLoans, Counts& counts) {
    LoanGenerator gen(seed);
    for (int i = 0; i < loans + longLoans; ++i) {
        TempFolder dir(faults::memoryBackedBase());
        EditSequence sequence(gen, counts, dir.path());
        const bool isLong = i >= loans;
        ++counts.loans;
        MainInputs first = gen.panel(isLong);
        if (firstKind) first.kind = *firstKind;
        if (isLong) first.term = gen.longestTerm(isBiweeklyKind(first.kind), first.unitYears);
        LoanGenerator::keepAPaymentOfACent(first);
        sequence.newLoan(first);
        if (::testing::Test::HasFatalFailure()) return;
        const int steps = isLong ? 2 + longLoans / 4 : gen.between(2, 9);
        for (int s = 0; s < steps; ++s) {
            sequence.step();
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

std::string report(const Counts& c) {
    std::string s = std::to_string(c.loans) + " loans, " + std::to_string(c.steps) + " steps (" +
                    std::to_string(c.updates) + " updates, " + std::to_string(c.undos) + " undos, " +
                    std::to_string(c.newLoans) + " new loans, " + std::to_string(c.paidOffNotices) +
                    " paid-off notices, " + std::to_string(c.nothingToUpdate) + " nothing to update, " +
                    std::to_string(c.refusedUndos) + " refused undos), " + std::to_string(c.recordsChecked) +
                    " lines checked";
    for (const auto& [field, n] : c.updateErrors) s += "; refused on \"" + field + "\": " + std::to_string(n);
    return s;
}

// Unoptimised code takes ten times longer per step, and twenty under the
// sanitizers: fewer loans there, the same kinds of steps.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kLoansPerKind = 25;
constexpr int kLongLoans = 2;
#elif !defined(NDEBUG)
constexpr int kLoansPerKind = 60;
constexpr int kLongLoans = 3;
#else
constexpr int kLoansPerKind = 150;
constexpr int kLongLoans = 8;
#endif

void runAndReport(const char* what, std::uint64_t seed, std::optional<LoanKind> firstKind, int loans, int longLoans) {
    Counts counts;
    const auto started = std::chrono::steady_clock::now();
    runSequences(seed, firstKind, loans, longLoans, counts);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    std::cout << "[ property ] " << what << ": " << report(counts) << " in " << ms.count() << " ms\n";
    EXPECT_EQ(counts.loans, loans + longLoans);
}

// Each sequence starts with a loan of the kind named; the new calculations
// within it take any kind.
TEST(Properties, FixedRateLoansAndTheirEditsKeepEveryRuleOfTheFile) {
    runAndReport("fixed rate", 20261220, LoanKind::Fixed, kLoansPerKind, 0);
}

TEST(Properties, AdjustableRateLoansAndTheirEditsKeepEveryRuleOfTheFile) {
    runAndReport("adjustable rate", 19971110, LoanKind::Adjustable, kLoansPerKind, 0);
}

TEST(Properties, BiweeklyLoansAndTheirEditsKeepEveryRuleOfTheFile) {
    runAndReport("biweekly", 20240229, LoanKind::Biweekly, kLoansPerKind, 0);
}

TEST(Properties, LoansOfAnyKindAndTheirEditsKeepEveryRuleOfTheFile) {
    runAndReport("any kind", 42, std::nullopt, kLoansPerKind, 0);
}

TEST(Properties, LoansOfTheLongestTermsKeepEveryRuleOfTheFile) {
    runAndReport("longest terms", 1997, std::nullopt, 0, kLongLoans);
}

// The edges of what the panel accepts: one step beyond is refused with the field named.
TEST(Properties, InputsJustBeyondTheLimitsAreRefused) {
    struct Case {
        const char* amount;
        const char* rate;
        const char* term;
        bool years;
        LoanKind kind;
        std::string_view field;  // empty: accepted
    };
    const Case cases[] = {
        {"1", "7.5", "1", false, LoanKind::Fixed, {}},
        {"100000000000", "30", "32767", false, LoanKind::Adjustable, {}},
        {"100000000000", "30", "32767", false, LoanKind::Biweekly, {}},
        {"100000000000", "30", "2730.58", true, LoanKind::Fixed, {}},
        {"100000000000", "30", "1260.25", true, LoanKind::Biweekly, {}},
        {"$100,000,000,000.01", "7.5", "30", true, LoanKind::Fixed, fields::kAmount},
        {"0", "7.5", "30", true, LoanKind::Fixed, fields::kAmount},
        {".00004", "7.5", "30", true, LoanKind::Fixed, fields::kAmount},
        {"1000", "-0.001", "30", true, LoanKind::Fixed, fields::kRate},
        {"1000", "7.5", "32768", false, LoanKind::Fixed, fields::kTerm},
        {"1000", "7.5", "2731", true, LoanKind::Adjustable, fields::kTerm},
        {"1000", "7.5", "1260.3", true, LoanKind::Biweekly, fields::kTerm},
        {"1000", "7.5", "0", false, LoanKind::Biweekly, fields::kTerm},
        {"1000", "7.5", "0.04", true, LoanKind::Fixed, fields::kTerm},
    };
    for (const Case& c : cases) {
        MainInputs in;
        in.amount = c.amount;
        in.rate = c.rate;
        in.term = c.term;
        in.unitYears = c.years;
        in.kind = c.kind;
        in.start = "02/29/2024";
        const auto made = newLoanCalculation(in, kUs, kToday);
        if (c.field.empty()) {
            EXPECT_TRUE(made.ok()) << c.amount << " " << c.term << ": " << made.error().message;
        } else {
            ASSERT_FALSE(made) << c.amount << " " << c.rate << " " << c.term;
            EXPECT_EQ(made.error().field, c.field) << made.error().message;
        }
    }
}

}  // namespace
}  // namespace quorvale
