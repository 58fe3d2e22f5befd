// SPDX-License-Identifier: GPL-3.0-or-later
// The loan in the work file and the loan file the window names: the list
// file always names the file the work file's loan belongs to (or none), an
// end at any stage of a command leaves them so, and a loan file that another
// program changed is never overwritten without the user's say.

#include "Fixture.h"

#include "engine/FileLock.h"
#include "engine/tests/FailingFileSystem.h"
#include "ui/FirstPaint.h"

#include <QAction>
#include <QDateTime>

// Named, not anonymous: the sources are compiled in combined batches.
namespace quorvale::testing::loan_file_test {

using faults::FailingFileSystem;
using faults::SimulatedCrash;

// The example loan under another description: another loan's file.
QByteArray otherLoanFile() {
    QByteArray bytes = goldenLoanFile();
    bytes.replace("\"Loan Name: \",\"Home\"", "\"Loan Name: \",\"Cottage\"");
    return bytes;
}

// What another program (quorvale-cli update) does to the file: under its
// lock, a new text in its place.
[[nodiscard]] bool changeElsewhere(const QString& file, const QByteArray& bytes) {
    auto change = LockedChange::begin(realFileSystem(), toPath(file), std::chrono::milliseconds(0), "test");
    QUORVALE_CHECK(change.ok());
    QUORVALE_CHECK(change->commit(bytes.toStdString()).ok());
    return true;
}

// A start of the program on the folder, as after an end of any kind.
struct Restart {
    explicit Restart(ProgramFolder& folder, const QString& argument = {}) : window(platform, folder) {
        window.runStartUp(argument);
        runFirstPaintWorkNow(&window);  // as once the window is on the screen
    }
    QString name() const { return window.panel()->loanFileName()->text(); }
    TestPlatform platform;
    MDIForm1 window;
};

// A holding the example loan (and B the other loan, when named), and a start
// with A ended by Exit.
[[nodiscard]] bool startedWithAAndExited(MainWindowFixture& f, const QString& a, const QString& b = {}) {
    QUORVALE_CHECK(writeBytes(a, goldenLoanFile()));
    if (!b.isEmpty()) QUORVALE_CHECK(writeBytes(b, otherLoanFile()));
    Restart first(f.folder(), a);
    QUORVALE_CHECK(first.window.close());
    return true;
}

// The loan the restarted window shows belongs to the file it names, or it names none.
[[nodiscard]] bool ownedOrUnnamed(const QString& name, const QByteArray& workFile) {
    QUORVALE_CHECK(name.isEmpty() || readBytes(name) == workFile);
    return true;
}

bool holdsChangedAnswer(const TestPlatform& platform, const QString& file) {
    for (const auto& m : platform.messages())
        if (m.buttons == MessageButtons::OverwriteSaveAsCancel &&
            m.text.startsWith(
                QStringLiteral("The file '%1' was changed by another program since it was opened.").arg(file)))
            return true;
    return false;
}

}  // namespace quorvale::testing::loan_file_test

using namespace quorvale;
using namespace quorvale::testing;
using namespace quorvale::testing::loan_file_test;

class LoanFileTest : public QObject {
    Q_OBJECT
private slots:
    void aStartWithAFileNamesItForTheNextStart_data();
    void aStartWithAFileNamesItForTheNextStart();
    void anEndAtAnyStageLeavesTheLoanUnderItsOwnFileOrNone_data();
    void anEndAtAnyStageLeavesTheLoanUnderItsOwnFileOrNone();
    void aWorkFileThatIsNotTheListedFilesLoanIsShownWithoutAName();
    void aFileChangedElsewhereAsksNothingWhenTheWindowChangedNothing();
    void writingOverAFileChangedElsewhereIsTheUsersChoice_data();
    void writingOverAFileChangedElsewhereIsTheUsersChoice();
    void theChangeIsToldAlsoAfterARestart();
    void aChangeMadeWhileTheSaveWaitedIsNotOverwritten();
    void saveAsKeepsTheWindowsPlaceInTheListFile();
};

void LoanFileTest::aStartWithAFileNamesItForTheNextStart_data() {
    QTest::addColumn<bool>("signalled");
    QTest::newRow("ended by a signal") << true;
    QTest::newRow("killed") << false;
}

// A.qvr, Exit; a start with B.qvr, then an end without Exit: the next start
// shows B under B's name, and Save writes B's file, never A's.
void LoanFileTest::aStartWithAFileNamesItForTheNextStart() {
    QFETCH(bool, signalled);
    MainWindowFixture f;
    const QString a = f.path(QStringLiteral("A.qvr"));
    const QString b = f.path(QStringLiteral("B.qvr"));
    QVERIFY(startedWithAAndExited(f, a, b));
    {
        Restart second(f.folder(), b);
        QCOMPARE(second.name(), b);
        QCOMPARE(QString::fromStdString(f.folder().readList().loanFilePath), b);  // before any end
        if (signalled) second.window.endWithoutPrompt();
        QVERIFY(second.platform.messages().isEmpty());
    }
    Restart third(f.folder());
    QCOMPARE(third.name(), b);
    third.window.saveDocument();
    QCOMPARE(readBytes(a), goldenLoanFile());
    QCOMPARE(readBytes(b), otherLoanFile());
    QVERIFY(third.platform.messages().isEmpty());
}

void LoanFileTest::anEndAtAnyStageLeavesTheLoanUnderItsOwnFileOrNone_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("op");
    for (const auto& [command, what] :
         {std::pair{0, "Open"}, std::pair{1, "a start with a file"}, std::pair{2, "Save As"}})
        for (const auto& [op, name] :
             {std::pair{FailingFileSystem::Op::Write, "write"}, std::pair{FailingFileSystem::Op::Rename, "rename"}})
            QTest::addRow("%s, %s", what, name) << command << int(op);
}

// The command replayed once per write and rename it makes, the program
// "killed" in that call: the next start names the file the work file's
// loan belongs to, or none.
void LoanFileTest::anEndAtAnyStageLeavesTheLoanUnderItsOwnFileOrNone() {
    QFETCH(int, command);
    QFETCH(int, op);
    const auto kind = FailingFileSystem::Op(op);
    for (int at = 1;; ++at) {
        MainWindowFixture f;
        const QString a = f.path(QStringLiteral("A.qvr"));
        const QString b = f.path(QStringLiteral("B.qvr"));
        QVERIFY(startedWithAAndExited(f, a, b));
        FailingFileSystem failing(kind, at, FailingFileSystem::Mode::Crash);
        ProgramFolder folder(f.folder().folder(), failing);
        try {
            TestPlatform platform;
            MDIForm1 window(platform, folder);
            if (command == 1) {
                window.runStartUp(b);
            } else {
                window.runStartUp();
                platform.queueOpenFile(b);
                platform.queueSaveFile(b);
                if (command == 0) window.openDocument();
                else window.saveDocumentAs();
            }
        } catch (const SimulatedCrash&) {
        }
        Restart next(f.folder());
        QVERIFY2(ownedOrUnnamed(next.name(), readBytes(f.workFile())),
                 qPrintable(QStringLiteral("ended at %1").arg(at)));
        if (!failing.injected()) break;  // every call of the kind has been the last once
    }
}

// The list file names A with A's stamp, but the work file, unchanged since
// by its time, holds another loan (written there by an older version, or by
// hand): the loan is shown without a name, said once, and Save asks where.
void LoanFileTest::aWorkFileThatIsNotTheListedFilesLoanIsShownWithoutAName() {
    MainWindowFixture f;
    const QString a = f.path(QStringLiteral("A.qvr"));
    QVERIFY(startedWithAAndExited(f, a));
    const auto time = std::filesystem::last_write_time(toPath(f.workFile()));  // to the nanosecond
    QVERIFY(writeBytes(f.workFile(), otherLoanFile()));
    std::filesystem::last_write_time(toPath(f.workFile()), time);
    Restart next(f.folder());
    QCOMPARE(next.name(), QString());
    QCOMPARE(next.platform.messages().size(), 1);
    QVERIFY2(next.platform.messages().first().text.contains(
                 QStringLiteral("is not the one last opened from or saved to '%1'").arg(a)),
             qPrintable(next.platform.messages().first().text));
    QCOMPARE(next.window.panel()->loanName()->text(), QStringLiteral("Cottage"));
    next.window.saveDocument();  // cancelled in the dialog
    QCOMPARE(next.platform.fileDialogs().size(), 1);
    QCOMPARE(readBytes(a), goldenLoanFile());

    // A list file of an earlier version, without the stamp, names its file as before.
    QVERIFY(f.folder().writeList({a.toStdString(), std::nullopt, std::nullopt}).ok());
    Restart legacy(f.folder());
    QCOMPARE(legacy.name(), a);
}

// quorvale-cli changes the loan file while the window shows it unchanged:
// Exit asks nothing and leaves the change in the file.
void LoanFileTest::aFileChangedElsewhereAsksNothingWhenTheWindowChangedNothing() {
    MainWindowFixture f;
    const QString a = f.path(QStringLiteral("A.qvr"));
    QVERIFY(writeBytes(a, goldenLoanFile()));
    f.window->runStartUp(a);
    QVERIFY(changeElsewhere(a, otherLoanFile()));
    QVERIFY(f.window->close());
    QVERIFY(f.platform.messages().isEmpty());
    QCOMPARE(readBytes(a), otherLoanFile());
}

void LoanFileTest::writingOverAFileChangedElsewhereIsTheUsersChoice_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer");
    for (const char* command : {"Save", "Exit", "New", "Open"})
        QTest::addRow("%s, Cancel", command) << QString::fromLatin1(command) << int(MessageAnswer::Cancel);
    QTest::newRow("Save, Overwrite") << QStringLiteral("Save") << int(MessageAnswer::Yes);
    QTest::newRow("Save, Save As") << QStringLiteral("Save") << int(MessageAnswer::No);
    QTest::newRow("Exit, Overwrite") << QStringLiteral("Exit") << int(MessageAnswer::Yes);
}

// The window's loan changed (an update), and so did the file on disk: every
// command that writes to the file says so first; Cancel keeps both, Save As
// writes elsewhere, Overwrite writes over the other program's change.
void LoanFileTest::writingOverAFileChangedElsewhereIsTheUsersChoice() {
    QFETCH(QString, command);
    QFETCH(int, answer);
    MainWindowFixture f;
    const QString a = f.path(QStringLiteral("A.qvr"));
    const QString elsewhere = f.path(QStringLiteral("Elsewhere.qvr"));
    QVERIFY(writeBytes(a, goldenLoanFile()));
    f.window->runStartUp(a);
    // The window's own change: a newer work file.
    {
        QFile work(f.workFile());
        QVERIFY(work.open(QIODevice::ReadWrite));
        QVERIFY(work.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    }
    QVERIFY(changeElsewhere(a, otherLoanFile()));
    const QByteArray work = readBytes(f.workFile());

    if (command != QLatin1String("Save")) f.platform.queueAnswer(MessageAnswer::Yes);  // "Save Changes"
    f.platform.queueAnswer(MessageAnswer(answer));
    f.platform.queueSaveFile(elsewhere);
    if (command == QLatin1String("Save")) f.window->saveDocument();
    const bool ended = command == QLatin1String("Exit") && f.window->close();
    if (command == QLatin1String("New")) f.window->newDocument();
    if (command == QLatin1String("Open")) f.window->openDocument();  // the dialog is cancelled

    QVERIFY(holdsChangedAnswer(f.platform, a));
    QCOMPARE(f.platform.pendingAnswers(), 0);
    switch (MessageAnswer(answer)) {
    case MessageAnswer::Yes: QCOMPARE(readBytes(a), work); break;
    case MessageAnswer::No:
        QCOMPARE(readBytes(a), otherLoanFile());
        QCOMPARE(readBytes(elsewhere), work);
        QCOMPARE(f.panel().loanFileName()->text(), elsewhere);
        break;
    default:
        QCOMPARE(readBytes(a), otherLoanFile());
        QCOMPARE(readBytes(f.workFile()), work);
        QCOMPARE(f.panel().loanFileName()->text(), a);
        QVERIFY(!ended);
        break;
    }
}

// The stamp lives in the list file: a change made while the program was not
// running is told at the next start's Save too.
void LoanFileTest::theChangeIsToldAlsoAfterARestart() {
    MainWindowFixture f;
    const QString a = f.path(QStringLiteral("A.qvr"));
    QVERIFY(startedWithAAndExited(f, a));
    QVERIFY(changeElsewhere(a, otherLoanFile()));
    Restart next(f.folder());
    QCOMPARE(next.name(), a);
    next.window.saveDocument();  // unanswered: Cancel
    QVERIFY(holdsChangedAnswer(next.platform, a));
    QCOMPARE(readBytes(a), otherLoanFile());
}

// Another program changes the file after Save looked at it and before Save
// holds the file's lock (here at the busy pointer, which comes on in between):
// nothing is written over it, the user is told, and the next Save asks.
void LoanFileTest::aChangeMadeWhileTheSaveWaitedIsNotOverwritten() {
    MainWindowFixture f;
    const QString a = f.path(QStringLiteral("A.qvr"));
    QVERIFY(writeBytes(a, goldenLoanFile()));
    f.window->runStartUp(a);
    {
        QFile work(f.workFile());  // the window's own change: a newer work file
        QVERIFY(work.open(QIODevice::ReadWrite));
        QVERIFY(work.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    }
    const QByteArray work = readBytes(f.workFile());
    bool changed = false;
    f.platform.setOnBusy([&] {
        if (!changed) changed = changeElsewhere(a, otherLoanFile());
    });

    f.window->saveDocument();
    QVERIFY(changed);
    QVERIFY(!holdsChangedAnswer(f.platform, a));  // the change came after the first look
    QCOMPARE(readBytes(a), otherLoanFile());
    QVERIFY(f.platform.messageTexts().join('\n').contains(
        QStringLiteral("The loan could not be saved to '%1': another program changed it just now").arg(a)));

    f.window->saveDocument();  // unanswered: Cancel
    QVERIFY(holdsChangedAnswer(f.platform, a));
    QCOMPARE(readBytes(a), otherLoanFile());
    QCOMPARE(readBytes(f.workFile()), work);
}

// Save As writes the list file twice (no file named, then the new one): the
// window's place kept there from the last Exit stays through both.
void LoanFileTest::saveAsKeepsTheWindowsPlaceInTheListFile() {
    MainWindowFixture f;
    const QString a = f.path(QStringLiteral("A.qvr"));
    const QString b = f.path(QStringLiteral("B.qvr"));
    QVERIFY(writeBytes(a, goldenLoanFile()));
    {
        Restart first(f.folder(), a);
        QVERIFY(first.window.close());
    }
    const ListFileContent before = f.folder().readList();
    QVERIFY(before.left.has_value() && before.top.has_value());
    Restart next(f.folder());
    next.platform.queueSaveFile(b);
    next.window.saveDocumentAs();
    const ListFileContent after = f.folder().readList();
    QCOMPARE(QString::fromStdString(after.loanFilePath), b);
    QCOMPARE(after.left, before.left);
    QCOMPARE(after.top, before.top);
}

int runLoanFileTests(int argc, char** argv) {
    LoanFileTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LoanFileTest.moc"
