// SPDX-License-Identifier: GPL-3.0-or-later
// Menus, toolbar, the three command states, the window commands of the other layers
// and New Loan Calculation.

#include "Fixture.h"
#include "mainwindow/LenderRulesDialog.h"
#include "mainwindow/NewLoanCommand.h"
#include "ui/ToolbarIcons.h"
#include "ui/WebSite.h"
#include "ui/YearWindows.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QToolBar>
#include <QToolButton>

using namespace quorvale;
using namespace quorvale::testing;

class CommandsTest : public QObject {
    Q_OBJECT
private slots:
    void menuEntries_data();
    void menuEntries();
    void standardShortcuts();
    void menusInOrder();
    void toolbarButtonsInOrder();
    void iconsDrawnOnDemandMatchTheirDrawings();
    void thisYearRunsAtOnceFromTheMenuBar();
    void closingAChildWindowReturnsToTheOneActiveBefore();
    void windowCommandsOfTheOtherLayers();
    void aFailedCommandIsReportedOnceAndTheNextOneRuns();
    void shortcutsWinOverTheTextBoxes();
    void newLoanCalculationWritesTheExampleFile();
    void lenderRulesChooseTheNextNewLoan();
    void newLoanCalculationFromTheToolbarAndCtrlN();
    void newLoanCalculationAsksForTheKind();
    void invalidInputChangesNothing();
    void descriptionLongerThanALineIsRefused();
    void overflowingLoanIsRefused_data();
    void overflowingLoanIsRefused();
    void savePromptOfNewLoanCalculation_data();
    void savePromptOfNewLoanCalculation();
    void commandStatesMoveAllTheirControls();
    void theReportsPrinterStartsOnTheLocalesPaper_data();
    void theReportsPrinterStartsOnTheLocalesPaper();
};

void CommandsTest::menuEntries_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("MNew") << "MNew"
                          << "New" << QKeySequence();
    QTest::newRow("MOpen") << "MOpen"
                           << "Open" << QKeySequence("Ctrl+O");
    QTest::newRow("MSave") << "MSave"
                           << "Save" << QKeySequence("Ctrl+S");
    QTest::newRow("MSaveAS") << "MSaveAS"
                             << "Save As" << QKeySequence("Ctrl+A");
    QTest::newRow("MPrintSetup") << "MPrintSetup"
                                 << "Printer Setup" << QKeySequence();
    QTest::newRow("MPrint") << "MPrint"
                            << "Print" << QKeySequence("Ctrl+P");
    QTest::newRow("MExit") << "MExit"
                           << "Exit" << QKeySequence();
    QTest::newRow("MNewLoan") << "MNewLoan"
                              << "New Loan Calculation" << QKeySequence("Ctrl+N");
    QTest::newRow("MUpdate") << "MUpdate"
                             << "Update Amortization Table" << QKeySequence("Ctrl+T");
    QTest::newRow("MUndo") << "MUndo"
                           << "Undo" << QKeySequence("Ctrl+U");
    QTest::newRow("MLoanCal") << "MLoanCal"
                              << "Loan Calculator" << QKeySequence("Ctrl+L");
    QTest::newRow("CML") << "CML"
                         << "Loan Prequalifier" << QKeySequence("Ctrl+M");
    QTest::newRow("Loanchart") << "Loanchart"
                               << "Loan Chart" << QKeySequence();
    QTest::newRow("SumChart1") << "SumChart1"
                               << "Summary Chart" << QKeySequence();
    QTest::newRow("MExtraPlan") << "MExtraPlan" << QStringLiteral("Extra Payment Plan\u2026") << QKeySequence();
    QTest::newRow("MYearlyTotals") << "MYearlyTotals" << QStringLiteral("Yearly Totals\u2026") << QKeySequence();
    QTest::newRow("MCompare") << "MCompare" << QStringLiteral("Compare Options\u2026") << QKeySequence();
    QTest::newRow("MThisYear") << "MThisYear"
                               << "This-Year" << QKeySequence();
    QTest::newRow("MInstruction") << "MInstruction"
                                  << "Instruction" << QKeySequence("F1");
    QTest::newRow("MDisclaimer") << "MDisclaimer"
                                 << "Disclaimer" << QKeySequence();
    QTest::newRow("VWWW") << "VWWW" << webSiteAddress() << QKeySequence();
    QTest::newRow("Readme") << "Readme"
                            << "More Info (Readme.txt)" << QKeySequence();
    QTest::newRow("MAbout") << "MAbout"
                            << "About" << QKeySequence();
    QTest::newRow("MSystemColours") << "MSystemColours"
                                    << "Use System Colours" << QKeySequence();
}

void CommandsTest::menuEntries() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    MainWindowFixture f;
    auto* action = f.child<QAction>(name);
    // The caption as the menu shows it: without the access key's mark and the keys after the tab.
    QString shown = action->text().section(QLatin1Char('\t'), 0, 0);
    shown.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
    QCOMPARE(shown, caption);
    QCOMPARE(action->shortcut(), shortcut);
}

// The standard keys beside the program's own, both shown in the menu.
void CommandsTest::standardShortcuts() {
    MainWindowFixture f;
    const std::pair<const char*, QKeySequence> standard[] = {{"MUndo", QKeySequence(QStringLiteral("Ctrl+Z"))},
                                                             {"MSaveAS", QKeySequence(QStringLiteral("Ctrl+Shift+S"))},
                                                             {"MInstruction", QKeySequence(QStringLiteral("F1"))}};
    for (const auto& [name, key] : standard) {
        auto* action = f.child<QAction>(name);
        QVERIFY2(action->shortcuts().contains(key), name);
        if (action->shortcuts().size() > 1)
            QVERIFY2(action->text().section(QLatin1Char('\t'), 1).contains(key.toString(QKeySequence::NativeText)),
                     name);
    }
}

void CommandsTest::menusInOrder() {
    MainWindowFixture f;
    QStringList titles;
    for (QAction* top : f.window->menuBar()->actions()) titles << top->text();
    QCOMPARE(titles, (QStringList{"&File", "&Calculate", "&This-Year", "&Help"}));
    auto entries = [&f](const char* menu) {
        QStringList names;
        // As shown: the recent-file entries are hidden while there are none.
        for (QAction* a : f.child<QMenu>(menu)->actions())
            if (a->isVisible()) names << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        return names;
    };
    QCOMPARE(entries("MFile"), (QStringList{"MNew", "MOpen", "MSave", "MSaveAS", "MExportSchedule", "-", "MPrintSetup",
                                            "MPrint", "-", "MExit"}));
    QCOMPARE(entries("MCalculate"),
             (QStringList{"MNewLoan", "MLenderRules", "MUpdate", "MUndo", "MExtraPlan", "MCompare", "MCheckStatement",
                          "-", "MLoanCal", "CML", "-", "Loanchart", "SumChart1", "MYearlyTotals"}));
    QCOMPARE(entries("MHelp"),
             (QStringList{"MInstruction", "-", "MDisclaimer", "VWWW", "Readme", "MAbout", "-", "MSystemColours"}));
    QVERIFY(f.child<QAction>("MThisYear")->menu() == nullptr);
}

void CommandsTest::toolbarButtonsInOrder() {
    MainWindowFixture f;
    QVERIFY(f.showActive());
    QStringList keys;
    QStringList tips;
    for (QAction* a : f.window->toolbar()->actions()) {
        if (a->isSeparator()) {
            keys << QStringLiteral("|");
            continue;
        }
        auto* button = qobject_cast<QToolButton*>(f.window->toolbar()->widgetForAction(a));
        keys << button->objectName();
        tips << button->toolTip();
        QVERIFY2(button->isVisible(), qPrintable(button->objectName()));  // all fit the toolbar
        QVERIFY2(!a->icon().isNull(), qPrintable(button->objectName()));
    }
    QCOMPARE(keys,
             (QStringList{"New",     "Open",        "Save",  "SaveAs",  "|",          "Print",      "SetUp", "|",
                          "NewLoan", "UpdateTable", "Undo1", "|",       "Calculator", "MaxLoan",    "|",     "ThisYear",
                          "Chart",   "SumChart",    "|",     "Upgrade", "About",      "Disclaimer", "Help"}));
    QCOMPARE(tips, (QStringList{"New", "Open", "Save", "Save As", "Print Amortization Table", "Printer Setup",
                                "New Loan Calculation", "Update Amortization Table", "Undo", "Loan Calculator",
                                "Loan Prequalifier - Estimate Loan You May Qualify", "This Year's Amortization Table",
                                "Mortgage Chart", "Summary Chart", "Visit Our Web Site: " + webSiteAddress(),
                                "About Quorvale", "Disclaimer", "Instruction"}));
    QCOMPARE(f.child<QToolButton>("Upgrade")->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    QCOMPARE(f.child<QToolButton>("New")->size(), QSize(23, 22));
}

// The icons draw a size when it is first asked for; what they give must be
// what an icon holding every drawn size gives: the drawing itself at a drawn
// size, the next larger one scaled down between them, the largest above them,
// and the style's greyed form when disabled.
namespace {

// The first size and mode at which the two icons' pixmaps differ, or an empty
// text when they agree at every size asked for.
QString firstPixmapDifference(const QString& name, const QIcon& drawn, const QIcon& eager) {
    // The drawn sizes are 16, 24, 32, 48 and 64. Of the sizes asked for, 16, 32 and 64 are drawn
    // ones, 20 and 40 lie between two and come from 24 and 48, and 128 lies above the largest.
    for (int size : {16, 20, 32, 40, 64, 128}) {
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
            if (drawn.pixmap(size, mode).toImage() != eager.pixmap(size, mode).toImage())
                return QStringLiteral("%1 at %2, mode %3").arg(name).arg(size).arg(mode);
        if (drawn.actualSize(QSize(size, size)) != eager.actualSize(QSize(size, size)))
            return QStringLiteral("%1: actual size at %2").arg(name).arg(size);
    }
    return {};
}

}  // namespace

void CommandsTest::iconsDrawnOnDemandMatchTheirDrawings() {
    for (const char* key : {"New", "UpdateTable", "Help"}) {
        const QString name = QLatin1String(key);
        QIcon eager;
        // The reference icon holds its five pixmaps from the start, so QIcon's own choice and
        // scaling set the standard for the icon that draws on demand.
        for (int size : {16, 24, 32, 48, 64}) eager.addPixmap(toolbarPixmap(name, size));
        const QIcon drawn = toolbarIcon(name);
        QCOMPARE(firstPixmapDifference(name, drawn, eager), QString());
        QCOMPARE(drawn.availableSizes(), eager.availableSizes());
    }
    QVERIFY(!applicationIcon().pixmap(48).isNull());
}

void CommandsTest::thisYearRunsAtOnceFromTheMenuBar() {
    MainWindowFixture f;
    int runs = 0;
    f.window->openers().add(WindowCommand::ThisYear, [&runs] { ++runs; });
    f.child<QAction>("MThisYear")->trigger();
    f.child<QToolButton>("ThisYear")->click();
    QCOMPARE(runs, 2);
}

void CommandsTest::closingAChildWindowReturnsToTheOneActiveBefore() {
    MainWindowFixture f;
    QVERIFY(f.showActive());
    QMdiArea* area = f.window->childArea();
    auto open = [area](const char* name) {
        auto* content = new QWidget;
        content->setObjectName(QString::fromLatin1(name));
        QMdiSubWindow* sub = area->addSubWindow(content);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        area->setActiveSubWindow(sub);
        return sub;
    };
    // Three windows are needed: with two, the one created first would also be the one active
    // before.
    open("table");
    open("chart");
    QMdiSubWindow* summary = open("summary");
    summary->close();
    // WA_DeleteOnClose deletes the window later, from the event loop, so settle() comes before the
    // active window is read.
    settle();
    // The chart was active before the summary, not the table created first.
    QVERIFY(area->activeSubWindow() != nullptr);
    QCOMPARE(area->activeSubWindow()->widget()->objectName(), QStringLiteral("chart"));
}

namespace {

// Yearly windows that only note the years asked of them.
class NotedYearWindows final : public YearWindows {
public:
    explicit NotedYearWindows(QStringList& calls) : calls_(calls) {}
    void showYear(int year) override { calls_ << QStringLiteral("year %1").arg(year); }
    void showThisYearFrom(std::shared_ptr<const LoanFile>) override { calls_ << QStringLiteral("this year from"); }

private:
    QStringList& calls_;
};

}  // namespace

void CommandsTest::windowCommandsOfTheOtherLayers() {
    MainWindowFixture f;
    QVERIFY(f.showActive());
    QStringList calls;
    WindowOpeners& openers = f.window->openers();
    auto note = [&calls, &openers](WindowCommand command, const char* call) {
        openers.add(command, [&calls, call] { calls << QString::fromLatin1(call); });
    };
    note(WindowCommand::RebuildMortgageChart, "chart rebuilt");
    note(WindowCommand::MortgageChart, "chart shown");
    note(WindowCommand::RebuildSummaryChart, "sum rebuilt");
    note(WindowCommand::SummaryChart, "sum shown");
    note(WindowCommand::ThisYear, "this year");
    note(WindowCommand::Update, "update");
    NotedYearWindows years(calls);
    openers.setYearWindows(years);
    f.panel().yearButton(3)->setEnabled(true);
    f.panel().yearButton(3)->click();
    f.child<QToolButton>("Chart")->click();
    f.child<QAction>("Loanchart")->trigger();
    f.child<QToolButton>("SumChart")->click();
    f.child<QAction>("SumChart1")->trigger();
    QWidget* bare = f.window->childArea()->viewport();
    QTest::mouseClick(bare, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseClick(bare, Qt::RightButton, {}, QPoint(50, 50));
    QTest::mouseClick(bare, Qt::MiddleButton, {}, QPoint(50, 50));  // does nothing
    f.markEdited(f.openYearWindow(), true);
    f.child<QToolButton>("UpdateTable")->click();
    QCOMPARE(calls, (QStringList{"year 3", "chart rebuilt", "chart shown", "sum rebuilt", "sum shown", "this year",
                                 "chart shown", "update"}));
    // A command with no opener does nothing; a failing one leaves the
    // program running and says that the command did not run to its end.
    openers.add(WindowCommand::About, [] { throw std::runtime_error("no window"); });
    f.child<QToolButton>("About")->click();
    f.child<QToolButton>("Help")->click();
    QCOMPARE(f.platform.messageTexts(), QStringList{"The command could not be completed: no window"});
}

void CommandsTest::aFailedCommandIsReportedOnceAndTheNextOneRuns() {
    MainWindowFixture f;
    QVERIFY(f.showActive());
    // A view that fails to close on the way (New Loan Calculation first
    // closes the views of the old schedule) ends that command: nothing is written.
    bool stuck = true;
    QObject::connect(&f.window->session(), &LoanSession::aboutToChange, f.window.get(), [&stuck] {
        if (stuck) throw std::runtime_error("charts stuck");
    });
    f.enterHomeLoan();
    f.child<QAction>("MNewLoan")->trigger();
    QCOMPARE(f.platform.messageTexts(), QStringList{"The command could not be completed: charts stuck"});
    QVERIFY(!QFile::exists(f.workFile()));
    QVERIFY(!f.child<QAction>("MUndo")->isEnabled());
    // The next command runs as usual.
    stuck = false;
    f.child<QAction>("MNewLoan")->trigger();
    QVERIFY(QFile::exists(f.workFile()));
    QVERIFY(f.child<QAction>("MUndo")->isEnabled());
    QCOMPARE(f.platform.messages().size(), 1);
}

void CommandsTest::shortcutsWinOverTheTextBoxes() {
    MainWindowFixture f;
    QVERIFY(f.showActive());
    f.panel().loanName()->setText(QStringLiteral("Home"));
    f.panel().loanName()->setFocus();
    settle();
    // Inside a text box Ctrl+A selects its text; Ctrl+Shift+S is Save As there.
    QTest::keyClick(f.panel().loanName(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.platform.fileDialogs().size(), 0);
    QCOMPARE(f.panel().loanName()->selectedText(), QStringLiteral("Home"));
    QTest::keyClick(f.panel().loanName(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.platform.fileDialogs().size(), 1);
    QVERIFY(f.platform.fileDialogs().first().save);
    // Elsewhere Ctrl+A is still Save As.
    f.panel().optionYear()->setFocus();
    settle();
    QTest::keyClick(f.panel().optionYear(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.platform.fileDialogs().size(), 2);
    // Undo by the program's key and by the standard one, never the text box's own undo.
    int undos = 0;
    f.window->openers().add(WindowCommand::Undo, [&undos] { ++undos; });
    QVERIFY(f.makeUndoCopy());
    QTest::keyClick(f.panel().loanName(), Qt::Key_U, Qt::ControlModifier);
    QTest::keyClick(f.panel().loanName(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(undos, 2);
    QCOMPARE(f.panel().loanName()->text(), QStringLiteral("Home"));
}

void CommandsTest::newLoanCalculationWritesTheExampleFile() {
    MainWindowFixture f;
    QVERIFY(f.showActive());
    f.panel().selectLoanType(LoanKind::Fixed);
    f.type(f.panel().loanName(), QStringLiteral("Home"));
    f.type(f.panel().amount(), QStringLiteral("100000"));
    f.type(f.panel().rate(), QStringLiteral("7.5"));
    f.type(f.panel().term(), QStringLiteral("30"));
    f.panel().startDate()->clear();
    f.type(f.panel().startDate(), QStringLiteral("11/10/1997"));
    QCOMPARE(f.panel().amount()->text(), QStringLiteral("$100,000.00"));  // formatted on leaving

    f.child<QAction>("MNewLoan")->trigger();
    QCOMPARE(readBytes(f.workFile()), goldenLoanFile());
    QVERIFY(f.platform.messages().isEmpty());  // no prompt: nothing to save
    QCOMPARE(f.platform.busyHistory(), (QList<bool>{true, false}));
    QCOMPARE(f.window->termCount(), 360);
    for (int year = 1; year <= 30; ++year) QVERIFY(f.panel().yearButton(year)->isEnabled());
    QVERIFY(f.window->undoAvailable());
    QVERIFY(f.child<QToolButton>("Undo1")->isEnabled());
    QVERIFY(!QFile::exists(f.path("workfile.bak")));  // the first calculation keeps no undo copy
    QCOMPARE(f.folder().readList().loanFilePath, std::string());
}

// No kind chosen: the calculation asks for one instead of computing a loan of no kind.
void CommandsTest::newLoanCalculationAsksForTheKind() {
    MainWindowFixture f;
    QVERIFY(f.showActive());
    f.type(f.panel().loanName(), QStringLiteral("Home"));
    f.type(f.panel().amount(), QStringLiteral("100000"));
    f.type(f.panel().rate(), QStringLiteral("7.5"));
    f.type(f.panel().term(), QStringLiteral("30"));
    f.panel().startDate()->clear();
    f.type(f.panel().startDate(), QStringLiteral("11/10/1997"));
    QCOMPARE(f.panel().loanType()->currentIndex(), -1);
    f.child<QAction>("MNewLoan")->trigger();
    QCOMPARE(f.platform.messages().size(), 1);
    QCOMPARE(f.platform.messages().first().text, NewLoanCommand::kChooseKindText);
    QVERIFY(!QFile::exists(f.workFile()));
    QVERIFY(!f.window->undoAvailable());
    QCOMPARE(QApplication::focusWidget(), f.panel().loanType());
    // With a kind, the same inputs compute.
    f.panel().selectLoanType(LoanKind::Fixed);
    f.child<QAction>("MNewLoan")->trigger();
    QCOMPARE(readBytes(f.workFile()), goldenLoanFile());
}

// Calculate › Lender Rules…: the captions name their boxes with access keys of
// their own; cents gives the lender's schedule of the same loan (the golden
// file of cents rules, whose figures the engine's tests check against an
// independent schedule); Cancel keeps the rules.
void CommandsTest::lenderRulesChooseTheNextNewLoan() {
    MainWindowFixture f;
    QVERIFY(f.showActive());
    f.enterHomeLoan();
    auto openDialog = [&f] {
        f.child<QAction>("MLenderRules")->trigger();
        return f.window->findChild<LenderRulesDialog*>();
    };
    LenderRulesDialog* dialog = openDialog();
    QVERIFY(dialog != nullptr);
    QVERIFY(dialog->isModal());
    QSet<QChar> keys;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (!label->buddy()) continue;
        const qsizetype amp = label->text().indexOf(QLatin1Char('&'));
        QVERIFY2(amp >= 0, qPrintable(label->text()));
        const QChar key = label->text().at(amp + 1).toLower();
        QVERIFY2(!keys.contains(key), qPrintable(label->text()));
        keys.insert(key);
        QVERIFY(!label->buddy()->accessibleName().isEmpty());
    }
    QCOMPARE(keys.size(), 5);
    QVERIFY(!dialog->paymentBox()->isEnabled());  // exact rounds nothing
    dialog->roundingBox()->setCurrentIndex(1);
    QVERIFY(dialog->paymentBox()->isEnabled());
    dialog->compoundingBox()->setCurrentIndex(1);
    QVERIFY(!dialog->dayCountBox()->isEnabled());  // semi-annual counts no days
    dialog->compoundingBox()->setCurrentIndex(0);
    dialog->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(f.window->lenderRules().isExact());

    dialog = openDialog();
    QVERIFY(dialog != nullptr);
    dialog->roundingBox()->setCurrentIndex(1);
    dialog->accept();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(f.window->lenderRules(), LenderRules{RoundingRule::Cents});
    f.child<QAction>("MNewLoan")->trigger();
    QCOMPARE(readBytes(f.workFile()), readBytes(QStringLiteral(QUORVALE_TEST_DATA "/home-100000-7.5-30y-cents.qvr")));
}

void CommandsTest::newLoanCalculationFromTheToolbarAndCtrlN() {
    MainWindowFixture f;
    QVERIFY(f.showActive());
    f.enterHomeLoan(LoanKind::Adjustable);
    f.panel().term()->setText(QStringLiteral("180"));
    f.panel().setUnitYears(false);
    f.child<QToolButton>("NewLoan")->click();
    QVERIFY(readBytes(f.workFile()).contains("\"Months in Loan: \",180\r\n"));
    QVERIFY(f.panel().yearButton(15)->isEnabled());
    QVERIFY(!f.panel().yearButton(16)->isEnabled());

    f.platform.queueAnswer(MessageAnswer::No);  // the second one asks first
    f.panel().term()->setText(QStringLiteral("40"));
    f.panel().setUnitYears(true);
    f.panel().loanName()->setFocus();
    settle();
    QTest::keyClick(f.panel().loanName(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(f.platform.messageTexts(), QStringList{"Save Changes ?"});
    QVERIFY(readBytes(f.workFile()).contains("\"Payment 480\""));
    QVERIFY(QFile::exists(f.path("workfile.bak")));
    QVERIFY(f.panel().yearButton(30)->isEnabled());
}

void CommandsTest::invalidInputChangesNothing() {
    MainWindowFixture f;
    f.enterHomeLoan();
    f.child<QAction>("MNewLoan")->trigger();
    const QByteArray before = readBytes(f.workFile());
    f.window->session().markSaved();
    f.platform.clearRecords();
    f.panel().amount()->clear();
    f.child<QAction>("MNewLoan")->trigger();
    QCOMPARE(f.platform.messages().size(), 1);
    QCOMPARE(f.platform.messages().first().buttons, MessageButtons::Ok);
    QVERIFY2(f.platform.messages().first().text.contains(QStringLiteral("Amount of Loan")),
             qPrintable(f.platform.messages().first().text));
    QCOMPARE(readBytes(f.workFile()), before);
    QVERIFY(!QFile::exists(f.path("workfile.bak")));
    QVERIFY(!f.window->undoAvailable());
    QVERIFY(f.panel().yearButton(30)->isEnabled());
    QVERIFY(f.platform.busyHistory().isEmpty());
}

void CommandsTest::descriptionLongerThanALineIsRefused() {
    MainWindowFixture f;
    f.enterHomeLoan();
    // 1000 characters is the longest description accepted, and both sides of the limit are tried:
    // 1001 leaves no work file, 1000 is written in full.
    f.panel().loanName()->setText(QString(1001, QLatin1Char('d')));
    f.child<QAction>("MNewLoan")->trigger();
    QCOMPARE(f.platform.messages().size(), 1);
    QVERIFY2(f.platform.messages().first().text.contains(QStringLiteral("Loan Description has 1001 characters")),
             qPrintable(f.platform.messages().first().text));
    QVERIFY(!QFile::exists(f.workFile()));
    QVERIFY(!f.window->undoAvailable());

    f.platform.clearRecords();
    f.panel().loanName()->setText(QString(1000, QLatin1Char('d')));
    f.child<QAction>("MNewLoan")->trigger();
    QVERIFY(f.platform.messages().isEmpty());
    QVERIFY(readBytes(f.workFile()).startsWith("\"Loan Name: \",\"" + QByteArray(1000, 'd') + "\"\r\n"));
}

// Payments beyond what an amount holds exactly: refused with one message
// naming the rate, and no work file is written.
void CommandsTest::overflowingLoanIsRefused_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("rate");
    QTest::addRow("payments past the file limits") << "100000000000"
                                                   << "9000";
    QTest::addRow("payments past any amount") << "100000"
                                              << "99999999999";
}

void CommandsTest::overflowingLoanIsRefused() {
    QFETCH(QString, amount);
    QFETCH(QString, rate);
    MainWindowFixture f;
    f.enterHomeLoan();
    f.panel().amount()->setText(amount);
    f.panel().rate()->setText(rate);
    f.child<QAction>("MNewLoan")->trigger();
    // The message quotes the rate as it stands in the box, so the expected text is built from the
    // row's own value.
    QCOMPARE(f.platform.messageTexts(),
             QStringList{"At the Starting Interest Rate (%) \"" + rate +
                         "\" the payments of this loan grow too large to be computed exactly."});
    QCOMPARE(f.platform.messages().first().buttons, MessageButtons::Ok);
    QVERIFY(!QFile::exists(f.workFile()));
    QVERIFY(!f.window->undoAvailable());
}

void CommandsTest::savePromptOfNewLoanCalculation_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes") << int(MessageAnswer::Yes);
    QTest::newRow("No") << int(MessageAnswer::No);
    QTest::newRow("Cancel") << int(MessageAnswer::Cancel);
}

void CommandsTest::savePromptOfNewLoanCalculation() {
    QFETCH(int, answer);
    MainWindowFixture f;
    const QString loanFile = f.path("home.qvr");
    f.enterHomeLoan();
    f.panel().loanFileName()->setText(loanFile);
    f.child<QAction>("MNewLoan")->trigger();  // the list file now names home.qvr
    const QByteArray first = readBytes(f.workFile());

    f.platform.queueAnswer(MessageAnswer(answer));
    f.panel().term()->setText(QStringLiteral("15"));
    f.child<QAction>("MNewLoan")->trigger();
    QCOMPARE(f.platform.messages().size(), 1);
    const auto& prompt = f.platform.messages().first();
    QCOMPARE(prompt.text, "Save Changes to '" + loanFile + "'");
    QCOMPARE(prompt.title, QStringLiteral("Quorvale"));
    QCOMPARE(prompt.buttons, MessageButtons::YesNoCancel);
    switch (MessageAnswer(answer)) {
    case MessageAnswer::Yes:
        QCOMPARE(readBytes(loanFile), first);
        QVERIFY(readBytes(f.workFile()).contains("\"Years in Loan: \",15\r\n"));
        QVERIFY(f.window->undoAvailable());  // the new schedule can be undone
        break;
    case MessageAnswer::No:
        QVERIFY(!QFile::exists(loanFile));
        QVERIFY(readBytes(f.workFile()).contains("\"Years in Loan: \",15\r\n"));
        break;
    default:
        QVERIFY(!QFile::exists(loanFile));
        QCOMPARE(readBytes(f.workFile()), first);
        QVERIFY(!QFile::exists(f.path("workfile.bak")));
        QVERIFY(f.window->undoAvailable());
        QVERIFY(f.panel().yearButton(30)->isEnabled());
        break;
    }
}

void CommandsTest::commandStatesMoveAllTheirControls() {
    MainWindowFixture f;
    QVERIFY(f.showActive());
    auto enabled = [&f](const char* action, const char* button) {
        const bool a = f.child<QAction>(action)->isEnabled();
        const bool b = f.child<QToolButton>(button)->isEnabled();
        if (a != b) qWarning("%s and %s differ", action, button);
        return a && b;
    };
    QVERIFY(!enabled("MUndo", "Undo1"));
    QVERIFY(!enabled("MUpdate", "UpdateTable"));
    QVERIFY(enabled("MNewLoan", "NewLoan"));
    QVERIFY(f.panel().loanType()->isEnabled());

    QWidget* view = f.openYearWindow();  // a yearly details window opens
    QVERIFY(!enabled("MNewLoan", "NewLoan") && !f.child<QToolButton>("NewLoan")->isEnabled());
    QVERIFY(!f.panel().loanType()->isEnabled());
    f.markEdited(view, true);
    QVERIFY(enabled("MUpdate", "UpdateTable"));

    // A window binds its own button to the state's action.
    QPushButton yearViewUndo;
    connect(f.window->undoAction(), &QAction::enabledChanged, &yearViewUndo, &QPushButton::setEnabled);
    QVERIFY(f.makeUndoCopy());
    QVERIFY(enabled("MUndo", "Undo1") && yearViewUndo.isEnabled());
    f.window->session().markSaved();
    QVERIFY(!yearViewUndo.isEnabled());

    // Every other command stays enabled.
    for (const char* key : {"New", "Open", "Save", "SaveAs", "Print", "SetUp", "Calculator", "MaxLoan", "ThisYear",
                            "Chart", "SumChart", "Upgrade", "About", "Disclaimer", "Help"})
        QVERIFY2(f.child<QToolButton>(key)->isEnabled(), key);
}

// Lets a test program with a main() of its own run this class; the result is 0 when no test
// failed.
int runCommandsTests(int argc, char** argv) {
    CommandsTest test;
    return QTest::qExec(&test, argc, argv);
}

void CommandsTest::theReportsPrinterStartsOnTheLocalesPaper_data() {
    // The columns are in the order of precedence: LC_ALL goes before LC_PAPER, and LC_PAPER before
    // LANG. An empty value counts as not set, so the rows with only LANG filled are decided by it
    // alone.
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lcPaper");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<int>("paper");
    QTest::addRow("en_US") << QByteArray() << QByteArray() << QByteArray("en_US.UTF-8") << int(QPageSize::Letter);
    QTest::addRow("fr_CA") << QByteArray() << QByteArray() << QByteArray("fr_CA.UTF-8") << int(QPageSize::Letter);
    QTest::addRow("de_DE") << QByteArray() << QByteArray() << QByteArray("de_DE.UTF-8") << int(QPageSize::A4);
    // In this row and the next the overruled variables stand for the other paper size, so a wrong
    // order of precedence would change the result.
    QTest::addRow("LC_PAPER over LANG") << QByteArray() << QByteArray("en_US.UTF-8") << QByteArray("en_GB.UTF-8")
                                        << int(QPageSize::Letter);
    QTest::addRow("LC_ALL over both") << QByteArray("de_DE.UTF-8") << QByteArray("en_US.UTF-8")
                                      << QByteArray("en_US.UTF-8") << int(QPageSize::A4);
    QTest::addRow("C") << QByteArray() << QByteArray() << QByteArray("C") << int(QPageSize::A4);
}

void CommandsTest::theReportsPrinterStartsOnTheLocalesPaper() {
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lcPaper);
    QFETCH(QByteArray, lang);
    QFETCH(int, paper);
    // qgetenv() gives a null array for a variable that is not set and an empty one for a variable
    // set to nothing; isNull() below uses this to unset or to put back.
    const QByteArray saved[] = {qgetenv("LC_ALL"), qgetenv("LC_PAPER"), qgetenv("LANG")};
    const char* names[] = {"LC_ALL", "LC_PAPER", "LANG"};
    const QByteArray wanted[] = {lcAll, lcPaper, lang};
    // Set before the window is built, so that the printer is created under the row's variables.
    for (int i = 0; i < 3; ++i) qputenv(names[i], wanted[i]);
    MainWindowFixture f;
    const QPageSize::PageSizeId id = f.window->printer().pageLayout().pageSize().id();
    // Restored before the comparison, because a failing QCOMPARE returns from the function at once
    // and would leave the changed environment to the tests after it.
    for (int i = 0; i < 3; ++i) saved[i].isNull() ? qunsetenv(names[i]) : qputenv(names[i], saved[i]);
    QCOMPARE(int(id), paper);
}

#include "CommandsTest.moc"
