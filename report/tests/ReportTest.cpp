// SPDX-License-Identifier: GPL-3.0-or-later
// The printed reports: placement on the printer, the PDF a user gets, the
// print dialog frmPrint and the command line's report.

#include "engine/NewLoan.h"
#include "engine/Report.h"
#include "engine/testing/TestLoans.h"
#include "render/ReportPdf.h"
#include "render/ReportPrinter.h"
#include "report/ReportWindows.h"
#include "report/frmPrint.h"
#include "ui/MainWindowAccess.h"
#include "ui/Twips.h"
#include "ui/testing/FakeMainWindow.h"
#include "ui/testing/TestChecks.h"
#include "ui/testing/TestPlatform.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <sys/resource.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <tuple>

namespace quorvale {
namespace {

// Inputs of the $100,000 loan the tests share. The tests that count pages or compare figures vary
// the term and kind through here and leave the other values to panelInputs, so a change of its
// defaults moves the expected numbers below.
MainInputs loanInputs(const char* term, StatedKind kind = LoanKind::Fixed, bool years = true) {
    return test_loans::panelInputs(std::move(kind), term, years, "100000");
}

// The loan file New Loan Calculation writes for the inputs.
std::string loanFileBytes(const MainInputs& in) {
    auto result = newLoanCalculation(in, LocaleRules(),
                                     Date{std::chrono::year{1997}, std::chrono::month{11}, std::chrono::day{10}});
    if (!result.ok()) qFatal("the test loan does not compute");
    return writeLoanFile(result.value().file);
}

// Builds the report from the bytes of a written loan file and not from the calculation in memory,
// so the writer and the reader take part in each test that calls it. The loan kind is passed
// beside the file because the layout follows the kind in the inputs. An empty year goes with the
// two whole-loan reports.
ReportStream reportOf(const MainInputs& in, ReportKind kind, std::string year = {}) {
    return buildReportFromWorkFile(loanFileBytes(in), {kind, in.kind, std::move(year)}, LocaleRules());
}

// Gives an empty string when the program is not on the PATH. Tests use that to skip, or to leave
// out the checks that need to read a PDF.
QString tool(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

// What a write said when it failed; empty when it succeeded.
QString messageOf(const Result<void>& written) {
    return written ? QString() : QString::fromStdString(written.error().message);
}

// Returns standard output alone. A program that cannot start gives an empty string and no error,
// so callers must check for something they expect in the text.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the number after "Pages:" in the pdfinfo output, so "Pages:  8" gives 8. Without such a
// line the result is -1, which equals no expected page count and fails the comparison.
int pdfPages(const QString& pdf) {
    const QString info = run(tool("pdfinfo"), {pdf});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// One word of a printed page. Pages count from 1; the box is in points from the paper's top left
// corner, with y growing downwards, so yMin is the top of the word.
struct Word {
    int page;
    double xMin, yMin, xMax, yMax;
    QString text;
};

// The words of a PDF with their positions in points (pdftotext -bbox).
QList<Word> pdfWords(const QString& pdf) {
    const QString html = run(tool("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QList<Word> words;
    int page = 0;
    // One pattern finds both page tags and words, so the matches come in document order and the
    // number of page tags met so far is the page of the next word. Two separate searches would
    // lose that link.
    static const QRegularExpression re(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // A page tag matches the first alternative, which leaves the five captures empty, so it
        // must be handled before the numbers are read.
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        words.append({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                      m.captured(4).toDouble(), m.captured(5).replace(QStringLiteral("&amp;"), QStringLiteral("&"))});
    }
    return words;
}

// The PDF printer program beside quorvale-cli.
QString pdfPrinter() { return QFileInfo(QStringLiteral(QUORVALE_CLI)).dir().filePath(QStringLiteral("quorvale-pdf")); }

// The printer a user has when no printer is installed: Qt's PDF output.
void usePdf(QPrinter& printer, const QString& file, QPageSize::PageSizeId size = QPageSize::Letter) {
    // The format is set first since it selects the print engine that the file name and paper then
    // apply to. The paper is set explicitly, with Letter as default, so page counts do not depend
    // on the paper of the machine's locale. No file is written until a painter begins on the
    // printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(size));
}

}  // namespace

// ---- the report on the printer ----------------------------------------------

class ReportPrinterTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before any report font is resolved. The substitution table belongs to the whole
    // process, so the other test classes run from main() print with the same face too; their page
    // counts depend on it. If a check here fails, Qt Test runs none of the class's tests.
    void initTestCase() {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QVERIFY(dir_.isValid());
    }

    void arialIsAMetricCompatibleFace() {
        // QFontInfo tells the face that was really found, whereas QFont would repeat the family
        // asked for. With another face the column widths and page counts below would differ, and
        // this test, which runs first, names the cause.
        QCOMPARE(QFontInfo(reportFont({})).family(), QStringLiteral("Liberation Sans"));
    }

    void itemsSitAtTheirCharacterColumns() {
        QPrinter printer(QPrinter::HighResolution);
        usePdf(printer, dir_.filePath(QStringLiteral("unused.pdf")));
        const ReportStream stream = reportOf(loanInputs("30"), ReportKind::EntireLoanByAnniversaryYear);
        const PlacedReport placed = layoutReport(stream, printer, printer.pageRect(QPrinter::DevicePixel).height());
        QCOMPARE(placed.pages.size(), std::size_t(8));
        const qreal regular = reportColumnWidth(QFontMetricsF(reportFont({"Arial", 10, false}), &printer));
        const qreal bold = reportColumnWidth(QFontMetricsF(reportFont({"Arial", 10, true}), &printer));
        const qreal title = reportColumnWidth(QFontMetricsF(reportFont({"Arial", 12, true}), &printer));
        auto xOf = [&placed](const QString& text, std::size_t page = 0) {
            for (const PlacedText& item : placed.pages[page])
                if (item.text == text) return item.baseline.x();
            return -1.0;
        };
        QCOMPARE(xOf(QStringLiteral("page ")), 119 * regular);
        QCOMPARE(xOf(QStringLiteral("page "), 7), 119 * regular);
        QCOMPARE(xOf(QStringLiteral("Quorvale: Loan Amortization Based on Anniversary Year")), 17 * title);
        QCOMPARE(xOf(QStringLiteral("Balance")), 106 * bold);
        QCOMPARE(xOf(QStringLiteral("MonthlyPay")), 49 * bold);
        // The worked example's first balance and its year 1 payments, 12 · 699.2145.
        QCOMPARE(xOf(QStringLiteral("$99,925.79")), 114 * regular);
        QCOMPARE(xOf(QStringLiteral("12/10/1997")), 24 * regular);
        QCOMPARE(xOf(QStringLiteral("Year  1  Total")), 5 * bold);
        QCOMPARE(xOf(QStringLiteral("$8,390.57")), 49 * bold);
        // The page number follows "page " on the same baseline.
        const auto& first = placed.pages[0];
        QCOMPARE(first[1].text, QStringLiteral(" 1 "));
        QCOMPARE(first[1].baseline.y(), first[0].baseline.y());
        QCOMPARE(first[1].baseline.x(), first[0].baseline.x() + first[0].width);
        qInfo("column width at 10 pt: regular %.3f pt, bold %.3f pt", regular * 72 / printer.resolution(),
              bold * 72 / printer.resolution());
    }

    // Forty letters starting in column 1 reach far beyond column 20, so "next" cannot stand on the
    // same line. It moves down one line but keeps its own column, 19 widths from the left.
    void anItemWhoseColumnIsPassedGoesToTheNextLine() {
        QPrinter printer(QPrinter::HighResolution);
        usePdf(printer, dir_.filePath(QStringLiteral("unused.pdf")));
        ReportStream s;
        s.push_back({ReportOp::Kind::Text, 1, std::string(40, 'W'), {}});
        s.push_back({ReportOp::Kind::Text, 20, "next", {}});
        // The enormous page height rules out a page break, so a greater y can only come from a new
        // line.
        const PlacedReport placed = layoutReport(s, printer, 1e9);
        const qreal w = reportColumnWidth(QFontMetricsF(reportFont({}), &printer));
        QCOMPARE(placed.pages[0][1].baseline.x(), 19 * w);
        QVERIFY(placed.pages[0][1].baseline.y() > placed.pages[0][0].baseline.y());
    }

    // At the program's own amounts the report prints at full size on both papers.
    void anOrdinaryLoanFitsLetterAndA4Unscaled_data() {
        // The paper travels as an int, which Qt Test can store in a column without further
        // registration, and is cast back to the page size where it is fetched.
        QTest::addColumn<int>("size");
        QTest::addRow("Letter") << int(QPageSize::Letter);
        QTest::addRow("A4") << int(QPageSize::A4);
    }
    void anOrdinaryLoanFitsLetterAndA4Unscaled() {
        QFETCH(int, size);
        QPrinter printer(QPrinter::HighResolution);
        usePdf(printer, dir_.filePath(QStringLiteral("unused.pdf")), QPageSize::PageSizeId(size));
        printer.setPageOrientation(QPageLayout::Portrait);
        // The rectangle inside the margins, in device pixels, the same unit layoutReport uses.
        // Taking the whole sheet here would let a line run into the right margin unnoticed.
        const QRectF area = printer.pageRect(QPrinter::DevicePixel);
        qreal widest = 0;
        // Both groupings are measured because their headings and total lines differ and either one
        // could hold the widest line.
        for (const auto kind : {ReportKind::EntireLoanByAnniversaryYear, ReportKind::EntireLoanByCalendarYear})
            widest = std::max(widest, layoutReport(reportOf(loanInputs("30"), kind), printer, area.height()).rightEdge);
        // Turns device pixels into points: at 1200 dots per inch, 1200 pixels times 72 / 1200 are
        // 72 points, one inch.
        const qreal toPoints = 72.0 / printer.resolution();
        qInfo("widest line %.1f pt of %.1f pt", widest * toPoints, area.width() * toPoints);
        // Placed texts are measured from the left edge of the printable area, so the furthest edge
        // is compared with its width and not with its right(), which includes the left margin on
        // some page rectangles.
        QVERIFY(widest <= area.width());
    }

    // The largest figures a loan can print, on both papers: every drawn text
    // apart from every other, every payment row on one line, nothing past the
    // printable area. A four-year loan has the widest rows and totals of its
    // amount on one or two pages.
    void hugeFiguresNeverOverlap_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("amount");
        QTest::addRow("Letter, $9,999,999.99") << int(QPageSize::Letter) << QStringLiteral("9999999.99");
        QTest::addRow("A4, $9,999,999.99") << int(QPageSize::A4) << QStringLiteral("9999999.99");
        QTest::addRow("Letter, $100,000,000,000") << int(QPageSize::Letter) << QStringLiteral("100000000000");
        QTest::addRow("A4, $100,000,000,000") << int(QPageSize::A4) << QStringLiteral("100000000000");
    }
    void hugeFiguresNeverOverlap() {
        if (tool("pdftotext").isEmpty()) QSKIP("poppler-utils are not installed");
        QFETCH(int, size);
        QFETCH(QString, amount);
        const QString pdf = dir_.filePath(QStringLiteral("huge.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        usePdf(printer, pdf, QPageSize::PageSizeId(size));
        MainInputs in = loanInputs("4");
        in.amount = amount.toStdString();
        in.rate = "24.99";
        QVERIFY(printReport(printer, reportOf(in, ReportKind::EntireLoanByAnniversaryYear)));
        const QRectF area = printer.pageLayout().paintRect(QPageLayout::Point);
        const QList<Word> words = pdfWords(pdf);
        QVERIFY(words.size() > qsizetype{48} * 10);
        static const QRegularExpression twoAmounts(QStringLiteral("\\$[\\d,.]+\\$"));
        for (const Word& w : words) {
            if (w.xMin < area.left() - 0.5 || w.xMax > area.right() + 0.5 || w.yMax > area.bottom() + 0.5)
                QFAIL(qPrintable(QStringLiteral("past the printable area: ") + w.text));
            // Two amounts drawn into each other read as one word.
            if (twoAmounts.match(w.text).hasMatch()) QFAIL(qPrintable(QStringLiteral("run together: ") + w.text));
        }
        // Each word against the words below it whose boxes start above its bottom.
        QList<Word> byTop = words;
        std::sort(byTop.begin(), byTop.end(),
                  [](const Word& a, const Word& b) { return std::tie(a.page, a.yMin) < std::tie(b.page, b.yMin); });
        for (int i = 0; i < byTop.size(); ++i) {
            const Word& a = byTop[i];
            for (int j = i + 1; j < byTop.size() && byTop[j].page == a.page && byTop[j].yMin < a.yMax - 0.01; ++j) {
                const Word& b = byTop[j];
                if (a.xMax > b.xMin + 0.01 && b.xMax > a.xMin + 0.01)
                    QFAIL(qPrintable(QStringLiteral("overlap: ") + a.text + QStringLiteral(" / ") + b.text));
            }
        }
        // A payment row: its date and nine more words (7.5 and % are two) on one line.
        static const QRegularExpression date(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$"));
        QMap<QPair<int, long>, QStringList> lines;  // by page and baseline
        for (const Word& w : words) lines[{w.page, std::lround(w.yMin * 2)}].append(w.text);
        int rows = 0;
        for (const QStringList& line : lines) {
            if (line.filter(date).isEmpty() || line.contains(QStringLiteral("Starting"))) continue;  // not a row
            if (line.size() != 10)
                QFAIL(qPrintable(QStringLiteral("row not on one line: ") + line.join(QLatin1Char(' '))));
            ++rows;
        }
        QCOMPARE(rows, 48);
    }

    void aTwentyYearLoanEndsOnPageFive_data() {
        QTest::addColumn<int>("size");
        QTest::addRow("Letter") << int(QPageSize::Letter);
        QTest::addRow("A4") << int(QPageSize::A4);
    }
    void aTwentyYearLoanEndsOnPageFive() {
        QFETCH(int, size);
        QPrinter printer(QPrinter::HighResolution);
        usePdf(printer, dir_.filePath(QStringLiteral("unused.pdf")), QPageSize::PageSizeId(size));
        const ReportStream s = reportOf(loanInputs("20"), ReportKind::EntireLoanByAnniversaryYear);
        const PlacedReport placed = layoutReport(s, printer, printer.pageRect(QPrinter::DevicePixel).height());
        QCOMPARE(placed.pages.size(), std::size_t(5));
        // Items are kept in print order, so the last item of the last page is the end of the
        // report. This shows that the summary is complete on page five and that nothing follows
        // it.
        QVERIFY(placed.pages.back().back().text.startsWith(QStringLiteral("Total Payment:  $")));
    }

    // Pages filled to the last line: the biweekly 30-year report on Letter
    // with 12.7 mm margins, and pages too short for the report's two years.
    void everyPageHasItsHeadingAndTheSummaryStaysTogether_data() {
        // The margins given here are for top and bottom; they set how many lines fit. On A4, 60 mm
        // at both ends leave 297 - 120 = 177 mm of height. The page count is a lower bound that
        // proves the report really breaks often enough to test the headings.
        QTest::addColumn<int>("size");
        QTest::addColumn<double>("topAndBottomMm");
        QTest::addColumn<QString>("years");
        QTest::addColumn<int>("leastPages");
        QTest::addRow("Letter, 12.7 mm") << int(QPageSize::Letter) << 12.7 << "30" << 16;
        QTest::addRow("A4, 60 mm") << int(QPageSize::A4) << 60.0 << "4" << 4;
    }
    void everyPageHasItsHeadingAndTheSummaryStaysTogether() {
        QFETCH(int, size);
        QFETCH(double, topAndBottomMm);
        QFETCH(QString, years);
        QFETCH(int, leastPages);
        QPrinter printer(QPrinter::HighResolution);
        usePdf(printer, dir_.filePath(QStringLiteral("unused.pdf")), QPageSize::PageSizeId(size));
        // The side margins stay at 12.7 mm in both cases, so the rows differ in how many fit on a
        // page and not in the width they have.
        printer.setPageMargins(QMarginsF(12.7, topAndBottomMm, 12.7, topAndBottomMm), QPageLayout::Millimeter);
        // The byte array made by toLatin1() is a temporary that lives until the end of this whole
        // statement, so the pointer stays valid while the report is built. Storing the pointer in
        // a variable first would leave it dangling.
        const ReportStream s = reportOf(loanInputs(years.toLatin1().constData(), LoanKind::Biweekly),
                                        ReportKind::EntireLoanByAnniversaryYear);
        const qreal height = printer.pageRect(QPrinter::DevicePixel).height();
        const PlacedReport placed = layoutReport(s, printer, height);
        QVERIFY2(int(placed.pages.size()) >= leastPages, qPrintable(QString::number(placed.pages.size())));
        // Gives the place of the first item that begins with the prefix, or -1. Because items keep
        // their print order, comparing two places tells which text comes first on the page.
        auto indexOf = [](const std::vector<PlacedText>& page, const QString& prefix) {
            for (std::size_t i = 0; i < page.size(); ++i)
                if (page[i].text.startsWith(prefix)) return int(i);
            return -1;
        };
        int summaryPage = -1;
        for (std::size_t p = 0; p < placed.pages.size(); ++p) {
            const auto& page = placed.pages[p];
            const QString where = QStringLiteral("page %1").arg(p + 1);
            QVERIFY2(!page.empty(), qPrintable(where));
            QCOMPARE(page[0].text, QStringLiteral("page "));
            QCOMPARE(page[1].text, QStringLiteral(" %1 ").arg(p + 1));
            // Places 0 and 1 hold "page " and its number, so the loan description has to come
            // after them, on continued pages as well as on the first.
            QVERIFY2(indexOf(page, QStringLiteral("Loan Description:")) > 1, qPrintable(where));
            // Rows (their dates) only under the column heading.
            static const QRegularExpression date(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$"));
            const auto row = std::find_if(page.begin(), page.end(),
                                          [](const PlacedText& item) { return date.match(item.text).hasMatch(); });
            if (row != page.end())
                QVERIFY2(indexOf(page, QStringLiteral("Balance")) < int(row - page.begin()), qPrintable(where));
            for (const PlacedText& item : page)
                if (item.baseline.y() > height) QFAIL(qPrintable(QStringLiteral("below the page: ") + item.text));
            if (indexOf(page, QStringLiteral("Total Interest Payment:")) >= 0) {
                // Still -1 here unless an earlier page had the summary, so a summary printed twice
                // fails at its second page.
                QCOMPARE(summaryPage, -1);
                summaryPage = int(p);
                // The first and the last line of the summary must be found on the same page; a
                // page break between them fails here.
                QVERIFY2(indexOf(page, QStringLiteral("Total Payment:  $")) >= 0, qPrintable(where));
            }
        }
        // The checks inside the loop run when a summary is found. This one makes sure there was
        // one.
        QVERIFY(summaryPage >= 0);
    }

    // A page with room for one more line and a block of three to keep together.
    void aKeptBlockMovesWholeUnderTheRunningHead() {
        QPrinter printer(QPrinter::HighResolution);
        usePdf(printer, dir_.filePath(QStringLiteral("unused.pdf")));
        const qreal line = QFontMetricsF(reportFont({}), &printer).height();
        auto build = [](int fillers) {
            ReportStream s;
            auto text = [&s](const std::string& t) {
                s.push_back({ReportOp::Kind::Text, 1, t, {}});
                s.push_back({ReportOp::Kind::EndLine, 0, {}, {}});
            };
            s.push_back({ReportOp::Kind::RunningHeadBegin, 0, {}, {}});
            s.push_back({ReportOp::Kind::Font, 0, {}, {"Arial", 10, false}});
            s.push_back({ReportOp::Kind::Text, 1, "head", {}});
            s.push_back({ReportOp::Kind::PageNumber, 0, {}, {}});
            s.push_back({ReportOp::Kind::EndLine, 0, {}, {}});
            s.push_back({ReportOp::Kind::RunningHeadEnd, 0, {}, {}});
            for (int i = 0; i < fillers; ++i) text("filler " + std::to_string(i));
            s.push_back({ReportOp::Kind::KeepBegin, 0, {}, {}});
            text("one");
            text("two");
            text("three");
            s.push_back({ReportOp::Kind::KeepEnd, 0, {}, {}});
            text("after");
            return s;
        };
        const qreal height = 10.5 * line;
        const PlacedReport moved = layoutReport(build(9), printer, height);
        QCOMPARE(moved.pages.size(), std::size_t(2));
        QCOMPARE(moved.pages[0].size(), std::size_t(9));
        QCOMPARE(moved.pages[1][0].text, QStringLiteral("head"));
        QCOMPARE(moved.pages[1][0].font.bold(), false);  // the head's own font
        QCOMPARE(moved.pages[1][1].text, QStringLiteral(" 2 "));
        QCOMPARE(moved.pages[1][2].text, QStringLiteral("one"));
        QCOMPARE(moved.pages[1][4].text, QStringLiteral("three"));
        QCOMPARE(moved.pages[1][5].font.bold(), true);  // the font in force before the head
        QVERIFY(moved.pages[1][2].baseline.y() > moved.pages[1][0].baseline.y());
        // A block that fits stays where it is.
        const PlacedReport stays = layoutReport(build(6), printer, height);
        QCOMPARE(stays.pages.size(), std::size_t(1));
    }

    // A running head that leaves no room on the page is not replayed: once,
    // each of K body lines got a page of its own under K head lines.
    void aRunningHeadTallerThanThePageIsNotReplayedOnEveryLine() {
        QPrinter printer(QPrinter::HighResolution);
        usePdf(printer, dir_.filePath(QStringLiteral("unused.pdf")));
        const int lines = 20;
        ReportStream s;
        s.push_back({ReportOp::Kind::RunningHeadBegin, 0, {}, {}});
        for (int i = 0; i < lines; ++i) {
            s.push_back({ReportOp::Kind::Text, 1, "head " + std::to_string(i), {}});
            s.push_back({ReportOp::Kind::EndLine, 0, {}, {}});
        }
        s.push_back({ReportOp::Kind::RunningHeadEnd, 0, {}, {}});
        for (int i = 0; i < 4 * lines; ++i) {
            s.push_back({ReportOp::Kind::Text, 1, "body " + std::to_string(i), {}});
            s.push_back({ReportOp::Kind::EndLine, 0, {}, {}});
        }
        const qreal lineHeight = QFontMetricsF(reportFont({}), &printer).height();
        const PlacedReport placed = layoutReport(s, printer, 10 * lineHeight);  // ten lines a page
        std::size_t items = 0;
        for (const auto& page : placed.pages) items += page.size();
        QCOMPARE(items, std::size_t(4 * lines));
        QCOMPARE(placed.pages.size(), std::size_t(8));
        // The same head on a page it leaves room on is printed on each.
        const PlacedReport tall = layoutReport(s, printer, 30 * lineHeight);
        QCOMPARE(tall.pages[1].front().text, QStringLiteral("head 0"));
    }

    // quorvale-pdf refuses a stream a report cannot have, naming the line,
    // and leaves no file behind: a cell of 50,000 once took 40 GB, the largest
    // int crashed, and a running head of K lines over K lines took minutes.
    void thePdfPrinterRefusesStreamsNoReportHasNamingTheLine_data() {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QString>("message");
        const QByteArray text = "1\t5\t3\tArial\t10\t1\tx\n";
        QTest::addRow("cell 50000") << text + "1\t5\t50000\tArial\t10\t1\tx\n"
                                    << "line 2: the table column \"50000\"";
        QTest::addRow("cell INT_MAX") << QByteArray("1\t5\t2147483647\tArial\t10\t1\tx\n")
                                      << "line 1: the table column";
        QByteArray head = "6\t0\t-1\tArial\t10\t1\t\n";
        for (int i = 0; i < 2000; ++i) head += "1\t1\t-1\tArial\t10\t1\thead\n3\t0\t-1\tArial\t10\t1\t\n";
        head += "7\t0\t-1\tArial\t10\t1\t\n";
        QTest::addRow("running head of 2000 lines")
            << head << "line 51: the block opened on line 1 has more than 24 lines";
        QTest::addRow("no line end") << QByteArray("3\t0\t-1\tArial\t10\t1\t") << "line 1: the last operation";
    }
    void thePdfPrinterRefusesStreamsNoReportHasNamingTheLine() {
        QFETCH(QByteArray, stream);
        QFETCH(QString, message);
        const QString pdf = dir_.filePath(QStringLiteral("hostile.pdf"));
        QProcess p;
        p.start(pdfPrinter(), {QStringLiteral("--paper"), QStringLiteral("letter"), pdf});
        QVERIFY(p.waitForStarted());
        p.write(stream);
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 2);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(err.startsWith(QStringLiteral("quorvale-pdf: the report operations do not read: ") + message),
                 qPrintable(err));
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(QDir(dir_.path())
                     .entryList(QDir::Hidden | QDir::Files | QDir::NoDotAndDotDot)
                     .filter(QStringLiteral("hostile")),
                 QStringList());
    }

    // Plain lines without a page start, a running head or a kept block, so the new pages come from
    // running out of room and from nothing else.
    void aFullPageContinuesOnTheNextWithItsNumber() {
        QPrinter printer(QPrinter::HighResolution);
        usePdf(printer, dir_.filePath(QStringLiteral("unused.pdf")));
        ReportStream s;
        for (int i = 0; i < 150; ++i) {
            s.push_back({ReportOp::Kind::Text, 1, "line " + std::to_string(i), {}});
            s.push_back({ReportOp::Kind::EndLine, 0, {}, {}});
        }
        s.push_back({ReportOp::Kind::PageNumber, 10, {}, {}});
        const qreal height = printer.pageRect(QPrinter::DevicePixel).height();
        const PlacedReport placed = layoutReport(s, printer, height);
        QCOMPARE(placed.pages.size(), std::size_t(3));
        for (const auto& page : placed.pages)
            for (const PlacedText& item : page) QVERIFY(item.baseline.y() < height);
        // The page number stands last in the stream, after the breaks, and must give the page it
        // lands on.
        QCOMPARE(placed.pages[2].back().text, QStringLiteral(" 3 "));
    }

    void thePdfShowsTheColumnsLinedUp() {
        if (tool("pdftotext").isEmpty() || tool("pdfinfo").isEmpty()) QSKIP("poppler-utils are not installed");
        const QString pdf = dir_.filePath(QStringLiteral("thirty.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        usePdf(printer, pdf);
        QVERIFY(printReport(printer, reportOf(loanInputs("30"), ReportKind::EntireLoanByAnniversaryYear)));
        QCOMPARE(pdfPages(pdf), 8);

        const QString text = run(tool("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QCOMPARE(text.count(QLatin1Char('\f')), 8);
        QVERIFY(text.contains(QStringLiteral("Quorvale: Loan Amortization Based on Anniversary Year")));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Year +30 +Total +\\$8,390\\.57"))));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral(
            "\n +1 +1 +12/10/1997 +7\\.5 % +\\$699\\.21 +\\$625\\.00 +\\$74\\.21 +\\$0\\.00 +\\$99,925\\.79\n"))));
        QVERIFY(text.contains(QStringLiteral("Total Interest Payment:")));

        // Every row's date, amounts and balance start at the same x on every page.
        const QList<Word> words = pdfWords(pdf);
        QSet<QPair<int, double>> loanBlockLines;  // the starting date is no row
        for (const Word& w : words)
            if (w.text == QStringLiteral("Starting")) loanBlockLines.insert({w.page, w.yMin});
        QMap<int, QList<double>> dates;  // by page
        for (const Word& w : words) {
            if (QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$")).match(w.text).hasMatch() &&
                !loanBlockLines.contains({w.page, w.yMin}))
                dates[w.page].append(w.xMin);
        }
        double leftMargin = 0;
        {
            QPrinter p(QPrinter::HighResolution);
            usePdf(p, pdf);
            leftMargin = p.pageLayout().paintRect(QPageLayout::Point).left();
        }
        const double w =
            reportColumnWidth(QFontMetricsF(reportFont({"Arial", 10, false}), &printer)) * 72.0 / printer.resolution();
        int rows = 0;
        for (auto it = dates.cbegin(); it != dates.cend(); ++it) {
            for (double x : it.value()) {
                QVERIFY2(std::abs(x - (leftMargin + 24 * w)) < 0.2, qPrintable(QString::number(x)));
                ++rows;
            }
        }
        QCOMPARE(rows, 360);
        // The balance of each row: the last word of its line, at column 115.
        QMap<QPair<int, int>, Word> lastOnLine;
        for (const Word& word : words) {
            const QPair<int, int> key(word.page, int(std::lround(word.yMin * 10)));
            if (!lastOnLine.contains(key) || lastOnLine[key].xMin < word.xMin) lastOnLine[key] = word;
        }
        int aligned = 0;
        for (const Word& word : lastOnLine) {
            if (!word.text.startsWith(QLatin1Char('$')) || word.xMin < leftMargin + 100 * w) continue;
            QVERIFY2(std::abs(word.xMin - (leftMargin + 114 * w)) < 0.2, qPrintable(word.text));
            ++aligned;
        }
        QCOMPARE(aligned, 360);
        // Nothing runs past the printable area of a Letter page.
        for (const Word& word : words) QVERIFY2(word.xMax <= 612 - 10 + 0.5, qPrintable(word.text));
    }

    void aReportTooWideForThePageIsScaledDown() {
        if (tool("pdftotext").isEmpty()) QSKIP("poppler-utils are not installed");
        const QString pdf = dir_.filePath(QStringLiteral("wide.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        usePdf(printer, pdf, QPageSize::A4);
        // One inch on each side leaves 595 - 144 = 451 points for the text on A4, less than the
        // report needs at full size, so the printer has to scale it.
        printer.setPageMargins(QMarginsF(72, 72, 72, 72), QPageLayout::Point);
        QVERIFY(printReport(printer, reportOf(loanInputs("30"), ReportKind::EntireLoanByAnniversaryYear)));
        double right = 0;
        for (const Word& w : pdfWords(pdf)) right = std::max(right, w.xMax);
        QVERIFY2(right <= 595 - 72 + 0.5, qPrintable(QString::number(right)));
        // The other half of the check: the report must still come within 20 points of the right
        // margin. A report made far too small would pass the line above.
        QVERIFY(right > 595 - 72 - 20);
    }

    // The report draws each text from the glyphs it was measured with; the
    // PDF is the one drawText gives for the same placed texts.
    void theShapedGlyphsPrintAsTheTextDoes() {
        const ReportStream stream = reportOf(loanInputs("4", LoanKind::Biweekly), ReportKind::EntireLoanByCalendarYear);
        const QString shaped = dir_.filePath(QStringLiteral("shaped.pdf"));
        const QString drawn = dir_.filePath(QStringLiteral("drawn.pdf"));
        {
            QPrinter printer(QPrinter::HighResolution);
            usePdf(printer, shaped);
            QVERIFY(printReport(printer, stream));
        }
        {
            QPrinter printer(QPrinter::HighResolution);
            usePdf(printer, drawn);
            QPainter painter(&printer);
            const PlacedReport placed = layoutReport(stream, printer, printer.pageRect(QPrinter::DevicePixel).height());
            QVERIFY(placed.rightEdge <= printer.pageRect(QPrinter::DevicePixel).width());
            for (std::size_t i = 0; i < placed.pages.size(); ++i) {
                if (i > 0) QVERIFY(printer.newPage());
                painter.save();  // as the report printer draws a page
                painter.scale(1, 1);
                for (const PlacedText& item : placed.pages[i]) {
                    painter.setFont(item.font);
                    painter.drawText(item.baseline, item.text);
                }
                painter.restore();
            }
        }
        auto content = [](const QString& file) {
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly)) return QByteArray();
            QByteArray bytes = f.readAll();
            static const QRegularExpression stamps(
                QStringLiteral("/CreationDate \\(D:[^)]*\\)|/ID \\[<[0-9a-fA-F]*> <[0-9a-fA-F]*>\\]"));
            return QString::fromLatin1(bytes).remove(stamps).toLatin1();
        };
        const QByteArray expected = content(drawn);
        QVERIFY(expected.size() > 10000);
        QVERIFY(content(shaped) == expected);
    }

    void aPrinterThatCannotStartReportsFailure() {
        QPrinter printer(QPrinter::HighResolution);
        usePdf(printer, dir_.filePath(QStringLiteral("no/such/folder/out.pdf")));
        // Has to be announced before the print. The announced warning is kept out of the log, and
        // Qt Test fails the test if it does not arrive, so this also checks that the failure came
        // from starting the painter.
        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
        QVERIFY(!printReport(printer, reportOf(loanInputs("30"), ReportKind::AnniversaryYear, "1")));
    }

    void writeReportPdfReplacesTheFileWhole() {
        const QString target = dir_.filePath(QStringLiteral("whole.pdf"));
        QFile::remove(target);
        const ReportStream s = reportOf(loanInputs("20"), ReportKind::EntireLoanByAnniversaryYear);
        QCOMPARE(messageOf(writeReportPdf(s, target.toStdString())), QString());
        QVERIFY(QFile::exists(target));
        if (!tool("pdfinfo").isEmpty()) QCOMPARE(pdfPages(target), 5);
        const QString error = messageOf(writeReportPdf(s, dir_.filePath(QStringLiteral("none/x.pdf")).toStdString()));
        QVERIFY(error.contains(QStringLiteral("none")));
        // A device is never replaced, even by the administrator.
        const QString device = messageOf(writeReportPdf(s, "/dev/null"));
        QVERIFY2(device.contains(QStringLiteral("/dev/null")) && device.contains(QStringLiteral("not a regular file")),
                 qPrintable(device));
        QVERIFY(QFileInfo(QStringLiteral("/dev/null")).exists() && !QFileInfo(QStringLiteral("/dev/null")).isFile());
        QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral(".quorvale-report-*")}, QDir::Hidden | QDir::Files),
                 QStringList());
    }

private:
    QTemporaryDir dir_;
};

// ---- frmPrint -------------------------------------------------------------------

class FrmPrintTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each data row, so changes to the inputs, the work file or the
    // printer do not carry over. The folder comes first because the window is given its path; the
    // work file holds the same loan as the inputs, which the dialog reads separately.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        main_ = std::make_unique<FakeMainWindow>(dir_->path());
        main_->in = loanInputs("30");
        main_->writeWorkFile(loanFileBytes(main_->in));
        // Printing goes to a PDF in the test's own folder, so whether anything was printed can be
        // seen from whether the file exists.
        usePdf(main_->printer(), pdfPath());
    }
    void cleanup() {
        // The window goes before the folder it works in. Dialogs still open as its children are
        // deleted with it.
        main_.reset();
        dir_.reset();
    }

    void controlsAndCaptions() {
        frmPrint w(*main_);
        QCOMPARE(w.windowTitle(), QStringLiteral("Print Loan Amortization Table"));
        const QStringList captions = {QStringLiteral("Ca&ncel"),
                                      QStringLiteral("Print Entire Loan Based on &Anniversary Year"),
                                      QStringLiteral("Print Entire Loan Based on &Calendar Year"),
                                      QStringLiteral("Print A Specific Calendar &Year"),
                                      QStringLiteral("Print A &Specific Anniversary Year"),
                                      QStringLiteral("Printer Set&up")};
        for (int i = 1; i <= 6; ++i) {
            QPushButton* b = w.findChild<QPushButton*>(QStringLiteral("Command%1").arg(i));
            QVERIFY(b);
            QCOMPARE(b, w.command(i));
            QCOMPARE(b->text(), captions[i - 1]);
            QVERIFY(b->font().bold());
        }
        QCOMPARE(w.command(2)->geometry(), QRect(twips(360), twips(360), twips(5175), twips(615)));
        QCOMPARE(w.command(1)->geometry(), QRect(twips(3120), twips(3240), twips(2415), twips(615)));
        auto* ca = w.findChild<QComboBox*>(QStringLiteral("CAYear"));
        auto* cy = w.findChild<QComboBox*>(QStringLiteral("CYear"));
        QVERIFY(ca && cy && ca->isEditable() && cy->isEditable());
        QCOMPARE(ca->font().pointSizeF(), 18.0);
        QCOMPARE(ca->geometry(), QRect(twips(4200), twips(1800), twips(1335), twips(555)));
        QVERIFY(w.previewButton()->menu());
        QCOMPARE(w.previewButton()->menu()->actions().size(), 4);
        // The form's 5910 × 4125 twips, and one row of 720 more for Preview.
        QCOMPARE(w.size(), QSize(twips(5910), twips(4125 + 720)));
    }

    void yearListsFromTheInputs_data() {
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("years");
        QTest::addRow("30 years") << "30"
                                  << "Years"
                                  << "Fixed Rate" << 30;
        QTest::addRow("7.5 years") << "7.5"
                                   << "Years"
                                   << "Fixed Rate" << 7;
        QTest::addRow("180 months") << "180"
                                    << "Months"
                                    << "Adjustable Rate" << 15;
        QTest::addRow("181 months") << "181"
                                    << "Months"
                                    << "Fixed Rate" << 16;
        QTest::addRow("780 biweeks") << "780"
                                     << "Months"
                                     << "Biweekly" << 30;
    }
    void yearListsFromTheInputs() {
        QFETCH(QString, term);
        QFETCH(QString, caption);
        QFETCH(QString, kind);
        QFETCH(int, years);
        main_->in.term = term.toStdString();
        main_->in.kind = StatedKind::fromText(kind.toStdString());
        main_->caption = caption;
        main_->testPlatform.setToday(QDate(2003, 5, 1));
        frmPrint w(*main_);
        QComboBox* ca = w.anniversaryYearBox();
        QComboBox* cy = w.calendarYearBox();
        QCOMPARE(ca->count(), years);
        QCOMPARE(cy->count(), years + 1);
        QCOMPARE(ca->currentText(), QStringLiteral("1"));
        QCOMPARE(cy->currentText(), QStringLiteral("2003"));
        QCOMPARE(ca->itemText(years - 1), QString::number(years));
        QCOMPARE(cy->itemText(0), QStringLiteral("1997"));
        QCOMPARE(cy->itemText(years), QString::number(1997 + years));
    }

    void unreadableInputsFillNothing_data() {
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("start");
        QTest::addRow("empty term") << ""
                                    << "11/10/1997";
        QTest::addRow("initial date box") << "30"
                                          << "mm/dd/yyyy";
        QTest::addRow("letters") << "thirty"
                                 << "someday";
    }
    void unreadableInputsFillNothing() {
        QFETCH(QString, term);
        QFETCH(QString, start);
        main_->in.term = term.toStdString();
        main_->in.start = start.toStdString();
        frmPrint w(*main_);
        QCOMPARE(w.anniversaryYearBox()->count(), 0);
        QCOMPARE(w.calendarYearBox()->count(), 0);
        QCOMPARE(w.anniversaryYearBox()->currentText(), QStringLiteral("1"));
        QCOMPARE(w.calendarYearBox()->currentText(), QStringLiteral("1997"));
    }

    void cancellingThePrintDialogPrintsNothing() {
        auto w = openDialog();
        // No answer was queued, and the test platform then treats the print dialog as cancelled.
        // The user's choice was asked for once, and the report window stays open for another try,
        // with no busy state entered.
        QTest::mouseClick(w->command(2), Qt::LeftButton);
        QCOMPARE(main_->testPlatform.printDialogs(), 1);
        QVERIFY(!QFile::exists(pdfPath()));
        QVERIFY(w->isVisible());
        QVERIFY(main_->testPlatform.busyHistory().isEmpty());
        QVERIFY(main_->testPlatform.messages().isEmpty());
    }

    void eachButtonPrintsItsReportAndCloses_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("expected");
        QTest::addRow("Command2") << 2 << "" << 8 << "Quorvale: Loan Amortization Based on Anniversary Year";
        QTest::addRow("Command3") << 3 << "" << 8 << "Quorvale: Loan Amortization Based on Calendar Year";
        QTest::addRow("Command5") << 5 << "8" << 1 << "Loan Payments for Year 8";
        QTest::addRow("Command4") << 4 << "2001" << 1 << "Loan Payments for Year 2001";
    }
    void eachButtonPrintsItsReportAndCloses() {
        QFETCH(int, button);
        QFETCH(QString, typed);
        QFETCH(int, pages);
        QFETCH(QString, expected);
        auto w = openDialog();
        if (button == 5) w->anniversaryYearBox()->setEditText(typed);
        if (button == 4) w->calendarYearBox()->setEditText(typed);
        main_->testPlatform.queuePrintDialog(true);
        QTest::mouseClick(w->command(button), Qt::LeftButton);
        QCOMPARE(main_->testPlatform.busyHistory(), (QList<bool>{true, false}));
        QVERIFY(main_->testPlatform.messages().isEmpty());
        deleteClosedWindows();
        QVERIFY(w.isNull());  // closed and deleted
        QVERIFY(QFile::exists(pdfPath()));
        if (tool("pdftotext").isEmpty()) QSKIP("poppler-utils are not installed");
        QCOMPARE(pdfPages(pdfPath()), pages);
        const QString text = run(tool("pdftotext"), {QStringLiteral("-layout"), pdfPath(), QStringLiteral("-")});
        QVERIFY2(text.contains(expected), qPrintable(text.left(400)));
        if (button == 5) QVERIFY(text.contains(QRegularExpression(QStringLiteral("Year +8 +Total"))));
        if (button == 4) QVERIFY(text.contains(QRegularExpression(QStringLiteral("2001 +Total"))));
    }

    // A year the loan has no payment in: said so, and neither a print nor a preview of an empty page.
    void aYearWithoutPaymentsIsSaidSo() {
        auto w = openDialog();
        w->calendarYearBox()->setEditText(QStringLiteral("1990"));
        QTest::mouseClick(w->command(4), Qt::LeftButton);
        QCOMPARE(main_->testPlatform.printDialogs(), 0);
        QCOMPARE(main_->testPlatform.messages().size(), 1);
        QCOMPARE(main_->testPlatform.messages().first().text,
                 QStringLiteral("The loan has no payment in calendar year 1990."));
        w->anniversaryYearBox()->setEditText(QStringLiteral("31"));
        w->previewButton()->menu()->actions().at(2)->trigger();
        QCOMPARE(main_->testPlatform.messages().size(), 2);
        QVERIFY(w->findChild<QPrintPreviewDialog*>(QStringLiteral("ReportPreview")) == nullptr);
        QVERIFY(w->isVisible());
    }

    void aYearTypedBeyondTheListIsPrinted() {
        main_->in = loanInputs("7.5");
        main_->writeWorkFile(loanFileBytes(main_->in));
        auto w = openDialog();
        // The list drops the half year, but the loan has 90 payments and seven years cover 84. The
        // last six belong to year 8, which can be reached by typing it.
        QCOMPARE(w->anniversaryYearBox()->count(), 7);
        w->anniversaryYearBox()->setEditText(QStringLiteral("8"));
        const std::string text = renderReportText(w->currentReport(ReportKind::AnniversaryYear));
        QVERIFY(text.find("Year  8  Total") != std::string::npos);
    }

    void theLayoutFollowsTheLoanTypeShown() {
        auto w = openDialog();
        // Changed after the dialog is open, so the kind must be read when the report is built. The
        // columns follow the new kind, while the loan description still comes from the work file
        // and says Fixed Rate.
        main_->in.kind = LoanKind::Biweekly;
        const std::string text = renderReportText(w->currentReport(ReportKind::EntireLoanByAnniversaryYear));
        QVERIFY(text.find("BiweeklyPay") != std::string::npos);
        QVERIFY(text.find("Loan Type:  Fixed Rate") != std::string::npos);
    }

    void withoutAWorkFileThereIsNothingToPrint() {
        QVERIFY(QFile::remove(QDir(dir_->path()).filePath(QStringLiteral("workfile.dat"))));
        auto w = openDialog();
        main_->testPlatform.queuePrintDialog(true);
        QTest::mouseClick(w->command(3), Qt::LeftButton);
        deleteClosedWindows();
        QVERIFY(w.isNull());
        if (tool("pdftotext").isEmpty()) QSKIP("poppler-utils are not installed");
        QCOMPARE(pdfPages(pdfPath()), 1);
        const QString text = run(tool("pdftotext"), {pdfPath(), QStringLiteral("-")});
        QVERIFY(text.contains(QStringLiteral("Nothing to print")));
    }

    void aPrinterFailureIsReportedAndTheDialogCloses() {
        main_->printer().setOutputFileName(QDir(dir_->path()).filePath(QStringLiteral("missing/out.pdf")));
        auto w = openDialog();
        main_->testPlatform.queuePrintDialog(true);
        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
        QTest::mouseClick(w->command(2), Qt::LeftButton);
        QCOMPARE(main_->testPlatform.messageTexts(),
                 QStringList{QStringLiteral("The report could not be printed on the chosen printer.")});
        QCOMPARE(main_->testPlatform.busyHistory(), (QList<bool>{true, false}));
        deleteClosedWindows();
        QVERIFY(w.isNull());
    }

    void cancelClosesWithoutPrinting() {
        auto w = openDialog();
        QTest::mouseClick(w->command(1), Qt::LeftButton);
        deleteClosedWindows();
        QVERIFY(w.isNull());
        QCOMPARE(main_->testPlatform.printDialogs(), 0);
        QVERIFY(!QFile::exists(pdfPath()));
    }

    void printerSetupIgnoresItsOutcome() {
        auto w = openDialog();
        // One answer is queued for each click, first a refusal and then an acceptance. In both
        // cases the dialog stays open and says nothing, since the setup changes the printer and
        // prints nothing.
        main_->testPlatform.queuePrinterSetup(false);
        QTest::mouseClick(w->command(6), Qt::LeftButton);
        main_->testPlatform.queuePrinterSetup(true);
        QTest::mouseClick(w->command(6), Qt::LeftButton);
        QCOMPARE(main_->testPlatform.printerSetups(), 2);
        QVERIFY(w->isVisible());
        QVERIFY(main_->testPlatform.messages().isEmpty());
    }

    void previewShowsTheChosenReport() {
        auto w = openDialog();
        const QList<QAction*> actions = w->previewButton()->menu()->actions();
        QCOMPARE(actions[0]->text(), QStringLiteral("Print Entire Loan Based on &Anniversary Year"));
        actions[0]->trigger();
        auto* preview = w->findChild<QPrintPreviewDialog*>(QStringLiteral("ReportPreview"));
        QVERIFY(preview);
        QTRY_VERIFY_WITH_TIMEOUT(preview->isVisible(), kEventPatienceMs);
        auto* widget = preview->findChild<QPrintPreviewWidget*>();
        QVERIFY(widget);
        QTRY_COMPARE_WITH_TIMEOUT(widget->pageCount(), 8, kEventPatienceMs);
        // A whole page to read: most of the screen's height, fit to width,
        // and every button of the toolbar shown (none behind its arrow).
        const QRect screen = preview->screen()->availableGeometry();
        QVERIFY2(preview->height() >= screen.height() * 8 / 10, qPrintable(QString::number(preview->height())));
        QVERIFY(preview->width() <= screen.width());
        // Fitted to the width where the page's height allows, else into the
        // view: the toolbar is wider than a page on this 800-pixel screen.
        QVERIFY(widget->zoomMode() == QPrintPreviewWidget::FitToWidth ||
                widget->zoomMode() == QPrintPreviewWidget::FitInView);
        QVERIFY2(widget->zoomFactor() > 0.5, qPrintable(QString::number(widget->zoomFactor())));
        const QSizeF page = main_->printer().pageLayout().fullRectPoints().size();
        const qreal shownPageHeight = page.height() / 72 * preview->logicalDpiY() * widget->zoomFactor();
        QVERIFY2(shownPageHeight <= widget->height(), qPrintable(QString::number(shownPageHeight)));
        auto* toolbar = preview->findChild<QToolBar*>();
        QVERIFY(toolbar);
        for (QAction* action : toolbar->actions()) {
            if (action->isSeparator()) continue;
            QWidget* button = toolbar->widgetForAction(action);
            QVERIFY2(button && button->isVisible(), qPrintable(action->text()));
            QVERIFY2(toolbar->rect().contains(button->geometry()), qPrintable(action->text()));
        }
        const auto extension = toolbar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        QVERIFY(!extension || !extension->isVisible());
        preview->close();
        QVERIFY(w->isVisible());  // the dialog stays for printing
        QCOMPARE(main_->testPlatform.printDialogs(), 0);
        QVERIFY(!QFile::exists(pdfPath()));
    }

    void installedOpenersOpenOneDialogAndPrinterSetup() {
        main_->window.move(200, 100);
        main_->window.show();
        WindowOpeners openers;
        installReportWindows(*main_, openers);
        QVERIFY(openers.has(WindowCommand::Print) && openers.has(WindowCommand::PrinterSetup));
        openers.run(WindowCommand::Print);
        openers.run(WindowCommand::Print);
        const QList<frmPrint*> open = main_->window.findChildren<frmPrint*>();
        QCOMPARE(open.size(), 1);
        QVERIFY(open[0]->isVisible());
        QCOMPARE(open[0]->pos(), main_->window.frameGeometry().topLeft() + QPoint(twips(1700), twips(2460)));
        openers.run(WindowCommand::PrinterSetup);
        QCOMPARE(main_->testPlatform.printerSetups(), 1);
        QPointer<frmPrint> first = open[0];
        first->close();
        deleteClosedWindows();
        QVERIFY(first.isNull());
        openers.run(WindowCommand::Print);
        QCOMPARE(main_->window.findChildren<frmPrint*>().size(), 1);
    }

private:
    QString pdfPath() const { return QDir(dir_->path()).filePath(QStringLiteral("report.pdf")); }

    // Opens the dialog as the program does: owned by the main window and deleted when closed. The
    // guarded pointer lets a test see that deletion as null; a plain pointer would be left
    // pointing at freed memory.
    QPointer<frmPrint> openDialog() {
        auto* w = new frmPrint(*main_, &main_->window);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return w;
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<FakeMainWindow> main_;
};

// ---- quorvale-cli report -----------------------------------------------------------

class ReportCommandTest : public QObject {
    Q_OBJECT
private slots:
    // Writes the loan file once for the class. The file object closes at the end of this function,
    // so the bytes are on disk before the command line program opens them in another process.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        loan_ = dir_.filePath(QStringLiteral("home.qvr"));
        QFile f(loan_);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(loanFileBytes(loanInputs("30"))));
    }

    void textReportOnStandardOutput() {
        const Result r = cli({QStringLiteral("report"), loan_, QStringLiteral("--by"), QStringLiteral("anniversary")});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.out.count(QLatin1Char('\f')), 7);
        QCOMPARE(r.out, QString::fromStdString(
                            renderReportText(reportOf(loanInputs("30"), ReportKind::EntireLoanByAnniversaryYear))));
        const Result year = cli({QStringLiteral("report"), loan_, QStringLiteral("--by"), QStringLiteral("calendar"),
                                 QStringLiteral("--year"), QStringLiteral("1997")});
        QCOMPARE(year.code, 0);
        QVERIFY(year.out.contains(QStringLiteral("1997   Total")));
    }

    void pdfReport() {
        const QString pdf = dir_.filePath(QStringLiteral("home.pdf"));
        const Result r = cli({QStringLiteral("report"), loan_, QStringLiteral("--by"), QStringLiteral("calendar"),
                              QStringLiteral("--pdf"), pdf});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err, QString());
        // With --pdf the report goes to the file and standard output stays empty.
        QCOMPARE(r.out, QString());
        QVERIFY(QFile::exists(pdf));
        if (!tool("pdfinfo").isEmpty()) QCOMPARE(pdfPages(pdf), 8);
        QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral(".quorvale-report-*")}, QDir::Hidden | QDir::Files),
                 QStringList());
    }

    // A disk that fills up says why (here a file size limit stands in for
    // the full disk: ENOSPC and EFBIG come back the same way), and a printer
    // killed halfway (SIGXFSZ) leaves no scratch file of up to 3 MB behind.
    void aPdfThatCannotBeWrittenSaysWhyAndLeavesNothing_data() {
        QTest::addColumn<bool>("killed");
        QTest::addRow("refused") << false;
        QTest::addRow("killed halfway") << true;
    }
    void aPdfThatCannotBeWrittenSaysWhyAndLeavesNothing() {
        QFETCH(bool, killed);
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("full.pdf"));
        QProcess p;
        p.setChildProcessModifier([killed] {
            const rlimit small{rlim_t{16} * 1024, rlim_t{16} * 1024};
            ::setrlimit(RLIMIT_FSIZE, &small);
            ::signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);
        });
        p.start(QStringLiteral(QUORVALE_CLI), {QStringLiteral("report"), loan_, QStringLiteral("--by"),
                                               QStringLiteral("anniversary"), QStringLiteral("--pdf"), pdf});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 2);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        if (!killed)
            QCOMPARE(err, QStringLiteral("quorvale-cli: Cannot write the PDF file \"%1\": %2.\n")
                              .arg(pdf, QString::fromLocal8Bit(std::strerror(EFBIG))));
        QCOMPARE(QDir(out.path()).entryList(QDir::Hidden | QDir::Files | QDir::NoDotAndDotDot), QStringList());
    }

    void pdfOnTheLocalesPaperOrTheOneAskedFor_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QString>("size");
        QTest::addRow("en_US") << "en_US.UTF-8"
                               << ""
                               << "612 x 792 pts (letter)";
        QTest::addRow("de_DE") << "de_DE.UTF-8"
                               << ""
                               << "595 x 842 pts (A4)";
        QTest::addRow("en_US, --paper a4") << "en_US.UTF-8"
                                           << "a4"
                                           << "595 x 842 pts (A4)";
        QTest::addRow("--paper Legal") << "de_DE.UTF-8"
                                       << "Legal"
                                       << "612 x 1008 pts";
    }
    void pdfOnTheLocalesPaperOrTheOneAskedFor() {
        if (tool("pdfinfo").isEmpty()) QSKIP("poppler-utils are not installed");
        QFETCH(QString, lang);
        QFETCH(QString, paper);
        QFETCH(QString, size);
        const QString pdf = dir_.filePath(QStringLiteral("paper.pdf"));
        QStringList args{QStringLiteral("report"), loan_,
                         QStringLiteral("--by"),   QStringLiteral("anniversary"),
                         QStringLiteral("--year"), QStringLiteral("1"),
                         QStringLiteral("--pdf"),  pdf};
        if (!paper.isEmpty()) args << QStringLiteral("--paper") << paper;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("LC_ALL"));
        env.remove(QStringLiteral("LC_PAPER"));
        env.insert(QStringLiteral("LANG"), lang);
        const Result r = cli(args, env);
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err, QString());
        const QString info = run(tool("pdfinfo"), {pdf});
        QVERIFY2(info.contains(QStringLiteral("Page size:       ") + size), qPrintable(info));
    }

    void errors_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QString missing = QStringLiteral("/nonexistent/loan.qvr");
        QTest::addRow("no --by") << QStringList{"report", "LOAN"} << 1 << "--by";
        QTest::addRow("bad --by") << QStringList{"report", "LOAN", "--by", "weekly"} << 1 << "weekly";
        QTest::addRow("year not a number")
            << QStringList{"report", "LOAN", "--by", "calendar", "--year", "x"} << 1 << "--year";
        QTest::addRow("missing file") << QStringList{"report", missing, "--by", "anniversary"} << 2 << missing;
        QTest::addRow("not a loan file") << QStringList{"report", "JUNK", "--by", "anniversary"} << 2
                                         << "not a valid Loan File";
        QTest::addRow("year beyond the loan") << QStringList{"report", "LOAN", "--by", "anniversary", "--year", "31"}
                                              << 2 << "no payment in loan year 31";
        QTest::addRow("calendar year without payments")
            << QStringList{"report", "LOAN", "--by", "calendar", "--year", "1990"} << 2
            << "no payment in calendar year 1990";
        QTest::addRow("unknown paper") << QStringList{"report", "LOAN",  "--by",    "anniversary",
                                                      "--pdf",  "x.pdf", "--paper", "a5"}
                                       << 1 << "--paper";
        QTest::addRow("paper without a pdf")
            << QStringList{"report", "LOAN", "--by", "anniversary", "--paper", "a4"} << 1 << "--pdf";
        QTest::addRow("pdf folder missing")
            << QStringList{"report", "LOAN", "--by", "anniversary", "--pdf", "/nonexistent/out.pdf"} << 2
            << "/nonexistent";
    }
    void errors() {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        const QString junk = dir_.filePath(QStringLiteral("junk.qvr"));
        QFile j(junk);
        QVERIFY(j.open(QIODevice::WriteOnly));
        j.write("hello\r\n");
        j.close();
        args.replaceInStrings(QStringLiteral("LOAN"), loan_).replaceInStrings(QStringLiteral("JUNK"), junk);
        const Result r = cli(args);
        QCOMPARE(r.code, code);
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
    }

private:
    struct Result {
        int code = -1;
        QString out, err;
    };
    static Result cli(const QStringList& args,
                      const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QUORVALE_CLI), args);
        p.waitForFinished(60000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    QTemporaryDir dir_;
    QString loan_;
};

}  // namespace quorvale

int main(int argc, char** argv) {
    // Must exist before the first test class, because fonts, printers and widgets all need it. The
    // font substitution made by the first class stays in force for the others, so their order is
    // part of the setup.
    QApplication app(argc, argv);
    int failures = 0;
    {
        // The braces end the life of each test object, and with it its temporary folder, before
        // the next class starts.
        quorvale::ReportPrinterTest t;
        failures += QTest::qExec(&t, argc, argv);
    }
    {
        quorvale::FrmPrintTest t;
        failures += QTest::qExec(&t, argc, argv);
    }
    {
        quorvale::ReportCommandTest t;
        failures += QTest::qExec(&t, argc, argv);
    }
    // The sum is reduced to 0 or 1 because an exit status keeps just its low eight bits on Unix:
    // 256 failures returned as they are would read as success.
    return failures == 0 ? 0 : 1;
}

#include "ReportTest.moc"
