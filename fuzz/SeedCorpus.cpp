// Writes the fuzzers' seed inputs, made by the engine itself: loan files of
// every kind and term unit, paid off early, with a changed rate, in the older
// layout; and the texts the locale readers get (amounts, rates, dates).
// Usage: quorvale_fuzz_seeds FOLDER  (creates FOLDER/LoanFileFuzz and FOLDER/LocaleFuzz)

#include "engine/FileSet.h"
#include "engine/NewLoan.h"
#include "engine/Update.h"
#include "engine/YearView.h"

#include <filesystem>
#include <iostream>
#include <string>

namespace {

using namespace quorvale;
namespace fs = std::filesystem;

const LocaleRules kUs;
const Date kToday{std::chrono::year(2026), std::chrono::month(12), std::chrono::day(20)};

void save(const fs::path& file, const std::string& bytes) {
    if (Status st = realFileSystem().writeAndFlush(file, bytes); !st) {
        std::cerr << st.error << "\n";
        std::exit(1);
    }
}

MainInputs panel(const char* kind, const char* term, bool years, const char* start = "01/31/2024") {
    MainInputs in;
    in.loanName = "Seed, with a comma";
    in.amount = "$100,000.00";
    in.rate = "7.5";
    in.term = term;
    in.start = start;
    in.kind = kind;
    in.unitYears = years;
    return in;
}

// The schedule after an Update of `year` in which payment row 2 carries `extra`
// and the window's rate is `rate`; the loan itself when the update fails.
LoanFile updated(const LoanFile& loan, const MainInputs& main, int year, const std::string& extra,
                 const std::string& rate) {
    const int perYear = paymentsPerYear(loan.header.kind);
    const int rows = isBiweeklyKind(loan.header.kind) ? kBiweeklyRows : kMonthlyRows;
    const YearViewModel view = openYearView(loan, paymentsBeforeYear(year, perYear), rows, kUs);
    if (view.rows.empty()) return loan;
    YearWindowInputs w;
    w.firstPaymentNumber = view.rows.front().number;
    w.remainingPrincipal = view.remainingPrincipal;
    w.rate = rate.empty() ? view.rate : rate;
    w.payment = view.payment;
    if (!rate.empty())
        if (auto p = yearPayment(loan, w.firstPaymentNumber, w.rate, main, kUs)) w.payment = kUs.currency(*p);
    for (const auto& row : view.rows) w.extras.push_back(row.extra);
    w.extras.resize(static_cast<std::size_t>(rows));
    if (w.extras.size() > 2) w.extras[2] = extra;
    const UpdateResult result = updateSchedule(loan, main, w, kUs, kToday);
    const auto* file = std::get_if<LoanFile>(&result);
    return file ? *file : loan;
}

LoanFile oldLayoutOf(LoanFile loan) {
    loan.header.typeLabel.clear();
    loan.header.kind.clear();
    loan.summary.reset();
    return loan;
}

void writeLoanSeeds(const fs::path& dir) {
    fs::create_directories(dir);
    struct Case {
        const char* name;
        MainInputs main;
    };
    const Case cases[] = {
        {"fixed-2y", panel("Fixed Rate", "2", true)},
        {"fixed-1.5y", panel("Fixed Rate", "1.5", true, "02/29/2024")},
        {"fixed-13m", panel("Fixed Rate", "13", false, "08/31/2023")},
        {"adjustable-3y", panel("Adjustable Rate", "3", true)},
        {"adjustable-25m", panel("Adjustable Rate", "25", false)},
        {"biweekly-2y", panel("Biweekly", "2", true)},
        {"biweekly-30bw", panel("Biweekly", "30", false, "02/29/2024")},
        {"fixed-30y", panel("Fixed Rate", "30", true, "11/10/1997")},
        {"nokind-1m", panel("", "1", false)},
    };
    int written = 0;
    for (const Case& c : cases) {
        const auto made = newLoanCalculation(c.main, kUs, kToday);
        const auto* loan = std::get_if<NewLoan>(&made);
        if (!loan) {
            std::cerr << c.name << ": " << std::get<InputError>(made).message << "\n";
            std::exit(1);
        }
        const std::string base = c.name;
        const LoanFile& file = loan->file;
        save(dir / (base + ".qvr"), writeLoanFile(file));
        // Paid off by a large extra payment in year 1.
        save(dir / (base + "-paidoff.qvr"), writeLoanFile(updated(file, c.main, 1, "$90,000.00", "")));
        // Extra payments in the second year, a changed rate for the adjustable kind.
        const bool adjustable = c.main.kind == kinds::kAdjustable;
        const LoanFile changed = updated(file, c.main, 2, "$500.00", adjustable ? "9.25" : "");
        save(dir / (base + "-updated.qvr"), writeLoanFile(changed));
        if (!isBiweeklyKind(c.main.kind)) save(dir / (base + "-old.dat"), writeLoanFile(oldLayoutOf(changed)));
        written += 4;
    }
    // An old file without a single payment: nothing to convert.
    LoanFile empty = std::get<NewLoan>(newLoanCalculation(cases[0].main, kUs, kToday)).file;
    empty.records.clear();
    save(dir / "old-without-payments.dat", writeLoanFile(oldLayoutOf(empty)));
    ++written;
    std::cout << written << " loan file seeds in " << dir << "\n";
}

void writeLocaleSeeds(const fs::path& dir) {
    fs::create_directories(dir);
    const char* const texts[] = {"$100,000.00", "($1,234.56)", "-699.2145", "7.5", ".0083", "1,000,000",
                                 "12/10/1997", "2/29/2024",   "1997-11-10", "31/12/99", "$", "-", "."};
    int n = 0;
    for (const char* t : texts) save(dir / ("text-" + std::to_string(n++)), t);
    std::cout << n << " locale seeds in " << dir << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: quorvale_fuzz_seeds FOLDER\n";
        return 1;
    }
    const fs::path folder = argv[1];
    writeLoanSeeds(folder / "LoanFileFuzz");
    writeLocaleSeeds(folder / "LocaleFuzz");
    return 0;
}
