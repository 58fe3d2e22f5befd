// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: placement, the list file, a loan file on the command line, the
// inputs, the year buttons and This Year; the fixed size.

#include "Fixture.h"
#include "mainwindow/StartUp.h"

#include "engine/LoanFile.h"
#include "engine/NewLoan.h"
#include "engine/testing/TestLoans.h"

#include <sys/stat.h>
#include <QAction>

using namespace quorvale;
using namespace quorvale::testing;

class StartUpTest : public QObject {
    Q_OBJECT
private slots:
    void placeAxis_data();
    void placeAxis();
    void placesTheWindowFromTheListFile_data();
    void placesTheWindowFromTheListFile();
    void firstRunInAnEmptyFolder();
    void loadsTheWorkFileAndShowsThisYear();
    void argumentTakesOverTheLoanFile();
    void invalidArgumentKeepsTheWorkFile();
    void oddArgumentIsRefusedByName_data();
    void oddArgumentIsRefusedByName();
    void longDescriptionIsCutWithANote();
    void invalidWorkFileDeletesTheListFile();
    void damagedArgumentKeepsEverything_data();
    void damagedArgumentKeepsEverything();
    void damagedWorkFileIsKeptAsideAndTheProgramStartsEmpty();
    void aLaterDamagedWorkFileKeepsTheEarlierOnes();
    void damageBetweenTheEndsIsFoundOnceTheWindowIsPainted();
    void argumentEndsTheUndoHistory();
    void olderLayoutWorkFileIsConverted();
    void binaryGarbageDoesNotCrash();
    void maximisingRestoresTheFixedSize();
};

// Positions are in twips along one axis. A stored value counts only from 0 up to screen minus
// window, 19200 - 9600 = 9600, both ends included; other values give the centre.
void StartUpTest::placeAxis_data() {
    QTest::addColumn<std::optional<double>>("stored");
    QTest::addColumn<int>("expected");
    // A 19200-twip screen and a 9600-twip window: the centre is 4800.
    QTest::newRow("missing") << std::optional<double>() << 4800;
    QTest::newRow("stored") << std::optional<double>(2040) << 2040;
    QTest::newRow("zero") << std::optional<double>(0) << 0;
    QTest::newRow("negative") << std::optional<double>(-200) << 4800;
    QTest::newRow("at the far edge") << std::optional<double>(9600) << 9600;
    // One twip more would push the far side of the window off the screen, so the position falls
    // back to the centre.
    QTest::newRow("past the far edge") << std::optional<double>(9601) << 4800;
}

void StartUpTest::placeAxis() {
    QFETCH(std::optional<double>, stored);
    QFETCH(int, expected);
    // The qualification is needed: inside this class the plain name finds the test slot, which
    // hides the free function.
    QCOMPARE(quorvale::placeAxis(stored, 19200, 9600), expected);
}

// The list file stores twips and the window moves in pixels, at 15 to 1: 2040 / 15 = 136 and 2250
// / 15 = 150. The centre is (1280 - 640) / 2 = 320 across and (1024 - 480) / 2 = 272 down.
void StartUpTest::placesTheWindowFromTheListFile_data() {
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QPoint>("position");
    // The test screen is 1280 x 1024 pixels; the window 640 x 480.
    QTest::newRow("stored") << QByteArray("\"C:\\Loans\\Home.qvr\",2040,2250\r\n") << QPoint(136, 150);
    // The axes are judged separately: a bad left value is centred while the valid top value is
    // kept.
    QTest::newRow("left -200") << QByteArray("\"x.qvr\",-200,2250\r\n") << QPoint(320, 150);
    // 9000 / 15 = 600 exceeds the largest top of 1024 - 480 = 544, so only this axis is centred.
    QTest::newRow("top off the bottom") << QByteArray("\"x.qvr\",2040,9000\r\n") << QPoint(136, 272);
    QTest::newRow("path only") << QByteArray("\"x.qvr\"\r\n") << QPoint(320, 272);
    // The length is passed because the text contains a null byte, at which the constructor would
    // otherwise stop.
    QTest::newRow("unreadable") << QByteArray("\xff\xfe\x00garbage", 10) << QPoint(320, 272);
}

void StartUpTest::placesTheWindowFromTheListFile() {
    QFETCH(QByteArray, list);
    QFETCH(QPoint, position);
    MainWindowFixture f;
    QVERIFY(writeBytes(f.listFile(), list));
    f.window->runStartUp();
    QCOMPARE(f.window->pos(), position);
}

void StartUpTest::firstRunInAnEmptyFolder() {
    MainWindowFixture f;
    int thisYear = 0;
    f.window->openers().add(WindowCommand::ThisYear, [&thisYear] { ++thisYear; });
    f.window->runStartUp();
    QCOMPARE(f.window->pos(), QPoint(320, 272));
    QCOMPARE(f.panel().startDate()->text(), QStringLiteral("mm/dd/yyyy"));
    QCOMPARE(f.panel().loanFileName()->text(), QString());
    QVERIFY(!f.panel().yearButton(1)->isEnabled());
    QCOMPARE(thisYear, 0);
    QVERIFY(f.platform.messages().isEmpty());
    QVERIFY(!f.window->undoAvailable() && !f.window->updatePending() && f.window->newLoanAllowed());
}

void StartUpTest::loadsTheWorkFileAndShowsThisYear() {
    MainWindowFixture f;
    QVERIFY(writeBytes(f.workFile(), goldenLoanFile()));
    QVERIFY(f.folder().writeList({"/loans/home.qvr", 2040, 2250}).ok());
    int thisYear = 0;
    f.window->openers().add(WindowCommand::ThisYear, [&thisYear] { ++thisYear; });
    f.window->runStartUp();
    QCOMPARE(f.panel().loanFileName()->text(), QStringLiteral("/loans/home.qvr"));
    QCOMPARE(f.panel().loanName()->text(), QStringLiteral("Home"));
    QVERIFY(f.panel().yearButton(30)->isEnabled());
    QCOMPARE(thisYear, 1);
    QVERIFY(!f.window->undoAvailable());
    QVERIFY(!f.window->updatePending());
}

// The work file and the list file name a different loan, so "Cabin" and its path can only come
// from the argument. The folder name has a space to show that the path is taken whole.
void StartUpTest::argumentTakesOverTheLoanFile() {
    MainWindowFixture f;
    QByteArray other = goldenLoanFile();
    other.replace("\"Loan Name: \",\"Home\"", "\"Loan Name: \",\"Cabin\"");
    const QString argument = f.path("my loans/cabin.qvr");
    // The folder must exist first, since opening a file for writing does not create it.
    QDir().mkpath(f.path("my loans"));
    QVERIFY(writeBytes(argument, other));
    QVERIFY(writeBytes(f.workFile(), goldenLoanFile()));
    QVERIFY(f.folder().writeList({"/loans/home.qvr", std::nullopt, std::nullopt}).ok());
    f.window->runStartUp(argument);
    QCOMPARE(f.panel().loanFileName()->text(), argument);
    QCOMPARE(f.panel().loanName()->text(), QStringLiteral("Cabin"));
    QCOMPARE(readBytes(f.workFile()), other);
    // The copy also takes over the modification time of the loan file, not just its bytes.
    QCOMPARE(QFileInfo(f.workFile()).lastModified(), QFileInfo(argument).lastModified());
}

void StartUpTest::invalidArgumentKeepsTheWorkFile() {
    MainWindowFixture f;
    QVERIFY(writeBytes(f.workFile(), goldenLoanFile()));
    QVERIFY(f.folder().writeList({"/loans/home.qvr", std::nullopt, std::nullopt}).ok());
    f.window->runStartUp(f.path("missing.qvr"));
    // The file is named: a start hands a path over that the user may not see.
    QCOMPARE(
        f.platform.messageTexts(),
        QStringList{QStringLiteral("The file is not a valid Loan File.\nCannot read \"%1\": No such file or directory")
                        .arg(f.path("missing.qvr"))});
    QCOMPARE(readBytes(f.workFile()), goldenLoanFile());
    QCOMPARE(f.panel().loanFileName()->text(), QStringLiteral("/loans/home.qvr"));
    QCOMPARE(f.panel().loanName()->text(), QStringLiteral("Home"));
}

void StartUpTest::oddArgumentIsRefusedByName_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("device") << QStringLiteral("device");
    QTest::newRow("pipe without a writer") << QStringLiteral("fifo");
    QTest::newRow("folder") << QStringLiteral("folder");
}

// A device, a pipe or a folder named on the command line: refused at once,
// by name, and the current loan stays.
void StartUpTest::oddArgumentIsRefusedByName() {
    QFETCH(QString, kind);
    MainWindowFixture f;
    QVERIFY(writeBytes(f.workFile(), goldenLoanFile()));
    // A device that never ends: reading it to the end would not return, so it has to be refused by
    // its type.
    QString argument = QStringLiteral("/dev/zero");
    if (kind == QLatin1String("fifo")) {
        argument = f.path(QStringLiteral("pipe.qvr"));
        // Opening a pipe for reading normally waits for a writer. There is none here, so the test
        // would hang if the file were simply opened.
        QCOMPARE(::mkfifo(QFile::encodeName(argument).constData(), 0644), 0);
    } else if (kind == QLatin1String("folder")) {
        // The folder carries the loan file extension, so its name alone does not give it away.
        argument = f.path(QStringLiteral("loans.qvr"));
        QVERIFY(QDir().mkpath(argument));
    }
    f.window->runStartUp(argument);
    QCOMPARE(f.platform.messages().size(), 1);
    const QString text = f.platform.messages().first().text;
    QVERIFY2(text.contains(argument) && text.contains(QStringLiteral("not a regular file")), qPrintable(text));
    QCOMPARE(readBytes(f.workFile()), goldenLoanFile());
    QCOMPARE(f.panel().loanName()->text(), QStringLiteral("Home"));
    QVERIFY(f.panel().yearButton(30)->isEnabled());
}

// An overlong description does not make the file invalid. Of 3000 characters the first 1000 are
// kept, one message states the original length, and the loan loads as usual.
void StartUpTest::longDescriptionIsCutWithANote() {
    MainWindowFixture f;
    QByteArray crafted = goldenLoanFile();
    crafted.replace("\"Loan Name: \",\"Home\"", "\"Loan Name: \",\"" + QByteArray(3000, 'h') + "\"");
    const QString argument = f.path(QStringLiteral("crafted.qvr"));
    QVERIFY(writeBytes(argument, crafted));
    f.window->runStartUp(argument);
    QCOMPARE(f.platform.messages().size(), 1);
    QVERIFY2(f.platform.messages().first().text.contains(QStringLiteral("3000 characters")),
             qPrintable(f.platform.messages().first().text));
    QCOMPARE(f.panel().loanName()->text(), QString(1000, QLatin1Char('h')));
    QVERIFY(f.panel().yearButton(30)->isEnabled());
}

void StartUpTest::invalidWorkFileDeletesTheListFile() {
    MainWindowFixture f;
    const QByteArray invalid("\"Name: \",\"Home\"\r\n\"Amount: \",5\r\n");
    QVERIFY(writeBytes(f.workFile(), invalid));
    QVERIFY(f.folder().writeList({"/loans/home.qvr", 2040, 2250}).ok());
    int thisYear = 0;
    f.window->openers().add(WindowCommand::ThisYear, [&thisYear] { ++thisYear; });
    f.window->runStartUp();
    QCOMPARE(f.platform.messages().size(), 1);
    QVERIFY(
        f.platform.messageTexts().first().startsWith("The file is not a valid Loan File.\nExpected \"Loan Name: \""));
    QCOMPARE(f.platform.messages().first().title, kApplicationTitle);
    QVERIFY(!QFile::exists(f.listFile()));
    QCOMPARE(readBytes(f.path("workfile.damaged")), invalid);
    QCOMPARE(f.panel().loanFileName()->text(), QString());
    QVERIFY(!f.panel().yearButton(1)->isEnabled());
    QCOMPARE(thisYear, 0);
}

// Files that the command line also refuses: the header reads, the rest does not.
QByteArray cutShort(qsizetype keep) { return goldenLoanFile().left(keep); }

void StartUpTest::damagedArgumentKeepsEverything_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // The header is complete, and the cut falls within the record of payment 62. The reason names
    // that record.
    QTest::newRow("cut at 5000 bytes") << cutShort(5000) << QStringLiteral("Payment 62: The file ends early");
    // The last 120 bytes hold part of the summary, so all payments read and the failure comes only
    // at the end.
    QTest::newRow("summary gone") << cutShort(goldenLoanFile().size() - 120)
                                  << QStringLiteral("The file ends early, before the label \"Payment for the Entire");
    QByteArray badAmount = goldenLoanFile();
    // The extra field lands where the payment date belongs, right after the label, so the date is
    // the first thing that fails to read.
    badAmount.replace(",\"Payment 25\",", ",\"Payment 25\",#x#,");
    QTest::newRow("a record that does not read") << badAmount << QStringLiteral("Payment 25: The payment date");
}

void StartUpTest::damagedArgumentKeepsEverything() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    MainWindowFixture f;
    QVERIFY(writeBytes(f.workFile(), goldenLoanFile()));
    QVERIFY(writeBytes(f.path("workfile.bak"), goldenLoanFile()));
    QVERIFY(f.folder().writeList({"/loans/home.qvr", 2040, 2250}).ok());
    const QByteArray list = readBytes(f.listFile());
    const QString argument = f.path("cut.qvr");
    QVERIFY(writeBytes(argument, bytes));
    int thisYear = 0;
    f.window->openers().add(WindowCommand::ThisYear, [&thisYear] { ++thisYear; });
    f.window->runStartUp(argument);
    QCOMPARE(f.platform.messages().size(), 1);
    const QStringList lines = f.platform.messageTexts().first().split('\n');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("The file is not a valid Loan File."));
    QVERIFY2(lines[1].startsWith(reason), qPrintable(lines[1]));
    QCOMPARE(lines[2], QStringLiteral("File: '%1'").arg(argument));
    QCOMPARE(readBytes(f.workFile()), goldenLoanFile());
    QCOMPARE(readBytes(f.listFile()), list);
    QVERIFY(QFile::exists(f.path("workfile.bak")));
    QCOMPARE(f.panel().loanFileName()->text(), QStringLiteral("/loans/home.qvr"));
    QCOMPARE(thisYear, 1);
}

void StartUpTest::damagedWorkFileIsKeptAsideAndTheProgramStartsEmpty() {
    MainWindowFixture f;
    const QByteArray damaged = cutShort(goldenLoanFile().size() - 120);
    QVERIFY(writeBytes(f.workFile(), damaged));
    QVERIFY(f.folder().writeList({"/loans/home.qvr", 2040, 2250}).ok());
    int thisYear = 0;
    f.window->openers().add(WindowCommand::ThisYear, [&thisYear] { ++thisYear; });
    f.window->runStartUp();
    QCOMPARE(f.platform.messages().size(), 1);
    const QString text = f.platform.messageTexts().first();
    QVERIFY2(text.startsWith("The file is not a valid Loan File.\nThe file ends early"), qPrintable(text));
    QVERIFY2(text.contains("workfile.damaged"), qPrintable(text));
    QCOMPARE(readBytes(f.path("workfile.damaged")), damaged);
    QVERIFY(!QFile::exists(f.workFile()));
    QCOMPARE(f.panel().loanFileName()->text(), QString());
    QCOMPARE(f.panel().loanName()->text(), QString());
    QVERIFY(!f.panel().yearButton(1)->isEnabled());
    QCOMPARE(thisYear, 0);
}

// Each start that finds a damaged work file keeps it beside those kept before.
void StartUpTest::aLaterDamagedWorkFileKeepsTheEarlierOnes() {
    MainWindowFixture f;
    // The three lengths differ, so each kept file can be told from the others by its bytes.
    const QByteArray first = cutShort(goldenLoanFile().size() - 120);
    const QByteArray second = cutShort(goldenLoanFile().size() - 300);
    const QByteArray third = cutShort(200);
    for (const QByteArray& damaged : {first, second, third}) {
        QVERIFY(writeBytes(f.workFile(), damaged));
        // The same window starts up three times, each time with a new damaged work file.
        f.window->runStartUp();
    }
    QCOMPARE(readBytes(f.path("workfile.damaged")), first);
    // The first file gets the plain name and numbering begins with 2, so no earlier copy is
    // overwritten.
    QCOMPARE(readBytes(f.path("workfile.damaged.2")), second);
    QCOMPARE(readBytes(f.path("workfile.damaged.3")), third);
    QCOMPARE(f.platform.messages().size(), 3);
    QVERIFY2(f.platform.messageTexts().last().contains("workfile.damaged.3"),
             qPrintable(f.platform.messageTexts().last()));
    QVERIFY(!QFile::exists(f.workFile()));
}

// A loan of 3,000 payments from the golden file's start: a file far longer
// than the ends start-up reads first.
QByteArray longLoanFile() {
    const MainInputs in = test_loans::panelInputs(LoanKind::Fixed, "3000", false, "100000");
    const auto loan = newLoanCalculation(in, LocaleRules(),
                                         Date{std::chrono::year(1997), std::chrono::November, std::chrono::day(10)});
    return loan.ok() ? QByteArray::fromStdString(writeLoanFile(loan.value().file)) : QByteArray();
}

// Damage between the ends of the work file does not keep This Year from being
// shown at once: the whole file is read once the window is painted, and then
// set aside as at any start, the window left without a loan.
void StartUpTest::damageBetweenTheEndsIsFoundOnceTheWindowIsPainted() {
    MainWindowFixture f;
    QByteArray damaged = longLoanFile();
    QVERIFY(damaged.size() > qsizetype(kOpeningHeadBytes + kOpeningTailBytes));
    const qsizetype payment2500 = damaged.indexOf("\"Payment 2500\"");
    QVERIFY(payment2500 > qsizetype(kOpeningHeadBytes));
    damaged.insert(payment2500, "x,");
    QVERIFY(writeBytes(f.workFile(), damaged));
    QVERIFY(f.folder().writeList({"/loans/home.qvr", 2040, 2250}).ok());
    int thisYear = 0;
    int closed = 0;
    f.window->openers().add(WindowCommand::ThisYear, [&thisYear] { ++thisYear; });
    QObject::connect(&f.window->session(), &LoanSession::aboutToChange, f.window.get(),
                     [&closed](WorkFileChange change) {
                         if (!showsItsOwnYear(change)) ++closed;
                     });
    f.window->runStartUp();
    QCOMPARE(f.platform.messages().size(), 0);
    QCOMPARE(thisYear, 1);
    QCOMPARE(f.panel().loanName()->text(), QStringLiteral("Home"));

    QVERIFY(f.showActive());
    QTRY_COMPARE_WITH_TIMEOUT(f.platform.messages().size(), 1, kEventPatienceMs);
    const QString text = f.platform.messageTexts().first();
    QVERIFY2(text.startsWith("The file is not a valid Loan File.\nPayment 2500: "), qPrintable(text));
    QVERIFY2(text.contains("workfile.damaged"), qPrintable(text));
    QCOMPARE(readBytes(f.path("workfile.damaged")), damaged);
    QVERIFY(!QFile::exists(f.workFile()));
    QVERIFY(!QFile::exists(f.listFile()));
    QCOMPARE(closed, 1);
    QCOMPARE(f.panel().loanFileName()->text(), QString());
    QCOMPARE(f.panel().loanName()->text(), QString());
    QCOMPARE(f.panel().amount()->text(), QString());
    QVERIFY(!f.panel().yearButton(1)->isEnabled());
}

void StartUpTest::argumentEndsTheUndoHistory() {
    MainWindowFixture f;
    QVERIFY(writeBytes(f.workFile(), goldenLoanFile()));
    // This backup belongs to the loan being replaced. Keeping it would let Undo bring back the old
    // loan under the new name.
    QVERIFY(writeBytes(f.path("workfile.bak"), goldenLoanFile()));
    const QString argument = f.path("cabin.qvr");
    QVERIFY(writeBytes(argument, goldenLoanFile()));
    f.window->runStartUp(argument);
    QVERIFY(f.platform.messages().isEmpty());
    QVERIFY(!QFile::exists(f.path("workfile.bak")));
    QVERIFY(!f.window->undoAvailable());
}

void StartUpTest::olderLayoutWorkFileIsConverted() {
    MainWindowFixture f;
    QVERIFY(writeBytes(f.workFile(), oldLayoutLoanFile()));
    f.window->runStartUp();
    // The older layout has no kind, so the conversion writes "Fixed Rate" into the work file
    // itself and not just into the panel.
    QVERIFY(readBytes(f.workFile()).contains("\"Loan Type: \",\"Fixed Rate\"\r\n"));
    QCOMPARE(f.panel().loanType()->currentText(), QStringLiteral("Fixed Rate"));
    QVERIFY(f.panel().yearButton(30)->isEnabled());
}

void StartUpTest::binaryGarbageDoesNotCrash() {
    MainWindowFixture f;
    QByteArray garbage;
    // 7919 is odd, so each run of 256 steps yields every byte value once, including nulls, quotes
    // and line ends. The pattern is the same on every run.
    for (int i = 0; i < 4096; ++i) garbage.append(char((i * 7919) % 256));
    QVERIFY(writeBytes(f.workFile(), garbage));
    QVERIFY(writeBytes(f.listFile(), garbage));
    f.window->runStartUp();
    // Only the work file is reported; an unreadable list file is passed over in silence.
    QCOMPARE(f.platform.messages().size(), 1);
    QVERIFY(!f.panel().yearButton(1)->isEnabled());
}

void StartUpTest::maximisingRestoresTheFixedSize() {
    MainWindowFixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get(), kEventPatienceMs));
    f.window->showMaximized();
    QTRY_VERIFY_WITH_TIMEOUT(!f.window->isMaximized(), kEventPatienceMs);
    QCOMPARE(f.window->frameGeometry().size(), QSize(640, 480));
    f.window->resize(800, 700);
    QCOMPARE(f.window->frameGeometry().size(), QSize(640, 480));
}

// Needs an existing QApplication, like the other test runner, and returns nonzero on failure.
int runStartUpTests(int argc, char** argv) {
    StartUpTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "StartUpTest.moc"
