#include "app/SingleInstance.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <unistd.h>

namespace quorvale {

namespace {

// A request is one line: the loan file's path in UTF-8 and Base64 (a path may
// hold a line break), or nothing.
constexpr qint64 kLongestRequest = 64 * 1024;
constexpr int kHandOverMilliseconds = 10000;
const QByteArray kTaken = QByteArrayLiteral("taken\n");

}  // namespace

QString handOverServerName(const std::filesystem::path& folder) {
    std::error_code ec;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, ec);
    const std::string key = (ec ? folder : canonical).string();
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(key), QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("quorvale-%1-%2").arg(::getuid()).arg(QString::fromLatin1(digest));
}

HandOverServer::HandOverServer(const QString& serverName, Receiver receiver, QObject* parent)
    : QObject(parent), name_(serverName), receiver_(std::move(receiver)), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &HandOverServer::accept);
}

bool HandOverServer::listen(QString* error) {
    // The folder's lock is held: a socket left by a program that died is stale.
    QLocalServer::removeServer(name_);
    if (server_->listen(name_)) return true;
    if (error != nullptr) *error = server_->errorString();
    return false;
}

void HandOverServer::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        readRequest(socket);
    }
}

void HandOverServer::readRequest(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kLongestRequest) socket->abort();
        return;
    }
    QByteArray line = socket->readLine(kLongestRequest);
    line.chop(1);   // the line feed
    socket->write(kTaken);
    socket->flush();
    socket->disconnectFromServer();
    pending_.append(QString::fromUtf8(QByteArray::fromBase64(line)));
    deliverWhenFree();
}

void HandOverServer::deliverWhenFree() {
    if (pending_.isEmpty()) return;
    if (QApplication::activeModalWidget() != nullptr) {
        QTimer::singleShot(250, this, &HandOverServer::deliverWhenFree);
        return;
    }
    const QString loanFile = pending_.takeFirst();
    receiver_(loanFile);
    if (!pending_.isEmpty()) QTimer::singleShot(0, this, &HandOverServer::deliverWhenFree);
}

bool handOverToRunningProgram(const QString& serverName, const QString& loanFile) {
    const QString absolute = loanFile.isEmpty() ? QString() : QFileInfo(loanFile).absoluteFilePath();
    const QDeadlineTimer deadline(kHandOverMilliseconds);
    QLocalSocket socket;
    // The running program may still be starting: it listens just after taking the lock.
    for (;;) {
        socket.connectToServer(serverName);
        if (socket.waitForConnected(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())))) break;
        if (deadline.hasExpired()) return false;
        QThread::msleep(20);
    }
    socket.write(absolute.toUtf8().toBase64() + '\n');
    if (!socket.waitForBytesWritten(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())))) return false;
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() ||
            !socket.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime()))))
            return false;
    }
    return socket.readLine() == kTaken;
}

}  // namespace quorvale
