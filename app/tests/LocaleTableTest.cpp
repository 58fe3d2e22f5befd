// SPDX-License-Identifier: GPL-3.0-or-later
// The program under the regional settings of several countries: the rule set
// the toolkit's locale gives shows amounts and dates that read back, and a
// New Loan Calculation and an Update typed into the real windows write the
// same work file, byte for byte, as under United States settings.

#include "calculators/MaxLoan.h"
#include "calculators/frmLoan.h"
#include "engine/NamedLocales.h"
#include "engine/Update.h"
#include "engine/testing/TestLoans.h"
#include "mainwindow/DocumentCommands.h"
#include "mainwindow/InputPanel.h"
#include "mainwindow/MDIForm1.h"
#include "mainwindow/StatusPanels.h"
#include "mainwindow/SystemLocale.h"
#include "ui/Conversions.h"
#include "ui/InputAids.h"
#include "ui/testing/TestChecks.h"
#include "ui/testing/TestPlatform.h"
#include "yearview/YearView.h"
#include "yearview/YearViews.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <variant>

using namespace quorvale;

namespace {

// Day 10 and month 11 can both be read as a month, so a date read in the wrong order gives October
// 11 rather than an error, and the comparisons catch it.
const Date kStart{std::chrono::year(1997), std::chrono::month(11), std::chrono::day(10)};

// A file that cannot be opened reads as empty, so a missing work file shows as a mismatch with the
// expected bytes.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A name that localeNamed does not know gets the rules of the C locale instead of failing here.
LocaleRules rulesFor(const QString& name) {
    const auto locale = localeNamed(name);
    return LocaleRules(localeSettingsFor(locale.value_or(QLocale::c())));
}

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Handling one event may post others, such as those of a focus change, hence the repeated passes.
// processEvents leaves deferred deletions alone when called outside an event loop, so they are
// sent explicitly.
void settle() {
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Typed one character at a time, as a person types.
void type(QLineEdit* box, const QString& typed) {
    // Focus is settled before the text is selected, so that a handler of the focus change cannot
    // undo the selection. The first key then replaces the old content.
    box->setFocus();
    settle();
    box->selectAll();
    for (const QChar c : typed) {
        QTest::keyClicks(box, QString(c));
        // Lets the box react to this character before the next arrives: under de_DE the "." of
        // "7.5" has to become "," while it is still the last character.
        settle();
    }
}

// The example loan with 10,000 of extra payment in the first month of year 3,
// computed by the engine under United States settings.
QByteArray usWorkFileAfterUpdate() {
    const MainInputs in = test_loans::panelInputs(LoanKind::Fixed, "30", true, "100000");
    const LocaleRules us;
    const auto made = newLoanCalculation(in, us, kStart);
    if (!made.ok()) return {};
    YearWindowInputs w;
    w.firstPaymentNumber = " 25";
    w.remainingPrincipal = "$98,084.77";
    w.rate = "7.5";
    w.payment = "$699.21";
    w.extras.assign(12, "");
    w.extras[0] = "$10,000.00";
    const auto updated = updateSchedule(made.value().file, in, w, us, kStart);
    if (!updatedFile(updated)) return {};
    return QByteArray::fromStdString(writeLoanFile(*updatedFile(updated)));
}

}  // namespace

class LocaleTableTest : public QObject {
    Q_OBJECT

private slots:
    void showsAndReadsBack_data();
    void showsAndReadsBack();
    void newLoanAndUpdateThroughTheWindows_data() { showsAndReadsBack_data(); }
    void newLoanAndUpdateThroughTheWindows();
    void typedPoint_data();
    void typedPoint();
    void pointThatCannotStandIsRefusedWithABeep();
    void leavingABoxCommitsItsNumber_data();
    void leavingABoxCommitsItsNumber();
    void startDateIsShownAsRead_data();
    void yearlyWindowRefusesMisplacedGroups();
    void startDateIsShownAsRead();
    void calculatorRateBoxesTakeThePoint();
    void commandLineTableMatchesTheToolkit();
    void programLocaleChoice();
};

void LocaleTableTest::showsAndReadsBack_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("amount");     // 100000 in the "currency" format
    QTest::addColumn<QString>("negative");   // -1234.5
    QTest::addColumn<QString>("shortDate");  // 1997-11-10 in the short date form
    QTest::addColumn<QString>("longDate");   // "mmmm d, yyyy"
    QTest::addColumn<QString>("monthYear");  // "mmm. yyyy"
    QTest::addColumn<QString>("rate");       // 7.5 as the rate box shows it once typed
    QTest::addColumn<QString>("time");       // 20:23 in the status bar
    // The forms the toolkit's locale data give (Qt 6.4, CLDR); U+00A0 and
    // U+202F are the no-break spaces of German and French amounts.
    const QString nbsp(QChar(0x00A0)), narrow(QChar(0x202F));
    QTest::newRow("en_US") << "en_US"
                           << "$100,000.00"
                           << "($1,234.50)"
                           << "11/10/1997"
                           << "November 10, 1997"
                           << "Nov. 1997"
                           << "7.5"
                           << "8:23 PM";
    QTest::newRow("en_GB") << "en_GB" << QString::fromUtf8("£100,000.00") << QString::fromUtf8("(£1,234.50)")
                           << "10/11/1997"
                           << "November 10, 1997"
                           << "Nov. 1997"
                           << "7.5"
                           << "20:23";
    QTest::newRow("de_DE") << "de_DE"
                           << "100.000,00" + nbsp + QString::fromUtf8("€")
                           << "-1.234,50" + nbsp + QString::fromUtf8("€") << "10.11.1997"
                           << "November 10, 1997"
                           << "Nov. 1997"
                           << "7,5"
                           << "20:23";
    QTest::newRow("fr_FR") << "fr_FR"
                           << "100" + narrow + "000,00" + nbsp + QString::fromUtf8("€")
                           << "(1" + narrow + "234,50" + nbsp + QString::fromUtf8("€)") << "10/11/1997"
                           << "novembre 10, 1997"
                           << "nov. 1997"
                           << "7,5"
                           << "20:23";
    QTest::newRow("de_CH") << "de_CH" << QString::fromUtf8("100’000.00") + nbsp + "CHF"
                           << QString::fromUtf8("-1’234.50") + nbsp + "CHF"
                           << "10.11.1997"
                           << "November 10, 1997"
                           << "Nov. 1997"
                           << "7.5"
                           << "20:23";
    QTest::newRow("ja_JP") << "ja_JP" << QString::fromUtf8("￥100,000.00") << QString::fromUtf8("(￥1,234.50)")
                           << "1997/11/10" << QString::fromUtf8("11月 10, 1997") << QString::fromUtf8("11月. 1997")
                           << "7.5"
                           << "20:23";
    QTest::newRow("C") << "C"
                       << "$100,000.00"
                       << "($1,234.50)"
                       << "11/10/1997"
                       << "November 10, 1997"
                       << "Nov. 1997"
                       << "7.5"
                       << "8:23 PM";
}

void LocaleTableTest::showsAndReadsBack() {
    QFETCH(QString, locale);
    QFETCH(QString, amount);
    QFETCH(QString, negative);
    QFETCH(QString, shortDate);
    QFETCH(QString, longDate);
    QFETCH(QString, monthYear);
    const LocaleRules rules = rulesFor(locale);
    const Money hundredThousand = Money::fromWhole(100000);
    const Money minus = -*Money::fromDecimalText("1234.5");
    QCOMPARE(text(rules.currency(hundredThousand)), amount);
    QCOMPARE(text(rules.currency(minus)), negative);
    QCOMPARE(rules.parseMoney(amount.toStdString()), hundredThousand);
    QCOMPARE(rules.parseMoney(negative.toStdString()), minus);
    QCOMPARE(text(rules.shortDate(kStart)), shortDate);
    QCOMPARE(rules.parseDate(shortDate.toStdString(), kStart), kStart);
    QCOMPARE(text(rules.longDate(kStart)), longDate);
    QCOMPARE(text(rules.monthYear(kStart)), monthYear);
    QFETCH(QString, time);
    QCOMPARE(timeText(QTime(20, 23), rules), time);
    // Payment dates: the short date's order with two-digit day and month,
    // which November 10 has in every short date form.
    QCOMPARE(text(rules.numericDate(kStart)), shortDate);
    // The fixed form stays as it is in every locale.
    QCOMPARE(text(rules.yearText(kStart)), QStringLiteral("1997"));
}

void LocaleTableTest::newLoanAndUpdateThroughTheWindows() {
    QFETCH(QString, locale);
    QFETCH(QString, amount);
    QFETCH(QString, shortDate);
    QFETCH(QString, rate);
    const LocaleRules rules = rulesFor(locale);
    QTemporaryDir dir;
    ProgramFolder folder(toPath(dir.path()));
    TestPlatform platform;
    MDIForm1 window(platform, folder, rules);
    installYearViews(window, window.openers());
    window.runStartUp();
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window, kEventPatienceMs));
    settle();

    InputPanel& panel = *window.panel();
    panel.selectLoanType(LoanKind::Fixed);
    type(panel.loanName(), QStringLiteral("Home"));
    type(panel.amount(), QStringLiteral("100000"));
    type(panel.rate(), QStringLiteral("7.5"));  // "." from habit or the keypad, whatever the locale
    type(panel.term(), QStringLiteral("30"));
    panel.startDate()->clear();
    type(panel.startDate(), shortDate);
    panel.setUnitYears(true);
    panel.loanName()->setFocus();
    settle();
    QCOMPARE(panel.amount()->text(), amount);  // formatted on leaving
    QCOMPARE(panel.rate()->text(), rate);

    window.findChild<QAction*>(QStringLiteral("MNewLoan"))->trigger();
    settle();
    QVERIFY2(platform.messages().isEmpty(), qPrintable(platform.messages().value(0).text));
    const QByteArray golden = readBytes(QStringLiteral(QUORVALE_TEST_DATA "/home-100000-7.5-30y.qvr"));
    QCOMPARE(readBytes(dir.filePath(QStringLiteral("workfile.dat"))), golden);

    // Year 3: 10,000 extra in its first month, then Update.
    panel.yearButton(3)->click();
    settle();
    auto* view = window.findChild<YearView*>();
    QVERIFY(view != nullptr);
    QCOMPARE(view->findChild<QLineEdit*>(QStringLiteral("IRate"))->text(), rate);
    const QString noSaving = view->findChild<QLabel*>(QStringLiteral("EntirePayment"))->text();
    QCOMPARE(rules.parseMoney(noSaving.toStdString()), Money());  // "$ 0.00", "0,00 €"
    QLineEdit* extra = view->findChild<QLineEdit*>(QStringLiteral("e1(0)"));
    type(extra, QStringLiteral("10000"));
    view->findChild<QLineEdit*>(QStringLiteral("e1(1)"))->setFocus();
    settle();
    QCOMPARE(extra->text(), text(rules.currency(Money::fromWhole(10000))));
    view->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    settle();
    QVERIFY2(platform.messages().isEmpty(), qPrintable(platform.messages().value(0).text));
    QCOMPARE(readBytes(dir.filePath(QStringLiteral("workfile.dat"))), usWorkFileAfterUpdate());

    // The next start-up fills the inputs from the work file in the same forms.
    MDIForm1 again(platform, folder, rules);
    again.runStartUp();
    QCOMPARE(again.panel()->amount()->text(), amount);
    QCOMPARE(again.panel()->rate()->text(), rate);
    QCOMPARE(again.panel()->startDate()->text(), shortDate);
}

void LocaleTableTest::typedPoint_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");  // the text with the "." just typed at its end
    QTest::addColumn<bool>("grouping");
    QTest::addColumn<QString>("expected");  // empty: the "." stays
    QTest::newRow("de rate") << "de_DE"
                             << "7." << false << "7,";
    QTest::newRow("de amount, could group") << "de_DE"
                                            << "7." << true << "";
    QTest::newRow("de amount, four digits") << "de_DE"
                                            << "1000." << true << "1000,";
    QTest::newRow("de amount, second group") << "de_DE"
                                             << "100.000." << true << "";
    QTest::newRow("de amount, short group") << "de_DE"
                                            << "100.00." << true << "100.00,";
    QTest::newRow("de after the decimals") << "de_DE"
                                           << "7,5." << false << "7,5,";
    QTest::newRow("fr amount") << "fr_FR"
                               << "7." << true << "7,";
    QTest::newRow("us rate") << "en_US"
                             << "7." << false << "";
    QTest::newRow("ch amount") << "de_CH"
                               << "7." << true << "";
}

void LocaleTableTest::typedPoint() {
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(bool, grouping);
    QFETCH(QString, expected);
    NumericFilterOptions options;
    options.grouping = grouping;
    // The position is the end of the text, just behind the new point. No result means no change,
    // which the rows write as an empty text.
    const auto changed = textWithTypedPoint(typed, static_cast<int>(typed.size()), options, rulesFor(locale));
    QCOMPARE(changed.value_or(QString()), expected);
}

void LocaleTableTest::pointThatCannotStandIsRefusedWithABeep() {
    QTemporaryDir dir;
    ProgramFolder folder(toPath(dir.path()));
    TestPlatform platform;
    MDIForm1 window(platform, folder, rulesFor(QStringLiteral("de_DE")));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window, kEventPatienceMs));
    QLineEdit* rate = window.panel()->rate();
    type(rate, QStringLiteral("7.5."));
    QCOMPARE(rate->text(), QStringLiteral("7,5"));
    QCOMPARE(platform.beeps(), 1);
    // In the amount box a "." after one to three digits groups thousands.
    type(window.panel()->amount(), QStringLiteral("100.000"));
    QCOMPARE(window.panel()->amount()->text(), QStringLiteral("100.000"));
    QCOMPARE(platform.beeps(), 1);
}

namespace {

// The note the status bar shows, or empty.
QString statusNote(const MDIForm1& window) {
    const auto* note = window.findChild<QLabel*>(QStringLiteral("StatusMessage"));
    return note != nullptr && note->isVisible() ? note->text() : QString();
}

// Typed into the box and left with Tab, as a person moves on.
void typeAndLeave(QLineEdit* box, const QString& typed) {
    type(box, typed);
    QTest::keyClick(box, Qt::Key_Tab);
    settle();
}

}  // namespace

void LocaleTableTest::leavingABoxCommitsItsNumber_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");  // after leaving; empty when refused
    QTest::addColumn<QString>("hint");
    const QString de = QStringLiteral("Type 99,5 or 1.000,50");
    const QString us = QStringLiteral("Type 99.5 or 1,000.50");
    const QString euro = QChar(0x00A0) + QString::fromUtf8("€");
    QTest::newRow("de 99.5") << "de_DE"
                             << "99.5" << QString() << de;
    QTest::newRow("de 200.5") << "de_DE"
                              << "200.5" << QString() << de;
    QTest::newRow("de 1.00") << "de_DE"
                             << "1.00" << QString() << de;
    QTest::newRow("de 1.000,5") << "de_DE"
                                << "1.000,5"
                                << "1.000,50" + euro << QString();
    QTest::newRow("de 99,5") << "de_DE"
                             << "99,5"
                             << "99,50" + euro << QString();
    QTest::newRow("us 99,5") << "en_US"
                             << "99,5" << QString() << us;
    QTest::newRow("us 1,00.5") << "en_US"
                               << "1,00.5" << QString() << us;
    QTest::newRow("us 1,000.5") << "en_US"
                                << "1,000.5"
                                << "$1,000.50" << QString();
    QTest::newRow("gb 1,0000") << "en_GB"
                               << "1,0000" << QString() << us;
}

// A misplaced group separator is refused where the number is committed: a
// beep, the focus and the text kept, and the status bar says how numbers are
// written; a number that reads is shown in the currency form.
void LocaleTableTest::leavingABoxCommitsItsNumber() {
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, hint);
    QTemporaryDir dir;
    ProgramFolder folder(toPath(dir.path()));
    TestPlatform platform;
    MDIForm1 window(platform, folder, rulesFor(locale));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window, kEventPatienceMs));
    QLineEdit* amount = window.panel()->amount();
    typeAndLeave(amount, typed);
    if (shown.isEmpty()) {
        QCOMPARE(amount->text(), typed);
        QVERIFY(amount->hasFocus());
        QCOMPARE(platform.beeps(), 1);
        QCOMPARE(statusNote(window), hint);
    } else {
        QCOMPARE(amount->text(), shown);
        QVERIFY(!amount->hasFocus());
        QCOMPARE(platform.beeps(), 0);
        QCOMPARE(statusNote(window), QString());
    }
}

void LocaleTableTest::startDateIsShownAsRead_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("pattern");  // the box's first text
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");  // after leaving; empty when refused
    QTest::newRow("de 11/10/1997") << "de_DE"
                                   << "TT.MM.JJJJ"
                                   << "11/10/1997"
                                   << "11.10.1997";
    QTest::newRow("de 31.02.1997") << "de_DE"
                                   << "TT.MM.JJJJ"
                                   << "31.02.1997" << QString();
    QTest::newRow("de 10/13/1997") << "de_DE"
                                   << "TT.MM.JJJJ"
                                   << "10/13/1997" << QString();
    QTest::newRow("gb 11/10/1997") << "en_GB"
                                   << "dd/mm/yyyy"
                                   << "11/10/1997"
                                   << "11/10/1997";
    QTest::newRow("gb 11.10.97") << "en_GB"
                                 << "dd/mm/yyyy"
                                 << "11.10.97"
                                 << "11/10/1997";
    QTest::newRow("us 11/10/1997") << "en_US"
                                   << "mm/dd/yyyy"
                                   << "11/10/1997"
                                   << "11/10/1997";
    QTest::newRow("us 13/10/1997") << "en_US"
                                   << "mm/dd/yyyy"
                                   << "13/10/1997" << QString();
    QTest::newRow("us 1997-11-10") << "en_US"
                                   << "mm/dd/yyyy"
                                   << "1997-11-10"
                                   << "11/10/1997";
}

// The start date is typed in the locale's order and shown back in it as the
// box is left, so that a day and month the other way round are seen at once.
void LocaleTableTest::startDateIsShownAsRead() {
    QFETCH(QString, locale);
    QFETCH(QString, pattern);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    ProgramFolder folder(toPath(dir.path()));
    TestPlatform platform;
    MDIForm1 window(platform, folder, rulesFor(locale));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window, kEventPatienceMs));
    QLineEdit* start = window.panel()->startDate();
    QCOMPARE(start->text(), pattern);
    typeAndLeave(start, typed);
    if (shown.isEmpty()) {
        QCOMPARE(start->text(), typed);
        QVERIFY(start->hasFocus());
        QCOMPARE(platform.beeps(), 1);
        QCOMPARE(statusNote(window), "Type a date as " + pattern);
    } else {
        QCOMPARE(start->text(), shown);
        QCOMPARE(platform.beeps(), 0);
    }
}

// An extra payment of "99.5" under German settings is neither 995 nor taken
// quietly as nothing: leaving the box and Update both refuse it.
void LocaleTableTest::yearlyWindowRefusesMisplacedGroups() {
    QTemporaryDir dir;
    const QByteArray golden = readBytes(QStringLiteral(QUORVALE_TEST_DATA "/home-100000-7.5-30y.qvr"));
    {
        QFile work(dir.filePath(QStringLiteral("workfile.dat")));
        QVERIFY(work.open(QIODevice::WriteOnly));
        work.write(golden);
    }
    ProgramFolder folder(toPath(dir.path()));
    TestPlatform platform;
    MDIForm1 window(platform, folder, rulesFor(QStringLiteral("de_DE")));
    installYearViews(window, window.openers());
    window.runStartUp();
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window, kEventPatienceMs));
    settle();
    window.panel()->yearButton(1)->click();
    settle();
    auto* view = window.findChild<YearView*>();
    QVERIFY(view != nullptr);
    QCOMPARE(view->cellText(QStringLiteral("d1(0)")), QStringLiteral("10.12.1997"));
    QLineEdit* extra = view->findChild<QLineEdit*>(QStringLiteral("e1(0)"));
    const int beepsBefore = platform.beeps();
    typeAndLeave(extra, QStringLiteral("99.5"));
    QCOMPARE(extra->text(), QStringLiteral("99.5"));
    QVERIFY(extra->hasFocus());
    QCOMPARE(platform.beeps(), beepsBefore + 1);
    QCOMPARE(statusNote(window), QStringLiteral("Type 99,5 or 1.000,50"));

    view->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    settle();
    QCOMPARE(platform.messages().size(), 1);
    QVERIFY2(platform.messages().at(0).text.contains(QStringLiteral("Type 99,5 or 1.000,50")),
             qPrintable(platform.messages().at(0).text));
    QCOMPARE(readBytes(dir.filePath(QStringLiteral("workfile.dat"))), golden);
}

void LocaleTableTest::calculatorRateBoxesTakeThePoint() {
    QTemporaryDir dir;
    ProgramFolder folder(toPath(dir.path()));
    TestPlatform platform;
    MDIForm1 window(platform, folder, rulesFor(QStringLiteral("de_DE")));
    frmLoan calculator(window);
    calculator.show();
    calculator.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&calculator, kEventPatienceMs));
    type(calculator.findChild<QLineEdit*>(QStringLiteral("R")), QStringLiteral("7.5"));
    QCOMPARE(calculator.findChild<QLineEdit*>(QStringLiteral("R"))->text(), QStringLiteral("7,5"));
    type(calculator.findChild<QLineEdit*>(QStringLiteral("P")), QStringLiteral("100.000"));
    QCOMPARE(calculator.findChild<QLineEdit*>(QStringLiteral("P"))->text(), QStringLiteral("100.000"));
    calculator.hide();

    MaxLoan prequalifier(window);
    prequalifier.show();
    prequalifier.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&prequalifier, kEventPatienceMs));
    QLineEdit* rate = prequalifier.findChild<QLineEdit*>(QStringLiteral("Rate"));
    type(rate, QStringLiteral("6.25"));
    QCOMPARE(rate->text(), QStringLiteral("6,25"));
}

// quorvale-cli loads no toolkit: its table of named settings must give what
// the desktop program takes from the toolkit for the same name.
void LocaleTableTest::commandLineTableMatchesTheToolkit() {
    for (const std::string& name : namedLocales()) {
        const auto fromTable = namedLocaleSettings(name);
        QVERIFY(fromTable.has_value());
        const LocaleSettings fromToolkit = localeSettingsFor(*localeNamed(QString::fromStdString(name)));
        const LocaleSettings& t = *fromTable;
        const LocaleSettings& q = fromToolkit;
        // QVERIFY2 does not print the two values, so the locale's name is given to tell which
        // entry differs.
        const QByteArray where(name.c_str());
        QCOMPARE(t.name, q.name);
        QVERIFY2(t.decimalSeparator == q.decimalSeparator, where);
        QVERIFY2(t.thousandsSeparator == q.thousandsSeparator, where);
        QVERIFY2(t.currencySymbol == q.currencySymbol, where);
        QVERIFY2(t.currencyPlacement == q.currencyPlacement, where);
        QVERIFY2(t.currencySpacing == q.currencySpacing, where);
        QVERIFY2(t.negativeCurrency == q.negativeCurrency, where);
        QVERIFY2(t.dateOrder == q.dateOrder, where);
        QVERIFY2(t.dateSeparator == q.dateSeparator, where);
        QVERIFY2(t.shortDateLeadingZeros == q.shortDateLeadingZeros, where);
        for (std::size_t m = 0; m < 12; ++m) {
            QCOMPARE(text(t.monthNames[m]), text(q.monthNames[m]));
            QCOMPARE(text(t.monthAbbreviations[m]), text(q.monthAbbreviations[m]));
        }
        // Compares the settings as a whole after the single fields, which are checked first so
        // that a failure names the field.
        QVERIFY(t == q);
    }
    // The encoding suffix is dropped from the name, "C" equals the default settings, and an
    // unknown name gives no settings instead of a fallback.
    QCOMPARE(namedLocaleSettings("de_DE.UTF-8")->name, std::string("de_DE"));
    QVERIFY(namedLocaleSettings("C") == LocaleSettings());
    QVERIFY(!namedLocaleSettings("xx_nowhere"));
}

void LocaleTableTest::programLocaleChoice() {
    QString name;
    const QStringList rest = withoutLocaleOption({"--locale", "de_DE", "my", "loan.qvr"}, &name);
    QCOMPARE(rest, (QStringList{"my", "loan.qvr"}));
    QCOMPARE(name, QStringLiteral("de_DE"));
    withoutLocaleOption({"--locale=fr_FR.UTF-8"}, &name);
    QCOMPARE(name, QStringLiteral("fr_FR.UTF-8"));
    QCOMPARE(programLocale(name).name(), QStringLiteral("fr_FR"));
    qputenv("QUORVALE_LOCALE", "en_GB");
    QCOMPARE(programLocale().name(), QStringLiteral("en_GB"));
    QCOMPARE(programLocale(QStringLiteral("de_CH")).name(), QStringLiteral("de_CH"));  // the option wins
    qunsetenv("QUORVALE_LOCALE");
    QVERIFY(!localeNamed(QStringLiteral("xx_nowhere")));
    QCOMPARE(localeNamed(QStringLiteral("POSIX"))->language(), QLocale::C);
}

// Creates the application object that the windows need and runs the slots. The class is declared
// in a source file, so its generated meta-object code has to be included after it.
QTEST_MAIN(LocaleTableTest)
#include "LocaleTableTest.moc"
