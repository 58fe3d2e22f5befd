// SPDX-License-Identifier: GPL-3.0-or-later
// The scripted platform behaves as the windows expect of the real one.
#include "ui/QtPlatform.h"
#include "ui/Twips.h"
#include "ui/testing/TestChecks.h"
#include "ui/testing/TestPlatform.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>
#include <QtTest>

using namespace quorvale;

class PlatformTest : public QObject {
    Q_OBJECT
private slots:
    void answersComeInOrderAndCancelWhenNoneIsLeft();
    void postedBackspaceDeletesTheCharacterBeforeTheCaret();
    void postedTabMovesTheFocus();
    void twipsConvertAtFifteenAPixel();
    void aShortMessageLeavesRoomForItsTitle();
};

void PlatformTest::answersComeInOrderAndCancelWhenNoneIsLeft() {
    TestPlatform platform;
    platform.queueAnswer(MessageAnswer::No);
    // The OK box leaves the queued No for Q1; Q2 then finds the queue empty, gets Cancel and
    // brings the unanswered count to 1.
    QCOMPARE(platform.message(nullptr, "Info", MessageButtons::Ok), MessageAnswer::Ok);
    QCOMPARE(platform.message(nullptr, "Q1", MessageButtons::YesNoCancel, "Quorvale"), MessageAnswer::No);
    QCOMPARE(platform.message(nullptr, "Q2", MessageButtons::YesNoCancel), MessageAnswer::Cancel);
    QCOMPARE(platform.unansweredQuestions(), 1);
    QCOMPARE(platform.messages().at(0).title, kApplicationTitle);
    QCOMPARE(platform.messages().at(1).title, QStringLiteral("Quorvale"));
    QCOMPARE(platform.messageTexts(), (QStringList{"Info", "Q1", "Q2"}));
}

void PlatformTest::postedBackspaceDeletesTheCharacterBeforeTheCaret() {
    QWidget window;
    auto* edit = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window, kEventPatienceMs));
    edit->setFocus();
    edit->setText("12a");
    TestPlatform platform;
    platform.sendKey(Qt::Key_Backspace);
    QCOMPARE(edit->text(), QStringLiteral("12a"));  // queued, not yet delivered
    QCoreApplication::processEvents();
    QCOMPARE(edit->text(), QStringLiteral("12"));
    platform.setKeyDelivery(TestPlatform::KeyDelivery::Immediate);
    platform.sendKey(Qt::Key_Backspace);
    QCOMPARE(edit->text(), QStringLiteral("1"));
    QCOMPARE(platform.sentKeys().size(), 2);
}

void PlatformTest::postedTabMovesTheFocus() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window, kEventPatienceMs));
    first->setFocus();
    TestPlatform platform;
    platform.sendKey(Qt::Key_Tab);
    QCoreApplication::processEvents();
    QVERIFY(second->hasFocus());
}

// "Quorvale 98 32 - bit" over "OK": the box is wide enough for the whole title.
void PlatformTest::aShortMessageLeavesRoomForItsTitle() {
    QMessageBox box(QMessageBox::NoIcon, kApplicationTitle, QStringLiteral("Done."), QMessageBox::Ok);
    const int narrow = box.sizeHint().width();
    widenForTitle(box);
    QFont bold = box.font();
    bold.setBold(true);
    const int title = QFontMetrics(bold).horizontalAdvance(kApplicationTitle);
    QVERIFY2(narrow < title + 120, "the plain box would have room already: no check");
    QVERIFY(box.sizeHint().width() >= title + 120);
}

void PlatformTest::twipsConvertAtFifteenAPixel() {
    QCOMPARE(twips(9600), 640);
    QCOMPARE(twips(7200), 480);
    // 1750 + 7 = 1757, and 1757 / 15 is cut to 117; for -100 the 7 is subtracted, and -107 / 15 is
    // cut to -7.
    QCOMPARE(twips(1750), 117);
    QCOMPARE(twips(-100), -7);
}

int runPlatformTests(int argc, char** argv) {
    PlatformTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PlatformTest.moc"
