// SPDX-License-Identifier: GPL-3.0-or-later
// The input panel: filters, selection, Enter, currency, today's date, the
// kind rule, the unit mirror, FillInputsFromHeader and the layout.

#include "Fixture.h"

#include "mainwindow/StatusPanels.h"
#include "ui/InputAids.h"

#include <QLabel>
#include <QMouseEvent>
#include <QToolBar>

using namespace quorvale;
using namespace quorvale::testing;

// Drives the input panel of a real main window through Qt Test and compares its texts, selection,
// focus and geometry with expected values. Slots ending in _data supply rows, and Qt runs the slot
// of the matching name once per row. Tests that touch the window build their own
// MainWindowFixture, so no text, sent key or file carries over between them. Tests of typing and
// focus call showActive first, because focus needs an active window, and settle afterwards,
// because reactions arrive as posted events. The header tests write a work file and call
// fillInputsFromHeader without showing the window.
class InputPanelTest : public QObject {
    Q_OBJECT
private slots:
    void filterAction_data();
    void filterAction();
    void typing_data();
    void typing();
    void pastedRunIsErasedOneCharacterAtATime();
    void editingTheFormattedAmountKeepsIt();
    void leavingTheAmountShowsCurrency();
    void focusSelectsTheWholeText();
    void enterMovesThroughTheFocusOrder();
    void todaysDateByDoubleClickAndDatePanel();
    void kindRuleAndUnitMirror();
    void unknownKindInTheFileLeavesTheSelection();
    void fillInputsFromHeader_data();
    void fillInputsFromHeader();
    void fillLeavesInputsOnInvalidOrEmpty();
    void initialContents();
    void controlsSitAtTheirTwipPositions();
};

// The filter judges the whole text of a box, not the last key, so the rows hold complete texts.
// The dollar column says whether the box tolerates a "$" with nothing after it yet.
void InputPanelTest::filterAction_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("dollar");
    QTest::addColumn<int>("action");
    // The enum travels as an int, so the column and the comparison need nothing beyond a built-in
    // type.
    const int accept = int(FilterAction::Accept), clear = int(FilterAction::Clear), back = int(FilterAction::Backspace);
    QTest::newRow("lone $ in the amount") << "$" << true << accept;
    QTest::newRow("lone $ elsewhere") << "$" << false << clear;
    QTest::newRow("lone point") << "." << false << clear;
    QTest::newRow("lone minus") << "-" << false << clear;
    // A trailing point has to pass, or nobody could type "7.5" one key at a time.
    QTest::newRow("7 and a point") << "7." << false << accept;
    QTest::newRow("currency text") << "$150,000.00" << true << accept;
    // One bad character after good digits costs only that character: Backspace turns "250x" into
    // "250", where Clear would lose the number.
    QTest::newRow("letter after digits") << "250x" << false << back;
    QTest::newRow("two points") << "7.5." << false << back;
    // Empty text falls in the same class as a lone point or minus: Clear, not Accept.
    QTest::newRow("empty") << "" << false << clear;
}

void InputPanelTest::filterAction() {
    QFETCH(QString, text);
    QFETCH(bool, dollar);
    QFETCH(int, action);
    // The rows are written with "$", "," and ".", so they depend on default-constructed rules
    // using these symbols.
    const LocaleRules locale;
    QCOMPARE(int(numericFilterAction(text, {.acceptLoneDollar = dollar}, locale)), action);
}

void InputPanelTest::typing_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("$ into p") << "p"
                              << "$"
                              << "$";
    QTest::newRow("$ into r") << "r"
                              << "$"
                              << "";
    QTest::newRow("$ into YM") << "YM"
                               << "$"
                               << "";
    QTest::newRow("7.5 into r") << "r"
                                << "7.5"
                                << "7.5";
    QTest::newRow("point into r") << "r"
                                  << "."
                                  << "";
    QTest::newRow("letter after 250 in YM") << "YM"
                                            << "250x"
                                            << "250";
    QTest::newRow("letter in the middle") << "YM"
                                          << "12a3"
                                          << "123";
    QTest::newRow("amount with $ and separators") << "p"
                                                  << "$1,500"
                                                  << "$1,500";
    QTest::newRow("description unfiltered") << "LoanName"
                                            << "Home 2"
                                            << "Home 2";
    QTest::newRow("date unfiltered") << "d"
                                     << "1/2/99"
                                     << "1/2/99";
}

void InputPanelTest::typing() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    MainWindowFixture f;
    QVERIFY(f.showActive());
    QLineEdit* edit = f.edit(box);
    // The date box starts with "mm/dd/yyyy", so the box is emptied to leave only typed characters
    // in the result.
    edit->clear();
    f.type(edit, typed);
    QCOMPARE(edit->text(), expected);
}

void InputPanelTest::pastedRunIsErasedOneCharacterAtATime() {
    MainWindowFixture f;
    QVERIFY(f.showActive());
    QLineEdit* p = f.panel().amount();
    p->setFocus();
    settle();
    p->insert(QStringLiteral("12abc"));  // as a paste does
    settle();
    QCOMPARE(p->text(), QStringLiteral("12"));
    // Three Backspaces, one per bad character, each sent through the platform.
    int backspaces = 0;
    for (const auto& key : f.platform.sentKeys())
        if (key.key == Qt::Key_Backspace) ++backspaces;
    QCOMPARE(backspaces, 3);
}

// A partly erased currency text must be neither rejected by the filter nor reformatted while the
// box still has the focus.
void InputPanelTest::editingTheFormattedAmountKeepsIt() {
    MainWindowFixture f;
    QVERIFY(f.showActive());
    QLineEdit* p = f.panel().amount();
    p->setText(QStringLiteral("$150,000.00"));
    p->setFocus();
    settle();
    // Moving the cursor to the end without marking drops any selection. If the whole text were
    // still selected, the Backspace would empty the box instead of removing the last zero.
    p->end(false);
    QTest::keyClick(p, Qt::Key_Backspace);
    settle();
    QCOMPARE(p->text(), QStringLiteral("$150,000.0"));
}

void InputPanelTest::leavingTheAmountShowsCurrency() {
    MainWindowFixture f;
    QVERIFY(f.showActive());
    QLineEdit* p = f.panel().amount();
    p->setFocus();
    settle();
    f.panel().rate()->setFocus();  // leaving an empty p
    settle();
    QCOMPARE(p->text(), QString());
    f.type(p, QStringLiteral("150000"));
    f.panel().rate()->setFocus();
    settle();
    QCOMPARE(p->text(), QStringLiteral("$150,000.00"));
}

// A mouse press normally sets the cursor and drops a selection, so the click is the harder case
// for selecting on focus.
void InputPanelTest::focusSelectsTheWholeText() {
    MainWindowFixture f;
    QVERIFY(f.showActive());
    f.panel().loanName()->setText(QStringLiteral("Home"));
    // The focus starts elsewhere; otherwise the click might not change the focus and would prove
    // nothing.
    f.panel().rate()->setFocus();
    settle();
    QTest::mouseClick(f.panel().loanName(), Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    QVERIFY(f.panel().loanName()->hasFocus());
    QCOMPARE(f.panel().loanName()->selectedText(), QStringLiteral("Home"));
    // With "Home" selected, the "C" replaces it all and the rest is appended. No settling is
    // needed, as this box has no filter.
    QTest::keyClicks(f.panel().loanName(), QStringLiteral("Car"));
    QCOMPARE(f.panel().loanName()->text(), QStringLiteral("Car"));
}

void InputPanelTest::enterMovesThroughTheFocusOrder() {
    MainWindowFixture f;
    QVERIFY(f.showActive());
    // These are object names in the expected order. Seven names make six moves, hence the six keys
    // expected below.
    const QStringList order{"LoanType", "LoanName", "p", "r", "YM", "d", "LoanFileName"};
    f.child<QWidget>(order.first())->setFocus();
    settle();
    for (qsizetype i = 1; i < order.size(); ++i) {
        // The key goes to whatever has the focus at that moment, so a wrong stop shows up at the
        // step where it happens.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
        QCOMPARE(QApplication::focusWidget()->objectName(), order.at(i));
    }
    // Each move was one Tab sent by the hidden default button.
    QCOMPARE(f.platform.sentKeys().size(), order.size() - 1);
    QCOMPARE(f.platform.sentKeys().first().key, Qt::Key_Tab);
}

void InputPanelTest::todaysDateByDoubleClickAndDatePanel() {
    MainWindowFixture f;
    f.platform.setToday(QDate(2001, 4, 1));
    QVERIFY(f.showActive());
    QLineEdit* d = f.panel().startDate();
    QTest::mouseDClick(d, Qt::LeftButton);
    QCOMPARE(d->text(), QStringLiteral("4/1/2001"));

    d->setText(QStringLiteral("x"));
    QTest::mouseClick(f.window->statusPanels()->timePanel(), Qt::LeftButton);
    QCOMPARE(d->text(), QStringLiteral("x"));  // the Time panel does nothing
    QTest::mouseClick(f.window->statusPanels()->datePanel(), Qt::LeftButton);
    QCOMPARE(d->text(), QStringLiteral("4/1/2001"));
    QTRY_COMPARE_WITH_TIMEOUT(f.window->statusPanels()->datePanel()->text(), QStringLiteral("4/1/2001"),
                              kEventPatienceMs);  // kept current
    QCOMPARE(f.window->statusPanels()->timePanel()->text(), QStringLiteral("8:23 PM"));
}

void InputPanelTest::kindRuleAndUnitMirror() {
    MainWindowFixture f;
    InputPanel& panel = f.panel();
    panel.loanType()->setCurrentIndex(panel.loanType()->findText("Biweekly"));  // as a user selects it
    QVERIFY(panel.optionYear()->isChecked());
    QCOMPARE(panel.optionMonth()->text(), QStringLiteral("&Biweeks"));
    QCOMPARE(panel.yearOrMonth()->text(), QStringLiteral("Years"));
    panel.optionMonth()->click();
    QCOMPARE(panel.yearOrMonth()->text(), QStringLiteral("Months"));  // also for "Biweeks"
    QCOMPARE(panel.inputs().kind, StatedKind(LoanKind::Biweekly));
    panel.selectLoanType(LoanKind::Fixed);
    QCOMPARE(panel.optionMonth()->text(), QStringLiteral("&Months"));
    QVERIFY(panel.optionMonth()->isChecked());
    panel.optionYear()->click();
    QCOMPARE(panel.yearOrMonth()->text(), QStringLiteral("Years"));
    QCOMPARE(panel.inputs().kind, StatedKind(LoanKind::Fixed));
}

// A kind in the file that is none of the three entries leaves the selection as it is.
void InputPanelTest::unknownKindInTheFileLeavesTheSelection() {
    MainWindowFixture f;
    QCOMPARE(f.panel().inputs().kind, StatedKind());  // nothing selected yet
    f.panel().selectLoanType(LoanKind::Adjustable);
    QByteArray bytes = goldenLoanFile();
    bytes.replace("\"Loan Type: \",\"Fixed Rate\"", "\"Loan Type: \",\"Balloon\"");
    QVERIFY(writeBytes(f.workFile(), bytes));
    QCOMPARE(f.window->fillInputsFromHeader(), HeaderState::Valid);
    QCOMPARE(f.panel().loanType()->currentText(), QStringLiteral("Adjustable Rate"));
    QCOMPARE(f.panel().inputs().kind, StatedKind(LoanKind::Adjustable));
    QCOMPARE(readBytes(f.workFile()), bytes);
}

void InputPanelTest::fillInputsFromHeader_data() {
    QTest::addColumn<QByteArray>("termLine");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("term");
    QTest::addColumn<int>("termCount");
    QTest::addColumn<bool>("years");
    QTest::addColumn<int>("buttons");
    QTest::newRow("30 years") << QByteArray("\"Years in Loan: \",30") << "Fixed Rate"
                              << "30" << 360 << true << 30;
    QTest::newRow("15.5 years") << QByteArray("\"Years in Loan: \",15.5") << "Adjustable Rate"
                                << "15.5" << 186 << true << 16;
    QTest::newRow("180 months") << QByteArray("\"Months in Loan: \",180") << "Fixed Rate"
                                << "180" << 180 << false << 15;
    QTest::newRow("780 biweeks") << QByteArray("\"Biweeks in Loan: \",780") << "Biweekly"
                                 << "780" << 780 << false << 30;
    QTest::newRow("390 biweeks") << QByteArray("\"Biweeks in Loan: \",390") << "Biweekly"
                                 << "390" << 390 << false << 15;
    // Payment 365 lies in year 15 of the schedule (26 payments a year).
    QTest::newRow("365 biweeks") << QByteArray("\"Biweeks in Loan: \",365") << "Biweekly"
                                 << "365" << 365 << false << 15;
}

void InputPanelTest::fillInputsFromHeader() {
    QFETCH(QByteArray, termLine);
    QFETCH(QString, kind);
    QFETCH(QString, term);
    QFETCH(int, termCount);
    QFETCH(bool, years);
    QFETCH(int, buttons);
    MainWindowFixture f;
    QByteArray bytes = goldenLoanFile();
    bytes.replace("\"Years in Loan: \",30", termLine);
    bytes.replace("\"Loan Type: \",\"Fixed Rate\"", "\"Loan Type: \",\"" + kind.toLatin1() + "\"");
    QVERIFY(writeBytes(f.workFile(), bytes));

    QCOMPARE(f.window->fillInputsFromHeader(), HeaderState::Valid);
    InputPanel& panel = f.panel();
    QCOMPARE(panel.loanName()->text(), QStringLiteral("Home"));
    QCOMPARE(panel.amount()->text(), QStringLiteral("$100,000.00"));
    QCOMPARE(panel.rate()->text(), QStringLiteral("7.5"));
    QCOMPARE(panel.term()->text(), term);
    QCOMPARE(panel.startDate()->text(), QStringLiteral("11/10/1997"));
    QCOMPARE(panel.loanType()->currentText(), kind);
    QCOMPARE(panel.termCount(), termCount);
    QCOMPARE(panel.optionYear()->isChecked(), years);
    QCOMPARE(panel.yearOrMonth()->text(), years ? QStringLiteral("Years") : QStringLiteral("Months"));
    QCOMPARE(readBytes(f.workFile()), bytes);  // the current layout is not rewritten

    f.window->enableYearButtons();
    for (int year = 1; year <= InputPanel::kYearButtons; ++year)
        QCOMPARE(panel.yearButton(year)->isEnabled(), year <= buttons);
}

void InputPanelTest::fillLeavesInputsOnInvalidOrEmpty() {
    MainWindowFixture f;
    f.enterHomeLoan();
    f.panel().loanName()->setText(QStringLiteral("Mine"));
    const MainInputs before = f.window->inputs();
    QCOMPARE(f.window->fillInputsFromHeader(), HeaderState::Empty);  // no work file
    QVERIFY(writeBytes(f.workFile(), QByteArray()));
    QCOMPARE(f.window->fillInputsFromHeader(), HeaderState::Empty);
    QByteArray wrong = goldenLoanFile();
    wrong.replace("\"Loan Name: \"", "\"Loan Title: \"");
    QVERIFY(writeBytes(f.workFile(), wrong));
    QCOMPARE(f.window->fillInputsFromHeader(), HeaderState::Invalid);
    const MainInputs after = f.window->inputs();
    QCOMPARE(after.loanName, before.loanName);
    QCOMPARE(after.amount, before.amount);
    QCOMPARE(after.term, before.term);
    QCOMPARE(after.kind, before.kind);
}

void InputPanelTest::initialContents() {
    MainWindowFixture f;
    InputPanel& panel = f.panel();
    for (const char* name : {"LoanFileName", "LoanName", "p", "r", "YM"}) QCOMPARE(f.edit(name)->text(), QString());
    QCOMPARE(panel.startDate()->text(), QStringLiteral("mm/dd/yyyy"));
    QCOMPARE(panel.loanType()->currentText(), QString());
    QVERIFY(panel.optionYear()->isChecked());
    QCOMPARE(panel.yearOrMonth()->text(), QStringLiteral("Years"));
    for (int year = 1; year <= InputPanel::kYearButtons; ++year) {
        QVERIFY(!panel.yearButton(year)->isEnabled());
        QCOMPARE(panel.yearButton(year)->text(), QString::number(year));
    }
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Quorvale 98"));
    // "MS Sans Serif" resolves to an installed face, not a fallback.
    QCOMPARE(QFontInfo(panel.amount()->font()).family(), QStringLiteral("Liberation Sans"));
    QVERIFY(QFontInfo(panel.amount()->font()).bold());
    // The captions, boxes, options and the loan type are bold 8.25 pt; the year buttons are not bold.
    for (const QWidget* control : panel.findChildren<QWidget*>()) {
        if (!control->isVisibleTo(&panel) || control->y() >= panel.height()) continue;
        const bool yearButton = control->objectName().startsWith(QLatin1String("YearButton"));
        if (control->parentWidget() != &panel && control->parentWidget()->objectName() != QLatin1String("UnitGroup"))
            continue;  // the parts inside a control
        QCOMPARE(control->font().pointSizeF(), 8.25);
        QCOMPARE(control->font().bold(), !yearButton);
    }
}

void InputPanelTest::controlsSitAtTheirTwipPositions() {
    MainWindowFixture f;
    QVERIFY(f.showActive());
    InputPanel& panel = f.panel();
    // 15 twips a pixel.
    QCOMPARE(f.window->frameGeometry().size(), QSize(640, 480));
    QCOMPARE(panel.loanFileName()->geometry(), QRect(117, 0, 306, 21));
    QCOMPARE(panel.amount()->geometry(), QRect(117, 40, 119, 21));
    QCOMPARE(panel.rate()->geometry(), QRect(396, 40, 60, 21));
    QCOMPARE(panel.startDate()->geometry(), QRect(549, 40, 82, 21));
    QCOMPARE(panel.term()->geometry(), QRect(462, 0, 44, 21));
    QCOMPARE(panel.loanType()->geometry(), QRect(504, 19, 130, 21));
    QCOMPARE(panel.optionMonth()->geometry(), QRect(98, 8, 73, 17));
    QCOMPARE(panel.yearButton(1)->geometry(), QRect(0, 61, 22, 20));
    QCOMPARE(panel.yearButton(30)->geometry(), QRect(609, 61, 22, 20));
    QCOMPARE(panel.height(), 84);
    QCOMPARE(panel.y(), 28);  // below the 420-twip strip
    QCOMPARE(f.window->toolbar()->geometry(), QRect(0, 0, 491, 26));
    QCOMPARE(f.window->statusPanels()->geometry(), QRect(496, 1, 137, 22));
    // The hidden controls lie below the visible panel.
    QVERIFY(panel.yearOrMonth()->y() >= panel.height());
    QVERIFY(f.child<QPushButton>("Command1")->y() >= panel.height());
    // The term box lies above the group of the unit options that it overlaps.
    QCOMPARE(panel.childAt(panel.term()->geometry().center()), panel.term());
}

// The caller must have created the QApplication, because the tests build widgets. The result is
// nonzero when a test fails.
int runInputPanelTests(int argc, char** argv) {
    InputPanelTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "InputPanelTest.moc"
