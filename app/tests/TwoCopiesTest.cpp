// Two real programs on one program folder: the second hands its loan file to
// the first, which opens it, and ends; the lock goes with a killed program.

#include "engine/FileSet.h"
#include "engine/LoanFile.h"
#include "engine/NewLoan.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <vector>

using namespace quorvale;

namespace {

// Generous for the sanitizer build on a loaded machine; a passing run takes
// a fraction of a second.
constexpr int kPatienceMs = 60000;

std::string loanFileBytes(const char* amount) {
    MainInputs in;
    in.loanName = "Home";
    in.amount = amount;
    in.rate = "7.5";
    in.term = "30";
    in.start = "11/10/1997";
    in.kind = LoanKind::Fixed;
    const auto loan = newLoanCalculation(in, LocaleRules(), Date{std::chrono::year(2024), std::chrono::May,
                                                                 std::chrono::day(1)});
    return loan.ok() ? writeLoanFile(loan.value().file) : std::string();
}

QByteArray slurp(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write(const QString& path, const std::string& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

}  // namespace

class TwoCopiesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void secondStartHandsItsFileToTheFirstAndEnds();

private:
    QProcess& start(const QStringList& arguments);
    // Waits until the work file holds `bytes` (the program took the file over).
    bool workFileBecomes(const QByteArray& bytes) const;
    // Waits until the list file names `loanFile` (Open's last step).
    bool listFileNames(const QString& loanFile) const;
    QString path(const QString& name) const { return dir_->filePath(name); }

    std::unique_ptr<QTemporaryDir> dir_;
    std::vector<std::unique_ptr<QProcess>> programs_;
};

void TwoCopiesTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TwoCopiesTest::cleanup() {
    for (auto& program : programs_) {
        if (program->state() != QProcess::NotRunning) {
            program->kill();
            program->waitForFinished(kPatienceMs);
        }
    }
    programs_.clear();
    dir_.reset();
}

QProcess& TwoCopiesTest::start(const QStringList& arguments) {
    auto program = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORVALE_HOME"), dir_->path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program->setProcessEnvironment(env);
    program->setWorkingDirectory(dir_->path());
    program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program->start(QStringLiteral(QUORVALE_PROGRAM), arguments);
    programs_.push_back(std::move(program));
    return *programs_.back();
}

// Polls a file the other program writes, up to the patience.
template <typename Done>
bool waitFor(Done done) {
    const QDeadlineTimer deadline(kPatienceMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(10);
    }
    return true;
}

bool TwoCopiesTest::workFileBecomes(const QByteArray& bytes) const {
    return waitFor([&] { return slurp(path(QStringLiteral("workfile.dat"))) == bytes; });
}

bool TwoCopiesTest::listFileNames(const QString& loanFile) const {
    return waitFor([&] {
        const ListFileContent list = readListFile(slurp(path(QStringLiteral("quorva.lst"))).toStdString());
        return QString::fromStdString(list.loanFilePath) == loanFile;
    });
}

void TwoCopiesTest::secondStartHandsItsFileToTheFirstAndEnds() {
    const std::string first = loanFileBytes("100000");
    const std::string second = loanFileBytes("250000");
    QVERIFY(!first.empty() && !second.empty());
    QVERIFY(write(path(QStringLiteral("first.qvr")), first));
    QVERIFY(write(path(QStringLiteral("second.qvr")), second));

    QProcess& running = start({path(QStringLiteral("first.qvr"))});
    QVERIFY(running.waitForStarted(kPatienceMs));
    QVERIFY2(workFileBecomes(QByteArray::fromStdString(first)), "the first program did not take its file over");

    // A relative path: the second program stands in the folder, the first may not.
    QProcess& later = start({QStringLiteral("second.qvr")});
    QVERIFY(later.waitForFinished(kPatienceMs));
    QCOMPARE(later.exitStatus(), QProcess::NormalExit);
    QCOMPARE(later.exitCode(), 0);
    QVERIFY2(workFileBecomes(QByteArray::fromStdString(second)), "the running program did not open the file");
    QCOMPARE(running.state(), QProcess::Running);
    // Opened as Open does: the list file names the file, made absolute.
    QVERIFY2(listFileNames(path(QStringLiteral("second.qvr"))), "the list file does not name the file opened");

    // A program that dies leaves no lock behind: the next start runs on the folder.
    running.kill();
    QVERIFY(running.waitForFinished(kPatienceMs));
    QProcess& next = start({path(QStringLiteral("first.qvr"))});
    QVERIFY(next.waitForStarted(kPatienceMs));
    QVERIFY2(workFileBecomes(QByteArray::fromStdString(first)), "a start after the kill did not run");
    QCOMPARE(next.state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(TwoCopiesTest)
#include "TwoCopiesTest.moc"
