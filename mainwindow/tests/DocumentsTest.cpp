// SPDX-License-Identifier: GPL-3.0-or-later
// New, Open, Save, Save As and Exit.

#include "Fixture.h"

#include <sys/stat.h>
#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include "engine/ScheduleCsv.h"

using namespace quorvale;
using namespace quorvale::testing;

namespace {

// A new QFileInfo is built for each call, so the time comes from the disk now and not from a value
// cached before a save or an open.
QDateTime modified(const QString& path) { return QFileInfo(path).fileTime(QFileDevice::FileModificationTime); }

// A computed loan that is not saved yet.
[[nodiscard]] bool calculateHomeLoan(MainWindowFixture& f, const QString& loanFile = {}) {
    // The inputs go in first and the name box is set after them, then MNewLoan computes the loan
    // and writes the work file. The default loanFile leaves the name box empty, which is how tests
    // get a loan that has no file name yet.
    f.enterHomeLoan();
    f.panel().loanFileName()->setText(loanFile);
    f.child<QAction>("MNewLoan")->trigger();
    // Undo being available is the sign of an unsaved loan that the tests below rely on. The result
    // is a bool marked nodiscard so that callers wrap the call in QVERIFY, which ends the test at
    // once if this setup fails.
    QUORVALE_CHECK(f.window->undoAvailable());
    return true;
}

}  // namespace

class DocumentsTest : public QObject {
    Q_OBJECT
private slots:
    void saveAndOpenKeepTheModificationTime();
    void saveWithoutANameAsksForOne();
    void saveAsCancelledCopiesNothing();
    void failedCopyIsReportedAndTheLoanStaysUnsaved();
    void saveAsRefusesOddAndReadOnlyFilesByName_data();
    void saveAsRefusesOddAndReadOnlyFilesByName();
    void promptOfNew_data();
    void promptOfNew();
    void newWithoutANameAsksAndGoesOnAfterACancelledDialog();
    void newThatCannotDeleteTheWorkFileKeepsTheLoan();
    void newAfterSaveAsksNothing();
    void openCancelledAtThePromptShowsNoDialog();
    void openCancelledAtTheDialogChangesNothing();
    void openOfAnInvalidFileKeepsTheCurrentLoan();
    void openOfAnOlderLayoutConvertsIt();
    void captionClickRunsOpen();
    void exportScheduleWritesTheCsvOfTheCommandLine();
    void exportScheduleFailuresAreReported();
    void exportScheduleSuggestsTheLoansName_data();
    void exportScheduleSuggestsTheLoansName();
    void exitPromptsOnlyWhenTheWorkFileChanged_data();
    void exitPromptsOnlyWhenTheWorkFileChanged();
    void nameBoxComesBackWholeAfterARestart_data();
    void nameBoxComesBackWholeAfterARestart();
    void listFileThatCannotBeWrittenIsSaid();
    void handedOverFileOpensAsOpenDoes();
    void recentFilesComeBackAfterARestart();
    void missingRecentFileIsSaidAndDropped();
};

void DocumentsTest::saveAndOpenKeepTheModificationTime() {
    MainWindowFixture f;
    const QString loanFile = f.path("home.qvr");
    QVERIFY(calculateHomeLoan(f, loanFile));
    f.child<QAction>("MSave")->trigger();
    QVERIFY(f.platform.fileDialogs().isEmpty());  // the name is known
    QCOMPARE(readBytes(loanFile), goldenLoanFile());
    QCOMPARE(modified(loanFile), modified(f.workFile()));
    QVERIFY(!f.window->undoAvailable());
    QVERIFY(!f.child<QAction>("MUndo")->isEnabled());

    // Open it again into a fresh window: the same bytes and the same time.
    MainWindowFixture g;
    g.openYearWindow();
    g.platform.queueOpenFile(loanFile);
    g.child<QAction>("MOpen")->trigger();
    QCOMPARE(g.platform.fileDialogs().size(), 1);
    const FileDialogRequest& request = g.platform.fileDialogs().first().request;
    QCOMPARE(request.selectedFile, QStringLiteral("*.qvr"));
    QCOMPARE(request.defaultSuffix, QStringLiteral("qvr"));
    QCOMPARE(request.filter, QStringLiteral("Loan File (*.qvr *.QVR);;Old Loan File (*.dat)"));
    QCOMPARE(readBytes(g.workFile()), goldenLoanFile());
    QCOMPARE(modified(g.workFile()), modified(loanFile));
    QCOMPARE(g.panel().loanFileName()->text(), loanFile);
    QCOMPARE(g.panel().amount()->text(), QStringLiteral("$100,000.00"));
    QVERIFY(g.window->newLoanAllowed());
    QVERIFY(g.panel().yearButton(30)->isEnabled());
    QCOMPARE(g.folder().readList().loanFilePath, loanFile.toStdString());
    QVERIFY(!g.folder().readList().left.has_value());
}

void DocumentsTest::saveWithoutANameAsksForOne() {
    MainWindowFixture f;
    QVERIFY(calculateHomeLoan(f));
    const QString chosen = f.path("chosen.qvr");
    f.platform.queueSaveFile(chosen);
    f.child<QAction>("MSave")->trigger();
    QCOMPARE(f.platform.fileDialogs().size(), 1);
    QVERIFY(f.platform.fileDialogs().first().save);
    QCOMPARE(f.panel().loanFileName()->text(), chosen);
    QCOMPARE(readBytes(chosen), goldenLoanFile());
    QVERIFY(!f.window->undoAvailable());
    // Named in the list file at once, so that an end before Exit keeps the name.
    QCOMPARE(f.folder().readList().loanFilePath, chosen.toStdString());
}

void DocumentsTest::saveAsCancelledCopiesNothing() {
    MainWindowFixture f;
    const QString loanFile = f.path("home.qvr");
    QVERIFY(calculateHomeLoan(f, loanFile));
    f.child<QAction>("MSaveAS")->trigger();  // nothing queued: cancelled
    QCOMPARE(f.platform.fileDialogs().first().request.selectedFile, loanFile);
    QVERIFY(!QFile::exists(loanFile));
    QVERIFY(f.window->undoAvailable());
}

void DocumentsTest::failedCopyIsReportedAndTheLoanStaysUnsaved() {
    MainWindowFixture f;
    QVERIFY(calculateHomeLoan(f));
    const QString unreachable = f.path("no-such-folder/home.qvr");
    f.platform.queueSaveFile(unreachable);
    f.child<QAction>("MSaveAS")->trigger();
    QCOMPARE(f.platform.messages().size(), 1);
    QVERIFY(f.platform.messages().first().text.contains(unreachable));
    QCOMPARE(f.panel().loanFileName()->text(), QString());
    QVERIFY(f.window->undoAvailable() && f.window->undoAction()->isEnabled());

    // New with the same failure at its prompt stops, and the loan stays.
    f.panel().loanFileName()->setText(unreachable);
    f.platform.queueAnswer(MessageAnswer::Yes);
    f.child<QAction>("MNew")->trigger();
    QVERIFY(QFile::exists(f.workFile()));
    QCOMPARE(f.panel().loanName()->text(), QStringLiteral("Home"));
    QVERIFY(f.window->undoAvailable());
}

// New whose work file cannot be deleted (here a folder has its name) says
// so and keeps the inputs: a cleared panel over a work file left behind would
// bring the old loan back at the next start.
void DocumentsTest::newThatCannotDeleteTheWorkFileKeepsTheLoan() {
    MainWindowFixture f;
    QVERIFY(calculateHomeLoan(f, f.path("home.qvr")));
    f.platform.queueAnswer(MessageAnswer::No);
    QVERIFY(QFile::remove(f.workFile()));
    QVERIFY(QDir().mkpath(f.workFile() + "/inside"));
    f.child<QAction>("MNew")->trigger();
    const QStringList texts = f.platform.messageTexts();
    QCOMPARE(texts.size(), 2);  // the save prompt, then the failure
    QVERIFY2(texts.last().startsWith("The work file could not be deleted, so the current loan stays: "),
             qPrintable(texts.last()));
    QVERIFY(texts.last().contains(QStringLiteral("workfile.dat")));
    QCOMPARE(f.panel().loanName()->text(), QStringLiteral("Home"));
    QVERIFY(!f.panel().amount()->text().isEmpty());
}

void DocumentsTest::saveAsRefusesOddAndReadOnlyFilesByName_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("says");
    QTest::newRow("read-only file") << QStringLiteral("read-only") << QStringLiteral("is read-only");
    // This row needs no setup of its own: the test's target starts as /dev/null and is changed
    // only for the other two kinds.
    QTest::newRow("device") << QStringLiteral("device") << QStringLiteral("not a regular file");
    QTest::newRow("pipe") << QStringLiteral("fifo") << QStringLiteral("not a regular file");
}

// Save As onto something that must not be replaced: a message naming it, the
// thing as it was, and the loan still unsaved.
void DocumentsTest::saveAsRefusesOddAndReadOnlyFilesByName() {
    QFETCH(QString, kind);
    QFETCH(QString, says);
    MainWindowFixture f;
    QVERIFY(calculateHomeLoan(f));
    QString target = QStringLiteral("/dev/null");
    if (kind == QLatin1String("read-only")) {
        target = f.path(QStringLiteral("locked.qvr"));
        QVERIFY(writeBytes(target, QByteArray("kept")));
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    } else if (kind == QLatin1String("fifo")) {
        target = f.path(QStringLiteral("pipe.qvr"));
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0644), 0);
    }
    f.platform.queueSaveFile(target);
    f.child<QAction>("MSaveAS")->trigger();
    QCOMPARE(f.platform.messages().size(), 1);
    const QString text = f.platform.messages().first().text;
    QVERIFY2(text.contains(target) && text.contains(says) && !text.contains(QStringLiteral(".part")), qPrintable(text));
    if (kind == QLatin1String("read-only")) QCOMPARE(readBytes(target), QByteArray("kept"));
    else QVERIFY(!QFileInfo(target).isFile());
    QCOMPARE(f.panel().loanFileName()->text(), QString());
    QVERIFY(f.window->undoAvailable());
}

void DocumentsTest::promptOfNew_data() {
    QTest::addColumn<int>("answer");
    // The answers travel as int, which QTest can store in a column without a metatype declaration,
    // and are turned back into MessageAnswer in the test.
    QTest::newRow("Yes") << int(MessageAnswer::Yes);
    QTest::newRow("No") << int(MessageAnswer::No);
    QTest::newRow("Cancel") << int(MessageAnswer::Cancel);
}

void DocumentsTest::promptOfNew() {
    QFETCH(int, answer);
    MainWindowFixture f;
    f.platform.setToday(QDate(2024, 2, 29));
    const QString loanFile = f.path("home.qvr");
    QVERIFY(calculateHomeLoan(f, loanFile));
    int viewsClosed = 0;
    QObject::connect(&f.window->session(), &LoanSession::aboutToChange, f.window.get(),
                     [&viewsClosed] { ++viewsClosed; });
    f.openYearWindow();

    f.platform.queueAnswer(MessageAnswer(answer));
    f.child<QAction>("MNew")->trigger();
    QCOMPARE(f.platform.messageTexts(), QStringList{"Save Changes to '" + loanFile + "'"});
    QCOMPARE(f.platform.messages().first().title, QStringLiteral("Quorvale"));
    if (MessageAnswer(answer) == MessageAnswer::Cancel) {
        QCOMPARE(viewsClosed, 0);
        QVERIFY(QFile::exists(f.workFile()));
        QCOMPARE(f.panel().loanName()->text(), QStringLiteral("Home"));
        QVERIFY(!f.window->newLoanAllowed());
        QVERIFY(f.window->undoAvailable());
        return;
    }
    const bool yes = MessageAnswer(answer) == MessageAnswer::Yes;
    QCOMPARE(QFile::exists(loanFile), yes);
    QCOMPARE(f.window->undoAvailable(), !yes);  // New leaves the undo state as it is
    QCOMPARE(f.window->undoAction()->isEnabled(), !yes);
    QCOMPARE(viewsClosed, 1);
    QVERIFY(!QFile::exists(f.workFile()));
    for (const char* name : {"LoanFileName", "LoanName", "p", "r", "YM"}) QCOMPARE(f.edit(name)->text(), QString());
    QCOMPARE(f.panel().startDate()->text(), QStringLiteral("2/29/2024"));
    QCOMPARE(f.panel().loanType()->currentText(), QStringLiteral("Fixed Rate"));
    QVERIFY(f.window->newLoanAllowed() && f.panel().loanType()->isEnabled());
    QVERIFY(!f.panel().yearButton(1)->isEnabled());
}

void DocumentsTest::newWithoutANameAsksAndGoesOnAfterACancelledDialog() {
    MainWindowFixture f;
    QVERIFY(calculateHomeLoan(f));
    f.platform.queueAnswer(MessageAnswer::Yes);
    f.child<QAction>("MNew")->trigger();  // the save dialog is cancelled
    QCOMPARE(f.platform.messageTexts(), QStringList{"Save Changes ?"});
    QCOMPARE(f.platform.fileDialogs().size(), 1);
    QVERIFY(!QFile::exists(f.workFile()));
    QCOMPARE(f.panel().loanName()->text(), QString());
}

void DocumentsTest::newAfterSaveAsksNothing() {
    MainWindowFixture f;
    QVERIFY(calculateHomeLoan(f, f.path("home.qvr")));
    f.child<QAction>("MSave")->trigger();
    f.child<QAction>("MNew")->trigger();
    // Save turned undo off and gave both files the same time, so nothing counts as unsaved and New
    // goes ahead without a prompt.
    QVERIFY(f.platform.messages().isEmpty());
    QVERIFY(!QFile::exists(f.workFile()));
}

void DocumentsTest::openCancelledAtThePromptShowsNoDialog() {
    MainWindowFixture f;
    QVERIFY(calculateHomeLoan(f));
    f.platform.queueAnswer(MessageAnswer::Cancel);
    f.child<QAction>("MOpen")->trigger();
    QCOMPARE(f.platform.messageTexts(), QStringList{"Save Changes ?"});
    // The prompt comes before the file dialog, so Cancel ends Open before the user is asked for a
    // file.
    QVERIFY(f.platform.fileDialogs().isEmpty());
    QCOMPARE(readBytes(f.workFile()), goldenLoanFile());
}

void DocumentsTest::openCancelledAtTheDialogChangesNothing() {
    MainWindowFixture f;
    // No loan has been computed and no file is queued, so Open goes on to its dialog and gets a
    // cancel. It must not leave a work file or a list file behind.
    f.child<QAction>("MOpen")->trigger();
    QCOMPARE(f.platform.fileDialogs().size(), 1);
    QVERIFY(!f.platform.fileDialogs().first().save);
    QCOMPARE(f.panel().loanFileName()->text(), QString());
    QVERIFY(!QFile::exists(f.workFile()));
    QVERIFY(!QFile::exists(f.listFile()));
}

void DocumentsTest::openOfAnInvalidFileKeepsTheCurrentLoan() {
    MainWindowFixture f;
    const QString current = f.path("home.qvr");
    QVERIFY(calculateHomeLoan(f, current));
    f.child<QAction>("MSave")->trigger();
    QVERIFY(f.folder().writeList({current.toStdString(), std::nullopt, std::nullopt}).ok());
    const QString bad = f.path("bad.qvr");
    QVERIFY(writeBytes(bad, QByteArray("\x00\x01garbage, not a loan\r\n", 22)));
    f.platform.queueOpenFile(bad);
    f.child<QAction>("MOpen")->trigger();
    QCOMPARE(f.platform.messages().size(), 1);
    QVERIFY(
        f.platform.messageTexts().first().startsWith("The file is not a valid Loan File.\nExpected \"Loan Name: \""));
    QCOMPARE(f.platform.messages().first().title, kApplicationTitle);
    QCOMPARE(f.platform.messages().first().buttons, MessageButtons::Ok);
    QCOMPARE(readBytes(f.workFile()), goldenLoanFile());
    QCOMPARE(f.panel().loanFileName()->text(), current);
    QCOMPARE(f.panel().loanName()->text(), QStringLiteral("Home"));
    QVERIFY(f.panel().yearButton(30)->isEnabled());
    QCOMPARE(f.folder().readList().loanFilePath, current.toStdString());
}

void DocumentsTest::openOfAnOlderLayoutConvertsIt() {
    MainWindowFixture f;
    const QString old = f.path("home.dat");
    QVERIFY(writeBytes(old, oldLayoutLoanFile()));
    f.platform.queueOpenFile(old, QStringLiteral("Old Loan File (*.dat)"));
    f.child<QAction>("MOpen")->trigger();
    QVERIFY2(f.platform.messages().isEmpty(), qPrintable(f.platform.messageTexts().join('|')));
    const QByteArray converted = readBytes(old);
    QVERIFY(converted.contains("\"Loan Type: \",\"Fixed Rate\"\r\n"));
    QVERIFY(converted.contains("\"Loan Summary\""));
    QCOMPARE(readBytes(f.workFile()), converted);
    QCOMPARE(modified(f.workFile()), modified(old));
    QCOMPARE(f.panel().loanType()->currentText(), QStringLiteral("Fixed Rate"));
    QCOMPARE(f.panel().loanName()->text(), QStringLiteral("Home"));
    QVERIFY(f.panel().yearButton(30)->isEnabled());
    // The conversion replaced both files through scratch files and left none.
    QCOMPARE(QDir(f.path(QString())).entryList({QStringLiteral(".*.part")}, QDir::Hidden | QDir::Files), QStringList());
}

void DocumentsTest::captionClickRunsOpen() {
    MainWindowFixture f;
    // The window is shown first because the click is a real mouse event sent to a label inside it.
    QVERIFY(f.showActive());
    QTest::mouseClick(f.child<QLabel>("LoanFileCaption"), Qt::LeftButton);
    QCOMPARE(f.platform.fileDialogs().size(), 1);
    QVERIFY(!f.platform.fileDialogs().first().save);
}

void DocumentsTest::exportScheduleWritesTheCsvOfTheCommandLine() {
    MainWindowFixture f;
    QVERIFY(calculateHomeLoan(f, f.path("home.qvr")));
    // In the File menu right after Save As.
    const QList<QAction*> file = f.child<QMenu>("MFile")->actions();
    const auto at = file.indexOf(f.child<QAction>("MSaveAS"));
    QVERIFY(at >= 0 && at + 1 < file.size());
    QCOMPARE(file[at + 1]->objectName(), QStringLiteral("MExportSchedule"));
    QCOMPARE(file[at + 1]->text(), QStringLiteral("&Export Schedule\u2026"));

    const QString csv = f.path("schedule.csv");
    f.platform.clearRecords();
    f.platform.queueSaveFile(csv);
    f.child<QAction>("MExportSchedule")->trigger();
    QCOMPARE(f.platform.fileDialogs().size(), 1);
    const FileDialogRequest request = f.platform.fileDialogs().first().request;
    QVERIFY(f.platform.fileDialogs().first().save);
    QCOMPARE(request.defaultSuffix, QStringLiteral("csv"));
    QCOMPARE(request.selectedFile, f.path("Home.csv"));
    QVERIFY(f.platform.messages().isEmpty());
    // The worked example's first and last records.
    const QByteArray written = readBytes(csv);
    QVERIFY(
        written.startsWith("year,number,date,rate,payment,interest,principal,extra,balance\r\n"
                           "1,1,1997-12-10,7.5,699.2145,625,74.2145,0,99925.7855\r\n"));
    QVERIFY(written.endsWith("30,360,2027-11-10,7.5,699.2145,4.343,694.8715,0,0.0083\r\n"));
    QCOMPARE(written.count('\n'), 361);
    QCOMPARE(f.platform.busyHistory(), (QList<bool>{true, false}));
    // Nothing else changed: the work file, the loan's state, no scratch file left.
    QVERIFY(f.window->undoAvailable());
    QCOMPARE(QDir(f.path(QString())).entryList({QStringLiteral(".*.part")}, QDir::Hidden | QDir::Files), QStringList());

    // A second export over the first replaces it whole; a cancelled one writes nothing.
    f.platform.queueSaveFile(csv);
    f.child<QAction>("MExportSchedule")->trigger();
    QCOMPARE(readBytes(csv), written);
    f.child<QAction>("MExportSchedule")->trigger();  // nothing queued: cancelled
    QCOMPARE(f.platform.fileDialogs().size(), 3);
    QVERIFY(f.platform.messages().isEmpty());
}

void DocumentsTest::exportScheduleFailuresAreReported() {
    MainWindowFixture f;
    // No schedule yet: said so, and no dialog.
    f.child<QAction>("MExportSchedule")->trigger();
    QCOMPARE(f.platform.messageTexts(),
             QStringList{
                 QStringLiteral("There is no loan schedule to export. Compute a new loan or open a loan file first.")});
    QVERIFY(f.platform.fileDialogs().isEmpty());

    QVERIFY(calculateHomeLoan(f));
    f.platform.clearRecords();
    const QString unreachable = f.path("no-such-folder/home.csv");
    f.platform.queueSaveFile(unreachable);
    f.child<QAction>("MExportSchedule")->trigger();
    QCOMPARE(f.platform.messages().size(), 1);
    QVERIFY(f.platform.messages().first().text.startsWith(
        QStringLiteral("The schedule could not be exported to '%1': ").arg(unreachable)));
    QVERIFY(!QFile::exists(unreachable));
    QCOMPARE(f.platform.busyHistory(), (QList<bool>{true, false}));
}

void DocumentsTest::exportScheduleSuggestsTheLoansName_data() {
    QTest::addColumn<QString>("loanName");
    QTest::addColumn<QString>("loanFile");
    QTest::addColumn<QString>("suggested");
    const QString home = QDir::homePath();
    QTest::addRow("description") << "Main St. mortgage"
                                 << "" << home + "/Main St. mortgage.csv";
    QTest::addRow("beside the loan file") << "Home"
                                          << "/tmp/home.qvr"
                                          << "/tmp/Home.csv";
    QTest::addRow("no description: the file's name") << ""
                                                     << "/tmp/cottage.qvr"
                                                     << "/tmp/cottage.csv";
    QTest::addRow("neither") << ""
                             << "" << home + "/Schedule.csv";
    QTest::addRow("no folders in a name") << "../a/b"
                                          << "" << home + "/_._a_b.csv";
    QTest::addRow("missing folder") << "Home"
                                    << "/no/such/folder/home.qvr" << home + "/Home.csv";
}

void DocumentsTest::exportScheduleSuggestsTheLoansName() {
    QFETCH(QString, loanName);
    QFETCH(QString, loanFile);
    QFETCH(QString, suggested);
    // The function is static and works from its two arguments alone, so this test needs no window
    // or fixture.
    QCOMPARE(DocumentCommands::suggestedExportFile(loanName, loanFile), suggested);
}

void DocumentsTest::exitPromptsOnlyWhenTheWorkFileChanged_data() {
    QTest::addColumn<bool>("differ");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("ends");
    QTest::newRow("same times") << false << int(MessageAnswer::Cancel) << true;
    QTest::newRow("Yes") << true << int(MessageAnswer::Yes) << true;
    QTest::newRow("No") << true << int(MessageAnswer::No) << true;
    QTest::newRow("Cancel") << true << int(MessageAnswer::Cancel) << false;
}

void DocumentsTest::exitPromptsOnlyWhenTheWorkFileChanged() {
    QFETCH(bool, differ);
    QFETCH(int, answer);
    QFETCH(bool, ends);
    MainWindowFixture f;
    QVERIFY(f.showActive());
    const QString loanFile = f.path("home.qvr");
    QVERIFY(calculateHomeLoan(f, loanFile));
    f.child<QAction>("MSave")->trigger();  // Undo off, same times
    if (differ) {
        QFile file(f.workFile());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime(QDate(2000, 1, 1), QTime(12, 0)), QFileDevice::FileModificationTime));
    }
    f.platform.queueAnswer(MessageAnswer(answer));
    f.window->move(100, 60);
    QCOMPARE(f.window->close(), ends);
    QCOMPARE(f.platform.messages().size(), differ ? 1 : 0);
    if (differ) QCOMPARE(f.platform.messages().first().text, "Save Changes to '" + loanFile + "'");
    if (!ends) {
        QVERIFY(f.window->isVisible());
        QVERIFY(!f.folder().readList().left.has_value());  // not written by Exit
        return;
    }
    const ListFileContent list = f.folder().readList();
    QCOMPARE(list.loanFilePath, loanFile.toStdString());
    QCOMPARE(list.left, std::optional<double>(f.window->pos().x() * 15));
    QCOMPARE(list.top, std::optional<double>(f.window->pos().y() * 15));
    if (MessageAnswer(answer) == MessageAnswer::Yes) QCOMPARE(modified(loanFile), modified(f.workFile()));
}

void DocumentsTest::nameBoxComesBackWholeAfterARestart_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << QStringLiteral("home.qvr");
    QTest::newRow("double quotes") << QStringLiteral("my \"best\" loan.qvr");
    QTest::newRow("Japanese") << QStringLiteral("日本の家.qvr");
    QTest::newRow("Windows-1252 and a comma") << QStringLiteral("Müller, 2 €.qvr");
}

// Open, Exit, start again: the name box and the next Save name the same file.
void DocumentsTest::nameBoxComesBackWholeAfterARestart() {
    QFETCH(QString, name);
    MainWindowFixture f;
    const QString loanFile = f.path(name);
    QVERIFY(writeBytes(loanFile, goldenLoanFile()));
    f.platform.queueOpenFile(loanFile);
    f.child<QAction>("MOpen")->trigger();
    QCOMPARE(f.panel().loanFileName()->text(), loanFile);
    // Closing runs Exit, which writes the list file that the second window reads when it starts.
    QVERIFY(f.window->close());

    // The second window works on the same folder but has its own platform, so its dialog and
    // message records start empty.
    TestPlatform platform;
    MDIForm1 again(platform, f.folder());
    again.runStartUp();
    QCOMPARE(again.panel()->loanFileName()->text(), loanFile);
    // With the file removed, finding it again further down proves that Save wrote to exactly this
    // name and did not just leave the earlier file in place.
    QVERIFY(QFile::remove(loanFile));
    again.saveDocument();
    QVERIFY(platform.fileDialogs().isEmpty());
    QCOMPARE(readBytes(loanFile), goldenLoanFile());
    QVERIFY(platform.messages().isEmpty());
}

// A list file that cannot be replaced is said at once, and Open goes no
// further: the next start would otherwise name an older loan file, which a
// Save would then overwrite with this loan.
void DocumentsTest::listFileThatCannotBeWrittenIsSaid() {
    MainWindowFixture f;
    QVERIFY(QDir().mkdir(f.listFile()));  // a folder in the list file's place
    const QString loanFile = f.path(QStringLiteral("home.qvr"));
    QVERIFY(writeBytes(loanFile, goldenLoanFile()));
    f.platform.queueOpenFile(loanFile);
    f.child<QAction>("MOpen")->trigger();
    QCOMPARE(f.panel().loanFileName()->text(), QString());
    QVERIFY(!QFile::exists(f.workFile()));
    QCOMPARE(f.platform.messages().size(), 1);
    QVERIFY2(f.platform.messages().first().text.contains(QStringLiteral("list file")),
             qPrintable(f.platform.messages().first().text));
    QVERIFY(f.platform.messages().first().text.contains(loanFile));
}

// A second start's loan file: the save prompt first, then opened as Open does.
void DocumentsTest::handedOverFileOpensAsOpenDoes() {
    MainWindowFixture f;
    QVERIFY(calculateHomeLoan(f));  // unsaved
    const QString loanFile = f.path(QStringLiteral("other.qvr"));
    QVERIFY(writeBytes(loanFile, goldenLoanFile()));
    f.platform.queueAnswer(MessageAnswer::Cancel);
    f.window->openHandedOverFile(loanFile);
    QCOMPARE(f.platform.messages().size(), 1);
    QCOMPARE(f.platform.messages().first().text, QStringLiteral("Save Changes ?"));
    QVERIFY(f.panel().loanFileName()->text().isEmpty());  // cancelled: nothing opened

    f.platform.queueAnswer(MessageAnswer::No);
    f.window->openHandedOverFile(loanFile);
    QCOMPARE(f.panel().loanFileName()->text(), loanFile);
    QCOMPARE(readBytes(f.workFile()), goldenLoanFile());
    QCOMPARE(f.folder().readList().loanFilePath, loanFile.toStdString());
    QVERIFY(f.platform.fileDialogs().isEmpty());
}

namespace {

// The File menu's recent-file entries as shown: caption and path, newest first.
QList<QPair<QString, QString>> recentEntries(MDIForm1& window) {
    QList<QPair<QString, QString>> shown;
    for (int i = 1; i <= 4; ++i) {
        auto* entry = window.findChild<QAction*>(QStringLiteral("MRecent%1").arg(i));
        if (entry != nullptr && entry->isVisible()) shown.append({entry->text(), entry->data().toString()});
    }
    return shown;
}

[[nodiscard]] bool openThroughTheDialog(MainWindowFixture& f, const QString& loanFile) {
    QUORVALE_CHECK(writeBytes(loanFile, goldenLoanFile()));
    f.platform.queueOpenFile(loanFile);
    f.child<QAction>("MOpen")->trigger();
    QUORVALE_CHECK(f.panel().loanFileName()->text() == loanFile);
    return true;
}

}  // namespace

// Five loan files opened: the File menu lists the last four, newest first,
// numbered 1 to 4, and a restart shows the same paths, quotes and other
// scripts included; choosing one opens it without a dialog.
void DocumentsTest::recentFilesComeBackAfterARestart() {
    MainWindowFixture f;
    const QStringList names{QStringLiteral("first.qvr"), QStringLiteral("my \"best\" loan.qvr"),
                            QStringLiteral("日本の家.qvr"), QStringLiteral("Müller, 2 € & Söhne.qvr"),
                            QStringLiteral("Дом \"Ёлка\".qvr")};
    for (const QString& name : names) QVERIFY(openThroughTheDialog(f, f.path(name)));
    auto* file = f.child<QMenu>(QStringLiteral("MFile"));
    emit file->aboutToShow();
    const QList<QPair<QString, QString>> expected{
        {QStringLiteral("&1 ") + f.path(names[4]), f.path(names[4])},
        {QStringLiteral("&2 ") + f.path(QStringLiteral("Müller, 2 € && Söhne.qvr")), f.path(names[3])},
        {QStringLiteral("&3 ") + f.path(names[2]), f.path(names[2])},
        {QStringLiteral("&4 ") + f.path(names[1]), f.path(names[1])},
    };
    QCOMPARE(recentEntries(*f.window), expected);
    // The entries sit between Print and Exit.
    const QList<QAction*> entries = file->actions();
    QVERIFY(entries.indexOf(f.child<QAction>("MRecent1")) > entries.indexOf(f.child<QAction>("MPrint")));
    QVERIFY(entries.indexOf(f.child<QAction>("MRecent4")) < entries.indexOf(f.child<QAction>("MExit")));
    QVERIFY(f.window->close());
    // The list file still holds the one line that earlier versions read.
    QCOMPARE(readListFile(readBytes(f.listFile()).toStdString()).loanFilePath, f.path(names[4]).toStdString());

    TestPlatform platform;
    MDIForm1 again(platform, f.folder());
    again.runStartUp();
    QCOMPARE(recentEntries(again), expected);
    again.findChild<QAction*>(QStringLiteral("MRecent4"))->trigger();
    QVERIFY(platform.fileDialogs().isEmpty());
    QVERIFY(platform.messages().isEmpty());
    QCOMPARE(again.panel()->loanFileName()->text(), f.path(names[1]));
    QCOMPARE(recentEntries(again).first().second, f.path(names[1]));
    QCOMPARE(recentEntries(again).size(), 4);
}

// A recent file that is gone: said when chosen, dropped from the menu, and
// the loan on the screen stays.
void DocumentsTest::missingRecentFileIsSaidAndDropped() {
    MainWindowFixture f;
    const QString gone = f.path(QStringLiteral("gone \"soon\" 日本.qvr"));
    const QString kept = f.path(QStringLiteral("kept.qvr"));
    QVERIFY(openThroughTheDialog(f, gone));
    QVERIFY(openThroughTheDialog(f, kept));
    QVERIFY(QFile::remove(gone));
    f.window->refreshRecentFiles();
    QCOMPARE(recentEntries(*f.window).size(), 2);
    f.child<QAction>("MRecent2")->trigger();
    QCOMPARE(f.platform.messages().size(), 1);
    QCOMPARE(
        f.platform.messages().first().text,
        QStringLiteral("The loan file '%1' no longer exists. It is taken off the list of recent files.").arg(gone));
    QCOMPARE(f.panel().loanFileName()->text(), kept);
    QCOMPARE(readBytes(f.workFile()), goldenLoanFile());
    const QList<QPair<QString, QString>> left{{QStringLiteral("&1 ") + kept, kept}};
    QCOMPARE(recentEntries(*f.window), left);
    QVERIFY(!f.child<QAction>("MRecent2")->isVisible());
}

int runDocumentsTests(int argc, char** argv) {
    DocumentsTest test;
    // qExec returns 0 when all the tests pass and a non-zero value otherwise, so the result can be
    // used as an exit code.
    return QTest::qExec(&test, argc, argv);
}

#include "DocumentsTest.moc"
