// SPDX-License-Identifier: GPL-3.0-or-later
// Two real programs on one program folder: the second hands its loan file to
// the first, which opens it, and ends; the lock goes with a killed program.

#include "engine/LoanFile.h"
#include "engine/NewLoan.h"
#include "engine/ProgramFolder.h"
#include "engine/testing/TestLoans.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <QCryptographicHash>

#include <fcntl.h>
#include <sys/wait.h>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace quorvale;

namespace {

// Generous for the sanitizer build on a loaded machine; a passing run takes
// a fraction of a second.
constexpr int kPatienceMs = 60000;

std::string loanFileBytes(const char* amount) {
    const MainInputs in = test_loans::panelInputs(LoanKind::Fixed, "30", true, amount);
    const auto loan =
        newLoanCalculation(in, LocaleRules(), Date{std::chrono::year(2024), std::chrono::May, std::chrono::day(1)});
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

// Written whole under another name, then renamed over `path`, as the program
// replaces its own files: a program reading it meanwhile sees the old bytes
// or the new, never half of them.
bool replace(const QString& path, const std::string& bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) &&
           file.commit();
}

}  // namespace

class TwoCopiesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void secondStartHandsItsFileToTheFirstAndEnds();
    void clientsThatSendHalfARequestNeitherHoldNorStopAHandOver();
    void aClientThatSendsHalfARequestIsDroppedAtTheDeadline();
    void aSignalEndsTheProgramAsExitDoesWithoutSaving_data();
    void aSignalEndsTheProgramAsExitDoesWithoutSaving();

private:
    QProcess& start(const QStringList& arguments, int descriptors = 0, int deadlineMs = 0);
    pid_t startReaped(const QString& loanFile);
    // Waits until the work file holds `bytes` (the program took the file over).
    bool workFileBecomes(const QByteArray& bytes) const;
    // Waits until the list file names `loanFile` (Open's last step).
    bool listFileNames(const QString& loanFile) const;
    QString path(const QString& name) const { return dir_->filePath(name); }

    std::unique_ptr<QTemporaryDir> dir_;
    std::vector<std::unique_ptr<QProcess>> programs_;
    std::vector<pid_t> reaped_;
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
    for (const pid_t pid : reaped_) {
        if (::waitpid(pid, nullptr, WNOHANG) == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    reaped_.clear();
    dir_.reset();
}

QProcess& TwoCopiesTest::start(const QStringList& arguments, int descriptors, int deadlineMs) {
    auto program = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORVALE_HOME"), dir_->path());
    if (deadlineMs > 0) env.insert(QStringLiteral("QUORVALE_HANDOVER_DEADLINE_MS"), QString::number(deadlineMs));
    if (descriptors > 0)
        program->setChildProcessModifier([descriptors] {
            const rlimit limit{rlim_t(descriptors), rlim_t(descriptors)};
            ::setrlimit(RLIMIT_NOFILE, &limit);
        });
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program->setProcessEnvironment(env);
    program->setWorkingDirectory(dir_->path());
    program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program->start(QStringLiteral(QUORVALE_PROGRAM), arguments);
    programs_.push_back(std::move(program));
    return *programs_.back();
}

// The program on the test's folder with `loanFile`, offscreen, its output
// thrown away; the caller reaps it.
pid_t TwoCopiesTest::startReaped(const QString& loanFile) {
    const std::string program = QUORVALE_PROGRAM;
    const std::string argument = loanFile.toStdString();
    const std::string home = dir_->path().toStdString();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("QUORVALE_HOME", home.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::execl(program.c_str(), program.c_str(), argument.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    reaped_.push_back(pid);
    return pid;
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

// Connected to the running program's hand-over socket (the same name it
// derives from the folder), without sending anything yet; -1 until it listens.
int connectToHandOver(const QString& folder) {
    const std::string key = std::filesystem::weakly_canonical(folder.toStdString()).string();
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(key), QCryptographicHash::Sha256).toHex().left(24);
    const QByteArray name = QStringLiteral("quorvale-%1-%2").arg(::getuid()).arg(QString::fromLatin1(digest)).toUtf8();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.constData(), std::size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + std::size_t(name.size()));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) return fd;
    ::close(fd);
    return -1;
}

// Clients that connect and send half a request, closed when the test ends.
struct HeldClients {
    std::vector<int> fds;
    ~HeldClients() {
        for (const int fd : fds) ::close(fd);
    }
    void hold(int fd) {
        if (fd < 0) return;
        (void)::send(fd, "aGFsZg", 6, MSG_NOSIGNAL);  // Base64, and no line end
        fds.push_back(fd);
    }
};

// The running program at 128 descriptors, with 300 clients that connect and
// say half a request: once, the held clients took every descriptor, the
// program spun at a full core and a real hand-over failed until they went.
void TwoCopiesTest::clientsThatSendHalfARequestNeitherHoldNorStopAHandOver() {
    const std::string first = loanFileBytes("100000");
    const std::string second = loanFileBytes("250000");
    QVERIFY(write(path(QStringLiteral("first.qvr")), first));
    QVERIFY(write(path(QStringLiteral("second.qvr")), second));
    QProcess& running = start({path(QStringLiteral("first.qvr"))}, 128);
    QVERIFY(running.waitForStarted(kPatienceMs));
    QVERIFY2(workFileBecomes(QByteArray::fromStdString(first)), "the first program did not take its file over");
    HeldClients clients;
    QVERIFY2(waitFor([&] {
                 const int fd = connectToHandOver(dir_->path());
                 clients.hold(fd);
                 return fd >= 0;
             }),
             "the running program does not listen");
    for (int i = 0; i < 300; ++i) clients.hold(connectToHandOver(dir_->path()));

    QProcess& later = start({path(QStringLiteral("second.qvr"))});
    QVERIFY(later.waitForFinished(kPatienceMs));
    QCOMPARE(later.exitCode(), 0);
    QVERIFY2(workFileBecomes(QByteArray::fromStdString(second)), "the running program did not open the file");
    QCOMPARE(running.state(), QProcess::Running);
}

// A client that connects and never ends its request is closed by the
// running program (here after a deadline of 100 ms); the test waits for the
// close, however long it takes, up to the patience.
void TwoCopiesTest::aClientThatSendsHalfARequestIsDroppedAtTheDeadline() {
    const std::string first = loanFileBytes("100000");
    QVERIFY(write(path(QStringLiteral("first.qvr")), first));
    QProcess& running = start({path(QStringLiteral("first.qvr"))}, 0, 100);
    QVERIFY(running.waitForStarted(kPatienceMs));
    int fd = -1;
    QVERIFY2(waitFor([&] { return (fd = connectToHandOver(dir_->path())) >= 0; }),
             "the running program does not listen");
    HeldClients clients;
    clients.hold(fd);
    QVERIFY2(waitFor([fd] {
                 char byte = 0;
                 return ::recv(fd, &byte, 1, 0) == 0;  // closed by the other end
             }),
             "the held client was never dropped");
    QCOMPARE(running.state(), QProcess::Running);
}

void TwoCopiesTest::aSignalEndsTheProgramAsExitDoesWithoutSaving_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
}

// A logout, a shutdown or a closed terminal: the program ends through its
// event loop, the list file names the loan file and holds the window's
// place as after Exit, and nothing is saved to the loan file: the unsaved
// change stays in the work file for the next start.
void TwoCopiesTest::aSignalEndsTheProgramAsExitDoesWithoutSaving() {
    QFETCH(int, signalNumber);
    const std::string loan = loanFileBytes("100000");
    const std::string changed = loanFileBytes("250000");
    const QString loanFile = path(QStringLiteral("B.qvr"));
    QVERIFY(write(loanFile, loan));

    // Started and reaped directly, so that its end is seen by waitpid(2) itself.
    const pid_t running = startReaped(loanFile);
    QVERIFY(running > 0);
    // Named at start-up, after the handlers are in place.
    QVERIFY2(listFileNames(loanFile), "a start with a file does not name it in the list file");
    QVERIFY(!readListFile(slurp(path(QStringLiteral("quorva.lst"))).toStdString()).left.has_value());
    // An unsaved change, replaced as the program replaces it: its check of
    // the work file after the first paint may be reading it just now.
    QVERIFY(replace(path(QStringLiteral("workfile.dat")), changed));

    QVERIFY(::kill(running, signalNumber) == 0);
    int status = 0;
    QVERIFY2(waitFor([&] { return ::waitpid(running, &status, WNOHANG) == running; }), "the program did not end");
    QVERIFY2(WIFEXITED(status), "the program was ended by the signal itself");
    QCOMPARE(WEXITSTATUS(status), 128 + signalNumber);
    const ListFileContent list = readListFile(slurp(path(QStringLiteral("quorva.lst"))).toStdString());
    QCOMPARE(QString::fromStdString(list.loanFilePath), loanFile);
    QVERIFY(list.left.has_value() && list.loanFileStamp.has_value());
    QCOMPARE(slurp(loanFile), QByteArray::fromStdString(loan));
    QCOMPARE(slurp(path(QStringLiteral("workfile.dat"))), QByteArray::fromStdString(changed));
}

QTEST_GUILESS_MAIN(TwoCopiesTest)
#include "TwoCopiesTest.moc"
