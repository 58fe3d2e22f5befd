// SPDX-License-Identifier: GPL-3.0-or-later
// Timings of the engine's commands: new loan calculation with its file write,
// an update with extra payments, and reading a whole work file.

#include "engine/NewLoan.h"
#include "engine/ProgramFolder.h"
#include "engine/Update.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace {

using namespace quorvale;
using namespace std::chrono;

const LocaleRules kUs;
// A fixed day instead of the clock's, so runs on different days calculate from the same input.
const Date kToday = 2026y / December / 20;

// `term` is a count of years when `years` is true, and otherwise of the loan's own payment
// periods.
MainInputs loanInputs(const char* term, bool years, StatedKind kind) {
    MainInputs in;
    in.loanName = "Bench";
    in.amount = "$100,000.00";
    in.rate = "7.5";
    in.term = term;
    in.start = "11/10/1997";
    in.kind = std::move(kind);
    in.unitYears = years;
    return in;
}

// Writes through fsync are the disk's speed, not ours: this one leaves them out.
class NoFlushFileSystem : public FileSystem {
public:
    // Replaces the whole file, as a new stream with trunc does, but asks for no sync: the bytes
    // are left with the system when the stream closes at the end of the call.
    Result<void> writeAndFlush(const path& file, std::string_view bytes, const FileAccess&) override {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return out ? Result<void>{} : failure("write failed");
    }
    void flushFolder(const path&) override {}
};

std::filesystem::path scratchFolder() {
    // The process id keeps two benchmark runs at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("quorvale-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// Times the calculation alone: the inputs are built once before the loop, and the result is handed
// to DoNotOptimize so that the compiler can't drop the work.
void computeOnly(benchmark::State& state, LoanKind kind, bool years) {
    const std::string term = std::to_string(state.range(0));
    const MainInputs in = loanInputs(term.c_str(), years, kind);
    for (auto _ : state) {
        auto loan = newLoanCalculation(in, kUs, kToday);
        benchmark::DoNotOptimize(loan);
    }
    // Gives the term as N, which the Complexity(oN) of the registrations needs to fit the times to
    // a straight line.
    state.SetComplexityN(state.range(0));
}

void BM_NewLoanMonthly(benchmark::State& state) { computeOnly(state, LoanKind::Fixed, false); }
BENCHMARK(BM_NewLoanMonthly)->Arg(120)->Arg(360)->Arg(1200)->Arg(12000)->Complexity(benchmark::oN);

void BM_NewLoanBiweekly(benchmark::State& state) { computeOnly(state, LoanKind::Biweekly, false); }
// At 26 payments a year these are 10, 30, 100 and 1000 years (260 / 26 = 10), the same spans as
// the monthly terms 120 to 12000.
BENCHMARK(BM_NewLoanBiweekly)->Arg(260)->Arg(780)->Arg(2600)->Arg(26000)->Complexity(benchmark::oN);

// Times calculation and write together, since both stand in the loop. Fs picks the file system,
// and `fs` is declared before `folder` so that it is destroyed after it.
template <class Fs>
void withFileWrite(benchmark::State& state, LoanKind kind) {
    const auto dir = scratchFolder();
    Fs fs;
    ProgramFolder folder(dir, fs);
    const MainInputs in = loanInputs("30", true, kind);
    for (auto _ : state) {
        auto loan = newLoanCalculation(in, kUs, kToday).value();
        const Result<void> st = writeNewLoan(folder, loan, "");
        if (!st) state.SkipWithError(st.error().message.c_str());
    }
    // Removed after the loop, so the clean-up is not timed.
    std::filesystem::remove_all(dir);
}
void BM_NewLoanWithFileWrite30YearMonthly(benchmark::State& s) { withFileWrite<FileSystem>(s, LoanKind::Fixed); }
void BM_NewLoanWithFileWrite30YearBiweekly(benchmark::State& s) { withFileWrite<FileSystem>(s, LoanKind::Biweekly); }
// The same work as the run with the real file system; the difference between the two is what
// flushing costs.
void BM_NewLoanWithFileWriteNoFlush30YearMonthly(benchmark::State& s) {
    withFileWrite<NoFlushFileSystem>(s, LoanKind::Fixed);
}
void BM_NewLoanWithFileWriteNoFlush30YearBiweekly(benchmark::State& s) {
    withFileWrite<NoFlushFileSystem>(s, LoanKind::Biweekly);
}
BENCHMARK(BM_NewLoanWithFileWrite30YearMonthly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NewLoanWithFileWrite30YearBiweekly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NewLoanWithFileWriteNoFlush30YearMonthly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NewLoanWithFileWriteNoFlush30YearBiweekly)->Unit(benchmark::kMicrosecond);

void BM_UpdateYear3WithExtra(benchmark::State& state) {
    const MainInputs in = loanInputs("30", true, LoanKind::Fixed);
    // Calculated once and const, so each round updates the same unchanged loan.
    const LoanFile old = newLoanCalculation(in, kUs, kToday).value().file;
    YearWindowInputs window;
    // Year 3 begins after 24 monthly payments, so its first is number 25.
    window.firstPaymentNumber = " 25";
    window.remainingPrincipal = "$97,000.00";
    window.rate = "7.5";
    window.payment = "$699.21";
    // One entry for each month of the year; only the first is then given an amount.
    window.extras.assign(12, "$0.00");
    window.extras[0] = "$10,000.00";
    for (auto _ : state) {
        auto updated = updateMonthly(old, in, window, kUs, kToday);
        benchmark::DoNotOptimize(updated);
    }
}
BENCHMARK(BM_UpdateYear3WithExtra)->Unit(benchmark::kMicrosecond);

void BM_ReadWorkFile(benchmark::State& state) {
    const std::string term = std::to_string(state.range(0));
    const MainInputs in = loanInputs(term.c_str(), false, LoanKind::Fixed);
    // The file's bytes are made before the loop, so only reading them is timed.
    const std::string bytes = writeLoanFile(newLoanCalculation(in, kUs, kToday).value().file);
    for (auto _ : state) {
        auto read = readLoanFile(bytes);
        benchmark::DoNotOptimize(read);
    }
    // Bytes of one file times the rounds, from which the library reports a reading speed.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadWorkFile)->Arg(360)->Arg(3600)->Arg(32767)->Complexity(benchmark::oN);

}  // namespace
