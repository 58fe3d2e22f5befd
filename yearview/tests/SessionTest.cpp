// SPDX-License-Identifier: GPL-3.0-or-later
// The current loan's session: every writer of the work file closes the views
// of the old schedule first and leaves Undo as the change calls for; every
// command state follows from the facts; a control's command that throws is
// one message and the program goes on.

#include "ProgramFixture.h"

#include "yearview/CompareOptions.h"
#include "yearview/ExtraPaymentPlan.h"
#include "yearview/StatementCheckDialog.h"
#include "yearview/YearlyTotals.h"

#include <QSpinBox>
#include <QToolButton>

#include <functional>
#include <stdexcept>

using namespace quorvale;
using namespace quorvale::testing;

namespace {

// The example loan with the plan, totals and compare windows installed too.
class SessionProgram : public Program {
public:
    SessionProgram() {
        installPlanWindows(window(), window().openers());
        installCompareWindow(window(), window().openers());
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    std::string workBytes() { return folder().readWorkFile().value_or(""); }
    YearlyTotals* totals() { return window().findChild<YearlyTotals*>(); }
    QToolButton* toolButton(const char* key) {
        for (QToolButton* b : window().toolbar()->findChildren<QToolButton*>())
            if (b->defaultAction() == toolbar(key)) return b;
        return nullptr;
    }
    // Save As to a file of the test folder: the loan as it stands, as a loan file.
    QString saveLoanFile(const QString& name) {
        QString file = path(name);
        platform().queueSaveFile(file);
        menu("MSaveAS")->trigger();
        settle();
        return file;
    }
    void edit(const QString& text = QStringLiteral("100")) {
        box(QStringLiteral("e1(0)"))->setText(text);
        settle();
    }

private:
    QTemporaryDir dir_;
};

// What the test knows of the facts, step by step, without asking the program.
struct Facts {
    bool windowOpen = true;  // the start shows This Year
    bool edited = false;
    bool undo = false;
};

// Every action's and button's state against the rule computed from the facts.
[[nodiscard]] bool statesFollow(SessionProgram& p, const Facts& facts, const QString& step) {
    const auto check = [&step](bool shown, bool expected, const char* what) {
        if (shown == expected) return true;
        qWarning("after %s: %s is %s", qPrintable(step), what, shown ? "enabled" : "disabled");
        return false;
    };
    bool ok = check(p.view() != nullptr, facts.windowOpen, "the yearly window (open)");
    ok = check(p.menu("MUndo")->isEnabled(), facts.undo, "MUndo") && ok;
    ok = check(p.toolButton("Undo1")->isEnabled(), facts.undo, "Undo1") && ok;
    ok = check(p.menu("MUpdate")->isEnabled(), facts.edited, "MUpdate") && ok;
    ok = check(p.toolButton("UpdateTable")->isEnabled(), facts.edited, "UpdateTable") && ok;
    ok = check(p.menu("MNewLoan")->isEnabled(), !facts.windowOpen, "MNewLoan") && ok;
    ok = check(p.toolButton("NewLoan")->isEnabled(), !facts.windowOpen, "NewLoan") && ok;
    ok = check(p.window().panel()->loanType()->isEnabled(), !facts.windowOpen, "LoanType") && ok;
    if (p.view() != nullptr) {
        ok = check(p.button(QStringLiteral("Command4"))->isEnabled(), facts.undo, "Command4") && ok;
        ok = check(p.button(QStringLiteral("Command2"))->isEnabled(), facts.edited, "Command2") && ok;
    }
    // Undo is offered only with a copy to go back to.
    if (facts.undo) ok = check(p.folder().hasUndoCopy(), true, "the undo copy (present)") && ok;
    return ok;
}

// Runs one step and moves the facts as the step does.
[[nodiscard]] bool runStep(SessionProgram& p, const QString& step, Facts& facts, const QString& loanFile) {
    if (step.startsWith(QLatin1String("year "))) {
        p.clickYear(step.mid(5).toInt());
        facts.windowOpen = true;
        facts.edited = false;
    } else if (step == QLatin1String("edit")) {
        p.edit();
        facts.edited = true;
    } else if (step == QLatin1String("update")) {
        p.pressUpdate();
        facts.edited = false;
        facts.undo = true;
    } else if (step == QLatin1String("undo")) {
        if (p.view() != nullptr) p.button(QStringLiteral("Command4"))->click();
        else p.menu("MUndo")->trigger();
        Program::settle();
        facts.edited = false;
        facts.undo = false;
    } else if (step == QLatin1String("close")) {
        p.button(QStringLiteral("Command3"))->click();
        Program::settle();
        facts = {false, false, facts.undo};
    } else if (step == QLatin1String("open file")) {
        if (facts.undo) p.platform().queueAnswer(MessageAnswer::No);  // the save prompt
        p.platform().queueOpenFile(loanFile);
        p.menu("MOpen")->trigger();
        Program::settle();
        facts = {false, false, false};
    } else if (step == QLatin1String("save")) {
        p.saveLoanFile(QStringLiteral("saved.qvr"));
        facts.undo = false;
    } else {
        qWarning("no step %s", qPrintable(step));
        return false;
    }
    return true;
}

// A view of the schedule, as the work file's writer meets it.
struct AtTheWrite {
    bool seen = false;
    bool fileAsBefore = false;
    bool totalsOpen = false;
    bool yearWindowOpen = false;
};

}  // namespace

class SessionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useWindowsFace(); }

    void commandStatesFollowTheFacts_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("edit, update, undo, close") << QStringList{"year 3", "edit", "update", "undo", "close"};
        QTest::newRow("edits go with a closed window")
            << QStringList{"year 3", "edit", "close", "year 5", "edit", "update", "save"};
        QTest::newRow("undo from another year, then a file")
            << QStringList{"edit", "update", "year 4", "edit", "undo", "open file", "year 2"};
        QTest::newRow("undo with no window")
            << QStringList{"year 1", "edit", "update", "close", "undo", "year 6", "edit"};
        QTest::newRow("a file ends the history")
            << QStringList{"year 2", "edit", "update", "close", "open file", "year 3", "edit", "update"};
    }

    void commandStatesFollowTheFacts() {
        QFETCH(QStringList, steps);
        SessionProgram p;
        QVERIFY(p.started());
        const QString loanFile = p.path(QStringLiteral("home.qvr"));
        QVERIFY(p.folder().saveWorkFileTo(toPath(loanFile)).ok());
        p.platform().clearRecords();
        Facts facts;
        QVERIFY(statesFollow(p, facts, QStringLiteral("the start")));
        for (const QString& step : steps) {
            QVERIFY(runStep(p, step, facts, loanFile));
            QVERIFY2(statesFollow(p, facts, step), qPrintable(step));
        }
        // Nothing but the save prompts of Open.
        QStringList said = p.platform().messageTexts();
        said.removeAll(QStringLiteral("Save Changes ?"));
        QCOMPARE(said, QStringList());
    }

    // Each writer of the work file: the views of the old schedule are closed
    // when the file is still as it was, and Undo is right afterwards.
    void everyWriterClosesTheViewsFirst_data() {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<bool>("undoAfter");
        QTest::addColumn<bool>("yearWindowStays");  // the writer shows its year itself
        QTest::newRow("new loan") << "new loan" << true << false;
        QTest::newRow("update") << "update" << true << true;
        QTest::newRow("plan apply") << "plan apply" << true << true;
        QTest::newRow("use this option") << "use this option" << true << true;
        QTest::newRow("use the statement's balance") << "use the statement's balance" << true << true;
        QTest::newRow("undo") << "undo" << false << true;
        QTest::newRow("open") << "open" << false << false;
        QTest::newRow("handed-over file") << "handed-over file" << false << false;
        QTest::newRow("new") << "new" << true << false;  // New leaves the undo copy offered
    }

    void everyWriterClosesTheViewsFirst() {
        QFETCH(QString, writer);
        QFETCH(bool, undoAfter);
        QFETCH(bool, yearWindowStays);
        SessionProgram p;
        QVERIFY(p.started());
        const QString loanFile = p.path(QStringLiteral("home.qvr"));
        QVERIFY(p.folder().saveWorkFileTo(toPath(loanFile)).ok());
        // An update first, so that Undo and New have something to take back.
        if (writer == QLatin1String("undo") || writer == QLatin1String("new")) {
            p.edit();
            p.pressUpdate();
        }
        if (writer == QLatin1String("new loan")) {
            p.button(QStringLiteral("Command3"))->click();  // New Loan needs no yearly window
            Program::settle();
        }
        if (writer == QLatin1String("update")) p.edit();
        p.menu("MYearlyTotals")->trigger();
        Program::settle();
        QVERIFY(p.totals() != nullptr && p.totals()->isVisible());
        const bool yearWindowBefore = p.view() != nullptr;

        const std::string before = p.workBytes();
        AtTheWrite seen;
        QObject::connect(&p.window().session(), &LoanSession::aboutToChange, &p.window(), [&] {
            if (seen.seen) return;
            seen = {true, p.workBytes() == before, p.totals() != nullptr && p.totals()->isVisible(),
                    p.view() != nullptr && p.view()->isVisible()};
        });
        p.platform().clearRecords();
        if (writer == QLatin1String("new loan")) {
            p.platform().queueAnswer(MessageAnswer::No);  // a save prompt, if one comes
            p.menu("MNewLoan")->trigger();
        } else if (writer == QLatin1String("update")) {
            p.pressUpdate();
        } else if (writer == QLatin1String("plan apply")) {
            p.menu("MExtraPlan")->trigger();
            auto* plan = p.window().findChild<ExtraPaymentPlan*>();
            QVERIFY(plan != nullptr);
            plan->firstBox()->setText(QStringLiteral("13"));
            plan->amountBox()->setText(QStringLiteral("$200.00"));
            plan->waitForPreview();
            Program::settle();
            plan->waitForPreview();
            QVERIFY(plan->applyButton()->isEnabled());
            plan->applyButton()->click();
        } else if (writer == QLatin1String("use this option")) {
            p.menu("MCompare")->trigger();
            auto* compare = p.window().findChild<CompareOptions*>();
            QVERIFY(compare != nullptr);
            compare->atBox()->setValue(60);
            Program::settle();
            compare->useButton(1)->click();  // the shorter loan: applied to the work file
        } else if (writer == QLatin1String("use the statement's balance")) {
            p.menu("MCheckStatement")->trigger();
            auto* check = p.window().findChild<StatementCheckDialog*>();
            QVERIFY(check != nullptr);
            // The lender's balance after payment 12 (engine/tests/lender/lender_schedule.py).
            check->dateBox()->setText(QStringLiteral("12/1/1998"));
            check->balanceBox()->setText(QStringLiteral("99,078.23"));
            check->checkButton()->click();
            QVERIFY(check->useButton()->isEnabled());
            check->useButton()->click();
        } else if (writer == QLatin1String("undo")) {
            p.button(QStringLiteral("Command4"))->click();
        } else if (writer == QLatin1String("open")) {
            p.platform().queueOpenFile(loanFile);
            p.menu("MOpen")->trigger();
        } else if (writer == QLatin1String("handed-over file")) {
            p.window().openHandedOverFile(loanFile);
        } else if (writer == QLatin1String("new")) {
            p.platform().queueAnswer(MessageAnswer::No);  // the save prompt
            p.menu("MNew")->trigger();
        }
        Program::settle();

        QVERIFY(seen.seen);
        QVERIFY2(seen.fileAsBefore, "the views heard of the change after the write");
        QVERIFY2(!seen.totalsOpen, "the yearly totals were open at the write");
        if (!yearWindowStays) QVERIFY2(!seen.yearWindowOpen, "the yearly window was open at the write");
        QVERIFY(p.totals() == nullptr);
        // Open takes the same loan back and New Loan computes it again from the same inputs.
        if (writer != QLatin1String("open") && writer != QLatin1String("handed-over file") &&
            writer != QLatin1String("new loan"))
            QVERIFY(p.workBytes() != before);
        if (yearWindowStays) QCOMPARE(p.view() != nullptr, yearWindowBefore);
        QCOMPARE(p.window().session().undoAvailable(), undoAfter);
        QCOMPARE(p.menu("MUndo")->isEnabled(), undoAfter);
        QCOMPARE(p.platform().messageTexts().filter(QStringLiteral("could not")), QStringList());
    }

    // A window's own button runs its command as a menu entry does: what the
    // command throws is one message, nothing is written, and the next press runs.
    void aThrowingCommandFromAWindowButtonIsOneMessage() {
        SessionProgram p;
        QVERIFY(p.started());
        p.clickYear(3);
        p.edit();
        const std::string before = p.workBytes();
        bool stuck = true;
        QObject::connect(&p.window().session(), &LoanSession::aboutToChange, &p.window(), [&stuck] {
            if (stuck) throw std::runtime_error("a view would not close");
        });
        p.platform().clearRecords();
        p.pressUpdate();
        QCOMPARE(p.platform().messageTexts(),
                 QStringList{QStringLiteral("The command could not be completed: a view would not close")});
        QCOMPARE(p.workBytes(), before);
        QVERIFY(p.view() != nullptr && p.button(QStringLiteral("Command2"))->isEnabled());  // edits kept

        stuck = false;
        p.pressUpdate();
        QVERIFY(p.workBytes() != before);
        QCOMPARE(p.platform().messages().size(), 1);
        QVERIFY(p.button(QStringLiteral("Command4"))->isEnabled());
    }
};

QTEST_MAIN(SessionTest)
#include "SessionTest.moc"
