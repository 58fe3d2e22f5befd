// SPDX-License-Identifier: GPL-3.0-or-later
// One new loan, one update or one read of a loan with a given number of
// payments, for counting instructions under callgrind (bench/instructions.sh):
// only the function measuredWork() is counted, so setting up the inputs and
// starting the process stay out of the figure.
//
//   quorvale_instruction_bench new|update|plan|plan-cut|plan-gap|read|floor <payments>
//
// "floor" is the same new loan's file written by a tight loop of its own
// (bench/TightWriter.cpp), the least a new loan can cost; it fails unless its
// bytes are the engine's.
// "plan" is a plan of $0 with every payment from payment 25, replacing the
// extras: it types into every year from year 3, where "update" updates once.
// "plan-cut" is the same plan on the loan with its first four records cut
// out, as an old or hand-edited file may be: its records start at 5.
// "plan-gap" is the plan on the loan without payment 40, a number left out
// after the plan's first year.
//
// Prints the number of records of the loan the work produced, the divisor of
// the count.

#include "bench/TightWriter.h"
#include "engine/ExtraPlan.h"
#include "engine/NewLoan.h"
#include "engine/Rounding.h"
#include "engine/ScheduleMath.h"
#include "engine/Update.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace quorvale;
using namespace std::chrono;

const LocaleRules kUs;
const Date kToday = 2026y / December / 20;

MainInputs loanInputs(int months) {
    MainInputs in;
    in.loanName = "Bench";
    in.amount = "$100,000.00";
    in.rate = "7.5";
    in.term = std::to_string(months);
    in.start = "11/10/1997";
    in.kind = LoanKind::Fixed;
    in.unitYears = false;
    return in;
}

LoanFile newLoanFile(const MainInputs& in) {
    auto result = newLoanCalculation(in, kUs, kToday);
    if (!result) {
        std::fprintf(stderr, "the new loan failed: %s\n", result.error().message.c_str());
        std::exit(1);
    }
    return std::move(result).value().file;
}

// Year 3 as its window shows it, unchanged: the update recomputes every later
// payment, so the whole loan is computed and written again.
YearWindowInputs thirdYearWindow(const LoanFile& loan) {
    const PaymentRecord& last = loan.records.at(23);
    YearWindowInputs window;
    window.firstPaymentNumber = " 25";
    window.remainingPrincipal = "$" + std::to_string(last.balance.centsHalfAwayFromZero() / 100);
    window.rate = "7.5";
    const auto cents = last.payment.centsHalfAwayFromZero();
    window.payment =
        "$" + std::to_string(cents / 100) + "." + std::to_string(cents % 100 / 10) + std::to_string(cents % 10);
    window.extras.assign(12, "$0.00");
    return window;
}

// The constants of the loan that the tight writer starts from.
bench::TightLoan tightLoanOf(const LoanFile& loan) {
    bench::TightLoan tight;
    tight.header = headerLines(loan.header);
    tight.rateText = rateFileText(loan.header.rate);
    tight.amount = loan.header.amount.units();
    tight.rate = schedule::rateToMoney(loan.header.rate).units();
    tight.payment = loan.records.front().payment.units();
    tight.payments = static_cast<int>(loan.records.size());
    tight.start = loan.header.start;
    return tight;
}

struct Work {
    const char* mode = "";
    MainInputs inputs;
    LoanFile loan;
    YearWindowInputs window;
    std::string bytes;
    bench::TightLoan tight;
    bench::TightText tightBytes;  // what the tight writer wrote
};

// The work counted: the engine's part of `quorvale-cli new`, `update` and of
// every reading of a work file. Returns the records of the resulting loan.
[[gnu::noinline]] std::size_t measuredWork(Work& w) {
    if (std::strcmp(w.mode, "new") == 0) {
        const LoanFile loan = newLoanFile(w.inputs);
        const std::string text = writeLoanFile(loan);
        return text.empty() ? 0 : loan.records.size();
    }
    if (std::strcmp(w.mode, "update") == 0) {
        auto result = updateMonthly(w.loan, w.inputs, w.window, kUs, kToday);
        const LoanFile* file = updatedFile(result);
        if (!file) return 0;
        const std::string text = writeLoanFile(*file);
        return text.empty() ? 0 : file->records.size();
    }
    if (std::strcmp(w.mode, "plan") == 0 || std::strcmp(w.mode, "plan-cut") == 0 ||
        std::strcmp(w.mode, "plan-gap") == 0) {
        ExtraPlanInputs plan;
        plan.amount = "0";
        plan.first = "25";
        plan.replace = true;
        auto result = applyPlan(w.loan, plan, w.inputs, kUs, kToday);
        if (!result) return 0;
        const std::string text = writeLoanFile(result->file);
        return text.empty() ? 0 : result->file.records.size();
    }
    if (std::strcmp(w.mode, "floor") == 0) {
        w.tightBytes = bench::writeTightLoan(w.tight);
        return w.tightBytes.size == 0 ? 0 : static_cast<std::size_t>(w.tight.payments);
    }
    auto read = readLoanFile(w.bytes);
    return read ? read->records.size() : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto modeIs = [&](const char* mode) { return argc == 3 && std::strcmp(argv[1], mode) == 0; };
    if (!modeIs("new") && !modeIs("update") && !modeIs("plan") && !modeIs("plan-cut") && !modeIs("plan-gap") &&
        !modeIs("read") && !modeIs("floor")) {
        std::fprintf(stderr, "usage: %s new|update|plan|plan-cut|plan-gap|read|floor <payments>\n", argv[0]);
        return 2;
    }
    Work w;
    w.mode = argv[1];
    w.inputs = loanInputs(std::atoi(argv[2]));
    if (std::strcmp(w.mode, "new") != 0) {
        w.loan = newLoanFile(w.inputs);
        w.window = thirdYearWindow(w.loan);
        w.bytes = writeLoanFile(w.loan);
        w.tight = tightLoanOf(w.loan);
        if (modeIs("plan-cut")) w.loan.records.erase(w.loan.records.begin(), w.loan.records.begin() + 4);
        if (modeIs("plan-gap")) w.loan.records.erase(w.loan.records.begin() + 39);
    }
    const std::size_t records = measuredWork(w);
    if (records == 0) {
        std::fprintf(stderr, "the %s produced no loan\n", w.mode);
        return 1;
    }
    if (const std::string_view tight = w.tightBytes.text(); modeIs("floor") && tight != w.bytes) {
        const auto differ = std::mismatch(tight.begin(), tight.end(), w.bytes.begin(), w.bytes.end());
        std::fprintf(stderr, "the tight writer's bytes differ from the engine's at byte %td\n",
                     differ.first - tight.begin());
        return 1;
    }
    std::printf("%zu\n", records);
    return 0;
}
