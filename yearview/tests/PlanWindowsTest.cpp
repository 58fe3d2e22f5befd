// SPDX-License-Identifier: GPL-3.0-or-later
// The Extra Payment Plan dialog and the Yearly Totals window inside the real
// main window, on the scripted platform, with the example loan.

#include "engine/ExtraPlan.h"
#include "engine/NewLoan.h"
#include "mainwindow/DocumentCommands.h"
#include "mainwindow/InputPanel.h"
#include "mainwindow/MDIForm1.h"
#include "ui/Conversions.h"
#include "ui/Fonts.h"
#include "ui/testing/TestChecks.h"
#include "ui/testing/TestPlatform.h"
#include "yearview/ExtraPaymentPlan.h"
#include "yearview/StatementCheckDialog.h"
#include "yearview/YearItem.h"
#include "yearview/YearViews.h"
#include "yearview/YearlyTotals.h"

#include "ExampleLoanProgram.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace quorvale;

namespace {

// 100,000 at 7.5 percent for 30 years (or `years`) from 11/10/1997, today 11/10/1997.
class Program : public testing::ExampleLoanProgram {
public:
    explicit Program(const char* years = "30") : ExampleLoanProgram(years) {}

    ExtraPaymentPlan* dialog() const { return find<ExtraPaymentPlan>(); }
    StatementCheckDialog* statementCheck() const { return find<StatementCheckDialog>(); }
    YearlyTotals* totals() const { return find<YearlyTotals>(); }
    QString label(const char* name) const {
        auto* l = dialog() ? dialog()->findChild<QLabel*>(QLatin1String(name)) : nullptr;
        return l ? l->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
    }
};

}  // namespace

class PlanWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useWindowsFace(); }  // the faces the program uses

    // The preview is computed off the user-interface thread: however the
    // typing and the computing interleave, what it shows at the end is the
    // plan of the fields as they last stand, the same as computed at once.
    void previewInTheBackgroundFollowsTheLastFields() {
        Program p;
        p.action("MExtraPlan")->trigger();
        ExtraPaymentPlan* dialog = p.dialog();
        QVERIFY(dialog != nullptr);
        Program::retype(dialog->firstBox(), QStringLiteral("13"));
        for (const char* amount : {"50", "150", "1000", "300"}) {
            Program::retype(dialog->amountBox(), QLatin1String(amount));
            QCoreApplication::processEvents();  // starts a preview, or marks the running one stale
        }
        Program::settle();
        QVERIFY(!dialog->previewPending());
        const QStringList shown = {p.label("PayoffPlan"), p.label("SavedPlan"), p.label("MonthsDifference")};
        dialog->refreshPreview();
        QCOMPARE((QStringList{p.label("PayoffPlan"), p.label("SavedPlan"), p.label("MonthsDifference")}), shown);
        QVERIFY(!shown.front().isEmpty());
        dialog->reject();
        Program::settle();
    }

    // $200 with every payment from payment 13: the preview follows the typing,
    // Apply writes the plan as one step, Undo takes all of it back.
    void previewApplyAndUndo() {
        Program p;
        const std::string original = p.workFile();
        QVERIFY(p.action("MExtraPlan")->isEnabled());
        p.action("MExtraPlan")->trigger();
        ExtraPaymentPlan* dialog = p.dialog();
        QVERIFY(dialog != nullptr);
        QVERIFY(dialog->isModal());
        QCOMPARE(dialog->firstBox()->text(), QStringLiteral("1"));  // the next payment due on 11/10/1997

        Program::retype(dialog->firstBox(), QStringLiteral("13"));
        QVERIFY(dialog->previewPending());  // recomputed once the typing has been handled
        Program::settle();
        QVERIFY(!dialog->previewPending());
        QCOMPARE(p.label("PayoffNow"), QStringLiteral("Nov. 2027 (payment 360)"));
        QCOMPARE(p.label("PayoffPlan"), QStringLiteral("Jul. 2014 (payment 200)"));
        // One saving, the difference of the two interest figures beside it
        // (151,717.2283 less 76,790.3213, the records' sums).
        QCOMPARE(p.label("InterestNow"), QStringLiteral("$151,717.23"));
        QCOMPARE(p.label("InterestPlan"), QStringLiteral("$76,790.32"));
        QCOMPARE(p.label("InterestSaved"), QStringLiteral("$74,926.91"));
        QCOMPARE(p.label("MonthsDifference"), QStringLiteral("160 months sooner"));

        // A refused plan names its field and cannot be applied.
        Program::retype(dialog->amountBox(), QStringLiteral("-5"));
        Program::settle();
        QCOMPARE(p.label("PlanMessage"), QStringLiteral("Amount: The Amount cannot be negative; \"-5\" was entered."));
        QCOMPARE(p.label("PayoffPlan"), QString());
        QVERIFY(!dialog->applyButton()->isEnabled());
        Program::retype(dialog->amountBox(), QStringLiteral("$200.00"));
        Program::settle();
        QVERIFY(dialog->applyButton()->isEnabled());
        QCOMPARE(p.workFile(), original);  // the preview writes nothing

        QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
        Program::settle();
        QVERIFY(p.dialog() == nullptr);
        QCOMPARE(p.chartsClosed, 1);
        const auto expected = applyPlan(
            readLoanFile(original).value(),
            [] {
                ExtraPlanInputs in;
                in.amount = "200";
                in.first = "13";
                return in;
            }(),
            p.window().inputs(), LocaleRules(), toEngineDate(p.platform().today()));
        QVERIFY(expected.ok());
        QCOMPARE(p.workFile(), writeLoanFile(expected.value().file));
        QCOMPARE(p.undoCopy(), original);  // one undo step: the file before the plan
        QVERIFY(p.view() != nullptr);
        QCOMPARE(p.view()->firstPaymentNumberText(), QStringLiteral(" 13"));  // year 2, the first year touched
        QVERIFY(p.action("MUndo")->isEnabled());

        p.action("MUndo")->trigger();
        Program::settle();
        QCOMPARE(p.workFile(), original);
        QVERIFY(!p.action("MUndo")->isEnabled());
        QVERIFY(p.view() != nullptr);
        QCOMPARE(p.view()->firstPaymentNumberText(), QStringLiteral(" 13"));
    }

    // Extras typed into the yearly window and never updated: Apply asks first,
    // and No keeps both the typing and the file.
    void applyAsksBeforeDiscardingUnappliedEdits() {
        Program p;
        const std::string original = p.workFile();
        QVERIFY(p.view() != nullptr);
        QLineEdit* extra = p.view()->findChild<QLineEdit*>(QStringLiteral("e1(3)"));
        Program::retype(extra, QStringLiteral("500"));
        Program::settle();
        QVERIFY(p.window().updatePending());
        p.action("MExtraPlan")->trigger();
        QVERIFY(p.dialog() != nullptr);
        p.platform().queueAnswer(MessageAnswer::No);
        QTest::mouseClick(p.dialog()->applyButton(), Qt::LeftButton);
        Program::settle();
        QCOMPARE(p.platform().messages().size(), 1);
        QCOMPARE(p.platform().messages().first().text, ExtraPaymentPlan::kUnappliedEditsQuestion);
        QCOMPARE(p.platform().messages().first().buttons, MessageButtons::YesNo);
        QVERIFY(p.dialog() != nullptr);  // still open, nothing written
        QCOMPARE(p.workFile(), original);
        QCOMPARE(extra->text(), QStringLiteral("500"));

        p.platform().queueAnswer(MessageAnswer::Yes);
        QTest::mouseClick(p.dialog()->applyButton(), Qt::LeftButton);
        Program::settle();
        QVERIFY(p.dialog() == nullptr);
        QVERIFY(p.workFile() != original);
        QVERIFY(!p.window().updatePending());
    }

    // Once a year from payment 350 (year 30): the payment of the year and the
    // month follow the first payment, and the plan is no refusal.
    void onceAYearStartsAtTheFirstPayment() {
        Program p;
        p.action("MExtraPlan")->trigger();
        ExtraPaymentPlan* dialog = p.dialog();
        QVERIFY(dialog != nullptr);
        Program::retype(dialog->firstBox(), QStringLiteral("350"));
        dialog->findChild<QRadioButton*>(QStringLiteral("EveryYear"))->click();
        Program::settle();
        QCOMPARE(dialog->findChild<QSpinBox*>(QStringLiteral("PlanPaymentOfYear"))->value(), 2);  // 350 = 29 x 12 + 2
        // Payment 350 falls on 01/10/2027 (payment 1 on 12/10/1997).
        QCOMPARE(dialog->findChild<QComboBox*>(QStringLiteral("PlanMonth"))->currentIndex(), 0);
        QCOMPARE(p.label("PlanMessage"), QString());
        QVERIFY(dialog->applyButton()->isEnabled());
    }

    void cancelChangesNothing() {
        Program p;
        const std::string original = p.workFile();
        p.action("MExtraPlan")->trigger();
        QVERIFY(p.dialog() != nullptr);
        // The amount is typed and its preview computed before Cancel, so the test covers a plan
        // that was ready to be applied and not just an untouched dialog.
        Program::retype(p.dialog()->amountBox(), QStringLiteral("5000"));
        Program::settle();
        QTest::mouseClick(p.dialog()->findChild<QPushButton*>(QStringLiteral("PlanCancel")), Qt::LeftButton);
        Program::settle();
        QVERIFY(p.dialog() == nullptr);
        QCOMPARE(p.workFile(), original);
        QCOMPARE(p.chartsClosed, 0);
        QVERIFY(!p.action("MUndo")->isEnabled());
    }

    void yearlyTotalsCopyAndExport() {
        Program p;
        QVERIFY(p.action("MYearlyTotals")->isEnabled());
        p.action("MYearlyTotals")->trigger();
        YearlyTotals* totals = p.totals();
        QVERIFY(totals != nullptr);
        QCOMPARE(totals->table()->rowCount(), 31);  // calendar years 1997 to 2027
        QCOMPARE(totals->table()->item(0, 0)->text(), QStringLiteral("1997"));
        QCOMPARE(totals->table()->item(0, 2)->text(), QStringLiteral("$625.00"));

        totals->setGrouping(TotalsBy::AnniversaryYear);
        QCOMPARE(totals->table()->rowCount(), 30);
        QTest::mouseClick(totals->findChild<QPushButton*>(QStringLiteral("CopyTotals")), Qt::LeftButton);
        const QString copied = QApplication::clipboard()->text();
        QVERIFY2(
            copied.startsWith(QStringLiteral("Loan Year\tPayments\tInterest\tPrincipal\tExtra\tTotal Paid\tBalance\n"
                                             "1\t12\t7468.74\t921.83\t0.00\t8390.57\t99078.17\n")),
            qPrintable(copied));

        QTemporaryDir out;
        const QString csv = out.filePath(QStringLiteral("totals.csv"));
        p.platform().queueSaveFile(csv);
        QTest::mouseClick(totals->findChild<QPushButton*>(QStringLiteral("ExportCsv")), Qt::LeftButton);
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(
            file.readAll().startsWith("Loan Year,Payments,Interest,Principal,Extra,Total Paid,Balance\r\n"
                                      "1,12,7468.7397,921.8343,0,8390.574,99078.1657\r\n"));

        // A command that rewrites the work file closes the totals with the charts.
        emit p.window().session().aboutToChange(WorkFileChange::Update);
        Program::settle();
        QVERIFY(p.totals() == nullptr);
    }

    void theCommandsNeedALoadedLoan() {
        Program p;
        p.window().disableYearButtons();  // as New leaves the window
        QVERIFY(!p.action("MExtraPlan")->isEnabled());
        QVERIFY(!p.action("MYearlyTotals")->isEnabled());
        p.window().enableYearButtons();
        QVERIFY(p.action("MExtraPlan")->isEnabled());
        QVERIFY(p.action("MYearlyTotals")->isEnabled());
    }

    // ---- speed (make bench-gui) ------------------------------------------------

    // A keystroke in the plan's Amount box on the longest loan (2,730 years),
    // as the user waits for it: the key and what it queued. The preview it
    // starts is computed on a thread of its own; planPreviewSpeed is that
    // computation done at once, for comparison.
    void planKeystrokeSpeed() {
        QUORVALE_SKIP_UNLESS_BENCHMARKING();
        Program p("2730");
        p.action("MExtraPlan")->trigger();
        ExtraPaymentPlan* dialog = p.dialog();
        QVERIFY(dialog != nullptr);
        Program::retype(dialog->firstBox(), QStringLiteral("13"));
        Program::retype(dialog->amountBox(), QStringLiteral("0"));
        Program::settle();
        bool grow = true;
        QBENCHMARK {
            QTest::keyClick(dialog->amountBox(), grow ? Qt::Key_5 : Qt::Key_Backspace);
            for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
            grow = !grow;
        }
        Program::settle();
        dialog->reject();
        Program::settle();
    }

    void planPreviewSpeed() {
        QUORVALE_SKIP_UNLESS_BENCHMARKING();
        Program p("2730");
        p.action("MExtraPlan")->trigger();
        ExtraPaymentPlan* dialog = p.dialog();
        QVERIFY(dialog != nullptr);
        Program::retype(dialog->firstBox(), QStringLiteral("13"));
        Program::retype(dialog->amountBox(), QStringLiteral("0"));
        Program::settle();
        QCOMPARE(p.label("PlanMessage"), QString());  // a plan, not a refusal
        QCOMPARE(p.label("PayoffNow"), QStringLiteral("Nov. 4727 (payment 32760)"));
        QCOMPARE(p.label("PayoffPlan"), p.label("PayoffNow"));  // $0 a payment: every year updated, none shorter
        QBENCHMARK { dialog->refreshPreview(); }
        dialog->reject();
        Program::settle();
    }

    // The lender's balance after payment 12 (99,078.23, from
    // engine/tests/lender/lender_schedule.py): the cents rule set is marked,
    // and Use writes the lender's schedule as one undoable step.
    void statementCheckFindsTheRulesAndUsesTheBalance() {
        Program p;
        const std::string original = p.workFile();
        QVERIFY(p.action("MCheckStatement")->isEnabled());
        p.action("MCheckStatement")->trigger();
        StatementCheckDialog* dialog = p.statementCheck();
        QVERIFY(dialog != nullptr);
        QVERIFY(dialog->isModal());
        QVERIFY(!dialog->useButton()->isEnabled());
        QTest::keyClicks(dialog->dateBox(), QStringLiteral("12/1/1998"));
        QTest::keyClicks(dialog->balanceBox(), QStringLiteral("99,078.23"));
        dialog->checkButton()->click();
        QVERIFY(p.platform().messages().isEmpty());
        QVERIFY(dialog->figures()->text().contains(QStringLiteral("Payment 12 on 11/10/1998")));
        QVERIFY(dialog->figures()->text().contains(QStringLiteral("a difference of $0.06")));
        QTableWidget* table = dialog->ruleSets();
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("exact"));
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("$99,078.17"));
        QCOMPARE(table->item(1, 1)->text(), QStringLiteral("$99,078.23"));
        QVERIFY(table->item(1, 3)->text().contains(QStringLiteral("matches")));
        QVERIFY(dialog->useButton()->isEnabled());

        dialog->useButton()->click();
        Program::settle();
        QVERIFY(p.statementCheck() == nullptr);
        const auto used = readLoanFile(p.workFile());
        QVERIFY(used.ok());
        QVERIFY(!used.value().rules.isExact());
        QCOMPARE(used.value().records.at(11).balance.fileText(), std::string("99078.23"));
        QCOMPARE(p.undoCopy(), original);  // one step: Undo brings back the schedule before it
        QVERIFY(p.view() != nullptr);
        QCOMPARE(p.view()->firstPaymentNumberText(), QStringLiteral(" 1"));
        QVERIFY(p.action("MUndo")->isEnabled());
        p.action("MUndo")->trigger();
        Program::settle();
        QCOMPARE(p.workFile(), original);
    }

    // Extras typed into the yearly window and never updated: Use the
    // statement's balance asks first, and No keeps both the typing and the file.
    void statementUseAsksBeforeDiscardingUnappliedEdits() {
        Program p;
        const std::string original = p.workFile();
        QVERIFY(p.view() != nullptr);
        QLineEdit* extra = p.view()->findChild<QLineEdit*>(QStringLiteral("e1(3)"));
        Program::retype(extra, QStringLiteral("500"));
        Program::settle();
        QVERIFY(p.window().updatePending());
        p.action("MCheckStatement")->trigger();
        StatementCheckDialog* dialog = p.statementCheck();
        QVERIFY(dialog != nullptr);
        QTest::keyClicks(dialog->dateBox(), QStringLiteral("12/1/1998"));
        QTest::keyClicks(dialog->balanceBox(), QStringLiteral("99,078.23"));  // as in the test above
        dialog->checkButton()->click();
        QVERIFY(dialog->useButton()->isEnabled());
        p.platform().queueAnswer(MessageAnswer::No);
        dialog->useButton()->click();
        Program::settle();
        QCOMPARE(p.platform().messages().size(), 1);
        QCOMPARE(p.platform().messages().first().text, StatementCheckDialog::kUnappliedEditsQuestion);
        QCOMPARE(p.platform().messages().first().buttons, MessageButtons::YesNo);
        QVERIFY(p.statementCheck() != nullptr);  // still open, nothing written
        QCOMPARE(p.workFile(), original);
        QCOMPARE(extra->text(), QStringLiteral("500"));

        p.platform().queueAnswer(MessageAnswer::Yes);
        dialog->useButton()->click();
        Program::settle();
        QVERIFY(p.statementCheck() == nullptr);
        QVERIFY(p.workFile() != original);
    }

    // A refusal names the box and keeps the dialog; a changed box needs a new check.
    void statementCheckRefusalsNameTheBox() {
        Program p;
        p.action("MCheckStatement")->trigger();
        StatementCheckDialog* dialog = p.statementCheck();
        QVERIFY(dialog != nullptr);
        QTest::keyClicks(dialog->dateBox(), QStringLiteral("1/1/1990"));
        QTest::keyClicks(dialog->balanceBox(), QStringLiteral("5"));
        dialog->checkButton()->click();
        QCOMPARE(p.platform().messages().size(), 1);
        QVERIFY(p.platform().messages().back().text.contains(QStringLiteral("Statement Date")));
        QVERIFY(!dialog->useButton()->isEnabled());
        Program::retype(dialog->dateBox(), QStringLiteral("1/1/2000"));
        Program::retype(dialog->balanceBox(), QStringLiteral("lots"));
        dialog->checkButton()->click();
        QCOMPARE(p.platform().messages().size(), 2);
        QVERIFY(p.platform().messages().back().text.contains(QStringLiteral("Statement Balance")));
        QCOMPARE(dialog->focusWidget(), static_cast<QWidget*>(dialog->balanceBox()));
        Program::retype(dialog->balanceBox(), QStringLiteral("90000"));
        dialog->checkButton()->click();
        QVERIFY(dialog->useButton()->isEnabled());
        QTest::keyClicks(dialog->balanceBox(), QStringLiteral("1"));
        QVERIFY(!dialog->useButton()->isEnabled());
        dialog->reject();
        Program::settle();
    }
};

QTEST_MAIN(PlanWindowsTest)
#include "PlanWindowsTest.moc"
