// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SingleInstance.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <utility>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace quorvale {

namespace {

// A request is one line: the loan file's path in UTF-8 and Base64 (a path may
// hold a line break), or nothing.
constexpr qint64 kLongestRequest = qint64{64} * 1024;
constexpr int kHandOverMilliseconds = 10000;
// The running program's side: a request read within its deadline, a few held
// at once (a new one drops the oldest), the answer sent within a moment, and
// a pause before accepting again when the program has no descriptor left.
constexpr int kMostRequestsAtOnce = 8;
constexpr int kAnswerMilliseconds = 1000;
constexpr int kBackOffMilliseconds = 250;
const QByteArray kTaken = QByteArrayLiteral("taken\n");

// A socket descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    // Closes the descriptor held so far before taking the new one. The connect loop in
    // handOverToRunningProgram relies on this: each new try closes the socket of the failed one.
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// The name in the abstract namespace: a leading NUL, then the name's bytes.
struct SocketAddress {
    sockaddr_un address{};
    socklen_t length = 0;
};

SocketAddress abstractAddress(const QString& name) {
    SocketAddress a;
    a.address.sun_family = AF_UNIX;
    const QByteArray bytes = name.toUtf8();
    // One byte of sun_path goes to the leading NUL; a name longer than the rest is cut.
    const std::size_t size =
        std::min<std::size_t>(static_cast<std::size_t>(bytes.size()), sizeof a.address.sun_path - 1);
    std::memcpy(a.address.sun_path + 1, bytes.constData(), size);
    // An abstract name is exactly as long as this says, and padding NULs would count as part of
    // it. A 38-byte name gives 2 + 1 + 38 = 41.
    a.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + size);
    return a;
}

const sockaddr* asSockaddr(const SocketAddress& a) { return reinterpret_cast<const sockaddr*>(&a.address); }

// The other end runs as this user: anyone may reach (or take) an abstract socket's name.
bool peerIsThisUser(int fd) {
    ucred peer{};
    socklen_t length = sizeof peer;
    // Credentials that cannot be read count as another user's.
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::getuid();
}

// Waits for `events` on the socket until the deadline; false when it passed.
bool waitFor(int fd, short events, const QDeadlineTimer& deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        // After a signal the wait goes on with just the time that is left. An expired deadline
        // still polls once with 0, so a socket that is ready by then counts.
        const int result = ::poll(&p, 1, static_cast<int>(std::max<qint64>(0, deadline.remainingTime())));
        if (result > 0) return true;
        if (result == 0 || errno != EINTR) return false;
    }
}

bool sendAll(int fd, const QByteArray& bytes, const QDeadlineTimer& deadline) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        if (!waitFor(fd, POLLOUT, deadline)) return false;
        // With MSG_NOSIGNAL a peer that has closed gives an error here; a SIGPIPE would end the
        // program.
        const ssize_t n =
            ::send(fd, bytes.constData() + sent, static_cast<std::size_t>(bytes.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno != EINTR && errno != EAGAIN) return false;
        if (n > 0) sent += n;
    }
    return true;
}

}  // namespace

// One connection of a later start: reads its line within the deadline,
// answers, and goes; a client that sends less is dropped at the deadline.
class HandOverRequest final : public QObject {
public:
    HandOverRequest(Descriptor socket, int deadlineMs, std::function<void(const QString&)> received, QObject* parent)
        : QObject(parent),
          socket_(std::move(socket)),
          received_(std::move(received)),
          readable_(new QSocketNotifier(socket_.get(), QSocketNotifier::Read, this)) {
        connect(readable_, &QSocketNotifier::activated, this, &HandOverRequest::read);
        QTimer::singleShot(deadlineMs, this, &HandOverRequest::finish);
    }

    bool open() const { return socket_.valid(); }

    void finish() {
        if (!socket_.valid()) return;
        readable_->setEnabled(false);
        socket_.reset();
        deleteLater();
    }

private:
    void read() {
        char chunk[4096];
        // Reads until the socket is empty; a partial line stays in line_ for the next activation.
        // The line end is looked for before the size is checked, so only a request past 64 KB with
        // no line end yet is dropped.
        for (;;) {
            const ssize_t n = ::recv(socket_.get(), chunk, sizeof chunk, 0);
            if (n > 0) {
                line_.append(chunk, n);
                if (line_.contains('\n')) return answer();
                if (line_.size() > kLongestRequest) return finish();
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            return finish();  // closed before the line ended, or failed
        }
    }

    void answer() {
        const QByteArray request = line_.left(line_.indexOf('\n'));
        sendAll(socket_.get(), kTaken, QDeadlineTimer(kAnswerMilliseconds));
        const QString loanFile = QString::fromUtf8(QByteArray::fromBase64(request));
        finish();
        received_(loanFile);
    }

    Descriptor socket_;
    std::function<void(const QString&)> received_;
    QSocketNotifier* readable_;
    QByteArray line_;
};

QString handOverServerName(const std::filesystem::path& folder) {
    std::error_code ec;
    // Resolves links and dots as far as the path exists; on an error the folder is used as given.
    // The shortened hash keeps the name's length independent of the path's.
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, ec);
    const std::string key = (ec ? folder : canonical).string();
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(key), QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("quorvale-%1-%2").arg(::getuid()).arg(QString::fromLatin1(digest));
}

HandOverServer::HandOverServer(const QString& serverName, Receiver receiver, int requestDeadlineMs, QObject* parent)
    : QObject(parent), name_(serverName), receiver_(std::move(receiver)), requestDeadlineMs_(requestDeadlineMs) {}

HandOverServer::~HandOverServer() {
    if (listener_ >= 0) ::close(listener_);
}

Result<void> HandOverServer::listen() {
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    const SocketAddress address = abstractAddress(name_);
    if (!socket.valid() || ::bind(socket.get(), asSockaddr(address), address.length) != 0 ||
        ::listen(socket.get(), 8) != 0) {
        return failure(std::strerror(errno));
    }
    listener_ = socket.release();
    incoming_ = new QSocketNotifier(listener_, QSocketNotifier::Read, this);
    connect(incoming_, &QSocketNotifier::activated, this, &HandOverServer::accept);
    return {};
}

void HandOverServer::accept() {
    for (;;) {
        Descriptor socket(::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!socket.valid()) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;  // nothing more waiting
            // No descriptor left (EMFILE, ENFILE) or another failure: the
            // connection stays queued. A held request gives its descriptor
            // up; else accepting pauses, as the listener stays readable.
            if ((errno == EMFILE || errno == ENFILE) && dropOldestRequest()) continue;
            pauseAccepting();
            return;
        }
        if (!peerIsThisUser(socket.get())) continue;  // closed unanswered
        while (openRequests() >= kMostRequestsAtOnce) dropOldestRequest();
        auto pass = [this](const QString& loanFile) { received(loanFile); };
        requests_.append(new HandOverRequest(std::move(socket), requestDeadlineMs_, pass, this));  // deletes itself
    }
}

int HandOverServer::openRequests() {
    requests_.removeIf([](const QPointer<HandOverRequest>& r) { return r.isNull() || !r->open(); });
    return static_cast<int>(requests_.size());
}

bool HandOverServer::dropOldestRequest() {
    if (openRequests() == 0) return false;
    requests_.takeFirst()->finish();
    return true;
}

void HandOverServer::pauseAccepting() {
    incoming_->setEnabled(false);
    QTimer::singleShot(kBackOffMilliseconds, this, [this] { incoming_->setEnabled(true); });
}

void HandOverServer::received(const QString& loanFile) {
    pending_.append(loanFile);
    deliverWhenFree();
}

void HandOverServer::deliverWhenFree() {
    if (pending_.isEmpty()) return;
    if (QApplication::activeModalWidget() != nullptr) {
        QTimer::singleShot(250, this, &HandOverServer::deliverWhenFree);
        return;
    }
    // Taken off before the receiver runs: a dialog opened there has an event loop that can come
    // back here, and the same file must not be delivered twice. Several retry timers may be
    // pending; one that finds the queue empty does nothing.
    const QString loanFile = pending_.takeFirst();
    receiver_(loanFile);
    if (!pending_.isEmpty()) QTimer::singleShot(0, this, &HandOverServer::deliverWhenFree);
}

bool handOverToRunningProgram(const QString& serverName, const QString& loanFile) {
    const QString absolute = loanFile.isEmpty() ? QString() : QFileInfo(loanFile).absoluteFilePath();
    const QDeadlineTimer deadline(kHandOverMilliseconds);
    const SocketAddress address = abstractAddress(serverName);
    Descriptor socket;
    // The running program may still be starting: it listens once its window is shown.
    for (;;) {
        // A socket whose connect failed is not reused. Tries are 20 ms apart, and the deadline is
        // checked after a try, so at least one is made.
        socket = Descriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (!socket.valid()) return false;
        if (::connect(socket.get(), asSockaddr(address), address.length) == 0) {
            // A name another user took first gets nothing, not even the path.
            if (!peerIsThisUser(socket.get())) return false;
            break;
        }
        if (deadline.hasExpired()) return false;
        QThread::msleep(20);
    }
    // Base64 holds no line break, so the first one ends the request: "/a" goes out as "L2E=" and a
    // line break, an empty path as the line break alone.
    if (!sendAll(socket.get(), absolute.toUtf8().toBase64() + '\n', deadline)) return false;
    QByteArray answer;
    while (!answer.contains('\n')) {
        if (!waitFor(socket.get(), POLLIN, deadline)) return false;
        char chunk[64];
        const ssize_t n = ::recv(socket.get(), chunk, sizeof chunk, 0);
        if (n == 0 || (n < 0 && errno != EINTR)) return false;
        if (n > 0) answer.append(chunk, n);
    }
    return answer.left(answer.indexOf('\n') + 1) == kTaken;
}

}  // namespace quorvale
