// SPDX-License-Identifier: GPL-3.0-or-later
// quorvale-cli report FILE --by anniversary|calendar [--year N] [--pdf OUT [--paper letter|a4|legal]]

#include "cli/CliSupport.h"
#include "cli/LoanFileIo.h"
#include "cli/PdfPrinter.h"
#include "engine/Paper.h"
#include "engine/Report.h"

namespace quorvale::cli {
namespace {

struct ReportOptions {
    std::string file;
    std::string by;
    int year = 0;
    bool hasYear = false;
    std::string pdf;
    std::string paper;  // empty: the paper of the user's locale
};

// Turns two switches into one of four kinds: "--by calendar --year 2024" gives CalendarYear with
// the text "2024", and "--by anniversary" alone gives EntireLoanByAnniversaryYear with yearText
// left at its default.
ReportRequest requestFor(const ReportOptions& o, const LoanFile& loan) {
    const bool calendar = o.by == "calendar";
    ReportRequest request;
    if (o.hasYear) {
        request.kind = calendar ? ReportKind::CalendarYear : ReportKind::AnniversaryYear;
        request.yearText = std::to_string(o.year);
    } else {
        request.kind = calendar ? ReportKind::EntireLoanByCalendarYear : ReportKind::EntireLoanByAnniversaryYear;
    }
    // The layout follows the kind stored in the file.
    request.shownKind = loan.header.kind;
    return request;
}

// The report for a terminal: texts from the file show their controls as escapes.
ReportStream withVisibleText(ReportStream stream) {
    // The parameter is a copy, so the stream held by runReport keeps its raw texts, and those are
    // what writePdf passes on.
    for (ReportOp& op : stream) op.text = visibleText(op.text);
    return stream;
}

void writePdf(const ReportStream& stream, const std::string& file, Paper paper) {
    if (const Result<void> printed = printPdf(stream, file, paper); !printed) badInput(printed.error().message);
}

void runReport(const ReportOptions& o) {
    const LoanFile loan = readLoanOrFail(o.file);
    const ReportRequest request = requestFor(o, loan);
    // Tested before the report is built. A request for the entire loan has no year to miss and
    // skips the test.
    if (o.hasYear && !reportYearHasPayments(loan, request, cliLocale()))
        badInput(o.file + ": the loan has no payment in " + (o.by == "calendar" ? "calendar" : "loan") + " year " +
                 std::to_string(o.year) + ".");
    const ReportStream stream = buildReport(loan, request, cliLocale());
    // paperFromName is dereferenced untested, so it must know each name that the --paper check
    // accepts.
    if (o.pdf.empty()) writeOutput({}, renderReportText(withVisibleText(stream)));
    else writePdf(stream, o.pdf, o.paper.empty() ? paperFromEnvironment() : *paperFromName(o.paper));
}

}  // namespace
}  // namespace quorvale::cli

void addReportCommand(CLI::App& app) {
    auto o = std::make_shared<quorvale::cli::ReportOptions>();
    auto* sub = app.add_subcommand("report", "Print the amortization table as text, or as the PDF the program prints");
    sub->add_option("FILE", o->file, "Loan file")->required();
    sub->add_option("--by", o->by, "Group the payments by loan (anniversary) year or by calendar year")
        ->required()
        ->check(CLI::IsMember({"anniversary", "calendar"}));
    auto* year =
        sub->add_option("--year", o->year, "Only this year: a loan year, or a calendar year with --by calendar");
    auto* pdf = sub->add_option("--pdf", o->pdf, "Write the PDF the program prints to this file instead of text");
    sub->add_option("--paper", o->paper,
                    "Paper of the PDF: letter, a4 or legal (default: the paper of the locale, LC_PAPER; Letter in "
                    "the United States, Canada, Mexico, the Philippines and other Letter countries, else A4)")
        ->check(CLI::IsMember({"letter", "a4", "legal"}, CLI::ignore_case))
        ->needs(pdf);
    sub->callback([o, year] {
        o->hasYear = year->count() > 0;
        quorvale::cli::runReport(*o);
    });
}
