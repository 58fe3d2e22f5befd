// SPDX-License-Identifier: GPL-3.0-or-later
// Help and information: the instructions window, the disclaimer, the readme,
// the web site and the About window, with the shell and message boxes scripted.

#include "engine/NewLoan.h"
#include "help/HelpCommands.h"
#include "help/Instruction.h"
#include "help/frmInfo.h"
#include "ui/Fonts.h"
#include "ui/Twips.h"
#include "ui/WebSite.h"
#include "ui/testing/FakeMainWindow.h"
#include "ui/testing/TestChecks.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

using namespace quorvale;

namespace {

// Goes through UTF-16 so that a folder name with non-ASCII letters survives the change from a
// filesystem path to QString.
QString readmePath(FakeMainWindow& main) {
    return QString::fromStdU16String(main.programFolder().readmeFile().u16string());
}

// Looks a button up by object name. A missing one ends the whole run with its name, so callers can
// use the result without a null check.
QPushButton* button(QWidget* window, const char* name) {
    auto* b = window->findChild<QPushButton*>(QString::fromLatin1(name));
    if (b == nullptr) qFatal("no button %s", name);
    return b;
}

}  // namespace

class HelpTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { useWindowsFace(); }  // the faces the program uses
    void instructionTextTopToBottom();
    void instructionClosesOnABackgroundClick();
    void instructionClosesOnOk();
    void instructionIsModalAndCentred();
    void disclaimerIsAPlainMessageWithTheApplicationTitle();
    void readmeIsWrittenWhenMissingAndOpenedThroughTheShell();
    void readmeSaysWhatABiweeklyLoanDoes();
    void existingReadmeIsKept();
    void webSiteOpensThroughTheShell();
    void aboutWindowTextsAndButtons();
    void aboutIsABorderlessChildAtTheTopLeft();
    void aboutOpensWithOkReadyForEnter();
};

void HelpTest::instructionTextTopToBottom() {
    FakeMainWindow main;
    Instruction window(main);
    // The last line is long: one literal written over three source lines.
    const char* const updateNote =
        "Note: The <Update> button does not change the amortization table before the current year but set the "
        "future interest rate and monthly payment to the same as the current year.  The \"Interest Saved\" is "
        "calculated by comparing the interests with and without extra payments.";
    const QStringList expected = {
        "How To Do A Fixed Rate or Biweekly Loan Calculation",
        "1. Select \"Fixed Rate\" or \"Biweekly\" in the Loan Type box.",
        "2. Input Amount of Loan, Starting Interest Rate, Starting Date, and Term.",
        "Note: Double click in the Starting Date box will put today's date in the box.",
        "3. Input any other information in Loan Description for you to identify the loan.",
        "4. Do the calculation by click the <New Loan Calculation>       button.",
        "5. You can now view amortization table by clicking a numeric button.",
        "Note: Click anywhere below the numeric buttons brings this year's amortization table.",
        "How to Do An Adjustable Rate Loan Calculation",
        "1. Do the same as in a fixed rate loan calculation, but select \"Adjustable Rate\".",
        "2. Go to the amortiztion table of a particular year by clicking a numeric button.",
        "3. Change the interest rate.  If your monthly is different from what it calculated for you,",
        "  you may manually input the  new monthly payment.",
        "4. Click the <Update> button to update the loan amortization table.",
        "How To Do A Loan With Extra Payments",
        "1. Go to the amortization table of a particular year by clicking a numeric button.",
        "2. Input extra payments in the amortization table.",
        "3. Click <Update> to update the loan amortization table.",
        updateNote,
        "How To Do It With The Keyboard",
    };
    QCOMPARE(window.lines().mid(0, expected.size()), expected);
    QStringList keys;
    for (const char* line : Instruction::kKeyboardLines) keys << QString::fromUtf8(line);
    QCOMPARE(window.lines().mid(expected.size()), keys);
    // Each key that stands for a click is named there.
    for (const char* key : {"F6", "Ctrl+;", "Ctrl+D", "Ctrl+Z", "Ctrl+Shift+S", "F1", "Page Up"})
        QVERIFY2(keys.join(QLatin1Char(' ')).contains(QLatin1String(key)), key);
    QCOMPARE(window.windowTitle(), QStringLiteral("Quorvale Instruction"));

    // Notes in colour, headings on grey, the tool's picture beside its line.
    auto labelWith = [&](const QString& text) -> QLabel* {
        for (QLabel* l : window.findChildren<QLabel*>())
            if (l->text() == text) return l;
        return nullptr;
    };
    QLabel* blueNote = labelWith(expected[3]);
    QLabel* redNote = labelWith(QString::fromLatin1(updateNote));
    QLabel* heading = labelWith(expected[0]);
    QVERIFY(blueNote && redNote && heading);
    QCOMPARE(blueNote->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QCOMPARE(redNote->palette().color(QPalette::WindowText), QColor(Qt::red));
    QVERIFY(heading->autoFillBackground());
    QCOMPARE(heading->frameShape(), QFrame::Box);
    auto* picture = window.findChild<QLabel*>("NewLoanPicture");
    QVERIFY(picture != nullptr);
    QVERIFY(!picture->pixmap().isNull());
    QVERIFY(window.font().bold());

    // Everything fits the window.
    window.show();
    for (QLabel* l : window.findChildren<QLabel*>())
        QVERIFY2(window.rect().contains(l->geometry()), qPrintable(l->text()));
    QVERIFY(window.rect().contains(button(&window, "Command1")->geometry()));
}

void HelpTest::instructionClosesOnABackgroundClick() {
    FakeMainWindow main;
    WindowOpeners openers;
    installHelpWindows(main, openers);
    bool sawIt = false;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<Instruction*>(QApplication::activeModalWidget());
        if (window == nullptr) return;
        sawIt = true;
        // A click on empty background near the bottom left corner.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(3, window->height() - 3));
    });
    openers.run(WindowCommand::Instruction);  // returns once the window has closed
    QVERIFY(sawIt);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void HelpTest::instructionClosesOnOk() {
    FakeMainWindow main;
    Instruction window(main);
    QTimer::singleShot(0, [&] { QTest::mouseClick(button(&window, "Command1"), Qt::LeftButton); });
    QCOMPARE(window.exec(), int(QDialog::Accepted));
    QCOMPARE(button(&window, "Command1")->text(), QStringLiteral("&OK"));
}

void HelpTest::instructionIsModalAndCentred() {
    FakeMainWindow main;
    // A screen of 1024 x 768 pixels at 15 twips a pixel. Set before the window is built, because
    // the constructor reads the screen size when it centres itself.
    main.testPlatform.setScreenSizeTwips({1024 * 15, 768 * 15});
    Instruction window(main);
    QVERIFY(window.isModal());
    // The given size is only a lower limit; wider fonts or longer wrapped text may make the window
    // larger.
    QVERIFY(window.width() >= twips(8610));
    QVERIFY(window.height() >= twips(5910));
    // Worked out from the actual size. A window of 574 x 394 would stand at 225, 187.
    QCOMPARE(window.pos(), QPoint((1024 - window.width()) / 2, (768 - window.height()) / 2));
    QCOMPARE(window.palette().color(QPalette::Window), QColor(Qt::white));
}

void HelpTest::disclaimerIsAPlainMessageWithTheApplicationTitle() {
    FakeMainWindow main;
    WindowOpeners openers;
    installHelpWindows(main, openers);
    openers.run(WindowCommand::Disclaimer);
    QCOMPARE(main.testPlatform.messages().size(), 1);
    const auto& call = main.testPlatform.messages().front();
    QCOMPARE(call.text, disclaimerText());
    QCOMPARE(call.buttons, MessageButtons::Ok);
    QCOMPARE(call.title, kApplicationTitle);
    QVERIFY(call.text.contains("estimates"));
    QVERIFY(call.text.contains("not financial advice"));
    QVERIFY(call.text.contains("lender"));
}

void HelpTest::readmeIsWrittenWhenMissingAndOpenedThroughTheShell() {
    FakeMainWindow main;
    WindowOpeners openers;
    installHelpWindows(main, openers);
    QVERIFY(!QFile::exists(readmePath(main)));
    openers.run(WindowCommand::Readme);
    QCOMPARE(main.testPlatform.shellOpens(), QList<QUrl>{QUrl::fromLocalFile(readmePath(main))});
    QFile readme(readmePath(main));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    const QByteArray text = readme.readAll();
    QCOMPARE(text, builtInReadme());
    for (const char* part : {"Fixed Rate", "Adjustable Rate", "Biweekly", "workfile.dat", "workfile.bak", "quorva.lst",
                             ".qvr", "QUORVALE_HOME"})
        QVERIFY2(text.contains(part), part);
    QVERIFY(main.testPlatform.messages().isEmpty());
}

// The readme's words on the biweekly type are checked against the schedules
// the program computes for the same 30-year loan, monthly and biweekly.
void HelpTest::readmeSaysWhatABiweeklyLoanDoes() {
    const QString text = QString::fromUtf8(builtInReadme()).simplified();
    QVERIFY(!text.contains(QStringLiteral("repays the loan sooner")));
    QVERIFY(text.contains(QStringLiteral("ends within weeks of the monthly one")));
    QVERIFY(text.contains(
        QStringLiteral("What shortens a loan and saves interest, of any type, are extra principal payments")));

    auto schedule = [](LoanKind kind) {
        MainInputs in;
        in.amount = "100000";
        in.rate = "7.5";
        in.term = "30";
        in.start = "11/10/1997";
        in.kind = kind;
        auto result = newLoanCalculation(in, LocaleRules(),
                                         Date{std::chrono::year{1997}, std::chrono::month{11}, std::chrono::day{10}});
        return result.value().file;
    };
    const LoanFile monthly = schedule(LoanKind::Fixed);
    const LoanFile biweekly = schedule(LoanKind::Biweekly);
    QCOMPARE(biweekly.records.size(), std::size_t(780));
    const auto weeksApart =
        (std::chrono::sys_days(monthly.records.back().date) - std::chrono::sys_days(biweekly.records.back().date))
            .count() /
        7;
    QVERIFY2(weeksApart >= 0 && weeksApart < 9, qPrintable(QString::number(weeksApart)));
    // About the same interest: within one percent.
    const double monthlyInterest = monthly.summary->totalInterest.toDouble();
    const double biweeklyInterest = biweekly.summary->totalInterest.toDouble();
    QVERIFY2(std::abs(monthlyInterest - biweeklyInterest) < monthlyInterest / 100,
             qPrintable(QStringLiteral("%1 %2").arg(monthlyInterest).arg(biweeklyInterest)));
}

void HelpTest::existingReadmeIsKept() {
    FakeMainWindow main;
    {
        // The block closes the file, so the text is on disk before openReadme looks for it.
        QFile own(readmePath(main));
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write("the user's own notes\n");
    }
    // Calls the command directly, without the hooks.
    openReadme(main);
    QFile readme(readmePath(main));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    // The user's text must come through unchanged, with nothing added or replaced.
    QCOMPARE(readme.readAll(), QByteArray("the user's own notes\n"));
    // An existing file is still opened, though it isn't written.
    QCOMPARE(main.testPlatform.shellOpens().size(), 1);
}

void HelpTest::webSiteOpensThroughTheShell() {
    FakeMainWindow main;
    WindowOpeners openers;
    installHelpWindows(main, openers);
    openers.run(WindowCommand::WebSite);
    QCOMPARE(main.testPlatform.shellOpens().size(), 1);
    QCOMPARE(main.testPlatform.shellOpens().front(), QUrl::fromUserInput(webSiteAddress()));
    QVERIFY(main.testPlatform.shellOpens().front().isValid());
    QCOMPARE(webSiteButtonText(), QStringLiteral("Visit Our Web Site: ") + webSiteAddress());
}

void HelpTest::aboutWindowTextsAndButtons() {
    FakeMainWindow main;
    frmInfo about(main);
    const auto labels = about.findChildren<QLabel*>();
    QStringList texts;
    for (QLabel* l : labels) texts << l->text();
    QVERIFY(texts.contains("Quorvale 98 (32-bit)"));
    QVERIFY(texts.contains("Version 5.0 (Nov.10, 1997)"));
    QCOMPARE(about.findChild<QLabel*>("Title")->font().pointSizeF(), 18.0);
    QCOMPARE(about.findChild<QLabel*>("Version")->font().pointSizeF(), 13.5);
    QCOMPARE(about.findChild<QLabel*>("Title")->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(button(&about, "Command3")->text().remove(QLatin1Char('&')), webSiteButtonText().remove(QLatin1Char('&')));
    QCOMPARE(button(&about, "Command5")->text(), QStringLiteral("More &Info"));
    QCOMPARE(button(&about, "Command2")->text(), QStringLiteral("&Disclaimer"));
    QCOMPARE(button(&about, "Command1")->text(), QStringLiteral("&OK"));
    QVERIFY(button(&about, "Command1")->font().bold());

    QTest::mouseClick(button(&about, "Command3"), Qt::LeftButton);
    QTest::mouseClick(button(&about, "Command5"), Qt::LeftButton);
    QCOMPARE(main.testPlatform.shellOpens(),
             (QList<QUrl>{QUrl::fromUserInput(webSiteAddress()), QUrl::fromLocalFile(readmePath(main))}));
    QTest::mouseClick(button(&about, "Command2"), Qt::LeftButton);
    QCOMPARE(main.testPlatform.messageTexts(), QStringList{disclaimerText()});
}

void HelpTest::aboutIsABorderlessChildAtTheTopLeft() {
    FakeMainWindow main;
    main.showChildArea({800, 600});
    WindowOpeners openers;
    installHelpWindows(main, openers);
    openers.run(WindowCommand::About);
    QCOMPARE(main.area().subWindowList().size(), 1);
    QMdiSubWindow* sub = main.area().subWindowList().front();
    QVERIFY(sub->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(sub->pos(), QPoint(0, 0));
    QCOMPARE(sub->size(), QSize(twips(9495), twips(5205)));
    auto* about = sub->findChild<frmInfo*>();
    QVERIFY(about != nullptr);
    QCOMPARE(about->palette().color(QPalette::Window), QColor(Qt::white));
    // The web button stretches across above the other three.
    QPushButton* web = button(about, "Command3");
    for (const char* name : {"Command5", "Command2", "Command1"}) {
        QVERIFY(button(about, name)->geometry().top() > web->geometry().bottom());
        QVERIFY(about->rect().contains(button(about, name)->geometry()));
    }
    QVERIFY(web->width() > about->width() / 2);

    openers.run(WindowCommand::About);  // an open one comes to the front, no second window
    QCOMPARE(main.area().subWindowList().size(), 1);

    // In a child area lower than the window (a main window under a window manager's
    // title bar): it gives way in height, and no scroll bar is needed.
    {
        FakeMainWindow lower;
        lower.showChildArea({640, 320});
        WindowOpeners lowerOpeners;
        installHelpWindows(lower, lowerOpeners);
        lowerOpeners.run(WindowCommand::About);
        QMdiSubWindow* fitted = lower.area().subWindowList().front();
        QVERIFY(fitted->height() <= lower.area().viewport()->height());
        QVERIFY(fitted->width() <= lower.area().viewport()->width());
        QVERIFY(!lower.area().verticalScrollBar()->isVisible());
        QVERIFY(!lower.area().horizontalScrollBar()->isVisible());
        auto* fittedAbout = fitted->findChild<frmInfo*>();
        QVERIFY(fittedAbout->rect().contains(button(fittedAbout, "Command1")->geometry()));
    }

    QPointer<QMdiSubWindow> guarded = sub;
    QTest::mouseClick(button(about, "Command1"), Qt::LeftButton);
    deleteClosedWindows();
    QVERIFY(guarded == nullptr);
    QCOMPARE(main.area().subWindowList().size(), 0);
}

void HelpTest::aboutOpensWithOkReadyForEnter() {
    FakeMainWindow main;
    main.showChildArea({800, 600});
    main.area().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main.area(), kEventPatienceMs));
    installHelpWindows(main, main.openers);
    main.openers.run(WindowCommand::About);
    QCOMPARE(main.area().subWindowList().size(), 1);
    QPointer<QMdiSubWindow> sub = main.area().subWindowList().front();
    QPushButton* ok = button(sub->widget(), "Command1");
    QVERIFY(ok->isDefault());
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), ok, kEventPatienceMs);

    // Enter presses the button that has the focus: OK closes the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    deleteClosedWindows();
    QVERIFY(sub == nullptr);

    // Moved on to Disclaimer, Enter shows the disclaimer instead.
    main.openers.run(WindowCommand::About);
    sub = main.area().subWindowList().front();
    QPushButton* disclaimer = button(sub->widget(), "Command2");
    disclaimer->setFocus(Qt::TabFocusReason);
    QTest::keyClick(disclaimer, Qt::Key_Return);
    QCOMPARE(main.testPlatform.messageTexts(), QStringList{disclaimerText()});
    QVERIFY(sub != nullptr);
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(HelpTest)
#include "HelpTest.moc"
