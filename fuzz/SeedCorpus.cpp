// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the fuzzers' seed inputs, made by the engine itself: loan files of
// every kind and term unit, paid off early, with a changed rate, in the older
// layout; files at and just past every limit of the reader (amount, rate,
// term, dates, long tags and numbers); and the texts the locale readers get
// (amounts, rates, dates).
// Usage: quorvale_fuzz_seeds FOLDER  (creates FOLDER/LoanFileFuzz, FOLDER/LocaleFuzz and
// FOLDER/ReportStreamFuzz)

#include "engine/NewLoan.h"
#include "engine/ProgramFolder.h"
#include "engine/Report.h"
#include "engine/ReportStreamText.h"
#include "engine/Update.h"
#include "engine/YearPage.h"

#include <filesystem>
#include <iostream>
#include <string>

namespace {

using namespace quorvale;
namespace fs = std::filesystem;

const LocaleRules kUs;
const Date kToday{std::chrono::year(2026), std::chrono::month(12), std::chrono::day(20)};

void save(const fs::path& file, const std::string& bytes) {
    if (Result<void> st = realFileSystem().writeAndFlush(file, bytes); !st) {
        std::cerr << st.error().message << "\n";
        std::exit(1);
    }
}

MainInputs panel(StatedKind kind, const char* term, bool years, const char* start = "01/31/2024") {
    MainInputs in;
    in.loanName = "Seed, with a comma";
    in.amount = "$100,000.00";
    in.rate = "7.5";
    in.term = term;
    in.start = start;
    in.kind = std::move(kind);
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
    const Result<UpdateOutcome> result = updateSchedule(loan, main, w, kUs, kToday);
    const auto* file = updatedFile(result);
    return file ? *file : loan;
}

LoanFile oldLayoutOf(LoanFile loan) {
    loan.header.typeLabel.clear();
    loan.header.kind = {};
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
        {"fixed-2y", panel(LoanKind::Fixed, "2", true)},
        {"fixed-1.5y", panel(LoanKind::Fixed, "1.5", true, "02/29/2024")},
        {"fixed-13m", panel(LoanKind::Fixed, "13", false, "08/31/2023")},
        {"adjustable-3y", panel(LoanKind::Adjustable, "3", true)},
        {"adjustable-25m", panel(LoanKind::Adjustable, "25", false)},
        {"biweekly-2y", panel(LoanKind::Biweekly, "2", true)},
        {"biweekly-30bw", panel(LoanKind::Biweekly, "30", false, "02/29/2024")},
        {"fixed-30y", panel(LoanKind::Fixed, "30", true, "11/10/1997")},
        {"nokind-1m", panel(StatedKind(), "1", false)},
    };
    int written = 0;
    for (const Case& c : cases) {
        const auto made = newLoanCalculation(c.main, kUs, kToday);
        if (!made) {
            std::cerr << c.name << ": " << made.error().message << "\n";
            std::exit(1);
        }
        const std::string base = c.name;
        const LoanFile& file = made->file;
        save(dir / (base + ".qvr"), writeLoanFile(file));
        // Paid off by a large extra payment in year 1.
        save(dir / (base + "-paidoff.qvr"), writeLoanFile(updated(file, c.main, 1, "$90,000.00", "")));
        // Extra payments in the second year, a changed rate for the adjustable kind.
        const bool adjustable = c.main.kind == LoanKind::Adjustable;
        const LoanFile changed = updated(file, c.main, 2, "$500.00", adjustable ? "9.25" : "");
        save(dir / (base + "-updated.qvr"), writeLoanFile(changed));
        if (!isBiweeklyKind(c.main.kind)) save(dir / (base + "-old.dat"), writeLoanFile(oldLayoutOf(changed)));
        written += 4;
    }
    // An old file without a single payment: nothing to convert.
    LoanFile empty = newLoanCalculation(cases[0].main, kUs, kToday).value().file;
    empty.records.clear();
    save(dir / "old-without-payments.dat", writeLoanFile(oldLayoutOf(empty)));
    ++written;
    std::cout << written << " loan file seeds in " << dir << "\n";
}

// ---- seeds at and just past every limit the reader enforces ----------------

LoanFile madeLoan(const MainInputs& main) {
    const auto made = newLoanCalculation(main, kUs, kToday);
    if (!made) {
        std::cerr << main.amount << " " << main.rate << " " << main.term << ": " << made.error().message << "\n";
        std::exit(1);
    }
    return made.value().file;
}

// The file with its first `keep` records and the summary, so that a long
// term fits the fuzzers' input length.
std::string firstRecords(LoanFile file, std::size_t keep) {
    if (file.records.size() > keep) file.records.resize(keep);
    return writeLoanFile(file);
}

// The text with the first `from` replaced by `to`: a value the engine would
// never write.
std::string edited(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at == std::string::npos) {
        std::cerr << "seed edit: \"" << from << "\" not found\n";
        std::exit(1);
    }
    return text.replace(at, from.size(), to);
}

MainInputs limitPanel(const char* amount, const char* rate, const char* term, bool years,
                      StatedKind kind = LoanKind::Fixed, const char* start = "01/31/2024") {
    MainInputs in = panel(std::move(kind), term, years, start);
    in.amount = amount;
    in.rate = rate;
    return in;
}

void writeLimitSeeds(const fs::path& dir) {
    const std::string amountLine = "\"Amount of Loan ($): \",";
    const std::string rateLine = "\"Initial Interest Rate (%): \",";
    const std::string startLine = "\"Loan Starting Date: \",";
    const std::string largest = writeLoanFile(madeLoan(limitPanel("$100,000,000,000.00", "7.5", "2", true)));
    const std::string plain = writeLoanFile(madeLoan(limitPanel("1000", "7.5", "1", true)));
    const std::string months = "\"Months in Loan: \",";
    struct Seed {
        const char* name;
        std::string bytes;
    };
    const Seed seeds[] = {
        // Amounts: the largest a loan can have, a ten-thousandth more, the
        // largest Money, the smallest amount (a cent), less, and zero.
        {"amount-largest", largest},
        {"amount-past-largest", edited(largest, amountLine + "100000000000", amountLine + "100000000000.0001")},
        {"amount-int64", edited(plain, amountLine + "1000", amountLine + "922337203685477.5807")},
        {"amount-int64-negative", edited(plain, amountLine + "1000", amountLine + "-922337203685477.5808")},
        {"amount-smallest", writeLoanFile(madeLoan(limitPanel("0.01", "7.5", "1", false)))},
        {"amount-past-smallest", edited(plain, amountLine + "1000", amountLine + ".0099")},
        {"amount-zero", edited(plain, amountLine + "1000", amountLine + "0")},
        {"amount-long-digits",
         edited(plain, amountLine + "1000", amountLine + std::string(40, '9') + "." + std::string(30, '1'))},
        // Rates: none, very high, the largest single and past it, negative.
        {"rate-zero", writeLoanFile(madeLoan(limitPanel("1000", "0", "1", true)))},
        {"rate-1000", writeLoanFile(madeLoan(limitPanel("$100,000,000,000.00", "1000", "1", true)))},
        {"rate-largest-single", edited(plain, rateLine + "7.5", rateLine + "3.4028234e38")},
        {"rate-past-single", edited(plain, rateLine + "7.5", rateLine + "1e39")},
        {"rate-negative", edited(plain, rateLine + "7.5", rateLine + "-.0001")},
        {"record-rate-past-single", edited(plain, ",7.5,", ",3.5e38,")},
        // Terms: the most payments and one more, in every unit, and none.
        {"months-32767", firstRecords(madeLoan(limitPanel("100000", "7.5", "32767", false)), 30)},
        {"months-32768", edited(plain, "\"Years in Loan: \",1", months + "32768")},
        {"years-2730.5", firstRecords(madeLoan(limitPanel("100000", "7.5", "2730.5", true)), 30)},
        {"years-2730.7", edited(plain, "\"Years in Loan: \",1", "\"Years in Loan: \",2730.7")},
        {"biweekly-1260y", firstRecords(madeLoan(limitPanel("100000", "7.5", "1260", true, LoanKind::Biweekly)), 40)},
        {"biweeks-32767", firstRecords(madeLoan(limitPanel("100000", "7.5", "32767", false, LoanKind::Biweekly)), 40)},
        {"biweeks-32768",
         edited(firstRecords(madeLoan(limitPanel("100000", "7.5", "32767", false, LoanKind::Biweekly)), 40),
                "\"Biweeks in Loan: \",32767", "\"Biweeks in Loan: \",32768")},
        {"term-zero", edited(plain, "\"Years in Loan: \",1", "\"Years in Loan: \",0")},
        {"term-no-payment", edited(plain, "\"Years in Loan: \",1", "\"Years in Loan: \",.04")},
        // Dates: the first starting date and the last whose payments end by
        // 12/31/9999, a start past that year, and the last payment date and
        // the day after it.
        {"start-0001", writeLoanFile(madeLoan(limitPanel("1000", "7.5", "1", true, LoanKind::Fixed, "0001-01-01")))},
        {"start-9998-12-31",
         writeLoanFile(madeLoan(limitPanel("1000", "7.5", "1", true, LoanKind::Fixed, "12/31/9998")))},
        {"start-10000", edited(plain, startLine + "#2024-01-31#", startLine + "#10000-01-31#")},
        {"record-date-last", edited(plain, "#2024-02-29#", "#9999-12-31#")},
        {"record-date-past-last", edited(plain, "#2024-02-29#", "#10000-01-01#")},
        // Tags and amounts with long numbers.
        {"tag-payment-long", edited(plain, "\"Payment 1\"", "\"Payment 6666666666\"")},
        {"tag-payment-int-max", edited(plain, "\"Payment 1\"", "\"Payment 2147483647\"")},
        {"tag-payment-past-int", edited(plain, "\"Payment 1\"", "\"Payment 2147483648\"")},
        {"tag-year-past-int", edited(plain, "\"Year 1\"", "\"Year 2147483648\"")},
        {"tag-payment-most", edited(plain, "\"Payment 12\"", "\"Payment 32767\"")},
        {"tag-payment-past-most", edited(plain, "\"Payment 12\"", "\"Payment 32768\"")},
        {"tag-year-most", edited(plain, "\"Year 1\",\"Payment 12\"", "\"Year 32767\",\"Payment 12\"")},
        {"tag-year-past-most", edited(plain, "\"Year 1\",\"Payment 12\"", "\"Year 32768\",\"Payment 12\"")},
        {"tag-payment-400-digits", edited(plain, "\"Payment 1\"", "\"Payment " + std::string(400, '7') + "\"")},
        {"record-amount-file-limit", edited(plain, ",0,", ",399999999990000,")},
        {"record-amount-past-file-limit", edited(plain, ",0,", ",400000000000000.0001,")},
        {"record-amount-int64", edited(plain, ",0,", ",922337203685477.5807,")},
    };
    for (const Seed& seed : seeds) save(dir / (std::string("limit-") + seed.name + ".qvr"), seed.bytes);
    std::cout << std::size(seeds) << " limit seeds in " << dir << "\n";
}

void writeLocaleSeeds(const fs::path& dir) {
    fs::create_directories(dir);
    const char* const texts[] = {"$100,000.00", "($1,234.56)", "-699.2145", "7.5", ".0083", "1,000,000", "12/10/1997",
                                 "2/29/2024",   "1997-11-10",  "31/12/99",  "$",   "-",     "."};
    int n = 0;
    for (const char* t : texts) save(dir / ("text-" + std::to_string(n++)), t);
    std::cout << n << " locale seeds in " << dir << "\n";
}

}  // namespace

// The printer operations of a short loan's reports of every kind, biweekly too.
void writeReportStreamSeeds(const fs::path& folder) {
    fs::create_directories(folder);
    int n = 0;
    for (const LoanKind kind : {LoanKind::Fixed, LoanKind::Biweekly}) {
        const auto made = newLoanCalculation(panel(kind, "2", true), kUs, kToday);
        if (!made) continue;
        for (const ReportKind report : {ReportKind::EntireLoanByAnniversaryYear, ReportKind::EntireLoanByCalendarYear,
                                        ReportKind::AnniversaryYear, ReportKind::CalendarYear}) {
            const ReportRequest request{report, kind, report == ReportKind::CalendarYear ? "2024" : "1"};
            save(folder / ("report-" + std::to_string(n++)), reportStreamText(buildReport(made->file, request, kUs)));
        }
    }
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: quorvale_fuzz_seeds FOLDER\n";
        return 1;
    }
    const fs::path folder = argv[1];
    writeLoanSeeds(folder / "LoanFileFuzz");
    writeLimitSeeds(folder / "LoanFileFuzz");
    writeLocaleSeeds(folder / "LocaleFuzz");
    writeReportStreamSeeds(folder / "ReportStreamFuzz");
    return 0;
}
