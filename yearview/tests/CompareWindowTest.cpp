// SPDX-License-Identifier: GPL-3.0-or-later
// The Compare Options window inside the real main window, on the scripted
// platform, with the example loan: the figures follow the boxes, a refusal
// names the option and its box, Use this option applies a shorter loan as one
// undoable step and saves a refinance as a file of its own.

#include "engine/Compare.h"
#include "engine/NewLoan.h"
#include "mainwindow/MDIForm1.h"
#include "ui/Conversions.h"
#include "ui/Fonts.h"
#include "ui/testing/TestPlatform.h"
#include "yearview/CompareOptions.h"
#include "yearview/ExtraPaymentPlan.h"
#include "yearview/YearView.h"
#include "yearview/YearViews.h"

#include "ExampleLoanProgram.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace quorvale;

namespace {

// 100,000 at 7.5 percent for 30 years from 11/10/1997.
class ComparingProgram : public testing::ExampleLoanProgram {
public:
    ComparingProgram() : ExampleLoanProgram("30", Windows::PlansAndCompare) {}

    CompareOptions* dialog() const { return find<CompareOptions>(); }
    QString message() const {
        auto* l = dialog() ? dialog()->findChild<QLabel*>(QStringLiteral("CompareMessage")) : nullptr;
        return l ? l->text() : QStringLiteral("<no message>");
    }
    // The window after payment 60, the three options as it opens with them.
    CompareOptions* openAfter60() {
        action("MCompare")->trigger();
        CompareOptions* d = dialog();
        if (d) {
            d->atBox()->setValue(60);
            settle();
        }
        return d;
    }
};

enum FigureRow { Payment, PaidOffIn, Payments, Interest, UpFront, TotalPaid, Saving, BreakEven };

}  // namespace

class CompareWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useWindowsFace(); }

    // The figures of engine/tests/compare_seed.py, as the window shows them.
    void figuresFollowTheBoxes() {
        ComparingProgram p;
        QVERIFY(p.action("MCompare")->isEnabled());
        CompareOptions* d = p.openAfter60();
        QVERIFY(d != nullptr);
        QCOMPARE(d->kindBox(0)->currentText(), QStringLiteral("Refinance"));
        QCOMPARE(d->kindBox(1)->currentText(), QStringLiteral("Lump sum, shorter loan"));
        QCOMPARE(d->kindBox(2)->currentText(), QStringLiteral("Lump sum, lower payment"));
        QCOMPARE(d->findChild<QLabel*>(QStringLiteral("CompareBalance"))->text(),
                 QStringLiteral("Balance after payment 60 (November 10, 2002): <b>$94,617.44</b>"));
        QCOMPARE(d->figureText(TotalPaid, 0), QStringLiteral("$209,764.35"));
        QCOMPARE(d->figureText(TotalPaid, 1), QStringLiteral("$185,886.45"));
        QCOMPARE(d->figureText(Saving, 1), QStringLiteral("$23,877.90"));
        QCOMPARE(d->figureText(BreakEven, 1), QStringLiteral("payment 26"));
        QCOMPARE(d->figureText(Saving, 2), QStringLiteral("$41,040.79 (largest)"));
        QCOMPARE(d->figureText(Payment, 3), QStringLiteral("$625.32"));
        QCOMPARE(d->figureText(BreakEven, 3), QStringLiteral("payment 1"));
        // The saving shown is the difference of the two totals shown.
        QCOMPARE(d->figureText(TotalPaid, 2), QStringLiteral("$168,723.56"));

        // The costs added to the loan: no money up front, a later break-even.
        QTest::mouseClick(d->findChild<QCheckBox*>(QStringLiteral("CompareCostsAdded1")), Qt::LeftButton);
        QVERIFY(d->previewPending());
        ComparingProgram::settle();
        QCOMPARE(d->figureText(UpFront, 1), QStringLiteral("$0.00"));
        QVERIFY(d->figureText(BreakEven, 1) != QStringLiteral("payment 26"));

        // A column set to None shows nothing and is not counted.
        d->kindBox(2)->setCurrentIndex(0);
        ComparingProgram::settle();
        QCOMPARE(d->figureText(Payment, 3), QString());
        QCOMPARE(d->comparison()->options.size(), 3u);
        QVERIFY(!d->useButton(2)->isEnabled());

        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("CompareCopy")), Qt::LeftButton);
        const QString copied = QApplication::clipboard()->text();
        QVERIFY2(copied.startsWith(QStringLiteral("After payment 60 (November 10, 2002)\t$94,617.44\n"
                                                  "\tKeep\tRefinance\tLump sum, shorter loan\n"
                                                  "Payment\t$699.21\t$628.95\t$699.21\n")),
                 qPrintable(copied));
    }

    // A refusal names the option and its box; the other options stay shown.
    void refusalsNameTheOptionAndTheBox() {
        ComparingProgram p;
        CompareOptions* d = p.openAfter60();
        QVERIFY(d != nullptr);
        ComparingProgram::retype(d->amountBox(1), QStringLiteral("200000"));
        ComparingProgram::settle();
        QCOMPARE(p.message(), QStringLiteral("Option 2, Lump sum: The Lump sum $200,000.00 is more than the balance "
                                             "$94,617.44 after payment 60."));
        QCOMPARE(d->figureText(Payment, 2), QString());
        QVERIFY(!d->useButton(1)->isEnabled());
        // Without the shorter loan the refinance saves the most.
        QCOMPARE(d->figureText(Saving, 1), QStringLiteral("$23,877.90 (largest)"));
        QVERIFY(d->useButton(0)->isEnabled());

        ComparingProgram::retype(d->rateBox(0), QStringLiteral("-"));
        ComparingProgram::settle();
        QVERIFY2(p.message().startsWith(QStringLiteral("Option 1, New rate (%): ")), qPrintable(p.message()));
        ComparingProgram::retype(d->amountBox(1), QStringLiteral("10000"));
        ComparingProgram::retype(d->rateBox(0), QStringLiteral("6"));
        ComparingProgram::settle();
        QCOMPARE(p.message(), QString());
    }

    // A shorter loan is applied as one step; Undo takes all of it back.
    void useTheShorterLoanAndUndo() {
        ComparingProgram p;
        const std::string original = p.workFile();
        CompareOptions* d = p.openAfter60();
        QVERIFY(d != nullptr);
        const std::string expected = writeLoanFile(d->comparison()->options[2].file);
        QTest::mouseClick(d->useButton(1), Qt::LeftButton);
        ComparingProgram::settle();
        QVERIFY(p.dialog() == nullptr);
        QCOMPARE(p.chartsClosed, 1);
        QCOMPARE(p.workFile(), expected);
        QCOMPARE(p.undoCopy(), original);
        QVERIFY(p.view() != nullptr);
        QCOMPARE(p.view()->firstPaymentNumberText(), QStringLiteral(" 61"));  // year 6, where the lump sum is
        QVERIFY(p.action("MUndo")->isEnabled());

        p.action("MUndo")->trigger();
        ComparingProgram::settle();
        QCOMPARE(p.workFile(), original);
        QVERIFY(!p.action("MUndo")->isEnabled());
    }

    // Extras typed into the yearly window and never updated: Use this option
    // asks first, and No keeps both the typing and the file.
    void useAsksBeforeDiscardingUnappliedEdits() {
        ComparingProgram p;
        const std::string original = p.workFile();
        QVERIFY(p.view() != nullptr);
        QLineEdit* extra = p.view()->findChild<QLineEdit*>(QStringLiteral("e1(3)"));
        ComparingProgram::retype(extra, QStringLiteral("500"));
        ComparingProgram::settle();
        QVERIFY(p.window().updatePending());
        CompareOptions* d = p.openAfter60();
        QVERIFY(d != nullptr);
        p.platform().queueAnswer(MessageAnswer::No);
        QTest::mouseClick(d->useButton(1), Qt::LeftButton);
        ComparingProgram::settle();
        QCOMPARE(p.platform().messages().size(), 1);
        QCOMPARE(p.platform().messages().first().text, CompareOptions::kUnappliedEditsQuestion);
        QCOMPARE(p.platform().messages().first().buttons, MessageButtons::YesNo);
        QVERIFY(p.dialog() != nullptr);  // still open, nothing written
        QCOMPARE(p.workFile(), original);
        QCOMPARE(extra->text(), QStringLiteral("500"));

        p.platform().queueAnswer(MessageAnswer::Yes);
        QTest::mouseClick(d->useButton(1), Qt::LeftButton);
        ComparingProgram::settle();
        QVERIFY(p.dialog() == nullptr);
        QVERIFY(p.workFile() != original);
    }

    // A refinance is saved through Save As as another loan; the current loan stays.
    void useTheRefinanceSavesANewLoanFile() {
        ComparingProgram p;
        const std::string original = p.workFile();
        CompareOptions* d = p.openAfter60();
        QVERIFY(d != nullptr);
        QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("refinanced.qvr"));
        p.platform().queueSaveFile(file);
        QTest::mouseClick(d->useButton(0), Qt::LeftButton);
        ComparingProgram::settle();
        QVERIFY(p.dialog() != nullptr);
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const auto read = readLoanFile(saved.readAll().toStdString());
        QVERIFY(read.ok());
        QCOMPARE(read->header.name, std::string("Home: refinanced after payment 60 at 6% for 25 years"));
        QCOMPARE(read->header.amount, *Money::fromDecimalText("94617.437"));
        QCOMPARE(writeLoanFile(*read), writeLoanFile(d->comparison()->options[1].file));
        QCOMPARE(p.workFile(), original);
        QCOMPARE(p.chartsClosed, 0);
        QVERIFY(!p.action("MUndo")->isEnabled());
        QVERIFY2(p.message().startsWith(QStringLiteral("Saved as ")), qPrintable(p.message()));

        // Export CSV writes the figures with exact decimals.
        const QString csv = out.filePath(QStringLiteral("compare.csv"));
        p.platform().queueSaveFile(csv);
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("CompareExportCsv")), Qt::LeftButton);
        QFile exported(csv);
        QVERIFY(exported.open(QIODevice::ReadOnly));
        QVERIFY(exported.readAll().contains("refinance,609.6215,2027-11-10,300,88268.9938,185886.45,23877.9,26\r\n"));
    }
};

QTEST_MAIN(CompareWindowTest)
#include "CompareWindowTest.moc"
