// SPDX-License-Identifier: GPL-3.0-or-later
// What a new user met in the yearly windows and the document commands: a
// damaged loan file, Undo after Open, the command states after Open, a click
// into a box, the focus after paging and the paid-off notice.

#include "ProgramFixture.h"

#include <QScrollBar>

using namespace quorvale;
using namespace quorvale::testing;

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True when the file opened and write() took every byte. Truncate matters when a shorter, cut
// version replaces the work file: no old tail may remain.
bool writeFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QString folderPath(Program& p, const char* name) {
    return QString::fromStdString((p.folder().folder() / name).string());
}

// The work file's loan under another description, as a loan file of its own.
QByteArray otherLoan(Program& p, const char* description) {
    // Works on a copy of the loan, so the work file on disk keeps its own description and the two
    // files differ in their bytes.
    LoanFile file = p.workFile();
    file.header.name = description;
    return QByteArray::fromStdString(writeLoanFile(file));
}

// The user types into the focused box one key at a time.
void typeKeys(const QString& text) {
    // The focused widget is looked up again for each key, because handling one key may move the
    // focus. Some widget must have the focus before the call.
    for (const QChar c : text) {
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
        Program::settle();
    }
}

// Tests implications, not equalities: Update may be off while a yearly window is open, and an undo
// copy may exist while Undo is off. Only the window's own button and the menu entry have to agree
// exactly.
bool actionsFollowTheScreen(Program& p) {
    const bool yearWindowOpen = p.view() != nullptr;
    // Update only with an open yearly window; New Loan only without one.
    if (p.menu("MUpdate")->isEnabled() && !yearWindowOpen) return false;
    if (p.toolbar("UpdateTable")->isEnabled() && !yearWindowOpen) return false;
    if (yearWindowOpen && p.button("Command2")->isEnabled() != p.menu("MUpdate")->isEnabled()) return false;
    if (p.menu("MUndo")->isEnabled() && !p.folder().hasUndoCopy()) return false;
    return true;
}

}  // namespace

class OpenAndEditingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useWindowsFace(); }  // the faces the program uses

    // ---- damaged loan files ---------------------------------------------------

    void openOfADamagedFileKeepsTheLoanTheYearAndTheFiles_data() {
        // The sign picks the kind of cut: a negative value keeps that many bytes from the start
        // (-5000 keeps the first 5000), a positive one removes that many from the end.
        QTest::addColumn<int>("dropped");
        QTest::addColumn<QString>("reason");
        QTest::newRow("cut at 5000 bytes") << -5000 << QStringLiteral("Payment 62: The file ends early");
        QTest::newRow("last 120 bytes gone") << 120 << QStringLiteral("The file ends early");
    }
    void openOfADamagedFileKeepsTheLoanTheYearAndTheFiles() {
        QFETCH(int, dropped);
        QFETCH(QString, reason);
        Program p;
        QVERIFY(p.started());
        p.clickYear(3);
        const QByteArray work = fileBytes(folderPath(p, "workfile.dat"));
        // The list gets known content before its snapshot, so an Open that entered the damaged
        // file there would change the bytes compared below.
        QVERIFY(p.folder().writeList({"/loans/home.qvr", std::nullopt, std::nullopt}).ok());
        const QByteArray list = fileBytes(folderPath(p, "quorva.lst"));
        const QString cut = folderPath(p, "cut.qvr");
        QVERIFY(writeFileBytes(cut, dropped < 0 ? work.left(-dropped) : work.left(work.size() - dropped)));

        // The file name is queued before the trigger, because the command asks the platform for it
        // while it runs.
        p.platform().queueOpenFile(cut);
        p.menu("MOpen")->trigger();
        Program::settle();
        QCOMPARE(p.platform().messages().size(), 1);
        const QStringList lines = p.platform().messageTexts().first().split('\n');
        QCOMPARE(lines.value(0), QStringLiteral("The file is not a valid Loan File."));
        QVERIFY2(lines.value(1).startsWith(reason), qPrintable(lines.value(1)));
        QCOMPARE(fileBytes(folderPath(p, "workfile.dat")), work);
        QCOMPARE(fileBytes(folderPath(p, "quorva.lst")), list);
        QCOMPARE(p.window().panel()->loanFileName()->text(), QString());
        QVERIFY(p.view() != nullptr);
        // The yearly window still shows year 3, whose first payment is (3 - 1) * 12 + 1 = 25.
        QCOMPARE(p.text("n1(0)"), QStringLiteral(" 25"));
    }

    void aYearThatCannotBeReadSaysWhy() {
        Program p;
        QVERIFY(p.started());
        const QByteArray work = fileBytes(folderPath(p, "workfile.dat"));
        // The file is damaged after the program has started, so the start succeeds and the year
        // click is what meets the short file.
        QVERIFY(writeFileBytes(folderPath(p, "workfile.dat"), work.left(work.size() - 120)));
        p.platform().clearRecords();
        p.clickYear(5);
        QCOMPARE(p.platform().messages().size(), 1);
        const QString text = p.platform().messageTexts().first();
        QVERIFY2(text.startsWith("The year cannot be shown"), qPrintable(text));
        QVERIFY2(text.contains("The file is not a valid Loan File.\nThe file ends early"), qPrintable(text));
        // The failure path has to end the busy state as well, or the program would stay busy after
        // the message.
        QVERIFY(!p.platform().isBusy());
        // This Year reads the same damaged file and has to report it too, which brings the count
        // from one to two.
        p.window().findChild<QAction*>("ThisYear")->trigger();
        QCOMPARE(p.platform().messages().size(), 2);
    }

    // ---- Open ends the undo history ------------------------------------------

    void undoAfterOpenHasNothingToBringBack() {
        Program p;
        QVERIFY(p.started());
        const QString home = folderPath(p, "home.qvr");
        QVERIFY(p.folder().saveWorkFileTo(toPath(home)).ok());
        p.clickYear(3);
        p.box("e1(0)")->setText(QStringLiteral("5000"));
        p.button("Command2")->click();
        Program::settle();
        QVERIFY(p.menu("MUndo")->isEnabled());
        QVERIFY(p.folder().hasUndoCopy());

        const QString adj = folderPath(p, "adj.qvr");
        const QByteArray adjBytes = otherLoan(p, "Adjusted");
        QVERIFY(writeFileBytes(adj, adjBytes));
        p.platform().queueAnswer(MessageAnswer::No);  // no save of the updated Home loan
        p.platform().queueOpenFile(adj);
        p.menu("MOpen")->trigger();
        Program::settle();
        QCOMPARE(p.window().panel()->loanFileName()->text(), adj);
        QVERIFY(!p.menu("MUndo")->isEnabled());
        QVERIFY(!p.toolbar("Undo1")->isEnabled());
        QVERIFY(!p.folder().hasUndoCopy());

        p.menu("MUndo")->trigger();  // a shortcut would not reach a disabled action; the command itself does nothing
        Program::settle();
        QCOMPARE(fileBytes(folderPath(p, "workfile.dat")), adjBytes);
        QCOMPARE(p.window().panel()->loanName()->text(), QStringLiteral("Adjusted"));
    }

    // ---- command states follow the screen ------------------------------------

    void updateGoesOffWhenOpenOrNewClosesTheYearlyWindow_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("Open") << QStringLiteral("MOpen");
        QTest::newRow("New") << QStringLiteral("MNew");
        // "notice" names no action; it selects the branch below that gets rid of the yearly window
        // by a year click.
        QTest::newRow("a year beyond the payoff") << QStringLiteral("notice");
    }
    void updateGoesOffWhenOpenOrNewClosesTheYearlyWindow() {
        QFETCH(QString, command);
        Program p;
        QVERIFY(p.started());
        const QString other = folderPath(p, "other.qvr");
        QVERIFY(writeFileBytes(other, otherLoan(p, "Other")));
        p.clickYear(3);
        p.box("e1(0)")->setFocus();
        Program::settle();
        typeKeys(QStringLiteral("7"));
        // One typed digit is enough to switch Update on. It must be on at this point for the later
        // checks to prove that closing the window switched it off.
        QVERIFY(p.menu("MUpdate")->isEnabled());
        QVERIFY(p.toolbar("UpdateTable")->isEnabled());
        QVERIFY(actionsFollowTheScreen(p));

        if (command == QStringLiteral("notice")) {
            // Only 10 years of schedule: year 12 shows the paid-off notice.
            LoanFile file = p.workFile();
            // Year 12 would begin with payment (12 - 1) * 12 + 1 = 133, past the 120 records kept.
            // The shortened file has to be on disk before the click, which reads the schedule from
            // there.
            file.records.resize(120);
            QVERIFY(writeFileBytes(folderPath(p, "workfile.dat"), QByteArray::fromStdString(writeLoanFile(file))));
            p.clickYear(12);
            QVERIFY(p.notice() != nullptr);
        } else {
            p.platform().queueAnswer(MessageAnswer::No);
            p.platform().queueOpenFile(other);
            p.window().findChild<QAction*>(command)->trigger();
            Program::settle();
        }
        QVERIFY(p.view() == nullptr);
        QVERIFY(!p.menu("MUpdate")->isEnabled());
        QVERIFY(!p.toolbar("UpdateTable")->isEnabled());
        QVERIFY(actionsFollowTheScreen(p));
        // Ctrl+T reaches nothing.
        QTest::keyClick(&p.window(), Qt::Key_T, Qt::ControlModifier);
        Program::settle();
        QVERIFY(p.platform().messages().isEmpty());
    }

    // ---- a click into a box ---------------------------------------------------

    void clickIntoAnUneditedBoxSelectsItsWholeText_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::newRow("e1 of payment 25") << QStringLiteral("e1(0)") << QStringLiteral("10000");
        QTest::newRow("e1 of payment 30") << QStringLiteral("e1(5)") << QStringLiteral("250");
        QTest::newRow("MPay") << QStringLiteral("MPay") << QStringLiteral("800");
        QTest::newRow("main window p") << QStringLiteral("p") << QStringLiteral("90000");
        QTest::newRow("main window r") << QStringLiteral("r") << QStringLiteral("6.25");
    }
    void clickIntoAnUneditedBoxSelectsItsWholeText() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        Program p;
        QVERIFY(p.started());
        p.clickYear(3);
        // The search goes through all descendants of the main window, so it finds the boxes of the
        // yearly child window as well as the main window's own inputs.
        QLineEdit* edit = p.window().findChild<QLineEdit*>(box);
        QVERIFY(edit != nullptr);
        // A box that already has the focus is left as it is; the others get it as the Tab key
        // would give it, which has to select their text.
        if (!edit->hasFocus()) {
            edit->setFocus(Qt::TabFocusReason);
            Program::settle();
        }
        QVERIFY(edit->hasSelectedText());
        // The click lands at the box's left edge, before the currency sign.
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(3, edit->height() / 2));
        Program::settle();
        // A plain QLineEdit would drop the selection on a click and place the caret. Here the
        // whole text has to stay selected, so that typing replaces it and no digit lands in front
        // of the currency sign.
        QCOMPARE(edit->selectedText(), edit->text());
        typeKeys(typed);
        QCOMPARE(edit->text(), typed);
        QCOMPARE(p.platform().beeps(), 0);

        // Once edited, a click places the caret; a digit the filter must take
        // back out (before the "$") is answered with a beep.
        edit->setText(QStringLiteral("$1.00"));
        // setText() clears the modified flag, so it is set by hand afterwards. With the two calls
        // swapped the box would count as unedited and the click would select everything.
        edit->setModified(true);
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(3, edit->height() / 2));
        Program::settle();
        edit->setCursorPosition(0);
        typeKeys(QStringLiteral("5"));
        QCOMPARE(edit->text(), QStringLiteral("$1.00"));
        QCOMPARE(p.platform().beeps(), 1);
    }

    // ---- Biweekly: the focus follows the paging -------------------------------

    void biweeklyPagingKeepsTheFocusInView() {
        Program p(biweeklyLoan());
        QVERIFY(p.started());
        p.clickYear(5);
        QCOMPARE(QApplication::focusWidget(), p.box("e1(0)"));
        p.key(Qt::Key_PageDown);
        QCOMPARE(p.view()->scrollValue(), 2850);
        QCOMPARE(QApplication::focusWidget(), p.box("e1(10)"));  // the first row in view
        typeKeys(QStringLiteral("777"));
        QCOMPARE(p.box("e1(10)")->text(), QStringLiteral("777"));
        QCOMPARE(p.box("e1(0)")->text(), QStringLiteral("$0.00"));

        p.key(Qt::Key_PageDown);
        QCOMPARE(p.view()->scrollValue(), 4000);
        QCOMPARE(QApplication::focusWidget(), p.box("e1(15)"));  // row 14 lies under the header strip
        p.key(Qt::Key_PageUp);
        QCOMPARE(p.view()->scrollValue(), 580);
        QCOMPARE(QApplication::focusWidget(), p.box("e1(3)"));
        p.key(Qt::Key_PageUp);
        QCOMPARE(p.view()->scrollValue(), 0);
        QCOMPARE(QApplication::focusWidget(), p.box("e1(3)"));  // still in view: it stays
        QCOMPARE(p.text("n1(0)"), QStringLiteral(" 105"));      // the year stayed

        // The scroll bar's page step does the same.
        auto* bar = p.view()->findChild<QScrollBar*>("VScroll1");
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        Program::settle();
        QCOMPARE(p.view()->scrollValue(), 2850);
        QCOMPARE(QApplication::focusWidget(), p.box("e1(10)"));
    }

    // ---- the paid-off notice --------------------------------------------------

    void paidOffNoticeShowsItsWholeText_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("payments");
        QTest::addColumn<QString>("date");
        // Payment n falls n months after the start date. 289 payments from August 28, 1997 are 24
        // years and one month, which gives September 28, 2021; 336 from December 31, 1997 are
        // exactly 28 years.
        QTest::newRow("September 28") << QStringLiteral("08/28/1997") << 289 << QStringLiteral("September 28, 2021");
        QTest::newRow("May 1") << QStringLiteral("04/01/1997") << 133 << QStringLiteral("May 1, 2008");
        QTest::newRow("December 31") << QStringLiteral("12/31/1997") << 336 << QStringLiteral("December 31, 2025");
    }
    void paidOffNoticeShowsItsWholeText() {
        QFETCH(QString, start);
        QFETCH(int, payments);
        QFETCH(QString, date);
        LoanSetup setup;
        setup.start = start;
        Program p(setup);
        QVERIFY(p.started());
        LoanFile file = p.workFile();
        // The schedule is cut after the wanted payment and its balance set to zero, so the loan
        // ends on the row's date. Year 30 would begin with payment 349, past the longest row's
        // 336, so the click brings the notice.
        file.records.resize(static_cast<std::size_t>(payments));
        file.records.back().balance = Money{};
        QVERIFY(writeFileBytes(folderPath(p, "workfile.dat"), QByteArray::fromStdString(writeLoanFile(file))));
        p.clickYear(30);
        PaidOff* notice = p.notice();
        QVERIFY(notice != nullptr);
        QVERIFY2(notice->text().endsWith(date), qPrintable(notice->text()));
        auto* label = notice->findChild<QLabel*>("LabPaidOff");
        QMdiArea* area = p.window().childArea();
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        // The notice's parent is its MDI child window, whose geometry is measured in the area's
        // viewport; its right edge has to stay inside.
        QVERIFY(notice->parentWidget()->geometry().right() < area->viewport()->width());
        // The whole text fits the label (wrapped where needed) and the label the notice.
        QVERIFY(label->heightForWidth(label->width()) <= label->height());
        const QRect textRect =
            label->fontMetrics().boundingRect(label->rect(), Qt::TextWordWrap | Qt::AlignCenter, label->text());
        // Wrapping breaks between words, so a single word wider than the label would still stick
        // out. The height check above would not catch that.
        QVERIFY(textRect.width() <= label->width());
        QVERIFY(notice->rect().contains(label->geometry()));
        // Centred.
        QVERIFY(std::abs(label->geometry().center().x() - notice->width() / 2) <= 2);
    }

    void paidOffNoticeWrapsWhereOneLineDoesNotFit() {
        const QString text = QStringLiteral("Your Loan Has Been Paid Off In Year 24,  September 28, 2021");
        PaidOff notice(text, {}, 300);
        auto* label = notice.findChild<QLabel*>("LabPaidOff");
        const int lineHeight = label->fontMetrics().lineSpacing();
        QVERIFY(label->height() >= 2 * lineHeight);  // two lines or more
        QVERIFY(label->heightForWidth(label->width()) <= label->height());
        QVERIFY(notice.width() <= 300);
        QVERIFY(notice.rect().contains(label->geometry()));
        QCOMPARE(notice.text(), text);
    }
};

// Supplies main() with a QApplication. The .moc include has to follow because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(OpenAndEditingTest)
#include "OpenAndEditingTest.moc"
