// SPDX-License-Identifier: GPL-3.0-or-later
// The yearly windows inside the real main window, on the scripted platform,
// with a loan written by the engine into a temporary program folder.

#include "BareWindow.h"
#include "ProgramFixture.h"
#include "mainwindow/StartUp.h"
#include "ui/Fonts.h"
#include "ui/Twips.h"
#include "yearview/CellRow.h"

#include <QAccessible>

using namespace quorvale;
using namespace quorvale::testing;

namespace {

// What a user sees of the open yearly window and the commands around it: every
// named control's text and state, the caption, the scroll position, the focus
// and its selection, the window's place and stacking among the child windows.
QStringList shownState(Program& p) {
    QStringList s;
    YearView* v = p.view();
    if (v == nullptr) return {QStringLiteral("<no yearly window>")};
    for (QWidget* w : v->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (auto* l = qobject_cast<QLabel*>(w)) {
            s << QStringLiteral("%1 '%2'").arg(name, l->text());
        } else if (auto* row = qobject_cast<CellRow*>(w)) {
            for (int c = 0; c < row->cellCount(); ++c)
                s << QStringLiteral("%1[%2] '%3'").arg(name).arg(c).arg(row->text(c));
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            s << QStringLiteral("%1 '%2' enabled %3 modified %4 undo %5 cursor %6 selected '%7'")
                     .arg(name, e->text())
                     .arg(e->isEnabled())
                     .arg(e->isModified())
                     .arg(e->isUndoAvailable())
                     .arg(e->cursorPosition())
                     .arg(e->selectedText());
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            s << QStringLiteral("%1 enabled %2 down %3").arg(name).arg(b->isEnabled()).arg(b->isDown());
        }
    }
    s << QStringLiteral("caption '%1' scroll %2").arg(v->windowTitle()).arg(v->scrollValue());
    if (auto* b = qobject_cast<Biweekly*>(v)) s << QStringLiteral("rows at %1").arg(b->rowsTop());
    QWidget* focus = QApplication::focusWidget();
    auto* focusBox = qobject_cast<QLineEdit*>(focus);
    s << QStringLiteral("focus %1 selected '%2'")
             .arg(focus ? focus->objectName() : QStringLiteral("none"),
                  focusBox ? focusBox->selectedText() : QString());
    for (const char* action : {"UpdateTable", "Undo1", "NewLoan"})
        s << QStringLiteral("%1 enabled %2").arg(QLatin1String(action)).arg(p.toolbar(action)->isEnabled());
    s << QStringLiteral("MUpdate enabled %1").arg(p.menu("MUpdate")->isEnabled());
    s << QStringLiteral("LoanType enabled %1").arg(p.window().panel()->loanType()->isEnabled());
    QMdiArea* area = p.window().childArea();
    auto* sub = qobject_cast<QMdiSubWindow*>(v->parentWidget());
    s << QStringLiteral("place %1,%2 size %3x%4 active %5 on top %6")
             .arg(sub->x())
             .arg(sub->y())
             .arg(sub->width())
             .arg(sub->height())
             .arg(area->activeSubWindow() == sub)
             .arg(area->subWindowList(QMdiArea::StackingOrder).last() == sub);
    s << QStringLiteral("children %1").arg(p.openChildren());
    return s;
}

// Another child window over the yearly one, as a chart is.
void openOtherChild(Program& p) {
    // A plain widget is enough: it takes the activation and covers the yearly window, and
    // openChildren() does not count it.
    auto* other = new QWidget;
    other->setObjectName(QStringLiteral("Other"));
    other->resize(200, 100);
    QMdiSubWindow* sub = p.window().childArea()->addSubWindow(other);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    Program::settle();
}

}  // namespace

class YearViewsTest : public QObject {
    Q_OBJECT

    void bareQtYearChange(bool rebuild);

private slots:
    void initTestCase() { useWindowsFace(); }  // the faces the program uses

    // ---- opening -------------------------------------------------------------

    // A loan whose file is longer than the ends start-up reads first: This
    // Year shows from them what it shows from the whole file read afterwards.
    void startUpShowsALongLoansYearFromTheEndsOfItsFile() {
        LoanSetup setup;
        setup.term = QStringLiteral("3000");
        setup.years = false;
        Program p(setup, QDate(2010, 3, 20));
        QVERIFY(p.started());
        QVERIFY(p.folder().readWorkFile()->size() > kOpeningHeadBytes + kOpeningTailBytes);
        const QStringList names = {"YearBar",
                                   "n1(0)",
                                   "r1(11)",
                                   "TotalInterestPaid",
                                   "TotalPrinciplePaid",
                                   "EntireInterest",
                                   "EntirePayment1",
                                   "EntirePayment",
                                   "MPay",
                                   "IRate",
                                   "TPay",
                                   "RPrinciple"};
        QStringList atStart;
        for (const QString& name : names) atStart << p.text(name);
        // Today's output, kept to catch a change: the last record's year and date come from the tail.
        QCOMPARE(atStart.first(), QStringLiteral("Year  13 --- Your Loan Will Be Paid Off In Year 250 (Nov. 2247)"));
        QCOMPARE(atStart.at(1), QStringLiteral(" 145"));
        p.window().openers().run(WindowCommand::ThisYear);
        p.settle();
        QStringList whole;
        for (const QString& name : names) whole << p.text(name);
        QCOMPARE(whole, atStart);
        QCOMPARE(p.platform().messages().size(), 0);
    }

    void startUpShowsThisYearAndSetsTheCommandStates() {
        Program p;
        QVERIFY(p.started());
        YearView* v = p.view();
        QVERIFY(qobject_cast<YearItem*>(v));
        QCOMPARE(p.text("n1(0)"), QStringLiteral(" 1"));
        QCOMPARE(p.window().childArea()->subWindowList().first()->pos(), QPoint(0, 0));
        QVERIFY(!p.toolbar("NewLoan")->isEnabled());
        QVERIFY(!p.menu("MNewLoan")->isEnabled());
        QVERIFY(!p.window().panel()->loanType()->isEnabled());
        QVERIFY(!p.toolbar("UpdateTable")->isEnabled());
        QVERIFY(!p.button("Command2")->isEnabled());
        QVERIFY(!p.toolbar("Undo1")->isEnabled());
        QVERIFY(!p.button("Command4")->isEnabled());
        QVERIFY(!p.box("IRate")->isEnabled());  // "Fixed Rate"
        QVERIFY(!p.platform().isBusy());
    }

    void yearThreeShowsTheEnginesRecords() {
        Program p;
        QVERIFY(p.started());
        p.platform().clearRecords();
        p.clickYear(3);
        QCOMPARE(p.platform().busyHistory(), (QList<bool>{true, false}));
        const LoanFile f = p.workFile();
        QCOMPARE(p.view()->windowTitle(), QStringLiteral("Year  3"));
        QCOMPARE(p.text("YearBar"), QStringLiteral("Year  3 --- Your Loan Will Be Paid Off In Year 30 (Nov. 2027)"));
        Money interest, principal;
        for (int i = 0; i < 12; ++i) {
            const PaymentRecord& r = f.records[24 + static_cast<std::size_t>(i)];
            QCOMPARE(p.text(QStringLiteral("n1(%1)").arg(i)), QStringLiteral(" %1").arg(25 + i));
            QCOMPARE(p.text(QStringLiteral("d1(%1)").arg(i)),
                     QString::fromStdString(LocaleRules().numericDate(r.date)));
            QCOMPARE(p.text(QStringLiteral("t1(%1)").arg(i)), currency(r.interest));
            QCOMPARE(p.text(QStringLiteral("p1(%1)").arg(i)), currency(r.principal));
            QCOMPARE(p.text(QStringLiteral("e1(%1)").arg(i)), QStringLiteral("$0.00"));
            QCOMPARE(p.text(QStringLiteral("r1(%1)").arg(i)), currency(r.balance));
            interest += r.interest;
            principal += r.principal;
        }
        QCOMPARE(p.text("d1(0)"), QStringLiteral("12/10/1999"));
        QCOMPARE(p.text("TotalInterestPaid"), currency(interest));
        QCOMPARE(p.text("TotalPrinciplePaid"), currency(principal));
        QCOMPARE(p.text("TotalExtraPaid"), QStringLiteral("$0.00"));
        QCOMPARE(p.text("TPay"), currency(interest + principal));
        QCOMPARE(p.text("RPrinciple"), currency(f.records[35].balance));
        QCOMPARE(p.text("IRate"), QStringLiteral("7.5"));
        QCOMPARE(p.text("MPay"), QStringLiteral("$699.21"));
        QCOMPARE(p.text("EntireInterest"), QStringLiteral("$151,715.60"));
        QCOMPARE(p.text("EntirePayment1"), QStringLiteral("$251,715.60"));
        QCOMPARE(p.text("EntirePayment"), QStringLiteral("$ 0.00"));
        QCOMPARE(p.openChildren(), 1);
    }

    void placesColoursAndFonts() {
        Program p;
        QVERIFY(p.started());
        YearView* v = p.view();
        QCOMPARE(v->designSize(), QSize(twips(9615), twips(6165)));
        QCOMPARE(v->size(), QSize(twips(9480), twips(4750)));  // the visible part
        QVERIFY(!p.window().childArea()->horizontalScrollBar()->isVisible());
        QVERIFY(!p.window().childArea()->verticalScrollBar()->isVisible());
        QLineEdit* extra = p.box("e1(3)");
        QCOMPARE(QRect(extra->mapTo(v, QPoint(0, 0)), extra->size()),
                 QRect(twips(4185), twips(900 + 3 * 285), twips(1180), twips(285)));
        auto* totals = v->findChild<CellRow*>("Totals");
        QCOMPARE(totals->cell(YearView::kRemainingTotal).rect.translated(totals->mapTo(v, QPoint(0, 0))),
                 QRect(twips(5400), twips(4360), twips(1575), twips(345)));
        QCOMPARE(p.box("MPay")->geometry(), QRect(twips(8040), twips(1180), twips(1350), twips(315)));
        QCOMPARE(p.button("Command3")->text(), QStringLiteral("Clos&e"));
        auto* bar = v->findChild<QLabel*>("YearBar");
        QCOMPARE(bar->palette().color(QPalette::Window), QColor(0, 255, 255));
        QCOMPARE(bar->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(bar->font().pointSizeF(), 9.75);
        QCOMPARE(QFontInfo(bar->font()).family(), QStringLiteral("Liberation Sans"));
        auto* firstRow = v->findChild<CellRow*>("row(0)");
        QCOMPARE(firstRow->palette().color(firstRow->backgroundRole()), QColor(192, 192, 192));
        QCOMPARE(firstRow->palette().color(firstRow->foregroundRole()), QColor(0, 0, 0));
        QCOMPARE(v->findChild<QLabel*>("TPay")->palette().color(QPalette::Window), QColor(255, 255, 0));
        auto* saved = v->findChild<QLabel*>("EntirePayment");
        QCOMPARE(saved->font(), arialFont(12.0, true));
        QCOMPARE(QFontInfo(saved->font()).family(), QStringLiteral("Liberation Sans"));

        Program b(biweeklyLoan());
        YearView* w = b.view();
        QVERIFY(qobject_cast<Biweekly*>(w));
        QCOMPARE(w->findChild<QScrollBar*>("VScroll1")->geometry(), QRect(twips(9160), 0, twips(255), twips(4750)));
        QCOMPARE(b.button("Command3")->text(), QStringLiteral("Clos&e"));
        QCOMPARE(w->findChild<QWidget*>("Picture3")->geometry().top(), twips(4350));
        QVERIFY(!b.box("IRate")->isEnabled());
    }

    // A screen reader reads a row of the payment table as it stands: the
    // payment number, date, interest and principal as static texts, the extra
    // payment box, the remaining principal; the texts follow a change of year.
    // The column headers are static texts too.
    void aScreenReaderReadsEachRowInOrder() {
        Program p;
        QVERIFY(p.started());
        p.clickYear(3);
        auto* row = p.view()->findChild<CellRow*>("row(0)");
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(row);
        QVERIFY(a != nullptr);
        QCOMPARE(a->childCount(), 6);
        const char* const names[6] = {"n1(0)", "d1(0)", "t1(0)", "p1(0)", "e1(0)", "r1(0)"};
        for (int i = 0; i < 6; ++i) {
            QAccessibleInterface* c = a->child(i);
            QVERIFY(c != nullptr);
            QCOMPARE(c->parent(), a);
            QCOMPARE(a->indexOfChild(c), i);
            if (i == YearView::kExtraColumn) {
                QCOMPARE(c, QAccessible::queryAccessibleInterface(p.box(names[i])));
                continue;
            }
            QCOMPARE(c->role(), QAccessible::StaticText);
            QCOMPARE(c->text(QAccessible::Name), p.text(QLatin1String(names[i])));
            QVERIFY(!c->state().invisible);
        }
        QCOMPARE(a->child(0)->text(QAccessible::Name), QStringLiteral(" 25"));
        // Where the interest stands on the screen, and what is found there.
        QAccessibleInterface* interest = a->child(2);
        const QRect cell = row->cell(YearView::kInterestCell).rect;
        QCOMPARE(interest->rect(), QRect(row->mapToGlobal(cell.topLeft()), cell.size()));
        QCOMPARE(a->childAt(interest->rect().center().x(), interest->rect().center().y()), interest);
        QVERIFY(QAccessible::queryAccessibleInterface(p.view())->indexOfChild(a) >= 0);
        // The column headers, as they were typed.
        QAccessibleInterface* headers = QAccessible::queryAccessibleInterface(p.view()->findChild<CellRow*>("Headers"));
        QStringList heard;
        for (int i = 0; i < headers->childCount(); ++i) heard << headers->child(i)->text(QAccessible::Name);
        QCOMPARE(heard, QStringList({"Pay No.", "", "Interest Payment ", "Principle Payment ", "Extra Payment ",
                                     "   Remain    Principle ", "Date"}));
        p.clickYear(4);
        row = p.view()->findChild<CellRow*>("row(0)");
        a = QAccessible::queryAccessibleInterface(row);
        QCOMPARE(a->child(0)->text(QAccessible::Name), QStringLiteral(" 37"));
        QCOMPARE(a->child(5)->text(QAccessible::Name), p.text("r1(0)"));
    }

    // ---- navigation ----------------------------------------------------------

    void thisYearFromTodaysDate_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("firstPayment");
        QTest::newRow("twelve months in: year 1") << QDate(1998, 11, 1) << "Fixed Rate"
                                                  << " 1";
        QTest::newRow("thirteen months: year 2") << QDate(1998, 12, 1) << "Fixed Rate"
                                                 << " 13";
        QTest::newRow("before the start: year 1") << QDate(1990, 1, 1) << "Fixed Rate"
                                                  << " 1";
        QTest::newRow("biweekly fourth year") << QDate(2001, 1, 5) << "Biweekly"
                                              << " 79";
        QTest::newRow("monthly beyond the term: notice") << QDate(2030, 1, 1) << "Fixed Rate"
                                                         << "";
        QTest::newRow("biweekly k = 31: nothing") << QDate(2029, 1, 1) << "Biweekly"
                                                  << "";
    }
    void thisYearFromTodaysDate() {
        QFETCH(QDate, today);
        QFETCH(QString, kind);
        QFETCH(QString, firstPayment);
        LoanSetup setup;
        setup.kind = kind;
        Program p(setup, today);
        QVERIFY(p.started());
        if (firstPayment.isEmpty()) {
            QCOMPARE(p.view(), nullptr);
            if (kind == QLatin1String("Fixed Rate")) {
                QVERIFY(p.notice());
                QCOMPARE(p.notice()->text(),
                         QStringLiteral("Your Loan Has Been Paid Off In Year 30,  November 10, 2027"));
                // Shown at start-up, before the window is laid out: one line, as from a year button.
                const QLabel* label = p.notice()->findChild<QLabel*>(QStringLiteral("LabPaidOff"));
                QVERIFY2(label->height() < 2 * label->fontMetrics().lineSpacing(),
                         qPrintable(QString::number(label->height())));
            } else {
                QCOMPARE(p.notice(), nullptr);
            }
        } else {
            QVERIFY(p.view());
            QCOMPARE(p.text("n1(0)"), firstPayment);
        }
        QVERIFY(!p.platform().isBusy());
    }

    void yearsBeyondAnEarlyPayoffShowTheNotice() {
        Program p(LoanSetup{.term = QStringLiteral("15")});
        QVERIFY(p.started());
        // A large extra payment in year 3 pays the loan off in an earlier year.
        p.clickYear(3);
        p.box("e1(0)")->setText(QStringLiteral("60000"));
        p.pressUpdate();
        const LoanFile f = p.workFile();
        const int lastYear = f.records.back().year();
        QVERIFY(lastYear < 15);
        QVERIFY(p.window().panel()->yearButton(15)->isEnabled());

        p.clickYear(lastYear + 2);
        QVERIFY(p.notice());
        QCOMPARE(p.view(), nullptr);
        QCOMPARE(p.openChildren(), 1);
        QCOMPARE(p.notice()->text(), QStringLiteral("Your Loan Has Been Paid Off In Year %1,  %2")
                                         .arg(lastYear)
                                         .arg(QString::fromStdString(LocaleRules().longDate(f.records.back().date))));
        QVERIFY(p.notice()->width() <= twips(9660));
        QVERIFY(p.notice()->findChild<QLabel*>("LabPaidOff")->geometry().right() < p.notice()->width());
        // Centred across the notice, at the designed height.
        const QRect label = p.notice()->findChild<QLabel*>("LabPaidOff")->geometry();
        QCOMPARE(label.top(), twips(1680));
        QVERIFY(std::abs(label.center().x() - p.notice()->width() / 2) <= 2);
        QVERIFY(!p.toolbar("NewLoan")->isEnabled());  // navigation keeps New loan off

        // Button 1 never shows the notice; a click on the notice runs This Year (year 1 here).
        QTest::mouseClick(p.notice(), Qt::LeftButton, {}, QPoint(10, 10));
        Program::settle();
        QVERIFY(p.view());
        QCOMPARE(p.text("n1(0)"), QStringLiteral(" 1"));
        QCOMPARE(p.openChildren(), 1);

        // The last year: its payments, $0.00 left, Page Down does nothing.
        p.clickYear(lastYear);
        QCOMPARE(p.text("RPrinciple"), QStringLiteral("$0.00"));
        QVERIFY(p.text("YearBar").endsWith(
            QStringLiteral("Paid Off In Year %1 (%2)")
                .arg(lastYear)
                .arg(QString::fromStdString(LocaleRules().monthYear(f.records.back().date)))));
        const QString first = p.text("n1(0)");
        p.key(Qt::Key_PageDown);
        QCOMPARE(p.text("n1(0)"), first);
    }

    void scheduleEndingWithAYearGivesThePaidOffPresentation() {
        LoanSetup setup;
        setup.term = QStringLiteral("132");
        setup.years = false;
        Program p(setup);
        QVERIFY(p.started());
        p.window().openers().yearWindows()->showYear(12);  // the year after the last one
        Program::settle();
        QVERIFY(p.view());
        QCOMPARE(p.text("YearBar"), QStringLiteral("Your Loan Has Been Paid in Year  11"));
        QCOMPARE(p.view()->windowTitle(), QStringLiteral("Your Loan Has Been Paid in Year  11"));
        QCOMPARE(p.text("n1(0)"), QString());
        QCOMPARE(p.text("IRate"), QString());
        QCOMPARE(p.text("MPay"), QString());
        QCOMPARE(p.text("TotalInterestPaid"), QString());
        QCOMPARE(p.text("RPrinciple"), QString());
        QVERIFY(!p.text("EntireInterest").isEmpty());
        // Update has nothing to do; Page Up opens the last year with payments.
        p.box("e1(0)")->setText(QStringLiteral("5"));
        const QByteArray before = QByteArray::fromStdString(*p.folder().readWorkFile());
        p.pressUpdate();
        QCOMPARE(QByteArray::fromStdString(*p.folder().readWorkFile()), before);
        p.key(Qt::Key_PageDown);
        QCOMPARE(p.text("n1(0)"), QString());
        p.key(Qt::Key_PageUp);
        QCOMPARE(p.text("n1(0)"), QStringLiteral(" 121"));
    }

    void bareChildAreaLeftClickRunsThisYearButClicksOnTheWindowDoNot() {
        Program p;
        QVERIFY(p.started());
        p.clickYear(5);
        // A right click on a cell stays in the window (it is not the bare area's chart click).
        int charts = 0;
        p.window().openers().add(WindowCommand::MortgageChart, [&charts] { ++charts; });
        auto* row = p.view()->findChild<CellRow*>("row(2)");
        const QPoint interest = row->cell(YearView::kInterestCell).rect.center();
        QTest::mouseClick(row, Qt::RightButton, {}, interest);
        QTest::mouseClick(row, Qt::LeftButton, {}, interest);
        Program::settle();
        QCOMPARE(charts, 0);
        QCOMPARE(p.text("n1(0)"), QStringLiteral(" 49"));
        // The year bar runs This Year (today is the first year).
        QTest::mouseClick(p.view()->findChild<QLabel*>("YearBar"), Qt::LeftButton);
        Program::settle();
        QCOMPARE(p.text("n1(0)"), QStringLiteral(" 1"));
        // The bare area, once the window is closed (it fills the child area's width).
        p.button("Command3")->click();
        Program::settle();
        QWidget* viewport = p.window().childArea()->viewport();
        const QPoint bare(viewport->width() - 5, viewport->height() - 5);
        QVERIFY(viewport->childAt(bare) == nullptr);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, bare);
        Program::settle();
        QCOMPARE(p.text("n1(0)"), QStringLiteral(" 1"));
    }

    // ---- editing -------------------------------------------------------------

    void filtersOfTheBoxes() {
        // An adjustable loan, because the rate box is disabled for a fixed one and the second half
        // of the test types into it.
        Program p(LoanSetup{.kind = QStringLiteral("Adjustable Rate")});
        QVERIFY(p.started());
        p.clickYear(3);
        QLineEdit* e = p.box("e1(2)");
        e->setFocus();
        const struct {
            const char* typed;
            // What is left after the filter. Letters are dropped as they are typed, while signs,
            // the dollar sign, commas and points stay, even where the text is not an amount yet,
            // as with "-".
            const char* left;
        } cases[] = {{"a", ""}, {"-", "-"}, {"$", "$"}, {"12x", "12"}, {"1,234.5", "1,234.5"}};
        for (const auto& c : cases) {
            // Each case begins with an empty box, so nothing left from the one before can hide a
            // dropped character.
            e->clear();
            QTest::keyClicks(e, QLatin1String(c.typed));
            Program::settle();
            QCOMPARE(e->text(), QLatin1String(c.left));
        }
        QVERIFY(p.button("Command2")->isEnabled());
        QVERIFY(p.toolbar("UpdateTable")->isEnabled());
        QVERIFY(p.menu("MUpdate")->isEnabled());
        // Leaving the box shows the amount as currency.
        p.box("e1(3)")->setFocus();
        Program::settle();
        QCOMPARE(e->text(), QStringLiteral("$1,234.50"));
        // Focus selects the whole text.
        QCOMPARE(p.box("e1(3)")->selectedText(), QStringLiteral("$0.00"));

        // The rate: a new rate recomputes the payment for the rest of the loan.
        QLineEdit* rate = p.box("IRate");
        QVERIFY(rate->isEnabled());
        rate->setFocus();
        Program::settle();
        // Getting the focus selected the old rate, so the 9 replaces it instead of being added to
        // it. The x is filtered out.
        QTest::keyClicks(rate, QStringLiteral("9x"));
        Program::settle();
        QCOMPARE(rate->text(), QStringLiteral("9"));
        const LoanFile f = p.workFile();
        MainInputs in = p.window().inputs();
        // The expected payment comes from the engine, given the number text of the first row as
        // the window shows it, " 25", and the typed rate. The file still holds the old rate at
        // this point.
        const auto expected = yearPayment(f, " 25", "9", in, LocaleRules());
        QVERIFY(expected);
        QCOMPARE(p.text("MPay"), currency(*expected));
        QVERIFY(p.text("MPay") != QStringLiteral("$699.21"));

        // In year 1 the rate sets the payment back to the first record's.
        p.clickYear(1);
        // Changing the year dropped the rate typed in year 3, so there is nothing left to update.
        QVERIFY(!p.button("Command2")->isEnabled());
        p.box("IRate")->setText(QStringLiteral("9"));
        // Year 1 does not compute a payment from the new rate: even at 9 percent it shows the
        // payment of the first record. The edit still turns Update on.
        QCOMPARE(p.text("MPay"), QStringLiteral("$699.21"));
        QVERIFY(p.button("Command2")->isEnabled());
    }

    void enterMovesToTheNextField() {
        Program p;
        QVERIFY(p.started());
        p.clickYear(2);
        p.box("e1(0)")->setFocus();
        Program::settle();
        // The key is sent to the box itself, and the focus must end in the next row's extra
        // payment, not in another column.
        QTest::keyClick(p.box("e1(0)"), Qt::Key_Return);
        Program::settle();
        QCOMPARE(QApplication::focusWidget(), p.box("e1(1)"));
    }

    void extraPaymentCarriedForward() {
        Program p;
        QVERIFY(p.started());
        p.clickYear(2);
        p.box("e1(3)")->setText(QStringLiteral("$100.00"));
        p.box("e1(6)")->setText(QStringLiteral("$50.00"));
        p.box("e1(1)")->setText(QStringLiteral("$7.00"));
        QTest::mouseDClick(p.box("e1(3)"), Qt::LeftButton);
        Program::settle();
        QCOMPARE(p.text("e1(1)"), QStringLiteral("$7.00"));
        QCOMPARE(p.text("e1(3)"), QStringLiteral("$100.00"));
        for (int i : {4, 5, 7, 8, 9, 10, 11})
            QCOMPARE(p.text(QStringLiteral("e1(%1)").arg(i)), QStringLiteral("$100.00"));
        QCOMPARE(p.text("e1(6)"), QStringLiteral("$150.00"));
    }

    void paymentDoubleClick() {
        Program p;  // year 1: $625.00 + $74.21 displayed
        QVERIFY(p.started());
        p.box("e1(4)")->setText(QStringLiteral("$100.00"));
        p.box("MPay")->setText(QStringLiteral("$749.21"));
        QTest::mouseDClick(p.box("MPay"), Qt::LeftButton);
        Program::settle();
        QCOMPARE(p.text("MPay"), QStringLiteral("$699.21"));
        QCOMPARE(p.text("e1(0)"), QStringLiteral("$50.00"));
        QCOMPARE(p.text("e1(4)"), QStringLiteral("$150.00"));

        Program b(biweeklyLoan());
        b.box("MPay")->setText(QStringLiteral("$302.57"));  // 20 dollars below $322.57
        b.box("e1(20)")->setText(QStringLiteral("$25.00"));
        QTest::mouseDClick(b.box("MPay"), Qt::LeftButton);
        Program::settle();
        QCOMPARE(b.text("MPay"), QStringLiteral("$322.57"));
        QCOMPARE(b.text("e1(20)"), QStringLiteral("$5.00"));
        QCOMPARE(b.text("e1(0)"), QStringLiteral("($20.00)"));
    }

    void closeButton() {
        Program p;
        QVERIFY(p.started());
        // An edit that was not applied is simply dropped by Close, and Update goes off with the
        // window it belonged to.
        p.box("e1(0)")->setText(QStringLiteral("5"));
        QVERIFY(p.toolbar("UpdateTable")->isEnabled());
        p.button("Command3")->click();
        Program::settle();
        QCOMPARE(p.view(), nullptr);
        QVERIFY(p.toolbar("NewLoan")->isEnabled());
        QVERIFY(p.menu("MNewLoan")->isEnabled());
        QVERIFY(p.window().panel()->loanType()->isEnabled());
        QVERIFY(!p.toolbar("UpdateTable")->isEnabled());
        QVERIFY(!p.menu("MUpdate")->isEnabled());
    }

    // ---- paging --------------------------------------------------------------

    void monthlyPagingKeys() {
        Program p;
        QVERIFY(p.started());
        p.clickYear(3);
        p.key(Qt::Key_PageDown);
        QCOMPARE(p.text("n1(0)"), QStringLiteral(" 37"));
        p.key(Qt::Key_PageUp, Qt::ShiftModifier);
        QCOMPARE(p.text("n1(0)"), QStringLiteral(" 25"));
        p.key(Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(p.text("n1(0)"), QStringLiteral(" 349"));
        p.key(Qt::Key_PageDown);  // $0.01 left: the last year
        QCOMPARE(p.text("n1(0)"), QStringLiteral(" 349"));
        p.key(Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(p.text("n1(0)"), QStringLiteral(" 1"));
        p.key(Qt::Key_PageUp);
        QCOMPARE(p.text("n1(0)"), QStringLiteral(" 1"));
        p.key(Qt::Key_End);  // without Ctrl: left to the box
        QCOMPARE(p.text("n1(0)"), QStringLiteral(" 1"));
        p.clickYear(7);
        p.key(Qt::Key_F12);
        QCOMPARE(p.text("n1(0)"), QStringLiteral(" 1"));
        QCOMPARE(p.openChildren(), 1);
        QVERIFY(!p.toolbar("NewLoan")->isEnabled());
        QVERIFY(!p.platform().isBusy());
    }

    void biweeklyScrollSteps() {
        Program p(biweeklyLoan());
        QVERIFY(p.started());
        auto* bar = p.view()->findChild<QScrollBar*>("VScroll1");
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 4000);
        QCOMPARE(bar->singleStep(), 285);
        QCOMPARE(bar->pageStep(), 2850);
        QCOMPARE(p.view()->scrollValue(), 0);
        QWidget* header = p.view()->findChild<QWidget*>("Picture2");
        const QPoint headerPlace = header->mapTo(p.view(), QPoint(0, 0));
        p.key(Qt::Key_PageDown);
        QCOMPARE(p.view()->scrollValue(), 2850);
        QCOMPARE(static_cast<Biweekly*>(p.view())->rowsTop(), -twips(2850));
        QCOMPARE(header->mapTo(p.view(), QPoint(0, 0)), headerPlace);  // the strips stay
        p.key(Qt::Key_PageDown);
        QCOMPARE(p.view()->scrollValue(), 4000);
        p.key(Qt::Key_PageDown);
        QCOMPARE(p.text("n1(0)"), QStringLiteral(" 27"));
        QCOMPARE(p.view()->scrollValue(), 0);

        p.view()->setScrollValue(4000);
        p.key(Qt::Key_PageUp);
        QCOMPARE(p.view()->scrollValue(), 580);
        p.key(Qt::Key_PageUp);
        QCOMPARE(p.view()->scrollValue(), 0);
        p.key(Qt::Key_PageUp);
        QCOMPARE(p.text("n1(0)"), QStringLiteral(" 1"));
        QCOMPARE(p.view()->scrollValue(), 4000);
        p.key(Qt::Key_PageUp);
        p.key(Qt::Key_PageUp);
        p.key(Qt::Key_PageUp);  // year 1 at its top: nothing
        QCOMPARE(p.text("n1(0)"), QStringLiteral(" 1"));
        QCOMPARE(p.view()->scrollValue(), 0);

        // The scroll bar's arrow, then Page Down.
        bar = p.view()->findChild<QScrollBar*>("VScroll1");
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(p.view()->scrollValue(), 285);
        p.key(Qt::Key_PageDown);
        QCOMPARE(p.view()->scrollValue(), 3135);
        p.view()->setScrollValue(600);
        p.key(Qt::Key_PageDown);
        QCOMPARE(p.view()->scrollValue(), 4000);

        p.key(Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(p.text("n1(0)"), QStringLiteral(" 755"));
        p.view()->setScrollValue(4000);
        p.key(Qt::Key_PageDown);  // about $1.30 left: the end
        QCOMPARE(p.text("n1(0)"), QStringLiteral(" 755"));
    }

    void biweeklyFocusFollowsTheRows() {
        Program p(biweeklyLoan());
        QVERIFY(p.started());
        p.box("e1(12)")->setFocus();
        Program::settle();
        QCOMPARE(p.view()->scrollValue(), 2850);
        p.view()->setScrollValue(4000);
        p.box("e1(0)")->setFocus();
        Program::settle();
        QCOMPARE(p.view()->scrollValue(), 0);
        QCOMPARE(p.text("n1(0)"), QStringLiteral(" 1"));  // the year stays
    }

    // Shift+Tab from MPay lands on the last row while the rows are at their
    // top: one Page Down would leave it under the totals strip.
    void biweeklyFocusOnTheLastRowFromTheTopShowsIt() {
        Program p(biweeklyLoan());
        QVERIFY(p.started());
        QCOMPARE(p.view()->scrollValue(), 0);
        p.box("MPay")->setFocus();
        Program::settle();
        p.key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), p.box("e1(25)"));
        QCOMPARE(p.view()->scrollValue(), 4000);
        QCOMPARE(p.text("n1(0)"), QStringLiteral(" 1"));  // the year stays
        QWidget* strip = p.view()->findChild<QWidget*>("Picture3");
        QVERIFY(p.box("e1(25)")->mapTo(p.view(), QPoint(0, p.box("e1(25)")->height())).y() <= strip->y());
    }

    // ---- Update and Undo -----------------------------------------------------

    void monthlyUpdateThenUndo() {
        Program p;
        QVERIFY(p.started());
        p.clickYear(3);
        const QString interestBefore = p.text("t1(5)");
        // No extra payments: the summary is recomputed exactly.
        int chartsClosed = 0;
        QObject::connect(&p.window().session(), &LoanSession::aboutToChange, &p.window(),
                         [&chartsClosed] { ++chartsClosed; });
        p.box("e1(0)")->setText(QStringLiteral("0"));
        QVERIFY(p.toolbar("UpdateTable")->isEnabled());
        p.toolbar("UpdateTable")->trigger();
        Program::settle();
        QCOMPARE(chartsClosed, 1);
        QCOMPARE(p.text("n1(0)"), QStringLiteral(" 25"));
        QCOMPARE(p.text("EntireInterest"), QStringLiteral("$151,717.23"));
        QCOMPARE(p.workFile().summary->totalInterest, *Money::fromDecimalText("151717.2283"));

        // An extra payment of 10,000 with payment 25.
        p.box("e1(0)")->setText(QStringLiteral("10000"));
        p.pressUpdate();
        QCOMPARE(p.text("n1(0)"), QStringLiteral(" 25"));
        QCOMPARE(p.text("e1(0)"), QStringLiteral("$10,000.00"));
        QCOMPARE(p.workFile().records.back().number(), 273);
        const double saved = p.workFile().summary->interestSaved.toDouble();
        QVERIFY2(saved > 50800 && saved < 51000, qPrintable(QString::number(saved)));
        QCOMPARE(p.text("EntirePayment"), currency(p.workFile().summary->interestSaved));
        QVERIFY(p.toolbar("Undo1")->isEnabled());
        QVERIFY(p.menu("MUndo")->isEnabled());
        QVERIFY(p.button("Command4")->isEnabled());
        QVERIFY(!p.button("Command2")->isEnabled());

        // Undo with the window open: the same year, the previous figures.
        p.button("Command4")->click();
        Program::settle();
        QCOMPARE(p.text("n1(0)"), QStringLiteral(" 25"));
        QCOMPARE(p.text("e1(0)"), QStringLiteral("$0.00"));
        QCOMPARE(p.text("t1(5)"), interestBefore);
        QCOMPARE(p.text("EntireInterest"), QStringLiteral("$151,717.23"));
        QVERIFY(!p.toolbar("Undo1")->isEnabled());
        QVERIFY(!p.menu("MUndo")->isEnabled());
        QVERIFY(!p.button("Command4")->isEnabled());
        QVERIFY(!p.folder().hasUndoCopy());
        // A second Undo finds nothing.
        const std::string bytes = *p.folder().readWorkFile();
        p.window().openers().run(WindowCommand::Undo);
        Program::settle();
        QCOMPARE(*p.folder().readWorkFile(), bytes);
        QCOMPARE(p.text("n1(0)"), QStringLiteral(" 25"));
    }

    void biweeklyUpdate() {
        Program p(biweeklyLoan());
        QVERIFY(p.started());
        p.clickYear(3);
        // Two years of 26 payments come before it, so year 3 begins with payment 53.
        QCOMPARE(p.text("n1(0)"), QStringLiteral(" 53"));
        QCOMPARE(p.text("MPay"), QStringLiteral("$322.57"));
        p.box("e1(0)")->setText(QStringLiteral("10000"));
        // Update is started from the menu this time; the monthly test uses the toolbar and the
        // button in the window.
        p.menu("MUpdate")->trigger();
        Program::settle();
        QVERIFY(qobject_cast<Biweekly*>(p.view()));
        QCOMPARE(p.text("n1(0)"), QStringLiteral(" 53"));
        QCOMPARE(p.workFile().records.back().number(), 591);
        const double saved = p.workFile().summary->interestSaved.toDouble();
        QVERIFY2(saved > 51000 && saved < 51250, qPrintable(QString::number(saved)));
        QVERIFY(p.button("Command4")->isEnabled());
    }

    void updateWithAnUnreadableRateSaysSoAndKeepsTheEdits() {
        Program p(LoanSetup{.kind = QStringLiteral("Adjustable Rate")});
        QVERIFY(p.started());
        p.clickYear(2);
        // An empty rate is accepted by the box and only found to be unreadable by Update.
        p.box("IRate")->setText(QString());
        p.box("e1(1)")->setText(QStringLiteral("250"));
        const std::string bytes = *p.folder().readWorkFile();
        p.pressUpdate();
        QCOMPARE(p.platform().messages().size(), 1);
        QCOMPARE(*p.folder().readWorkFile(), bytes);
        // The text is still "250" and not "$250.00": the refused Update neither applied the edit
        // nor reformatted it.
        QCOMPARE(p.text("e1(1)"), QStringLiteral("250"));
        QVERIFY(!p.platform().isBusy());
    }

    // Texts the update used to drop or misapply: refused naming the box and
    // quoting the text, nothing written, the window keeps what was typed.
    void updateRefusesWhatItWouldMisapply_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("named");
        const QString nines(400, QLatin1Char('9'));
        QTest::newRow("negative extra") << "Fixed Rate" << 3 << "e1(0)"
                                        << "-50000"
                                        << "Extra Payment of payment 25";
        QTest::newRow("bracketed extra") << "Fixed Rate" << 3 << "e1(2)"
                                         << "($100.00)"
                                         << "Extra Payment of payment 27";
        QTest::newRow("400 nines of extra") << "Fixed Rate" << 3 << "e1(0)" << nines << "too large";
        QTest::newRow("zero payment") << "Fixed Rate" << 1 << "MPay"
                                      << "0"
                                      << "Payment must be more than zero";
        QTest::newRow("negative payment") << "Adjustable Rate" << 2 << "MPay"
                                          << "-5"
                                          << "Payment must be more than zero";
        QTest::newRow("biweekly payment too large") << "Biweekly" << 2 << "MPay" << nines << "too large";
    }

    void updateRefusesWhatItWouldMisapply() {
        QFETCH(QString, kind);
        QFETCH(int, year);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, named);
        Program p(LoanSetup{.kind = kind});
        p.clickYear(year);
        p.box(box)->setText(typed);
        const std::string bytes = *p.folder().readWorkFile();
        // Messages from opening the year are cleared, so exactly one message has to come from the
        // Update.
        p.platform().clearRecords();
        p.pressUpdate();
        QCOMPARE(p.platform().messages().size(), 1);
        const QString message = p.platform().messages().first().text;
        QVERIFY2(message.contains(named), qPrintable(message));
        // The quoted text is what was typed, all 400 digits of it in the long cases, and not a
        // number read from it.
        QVERIFY2(message.contains(QLatin1Char('"') + typed + QLatin1Char('"')), qPrintable(message));
        QCOMPARE(*p.folder().readWorkFile(), bytes);
        QCOMPARE(p.text(box), typed);
        // The undo copy may only be made once an Update is accepted. Made earlier, it would offer
        // an Undo of something that did not happen.
        QVERIFY(!p.folder().hasUndoCopy());
    }

    // A balance that grows past what an amount holds exactly: once the
    // growing balance is agreed to, the update is refused with one message,
    // nothing is written and the window keeps what was typed.
    void updateWhoseAmountsOverflowIsRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("rate");  // of the loan
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("newRate");  // typed into IRate, or empty
        QTest::addColumn<QString>("payment");
        QTest::newRow("adjustable at 900000 percent") << "Adjustable Rate"
                                                      << "7.5" << 3 << "900000"
                                                      << "$0.01";
        QTest::newRow("biweekly at 300 percent") << "Biweekly"
                                                 << "300" << 2 << ""
                                                 << "$1.00";
    }

    void updateWhoseAmountsOverflowIsRefused() {
        QFETCH(QString, kind);
        QFETCH(QString, rate);
        QFETCH(int, year);
        QFETCH(QString, newRate);
        QFETCH(QString, payment);
        Program p(LoanSetup{.rate = rate, .kind = kind});
        QVERIFY(p.started());
        p.clickYear(year);
        if (!newRate.isEmpty()) p.box("IRate")->setText(newRate);
        p.box("MPay")->setText(payment);
        const std::string bytes = *p.folder().readWorkFile();
        p.platform().clearRecords();
        p.platform().queueAnswer(MessageAnswer::Yes);  // let the balance grow
        p.pressUpdate();
        const QStringList texts = p.platform().messageTexts();
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts.last(), QStringLiteral("The schedule cannot be computed: with this rate and payment its "
                                              "amounts grow beyond what can be held exactly."));
        QCOMPARE(*p.folder().readWorkFile(), bytes);
        QVERIFY(!p.folder().hasUndoCopy());
        QCOMPARE(p.text("MPay"), payment);
        QVERIFY(!p.platform().isBusy());
    }

    // A payment below the first interest ($625.00) lets the balance grow: asked first.
    void paymentBelowTheInterestIsAskedAbout_data() {
        QTest::addColumn<int>("answer");
        // The answers are passed as plain integers and turned back into the enumeration in the
        // test.
        QTest::newRow("No") << int(MessageAnswer::No);
        QTest::newRow("closed") << int(MessageAnswer::Cancel);
        QTest::newRow("Yes") << int(MessageAnswer::Yes);
    }

    void paymentBelowTheInterestIsAskedAbout() {
        QFETCH(int, answer);
        Program p;
        p.clickYear(1);
        // The first interest is 100,000 x 0.075 / 12 = 625, so a payment of 100 leaves 525 of it
        // unpaid.
        p.box("MPay")->setText(QStringLiteral("$100.00"));
        const std::string bytes = *p.folder().readWorkFile();
        p.platform().clearRecords();
        p.platform().queueAnswer(MessageAnswer(answer));
        p.pressUpdate();
        QCOMPARE(p.platform().messages().size(), 1);
        const TestPlatform::MessageCall& asked = p.platform().messages().first();
        QCOMPARE(asked.buttons, MessageButtons::YesNo);
        QVERIFY2(asked.text.contains(QStringLiteral("Payment $100.00")), qPrintable(asked.text));
        QVERIFY2(asked.text.contains(QStringLiteral("interest of $625.00")), qPrintable(asked.text));
        // Closing the question counts as No: only an explicit Yes may write the file.
        if (MessageAnswer(answer) != MessageAnswer::Yes) {
            QCOMPARE(*p.folder().readWorkFile(), bytes);
            QCOMPARE(p.text("MPay"), QStringLiteral("$100.00"));
            return;
        }
        const LoanFile grown = p.workFile();
        QCOMPARE(grown.records.front().payment, Money::fromWhole(100));
        // With 525 of interest unpaid, the balance after the first payment is about 100,525 and so
        // above the amount borrowed.
        QVERIFY(grown.records.front().balance > Money::fromWhole(100000));
        QVERIFY(p.button("Command4")->isEnabled());
        QVERIFY(!p.platform().isBusy());
    }

    void undoThatCannotRenameSaysSoAndKeepsBothFiles() {
        Program p;
        QVERIFY(p.started());
        p.clickYear(2);
        p.box("e1(0)")->setText(QStringLiteral("5000"));
        p.pressUpdate();
        const std::string updated = *p.folder().readWorkFile();
        p.fs().refuseUndoRename = true;
        p.button("Command4")->click();
        Program::settle();
        QCOMPARE(p.platform().messageTexts(), QStringList{QStringLiteral("The disk refused the rename.")});
        QCOMPARE(*p.folder().readWorkFile(), updated);  // the work file is whole
        QVERIFY(p.folder().hasUndoCopy());
        QVERIFY(p.toolbar("Undo1")->isEnabled());  // the copy is still there to restore
        QCOMPARE(p.text("e1(0)"), QStringLiteral("$5,000.00"));
        p.fs().refuseUndoRename = false;
        p.button("Command4")->click();
        Program::settle();
        QCOMPARE(p.text("e1(0)"), QStringLiteral("$0.00"));
        QVERIFY(!p.toolbar("Undo1")->isEnabled());
    }

    void undoAfterCloseReloadsTheInputs() {
        Program p;
        QVERIFY(p.started());
        p.clickYear(4);
        p.box("e1(0)")->setText(QStringLiteral("5000"));
        p.pressUpdate();
        p.button("Command3")->click();
        Program::settle();
        // With the yearly window closed, Undo is still on offer from the toolbar. It restores the
        // file and the inputs but does not open a year.
        p.toolbar("Undo1")->trigger();
        Program::settle();
        QCOMPARE(p.view(), nullptr);
        QCOMPARE(p.workFile().records.size(), 360u);
        // The plain "100000" shows that the panel was filled again from the restored loan; an Undo
        // with the year still open leaves "$100,000.00" there.
        QCOMPARE(p.window().panel()->amount()->text(), QStringLiteral("100000"));
        QVERIFY(p.window().panel()->yearButton(30)->isEnabled());
        QVERIFY(!p.toolbar("Undo1")->isEnabled());
    }

    void undoAfterANewLoanCalculation() {
        Program p;
        QVERIFY(p.started());
        p.button("Command3")->click();
        Program::settle();
        InputPanel* panel = p.window().panel();
        panel->term()->setText(QStringLiteral("15"));
        p.window().newLoanCalculation();
        Program::settle();
        // The buttons follow the new term, so year 16 goes off with 15 years. After Undo the
        // buttons up to year 30 have to come back.
        QVERIFY(!panel->yearButton(16)->isEnabled());
        QVERIFY(p.menu("MUndo")->isEnabled());
        p.menu("MUndo")->trigger();
        Program::settle();
        QCOMPARE(p.view(), nullptr);
        QCOMPARE(panel->term()->text(), QStringLiteral("30"));
        QCOMPARE(panel->amount()->text(), QStringLiteral("100000"));
        QVERIFY(panel->yearButton(30)->isEnabled());
        // 30 years of 12 payments: the old schedule is back, and not just the old inputs.
        QCOMPARE(p.workFile().records.size(), 360u);
    }

    // Undo of a New Loan Calculation while a year of the new loan is shown:
    // the previous loan comes back whole, in the window of its own kind.
    void undoOfANewLoanWithAYearShownBringsThePreviousLoanBack_data() {
        QTest::addColumn<QString>("newKind");
        QTest::addColumn<QString>("newTerm");
        QTest::newRow("monthly loan replaced by a biweekly one") << "Biweekly"
                                                                 << "30";
        QTest::newRow("30-year loan replaced by a 15-year one") << "Fixed Rate"
                                                                << "15";
    }
    void undoOfANewLoanWithAYearShownBringsThePreviousLoanBack() {
        QFETCH(QString, newKind);
        QFETCH(QString, newTerm);
        Program p;  // 30 years, "Fixed Rate"
        QVERIFY(p.started());
        const std::string previous = *p.folder().readWorkFile();
        p.button("Command3")->click();
        Program::settle();
        InputPanel* panel = p.window().panel();
        panel->selectLoanType(loanKindFromText(newKind.toStdString()).value());
        panel->term()->setText(newTerm);
        p.window().newLoanCalculation();
        Program::settle();
        p.clickYear(3);
        QVERIFY(p.view());
        QVERIFY(!panel->yearButton(30)->isEnabled() || newKind == QStringLiteral("Biweekly"));

        p.button("Command4")->click();
        Program::settle();
        QCOMPARE(*p.folder().readWorkFile(), previous);
        QVERIFY(qobject_cast<YearItem*>(p.view()));
        QCOMPARE(p.text("n1(0)"), QStringLiteral(" 25"));  // year 3 of the monthly loan
        QCOMPARE(p.text("YearBar"), QStringLiteral("Year  3 --- Your Loan Will Be Paid Off In Year 30 (Nov. 2027)"));
        QCOMPARE(panel->loanType()->currentText(), QStringLiteral("Fixed Rate"));
        QCOMPARE(panel->term()->text(), QStringLiteral("30"));
        QVERIFY(panel->yearButton(30)->isEnabled());
        QVERIFY(!p.toolbar("Undo1")->isEnabled());
        QVERIFY(!p.button("Command4")->isEnabled());

        // An update now recomputes the previous loan, in its own dates and kind.
        p.box("e1(0)")->setText(QStringLiteral("10000"));
        p.pressUpdate();
        const LoanFile updated = p.workFile();
        QCOMPARE(updated.header.kind, StatedKind(LoanKind::Fixed));
        QCOMPARE(updated.records.back().number(), 273);
        for (std::size_t i = 1; i < updated.records.size(); ++i)
            QVERIFY(updated.records[i - 1].date < updated.records[i].date);
    }

    void undoOfAnUpdateLeavesTheInputsAsTheyAre() {
        Program p;
        QVERIFY(p.started());
        p.clickYear(3);
        InputPanel* panel = p.window().panel();
        const QString amount = panel->amount()->text();
        p.box("e1(0)")->setText(QStringLiteral("10000"));
        p.pressUpdate();
        p.button("Command4")->click();
        Program::settle();
        QCOMPARE(p.text("n1(0)"), QStringLiteral(" 25"));
        QCOMPARE(panel->amount()->text(), amount);  // "$100,000.00", not reloaded
    }

    void undoWhileTheNoticeIsShownOpensYearOne() {
        Program p(LoanSetup{.term = QStringLiteral("15")});
        QVERIFY(p.started());
        p.clickYear(2);
        p.box("e1(0)")->setText(QStringLiteral("90000"));
        p.pressUpdate();
        p.clickYear(10);
        QVERIFY(p.notice());
        p.window().openers().run(WindowCommand::Undo);
        Program::settle();
        QVERIFY(p.view());
        QCOMPARE(p.notice(), nullptr);
        QCOMPARE(p.text("n1(0)"), QStringLiteral(" 1"));
        QCOMPARE(p.workFile().records.size(), 180u);
    }

    // ---- a year change fills the open window in place -------------------------

    // Paging, a year button, This Year, Update and Undo give the window already
    // open new texts; it must then be just what a window opened afresh on that
    // year shows: unapplied edits gone, Update off, the focus and the scroll
    // position where a new window puts them, on top of the other child windows.
    void reusedWindowEqualsAFreshOne_data() {
        QTest::addColumn<bool>("biweekly");
        QTest::addColumn<QString>("step");
        for (const bool biweekly : {false, true})
            for (const char* step : {"page down", "page up", "last year", "year button", "year button over a chart",
                                     "F12", "update", "undo"})
                QTest::newRow(
                    qPrintable(QStringLiteral("%1, %2").arg(biweekly ? "biweekly" : "monthly", QLatin1String(step))))
                    << biweekly << QString::fromLatin1(step);
    }
    void reusedWindowEqualsAFreshOne() {
        QFETCH(bool, biweekly);
        QFETCH(QString, step);
        Program p(biweekly ? biweeklyLoan() : LoanSetup{});
        QVERIFY(p.started());
        p.clickYear(3);
        if (step == QLatin1String("undo")) {
            p.box("e1(0)")->setText(QStringLiteral("500"));
            p.pressUpdate();
        }
        // Unapplied edits; the focus in the box a new window focuses, its text
        // no longer selected; the rows scrolled before a year button.
        p.box("e1(0)")->setFocus();
        Program::settle();
        p.box("e1(0)")->deselect();
        p.box("e1(2)")->setText(QStringLiteral("250"));
        p.box("MPay")->setText(QStringLiteral("$800.00"));  // above the first interest: no question
        if (biweekly && step == QLatin1String("year button")) p.view()->setScrollValue(285);
        QVERIFY(p.toolbar("UpdateTable")->isEnabled());

        const QPointer<YearView> open = p.view();
        if (step == QLatin1String("page down")) {
            // Biweekly: to the foot of the rows, then the next year.
            for (int i = 0; i < (biweekly ? 3 : 1); ++i) p.key(Qt::Key_PageDown);
        } else if (step == QLatin1String("page up")) {
            if (biweekly) p.view()->setScrollValue(0);
            p.key(Qt::Key_PageUp);  // biweekly: the year before, at the foot of its rows
        } else if (step == QLatin1String("last year")) {
            p.key(Qt::Key_End, Qt::ControlModifier);
        } else if (step == QLatin1String("year button")) {
            p.clickYear(7);
        } else if (step == QLatin1String("year button over a chart")) {
            openOtherChild(p);
            p.clickYear(7);
        } else if (step == QLatin1String("F12")) {
            p.key(Qt::Key_F12);
        } else if (step == QLatin1String("update")) {
            p.box("e1(2)")->setFocus();
            p.pressUpdate();
        } else if (step == QLatin1String("undo")) {
            p.button("Command4")->click();
            Program::settle();
        }
        QVERIFY(open != nullptr && p.view() == open);  // filled in place, not built again
        const int before = p.view()->paymentsBefore();
        const int scroll = p.view()->scrollValue();
        const QStringList reused = shownState(p);

        // The same year in a window built afresh.
        emit p.window().session().aboutToChange(WorkFileChange::New);
        Program::settle();
        QCOMPARE(p.view(), nullptr);
        if (step == QLatin1String("year button over a chart")) openOtherChild(p);
        p.window().findChild<YearViews*>(QStringLiteral("YearViews"))->reopenYearView(before, scroll);
        Program::settle();
        QVERIFY(open == nullptr);
        QCOMPARE(reused, shownState(p));
    }

    // ---- speed (make bench-gui) ------------------------------------------------

    void yearChangeSpeed_data() {
        QTest::addColumn<bool>("biweekly");
        QTest::newRow("monthly") << false;
        QTest::newRow("biweekly") << true;
    }
    // One year change as the user waits for it: the key, what it queued
    // (closing, deleting, showing) and the window painted.
    void yearChangeSpeed() {
        // Skipped in an ordinary run; the timings are of use only when a benchmark is asked for.
        QUORVALE_SKIP_UNLESS_BENCHMARKING();
        QFETCH(bool, biweekly);
        Program p(biweekly ? biweeklyLoan() : LoanSetup{});
        QVERIFY(p.started());
        // A year in the middle of the loan, so there is a year to go to in both directions.
        p.clickYear(10);
        // The direction alternates, so the window moves between years 10 and 11 and never runs
        // into an end of the loan, however many rounds are measured. For a biweekly loan the rows
        // are first set to the end they have to leave by, so each key press changes the year
        // instead of scrolling.
        bool forward = true;
        QBENCHMARK {
            // Biweekly: two scroll steps and then the year; count the year change.
            if (biweekly) p.view()->setScrollValue(forward ? 4000 : 0);
            QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_PageDown : Qt::Key_PageUp);
            Program::settle();
            p.view()->repaint();
            forward = !forward;
        }
        Program::settle();
    }

    // The floors beside it: plain Qt widgets of the same numbers and kinds,
    // given new texts and painted (bareQtRefill) or closed, built again,
    // filled and painted (bareQtRebuild). bench/yearchange.py reports the ratios.
    void bareQtRefill_data() { yearChangeSpeed_data(); }
    // Takes the same rows as yearChangeSpeed, so each timing stands beside its counterpart of the
    // same kind.
    void bareQtRefill() { bareQtYearChange(false); }
    void bareQtRebuild_data() { yearChangeSpeed_data(); }
    void bareQtRebuild() { bareQtYearChange(true); }

    void updateSpeed_data() { yearChangeSpeed_data(); }
    // Measures a whole Update, from the edit to the painted window, including the writing of the
    // files.
    void updateSpeed() {
        QUORVALE_SKIP_UNLESS_BENCHMARKING();
        QFETCH(bool, biweekly);
        Program p(biweekly ? biweeklyLoan() : LoanSetup{});
        QVERIFY(p.started());
        p.clickYear(3);
        // The amount alternates between 100 and 101, so every round makes a real change and finds
        // Update turned on.
        int n = 0;
        QBENCHMARK {
            p.box("e1(1)")->setText(QString::number(100 + (n++ % 2)));
            p.button("Command2")->click();
            p.view()->repaint();
        }
        Program::settle();
    }
};

void YearViewsTest::bareQtYearChange(bool rebuild) {
    QUORVALE_SKIP_UNLESS_BENCHMARKING();
    QFETCH(bool, biweekly);
    // The widgets of YearItem and Biweekly: labels (the cells, captions and
    // totals), the extra payment boxes with IRate and MPay, four buttons.
    const int rows = biweekly ? kBiweeklyRows : kMonthlyRows;
    BareWindow bare(5 * rows + 25, rows + 2, 4);
    int round = 0;
    QBENCHMARK {
        if (rebuild) bare.rebuild(++round);
        else bare.refill(++round);
        Program::settle();
        bare.content()->repaint();
    }
    Program::settle();
}

QTEST_MAIN(YearViewsTest)
#include "YearViewsTest.moc"
