// SPDX-License-Identifier: GPL-3.0-or-later
// The loan calculator and the prequalifier used as a user uses them: typing
// into the boxes, pressing the buttons, reading what the window shows.

#include "calculators/CalculatorWindows.h"
#include "calculators/MaxLoan.h"
#include "calculators/frmLoan.h"
#include "ui/Fonts.h"
#include "ui/Twips.h"
#include "ui/testing/FakeMainWindow.h"
#include "ui/testing/TestChecks.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QtTest>

using namespace quorvale;

namespace {

// Searches the window's whole tree of children by object name. A missing control ends the test run
// through qFatal, so callers use the result without a null check.
template <typename T>
T* child(QWidget* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) qFatal("no control %s", name);
    return found;
}

bool showActive(QWidget* window) {
    window->show();
    window->activateWindow();
    QUORVALE_CHECK(QTest::qWaitForWindowActive(window, kEventPatienceMs));
    return true;
}

// Types into a box as a user does: focus, select all, type.
void typeInto(QWidget* box, const QString& text) {
    box->setFocus(Qt::TabFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->selectAll();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) plain->selectAll();
    if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Backspace);  // deletes the selection
    else QTest::keyClicks(box, text);
}

// Finds windows by the object name given at set-up. Hidden windows are left out, so one that is
// closed but not yet deleted no longer counts.
QList<QWidget*> openWindows(const char* name) {
    QList<QWidget*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible()) found.append(w);
    return found;
}

QString labelText(QWidget* window, const char* name) { return child<QLabel>(window, name)->text(); }

// A calculator window on a main window of its own, shown and active.
template <class Window>
struct Shown {
    FakeMainWindow main;
    Window window{main};
    const bool active = showActive(&window);  // every test checks it first
};

// The prequalifier's example: gross salary 5000, nothing else, 30 years at 8 percent.
void typeExampleHousehold(MaxLoan& window) {
    // The figures the tests expect follow from this: 33 % of 5,000 is 1,650 for the mortgage, and
    // 80 % of that, 1,320, goes to principal and interest.
    typeInto(window.box(PrequalInput::GrossSalary), "5000");
    typeInto(window.box(PrequalInput::Years), "30");
    typeInto(window.box(PrequalInput::Rate), "8");
}

// The seven result labels of the prequalifier.
const char* const kResultLabels[] = {"TotalIncome", "TotalDebts", "MonthlyMortgage", "MonthlyPrincipleInterest",
                                     "MaxHomeLoan", "MDP",        "AffordHouseCost"};

// Types the four boxes of the loan calculator; an empty text leaves the box empty.
void typeLoan(frmLoan& window, const QString& amount, const QString& rate, const QString& term,
              const QString& payment) {
    typeInto(window.amountBox(), amount);
    typeInto(window.rateBox(), rate);
    typeInto(window.termBox(), term);
    typeInto(window.paymentBox(), payment);
}

}  // namespace

class CalculatorsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { useWindowsFace(); }  // the faces the program uses
    void loanCalculatorSolvesEachBox_data();
    void loanCalculatorSolvesEachBox();
    void termResultClearsTheOptionsAndIsReadAsMonthsNext();
    void unpayableLoanShowsTheMinimumPayment();
    void unpayableSentenceShowsWholeForEveryAmount_data();
    void unpayableSentenceShowsWholeForEveryAmount();
    void failuresComputeNothingButTheFocusMoves();
    void optionCaptionsAndClear();
    void enterPressesCalculateAndTheFocusMovesOn();
    void loanCalculatorIsCentredAndModeless();
    void showingAgainRaisesTheSameWindow();

    void prequalifierTypingShowsTheResults();
    void prequalifierRewritesIncomeAsCurrencyOnLeaving();
    void downPaymentBelowAndAtTheMinimum();
    void nonNumberBeepsAndEmptiesTheRunningTotals();
    void helpToggle();
    void clearLeavesEverythingEmpty();
    void enterMovesOnInThePrequalifier();
    void largeResultsFitTheirLabels();
};

// The same by-hand figures as the engine's LoanCalculatorTest: at 8 % over 360
// months 100,000 pays 733.7646 and 733.76 repays 99,999.3767.
void CalculatorsTest::loanCalculatorSolvesEachBox_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("payment");
    QTest::addColumn<bool>("months");
    QTest::addColumn<QString>("solvedBox");
    QTest::addColumn<QString>("solved");
    QTest::addRow("payment") << "100000"
                             << "8"
                             << "30"
                             << "" << false << "M"
                             << "733.76";
    QTest::addRow("amount over 360 months") << ""
                                            << "8"
                                            << "360"
                                            << "733.76" << true << "P"
                                            << "99,999.38";
    QTest::addRow("amount over 30 years") << ""
                                          << "8"
                                          << "30"
                                          << "733.76" << false << "P"
                                          << "99,999.38";
    QTest::addRow("result used again") << "$99,999.38"
                                       << "8"
                                       << "30"
                                       << "" << false << "M"
                                       << "733.76";
    QTest::addRow("negative keeps its brackets") << "-100000"
                                                 << "8"
                                                 << "30"
                                                 << "" << false << "M"
                                                 << "(733.76)";
    QTest::addRow("zero rate payment") << "90000"
                                       << "0"
                                       << "30"
                                       << "" << false << "M"
                                       << "250.00";
    QTest::addRow("zero rate amount") << ""
                                      << "0"
                                      << "120"
                                      << "250" << true << "P"
                                      << "30,000.00";
}

void CalculatorsTest::loanCalculatorSolvesEachBox() {
    QFETCH(QString, amount);
    QFETCH(QString, rate);
    QFETCH(QString, term);
    QFETCH(QString, payment);
    QFETCH(bool, months);
    QFETCH(QString, solvedBox);
    QFETCH(QString, solved);
    Shown<frmLoan> shown;
    QVERIFY(shown.active);
    frmLoan& window = shown.window;
    if (months) child<QRadioButton>(&window, "OptionMonth")->click();
    typeLoan(window, amount, rate, term, payment);
    QTest::mouseClick(child<QPushButton>(&window, "Command2"), Qt::LeftButton);
    const QString got = solvedBox == "M" ? window.paymentBox()->text() : window.amountBox()->text();
    QCOMPARE(got, solved);
    // The options stay as they were for an amount or a payment.
    QCOMPARE(child<QRadioButton>(&window, "OptionMonth")->isChecked(), months);
    QCOMPARE(child<QRadioButton>(&window, "OptionYear")->isChecked(), !months);
}

// By hand: 733.76 repays 100,000 at 8 % in 360.0093 months; without interest
// 100,000 / 1,000 is 100 months; the first month's interest is 666.67.
void CalculatorsTest::termResultClearsTheOptionsAndIsReadAsMonthsNext() {
    Shown<frmLoan> shown;
    QVERIFY(shown.active);
    frmLoan& window = shown.window;
    typeLoan(window, "100000", "8", "", "733.76");
    window.calculate();
    QCOMPARE(window.termBox()->toPlainText(), QStringLiteral("30.00 Years or\n360.01 Months"));
    QCOMPARE(window.termBox()->document()->blockCount(), 2);
    QVERIFY(!child<QRadioButton>(&window, "OptionYear")->isChecked());
    QVERIFY(!child<QRadioButton>(&window, "OptionMonth")->isChecked());
    QCOMPARE(window.termFrame()->title(), QStringLiteral("Time In Loan"));

    // With no option set, the next term is read as months, and the Months option shows it.
    typeInto(window.termBox(), "360");
    QVERIFY(child<QRadioButton>(&window, "OptionMonth")->isChecked());
    QCOMPARE(window.termFrame()->title(), QStringLiteral("Months in Loan"));
    window.paymentBox()->clear();
    window.calculate();
    QCOMPARE(window.paymentBox()->text(), QStringLiteral("733.76"));

    // Zero rate: the term is the amount over the payment.
    typeInto(window.rateBox(), "0");
    typeInto(window.paymentBox(), "1000");
    window.termBox()->clear();
    window.calculate();
    QCOMPARE(window.termBox()->toPlainText(), QStringLiteral("8.33 Years or\n100.00 Months"));
}

void CalculatorsTest::unpayableLoanShowsTheMinimumPayment() {
    Shown<frmLoan> shown;
    QVERIFY(shown.active);
    frmLoan& window = shown.window;
    // The first month's interest is 100,000 x 0.08 / 12 = 666.67. A payment of 600 does not cover
    // it, so the debt would never shrink and no term exists.
    typeLoan(window, "100000", "8", "", "600");
    window.calculate();
    QCOMPARE(window.termBox()->toPlainText(), QStringLiteral("Your Minimum Monthly Payment Is $666.67"));
    QCOMPARE(window.termFrame()->title(), QStringLiteral("Unpayable Loan !!!"));
    QVERIFY(!child<QRadioButton>(&window, "OptionYear")->isChecked());
    QVERIFY(!child<QRadioButton>(&window, "OptionMonth")->isChecked());
}

void CalculatorsTest::unpayableSentenceShowsWholeForEveryAmount_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("rate");
    QTest::addRow("100,000 at 8") << "100000"
                                  << "8";
    QTest::addRow("2,500,000 at 12") << "2500000"
                                     << "12";
    QTest::addRow("999,999,999 at 25") << "999999999"
                                       << "25";
    QTest::addRow("99,999,999,999 at 99") << "99999999999"
                                          << "99";
}

void CalculatorsTest::unpayableSentenceShowsWholeForEveryAmount() {
    QFETCH(QString, amount);
    QFETCH(QString, rate);
    Shown<frmLoan> shown;
    frmLoan& window = shown.window;
    typeLoan(window, amount, rate, "", "1");
    window.calculate();
    QPlainTextEdit* term = window.termBox();
    // Only the start is compared, since the amount at the end differs from row to row.
    QVERIFY(term->toPlainText().startsWith("Your Minimum Monthly Payment Is $"));
    // The end of the text lies inside the box, and the box inside the window.
    QTextCursor end(term->document());
    end.movePosition(QTextCursor::End);
    // The cursor rectangle is in viewport coordinates. The box has no scroll bars, so a last line
    // below the viewport's edge would be cut off with nothing to show that more text follows.
    QVERIFY2(term->cursorRect(end).bottom() < term->viewport()->height(),
             qPrintable(QString("%1 > %2").arg(term->cursorRect(end).bottom()).arg(term->viewport()->height())));
    QVERIFY(term->cursorRect(end).right() <= term->viewport()->width());
    QVERIFY(window.rect().contains(term->geometry()));
    // The Close button is in the lowest row, so finding it inside the window shows that the dialog
    // grew along with the term box.
    QVERIFY(window.rect().contains(window.findChild<QPushButton*>("Command3")->geometry()));
    // Clear brings the box back to its two lines.
    window.findChild<QPushButton*>("Command1")->click();
    // The same sum as in fitTermBoxToText() for its least number of lines. Change both together.
    QCOMPARE(term->height(), 2 * QFontMetrics(term->font()).lineSpacing() + 10);
}

void CalculatorsTest::failuresComputeNothingButTheFocusMoves() {
    const struct {
        const char* amount;
        const char* rate;
        const char* term;
        const char* payment;
    } cases[] = {
        {"100000", "", "30", ""},         // no rate
        {"100000", "8", "30", "733.76"},  // nothing empty
        {"100000", "8", "0", ""},         // a term of 0
        {"100000", "eight", "30", ""},    // not a number
    };
    for (const auto& c : cases) {
        Shown<frmLoan> shown;
        QVERIFY(shown.active);
        frmLoan& window = shown.window;
        typeLoan(window, c.amount, c.rate, c.term, c.payment);
        shown.main.testPlatform.clearRecords();
        QTest::mouseClick(child<QPushButton>(&window, "Command2"), Qt::LeftButton);
        QCOMPARE(window.amountBox()->text(), QString::fromLatin1(c.amount));
        QCOMPARE(window.termBox()->toPlainText(), QString::fromLatin1(c.term));
        QCOMPARE(window.paymentBox()->text(), QString::fromLatin1(c.payment));
        QCOMPARE(window.termFrame()->title(), QStringLiteral("Years In Loan"));
        QCOMPARE(shown.main.testPlatform.sentKeys().size(), 1);
        QCOMPARE(shown.main.testPlatform.sentKeys().front().key, Qt::Key_Tab);
        QVERIFY(shown.main.testPlatform.messages().isEmpty());
    }
}

void CalculatorsTest::optionCaptionsAndClear() {
    Shown<frmLoan> shown;
    QVERIFY(shown.active);
    frmLoan& window = shown.window;
    auto* years = child<QRadioButton>(&window, "OptionYear");
    auto* months = child<QRadioButton>(&window, "OptionMonth");
    QVERIFY(years->isChecked());
    QCOMPARE(window.termFrame()->title(), QStringLiteral("Years In Loan"));
    QTest::mouseClick(months, Qt::LeftButton);
    // The handlers write "in" with a small letter, unlike the opening caption, so the text tells
    // whether a toggle has happened.
    QCOMPARE(window.termFrame()->title(), QStringLiteral("Months in Loan"));
    QTest::mouseClick(years, Qt::LeftButton);
    QCOMPARE(window.termFrame()->title(), QStringLiteral("Years in Loan"));
    QTest::mouseClick(months, Qt::LeftButton);

    // Clear with an option set keeps it and its caption.
    typeLoan(window, "1", "2", "3", "4");
    QTest::mouseClick(child<QPushButton>(&window, "Command1"), Qt::LeftButton);
    QCOMPARE(window.amountBox()->text(), QString());
    QCOMPARE(window.rateBox()->text(), QString());
    QCOMPARE(window.termBox()->toPlainText(), QString());
    QCOMPARE(window.paymentBox()->text(), QString());
    QVERIFY(months->isChecked());
    QCOMPARE(window.termFrame()->title(), QStringLiteral("Months in Loan"));
    QCOMPARE(QApplication::focusWidget(), window.amountBox());

    // After a term result Clear brings back the Years option.
    typeLoan(window, "100000", "8", "", "600");
    // A payment of 600 gives the unpayable result, which turns both options off and changes the
    // caption. That is the state from which Clear has to restore Years.
    window.calculate();
    window.clearBoxes();
    QVERIFY(years->isChecked());
    QVERIFY(!months->isChecked());
    QCOMPARE(window.termFrame()->title(), QStringLiteral("Years in Loan"));

    // The window's captions and labels.
    QCOMPARE(window.windowTitle(), QStringLiteral("Loan Calculator"));
    QCOMPARE(labelText(&window, "Label5"),
             QStringLiteral("Calculate one unknown by giving the interest rate and two other known numbers"));
    QCOMPARE(child<QPushButton>(&window, "Command2")->text(), QStringLiteral("&Calculate"));
    QCOMPARE(child<QPushButton>(&window, "Command1")->text(), QStringLiteral("C&lear"));
    QCOMPARE(child<QPushButton>(&window, "Command3")->text(), QStringLiteral("Clos&e"));
    QVERIFY(child<QPushButton>(&window, "Command2")->isDefault());
}

void CalculatorsTest::enterPressesCalculateAndTheFocusMovesOn() {
    Shown<frmLoan> shown;
    QVERIFY(shown.active);
    frmLoan& window = shown.window;
    typeInto(window.amountBox(), "100000");
    typeInto(window.rateBox(), "8");
    typeInto(window.termBox(), "30");
    QTest::keyClick(window.termBox(), Qt::Key_Return);
    QCOMPARE(window.paymentBox()->text(), QStringLiteral("733.76"));
    QCOMPARE(window.termBox()->toPlainText(), QStringLiteral("30"));  // no new line typed
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), window.paymentBox());

    // Enter in a one-line box presses the default button too.
    window.paymentBox()->clear();
    window.amountBox()->setFocus();
    QTest::keyClick(window.amountBox(), Qt::Key_Return);
    QCOMPARE(window.paymentBox()->text(), QStringLiteral("733.76"));
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), window.rateBox());
}

void CalculatorsTest::loanCalculatorIsCentredAndModeless() {
    FakeMainWindow main;
    // At 15 twips to the pixel this is a screen of 1024 x 768 pixels, the numbers used for the
    // expected position below.
    main.testPlatform.setScreenSizeTwips({1024 * 15, 768 * 15});
    frmLoan window(main);
    QVERIFY(!window.isModal());
    QVERIFY(window.width() >= twips(4530));
    QVERIFY(window.height() >= twips(2580));
    // The window is never shown here, so its size and position must already be settled by the
    // constructor.
    QCOMPARE(window.pos(), QPoint((1024 - window.width()) / 2, (768 - window.height()) / 2));
    QVERIFY(!(window.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
}

void CalculatorsTest::showingAgainRaisesTheSameWindow() {
    FakeMainWindow main;
    WindowOpeners openers;
    installCalculatorWindows(main, openers);
    openers.run(WindowCommand::LoanCalculator);
    QCOMPARE(openWindows("frmLoan").size(), 1);
    QPointer<QWidget> first = openWindows("frmLoan").front();
    auto* p = first->findChild<QLineEdit*>("P");
    p->setText("123");
    openers.run(WindowCommand::LoanCalculator);
    QCOMPARE(openWindows("frmLoan").size(), 1);
    QCOMPARE(p->text(), QStringLiteral("123"));

    // Closing forgets everything: the next opening starts empty.
    QTest::mouseClick(first->findChild<QPushButton*>("Command3"), Qt::LeftButton);
    deleteClosedWindows();
    QVERIFY(first == nullptr);
    openers.run(WindowCommand::LoanCalculator);
    QCOMPARE(openWindows("frmLoan").size(), 1);
    QWidget* second = openWindows("frmLoan").front();
    QCOMPARE(second->findChild<QLineEdit*>("P")->text(), QString());
    second->close();

    openers.run(WindowCommand::Prequalifier);
    QCOMPARE(openWindows("MaxLoan").size(), 1);
    QCOMPARE(openWindows("MaxLoan").front()->windowTitle(), QStringLiteral("Loan Prequalifier"));
    openWindows("MaxLoan").front()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(openWindows("MaxLoan").isEmpty());
}

// The figures by hand as in the engine's PrequalifierTest: 1,320 a month at
// 8 % over 360 months repays 179,894.21, 1,080 repays 147,186.17; the minimum
// down payment is 5 / 95 of the loan.
void CalculatorsTest::prequalifierTypingShowsTheResults() {
    Shown<MaxLoan> shown;
    QVERIFY(shown.active);
    MaxLoan& window = shown.window;
    typeExampleHousehold(window);
    QCOMPARE(labelText(&window, "TotalIncome"), QStringLiteral("$1,650.00"));
    QCOMPARE(labelText(&window, "TotalDebts"), QStringLiteral("$0.00"));
    QCOMPARE(labelText(&window, "MonthlyMortgage"), QStringLiteral("$1,650.00"));
    QCOMPARE(labelText(&window, "MonthlyPrincipleInterest"), QStringLiteral("$1,320.00"));
    QCOMPARE(labelText(&window, "MaxHomeLoan"), QStringLiteral("$179,894.00"));
    QCOMPARE(labelText(&window, "MDP"), QStringLiteral("$9,468.11"));
    QCOMPARE(labelText(&window, "AffordHouseCost"), QString());

    typeInto(window.box(PrequalInput::AutomobilePayment), "300");
    QCOMPARE(labelText(&window, "MonthlyMortgage"), QStringLiteral("$1,350.00"));
    QCOMPARE(labelText(&window, "MonthlyPrincipleInterest"), QStringLiteral("$1,080.00"));
    QCOMPARE(labelText(&window, "MaxHomeLoan"), QStringLiteral("$147,186.00"));

    // 15.5 years are taken as 15.
    typeInto(window.box(PrequalInput::Years), "15.5");
    const QString fractional = labelText(&window, "MaxHomeLoan");
    typeInto(window.box(PrequalInput::Years), "15");
    QCOMPARE(labelText(&window, "MaxHomeLoan"), fractional);

    // A rate of 0: the payments without interest.
    typeInto(window.box(PrequalInput::Rate), "0");
    QCOMPARE(labelText(&window, "MaxHomeLoan"), QStringLiteral("$194,400.00"));  // 1080 x 180
    QCOMPARE(shown.main.testPlatform.beeps(), 0);
}

void CalculatorsTest::prequalifierRewritesIncomeAsCurrencyOnLeaving() {
    Shown<MaxLoan> shown;
    QVERIFY(shown.active);
    MaxLoan& window = shown.window;
    typeInto(window.box(PrequalInput::GrossSalary), "5000");
    // A real Tab key, so the test covers both the rewriting on leaving and the step to the next
    // box.
    QTest::keyClick(window.box(PrequalInput::GrossSalary), Qt::Key_Tab);
    QCOMPARE(window.box(PrequalInput::GrossSalary)->text(), QStringLiteral("$5,000.00"));
    QCOMPARE(QApplication::focusWidget(), window.box(PrequalInput::OtherSalary));
    typeInto(window.box(PrequalInput::CreditCardPayment), "12.5");
    // Leaving by the mouse has to rewrite the amount just as leaving by Tab does.
    window.box(PrequalInput::Years)->setFocus(Qt::MouseFocusReason);
    QCOMPARE(window.box(PrequalInput::CreditCardPayment)->text(), QStringLiteral("$12.50"));
    QCOMPARE(labelText(&window, "TotalDebts"), QStringLiteral("$12.50"));
    // Years and rate stay as typed.
    typeInto(window.box(PrequalInput::Years), "30");
    window.box(PrequalInput::Rate)->setFocus(Qt::TabFocusReason);
    QCOMPARE(window.box(PrequalInput::Years)->text(), QStringLiteral("30"));
}

// The minimum 9,468.11 is 5 / 95 of 179,894; the house cost adds it to the loan.
void CalculatorsTest::downPaymentBelowAndAtTheMinimum() {
    Shown<MaxLoan> shown;
    QVERIFY(shown.active);
    MaxLoan& window = shown.window;
    auto* downPayEx = child<QLabel>(&window, "DownPayEx");
    QVERIFY(downPayEx->isHidden());
    typeExampleHousehold(window);
    typeInto(window.box(PrequalInput::DownPayment), "9000");
    // The down payment is judged when its box is left, not while it is typed. 9,000 is below
    // 9,468.11, so one beep and the red line follow.
    window.box(PrequalInput::GrossSalary)->setFocus(Qt::MouseFocusReason);
    QCOMPARE(shown.main.testPlatform.beeps(), 1);
    QVERIFY(downPayEx->isVisible());
    QCOMPARE(downPayEx->text(), QStringLiteral("Your down payment should be at least $9,468.11"));
    QCOMPARE(downPayEx->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(labelText(&window, "AffordHouseCost"), QString());

    // Typing again hides the red line; the minimum itself is accepted.
    typeInto(window.box(PrequalInput::DownPayment), "9468.11");
    QVERIFY(downPayEx->isHidden());
    window.box(PrequalInput::GrossSalary)->setFocus(Qt::TabFocusReason);
    // Still the one beep from before: a down payment equal to the minimum raises no new one.
    QCOMPARE(shown.main.testPlatform.beeps(), 1);
    QVERIFY(downPayEx->isHidden());
    QCOMPARE(window.box(PrequalInput::DownPayment)->text(), QStringLiteral("$9,468.11"));
    // The loan plus the down payment: 179,894 + 9,468.11.
    QCOMPARE(labelText(&window, "AffordHouseCost"), QStringLiteral("$189,362.11"));

    // A later change of income updates everything but the house cost shown.
    typeInto(window.box(PrequalInput::AutomobilePayment), "300");
    QCOMPARE(labelText(&window, "MaxHomeLoan"), QStringLiteral("$147,186.00"));
    // The house cost is worked out on leaving the down payment, so it keeps its old value here
    // although the loan above it has changed.
    QCOMPARE(labelText(&window, "AffordHouseCost"), QStringLiteral("$189,362.11"));

    // With no minimum shown, leaving the down payment shows no house cost.
    typeInto(window.box(PrequalInput::Rate), "");
    // The rate is empty now, so there is no minimum to compare with. Even 20,000 gives no price,
    // and the old price must disappear.
    typeInto(window.box(PrequalInput::DownPayment), "20000");
    window.box(PrequalInput::GrossSalary)->setFocus(Qt::TabFocusReason);
    QCOMPARE(labelText(&window, "AffordHouseCost"), QString());
    QVERIFY(downPayEx->isHidden());
}

void CalculatorsTest::nonNumberBeepsAndEmptiesTheRunningTotals() {
    Shown<MaxLoan> shown;
    QVERIFY(shown.active);
    MaxLoan& window = shown.window;
    typeExampleHousehold(window);
    typeInto(window.box(PrequalInput::OtherLoanPayment), "x");
    // One wrong character means one beep, given while typing and without a message box.
    QCOMPARE(shown.main.testPlatform.beeps(), 1);
    for (const char* name : {"TotalIncome", "TotalDebts", "MonthlyMortgage", "MonthlyPrincipleInterest"})
        QCOMPARE(labelText(&window, name), QString());
    // The loan keeps its last value although the four totals it was worked out from are now empty.
    QCOMPARE(labelText(&window, "MaxHomeLoan"), QStringLiteral("$179,894.00"));
    window.box(PrequalInput::Years)->setFocus(Qt::TabFocusReason);
    // Leaving the box rewrites only numbers as currency. Other text stays as typed, so the user
    // can correct it.
    QCOMPARE(window.box(PrequalInput::OtherLoanPayment)->text(), QStringLiteral("x"));
    QVERIFY(shown.main.testPlatform.messages().isEmpty());

    // Debts above the share: negative results in brackets.
    typeInto(window.box(PrequalInput::OtherLoanPayment), "2000");
    // 1,650 - 2,000 = -350, and 80 % of that is -280. The results are shown as negative and not
    // cut off at zero.
    QCOMPARE(labelText(&window, "MonthlyMortgage"), QStringLiteral("($350.00)"));
    QCOMPARE(labelText(&window, "MonthlyPrincipleInterest"), QStringLiteral("($280.00)"));
    QVERIFY(labelText(&window, "MaxHomeLoan").startsWith("($"));
}

void CalculatorsTest::helpToggle() {
    Shown<MaxLoan> shown;
    QVERIFY(shown.active);
    MaxLoan& window = shown.window;
    auto* toggle = child<QPushButton>(&window, "Command1");
    const QStringList hints = {"before tax and other deductions", "rentals, investments, etc.",
                               "2-3% of average monthly balance", "student loans, installment debts,...",
                               "The maximum loan is an estimation, not the actual amount you may qualifiy."};
    auto visibleHints = [&] {
        int n = 0;
        for (QLineEdit* e : window.findChildren<QLineEdit*>())
            if (hints.contains(e->text()) && e->isVisible()) ++n;
        return n;
    };
    QCOMPARE(toggle->text(), QStringLiteral("Show &Help"));
    QCOMPARE(visibleHints(), 0);
    const QSize size = window.size();
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(toggle->text(), QStringLiteral("Hide &Help"));
    QCOMPARE(visibleHints(), 5);
    QCOMPARE(window.size(), size);
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(toggle->text(), QStringLiteral("Show &Help"));
    QCOMPARE(visibleHints(), 0);
}

void CalculatorsTest::clearLeavesEverythingEmpty() {
    Shown<MaxLoan> shown;
    QVERIFY(shown.active);
    MaxLoan& window = shown.window;
    window.toggleHelp();
    typeInto(window.box(PrequalInput::GrossSalary), "5000");
    typeInto(window.box(PrequalInput::CreditCardPayment), "100");
    typeInto(window.box(PrequalInput::Years), "30");
    typeInto(window.box(PrequalInput::Rate), "8");
    typeInto(window.box(PrequalInput::DownPayment), "1");
    window.box(PrequalInput::Years)->setFocus(Qt::TabFocusReason);  // the red line shows
    QTest::mouseClick(child<QPushButton>(&window, "Clear"), Qt::LeftButton);
    for (std::size_t k = 0; k < kPrequalInputCount; ++k)
        QCOMPARE(window.box(static_cast<PrequalInput>(k))->text(), QString());
    for (const char* name : kResultLabels) QCOMPARE(labelText(&window, name), QString());
    QVERIFY(child<QLabel>(&window, "DownPayEx")->isHidden());
    QCOMPARE(QApplication::focusWidget(), window.box(PrequalInput::GrossSalary));
    QCOMPARE(child<QPushButton>(&window, "Command1")->text(), QStringLiteral("Hide &Help"));  // hints as they were
    QCOMPARE(child<QPushButton>(&window, "Clear")->text(), QStringLiteral("C&lear"));
}

void CalculatorsTest::enterMovesOnInThePrequalifier() {
    Shown<MaxLoan> shown;
    QVERIFY(shown.active);
    MaxLoan& window = shown.window;
    typeInto(window.box(PrequalInput::GrossSalary), "5000");
    QTest::keyClick(window.box(PrequalInput::GrossSalary), Qt::Key_Return);
    // Enter does not calculate here, since the results already follow the typing. It is turned
    // into a single Tab.
    QCOMPARE(shown.main.testPlatform.sentKeys().size(), 1);
    QCOMPARE(shown.main.testPlatform.sentKeys().front().key, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), window.box(PrequalInput::OtherSalary));
    // The step caused by Enter counts as leaving the box, so the amount is rewritten just as after
    // a real Tab.
    QCOMPARE(window.box(PrequalInput::GrossSalary)->text(), QStringLiteral("$5,000.00"));
    // The hidden default button lies outside the window.
    auto* hidden = child<QPushButton>(&window, "Command2");
    // The button has to exist to receive Enter as the dialog's default, but the user should not
    // see it.
    QVERIFY(!window.rect().intersects(hidden->geometry()));
    QVERIFY(hidden->isDefault());
}

void CalculatorsTest::largeResultsFitTheirLabels() {
    Shown<MaxLoan> shown;
    QVERIFY(shown.active);
    MaxLoan& window = shown.window;
    typeInto(window.box(PrequalInput::GrossSalary), "10000000");
    typeInto(window.box(PrequalInput::OtherLoanPayment), "100");
    typeInto(window.box(PrequalInput::Years), "30");
    typeInto(window.box(PrequalInput::Rate), "8");
    // Above the minimum of about 18.9 million, which is 5/95 of the loan, so a house cost is shown
    // and all seven labels have text to measure.
    typeInto(window.box(PrequalInput::DownPayment), "20000000");
    // Leaving the down payment is what fills in the house cost.
    window.box(PrequalInput::GrossSalary)->setFocus(Qt::TabFocusReason);
    // By hand, with Python's decimal at 50 digits: 33 % of the salary is
    // 3,300,000, less 100 of debts, 80 % of that 2,639,920 for principal and
    // interest; the monthly rate i = 8 / 1200 and g = 1 + i in single
    // precision as the calculator holds them (0.006666666828095913,
    // 1.006666660308837891); the loan 2,639,920 × (g^360 − 1) / (i · g^360)
    // = 359,777,430.79, whole dollars 359,777,430; plus the 20,000,000 down.
    QCOMPARE(labelText(&window, "AffordHouseCost"), QStringLiteral("$379,777,430.00"));
    for (const char* name : kResultLabels) {
        auto* label = child<QLabel>(&window, name);
        QVERIFY2(!label->text().isEmpty(), name);
        // The text with the label's frame and indent.
        QVERIFY2(label->sizeHint().width() <= label->width(), name);
    }
}

// Creates the QApplication that the widgets need and runs the test class. The moc output is
// included after it because a class with Q_OBJECT declared in a .cpp file needs its generated code
// in the same file.
QTEST_MAIN(CalculatorsTest)
#include "CalculatorsTest.moc"
