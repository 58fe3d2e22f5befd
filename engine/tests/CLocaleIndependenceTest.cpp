// SPDX-License-Identifier: GPL-3.0-or-later
// The engine never reads the C library's locale: the desktop program runs
// under the user's locale (Qt sets it at start), where printf and strtod use a
// decimal comma. Everything the engine computes and writes is run under "C"
// and again under German and French settings and must come out byte for byte
// the same; the loan file keeps its "." and ISO dates in every locale.

#include "engine/ChartSeries.h"
#include "engine/Convert.h"
#include "engine/HeaderInputs.h"
#include "engine/LoanCalculator.h"
#include "engine/ProgramFolder.h"
#include "engine/Report.h"
#include "engine/Rounding.h"
#include "engine/Update.h"

#include "LoanExamples.h"

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <sstream>

namespace quorvale {
namespace {

using namespace examples;

// Switches the whole C library locale for one scope, and back to "C".
class CLocale {
public:
    explicit CLocale(const char* name) : ok_(std::setlocale(LC_ALL, name) != nullptr) {}
    ~CLocale() { std::setlocale(LC_ALL, "C"); }
    CLocale(const CLocale&) = delete;
    CLocale& operator=(const CLocale&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_;
};

std::string goldenFile() {
    std::ifstream in(std::string(QUORVALE_TEST_DATA) + "/home-100000-7.5-30y.qvr", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string reportText(const ReportStream& ops) {
    std::string out;
    for (const ReportOp& op : ops) out += std::to_string(static_cast<int>(op.kind)) + ":" + op.text + "|";
    return out;
}

std::string seriesText(const std::vector<Money>& values) {
    std::string out;
    for (const Money m : values) out += m.fileText() + " ";
    return out;
}

// The engine's conversions and whole commands, as one text to compare.
std::string everything() {
    std::string out;
    auto add = [&out](const std::string& what, const std::string& text) { out += what + "=" + text + "\n"; };

    for (const double v : {699.21448, 0.00005, 7.37f + 0.0, 151717.2283, -1234.5})
        add("fromDouble", Money::fromDouble(v)->fileText());
    add("plain", plainNumberText(251715.6, 15) + " " + plainNumberText(1e20, 15) + " " + rateFileText(7.5f) + " " +
                     rateDisplayText(0.5f) + " " + plainNumberText(1.25e-7, 7));
    // std::to_string of a double follows the C locale itself: the test shows numbers its own way.
    auto number = [](std::optional<double> v) { return v ? plainNumberText(*v, 17) : "none"; };
    add("parse", number(us().parseNumber("$150,000.50")) + " " + number(us().parseRate("7.37")) + " " +
                     us().parseMoney("($1,234.56)")->fileText());
    add("currency", us().currency(1234.565) + " " + us().shortDate(Date(std::chrono::year(1997) / 11 / 10)));
    add("list", writeListFile({"/home/a b.qvr", 1234.5, 60}));
    const ListFileContent list = readListFile("\"/x.qvr\",1234.5,60\r\n");
    add("listRead", number(list.left) + " " + number(list.top));

    const LoanFile loan = newLoan(homeLoan()).file;
    add("new", writeLoanFile(loan));
    add("biweekly", writeLoanFile(newLoan(homeLoan(LoanKind::Biweekly, "15.5")).file));
    YearWindowInputs w = window(25, "$699.21", 12);
    w.extras[0] = "$10,000.50";
    const auto updated = updateSchedule(loan, homeLoan(), w, us(), today());
    add("update", updatedFile(updated) ? writeLoanFile(*updatedFile(updated)) : "failed");
    YearWindowInputs adjustable = window(13, "$800.00", 12, "8.25");
    const MainInputs adjustableInputs = homeLoan(LoanKind::Adjustable);
    const auto rerated = updateSchedule(newLoan(adjustableInputs).file, adjustableInputs, adjustable, us(), today());
    add("adjustable", updatedFile(rerated) ? writeLoanFile(*updatedFile(rerated)) : "failed");

    LoanFile old = loan;
    old.header.typeLabel.clear();
    old.header.kind = {};
    old.summary.reset();
    const auto converted = convertOldLayout(old);
    add("convert", converted.ok() ? writeLoanFile(converted.value().file) : "failed");

    const std::string golden = goldenFile();
    const auto read = readLoanFile(golden);
    add("golden", read.ok() ? writeLoanFile(read.value()) : "failed");
    const HeaderInputs h = readHeaderInputs(golden, us());
    add("header",
        h.amount.value_or("?") + " " + h.rate.value_or("?") + " " + h.term.value_or("?") + " " + h.start.value_or("?"));
    add("report",
        reportText(buildReportFromWorkFile(golden, {ReportKind::EntireLoanByCalendarYear, LoanKind::Fixed, ""}, us())));
    const MortgageChartSeries chart = mortgageChartSeries(golden, homeLoan(), us());
    add("chart", seriesText(chart.actual) + "/" + seriesText(chart.withoutEarly) + "/" + chart.axisTop.fileText());
    const LoanCalculation calc = calculateLoan({"100000", "7.5", "30", "", true}, us());
    add("calculator", calc.ok() ? "solved" : "failed");
    return out;
}

TEST(CLocaleIndependence, GermanAndFrenchLocalesGiveTheSameBytesAsC) {
    const std::string inC = everything();
    ASSERT_NE(inC.find("\"Initial Interest Rate (%): \",7.5\r\n"), std::string::npos) << "the file keeps its point";
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8"}) {
        const CLocale locale(name);
        ASSERT_TRUE(locale.ok()) << name << " is not generated on this machine: run make deps";
        // The C library itself now writes a decimal comma.
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.1f", 7.5);
        ASSERT_STREQ(buf, "7,5") << name;
        // Line by line, so that a failure shows the conversion that differs.
        std::istringstream expected(inC), got(everything());
        std::string a, b;
        for (int line = 1; std::getline(expected, a); ++line) {
            std::getline(got, b);
            if (a != b) {
                ADD_FAILURE() << name << ", line " << line << ":\n  C:      " << a.substr(0, 300) << "\n  " << name
                              << ": " << b.substr(0, 300);
                break;
            }
        }
    }
}

}  // namespace
}  // namespace quorvale
