// SPDX-License-Identifier: GPL-3.0-or-later
// The hand-over socket of the running program: a later start of the same
// user hands its loan file over; a connection from another user (any user may
// reach an abstract socket's name) is closed unanswered and opens nothing.

#include "app/SingleInstance.h"

#include <QByteArray>
#include <QStringList>
#include <QTest>

#include <grp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>

using namespace quorvale;

namespace {

// How the connecting process ended.
enum Outcome { Taken = 0, ClosedUnanswered = 1, CannotConnect = 2, CannotBecomeTheUser = 3, OtherAnswer = 4 };

// In a child process, as the user `uid` when given (the parent being root):
// connects to the socket, sends a request line without looking at who
// listens, and reports what came back. Only system calls after the fork.
pid_t connectAndRequest(const QString& serverName, const QByteArray& line, std::optional<uid_t> uid,
                        std::optional<gid_t> gid) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = serverName.toUtf8();
    const std::size_t size = std::min<std::size_t>(static_cast<std::size_t>(name.size()), sizeof address.sun_path - 1);
    std::memcpy(address.sun_path + 1, name.constData(), size);
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + size);
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    if (uid && (::setgroups(0, nullptr) != 0 || ::setgid(*gid) != 0 || ::setuid(*uid) != 0))
        ::_exit(CannotBecomeTheUser);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) ::_exit(CannotConnect);
    if (::send(fd, line.constData(), static_cast<std::size_t>(line.size()), MSG_NOSIGNAL) != line.size())
        ::_exit(ClosedUnanswered);
    char answer[16] = {};
    std::size_t got = 0;
    while (got < sizeof answer - 1) {
        const ssize_t n = ::recv(fd, answer + got, sizeof answer - 1 - got, 0);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got == 0) ::_exit(ClosedUnanswered);
    ::_exit(std::strcmp(answer, "taken\n") == 0 ? Taken : OtherAnswer);
}

// Runs the event loop (the server's side) until the child has ended; its outcome.
int outcomeOf(pid_t child) {
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (done < 0) return -1;
        QTest::qWait(5);
    }
}

}  // namespace

class HandOverTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aLaterStartOfTheSameUserHandsItsFileOver();
    void aConnectionOfAnotherUserIsClosedUnanswered();

private:
    QString name_;
    QStringList received_;
    std::unique_ptr<HandOverServer> server_;
};

void HandOverTest::init() {
    received_.clear();
    name_ = QStringLiteral("quorvale-handover-test-%1").arg(::getpid());
    server_ = std::make_unique<HandOverServer>(name_, [this](const QString& file) { received_.append(file); });
    const Result<void> listening = server_->listen();
    QVERIFY2(listening.ok(), listening.ok() ? "" : listening.error().message.c_str());
}

void HandOverTest::cleanup() { server_.reset(); }

void HandOverTest::aLaterStartOfTheSameUserHandsItsFileOver() {
    const QByteArray line = QByteArrayLiteral("/loans/Home.qvr").toBase64() + '\n';
    QCOMPARE(outcomeOf(connectAndRequest(name_, line, std::nullopt, std::nullopt)), int(Taken));
    QCOMPARE(received_, QStringList{QStringLiteral("/loans/Home.qvr")});
}

void HandOverTest::aConnectionOfAnotherUserIsClosedUnanswered() {
    if (::geteuid() != 0) QSKIP("another user's connection needs root, to run the connecting side as nobody");
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) QSKIP("there is no user nobody to connect as");
    const QByteArray line = QByteArrayLiteral("/tmp/Planted.qvr").toBase64() + '\n';
    QCOMPARE(outcomeOf(connectAndRequest(name_, line, nobody->pw_uid, nobody->pw_gid)), int(ClosedUnanswered));
    QCOMPARE(received_, QStringList());
    // The server still serves its own user afterwards.
    QCOMPARE(outcomeOf(connectAndRequest(name_, QByteArrayLiteral("\n"), std::nullopt, std::nullopt)), int(Taken));
    QCOMPARE(received_, QStringList{QString()});
}

QTEST_MAIN(HandOverTest)
#include "HandOverTest.moc"
