// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One running program per program folder. The first start holds the folder's
// lock and listens on a local socket named after the folder; a later start on
// the same folder hands its command line (the loan file, if any) to it and ends.
//
// The socket is a Linux abstract one (no file to go stale) that answers the
// same user only: a plain socket keeps Qt Network and the libraries it brings
// out of every start of the program.

#include "engine/Result.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>

class QSocketNotifier;

namespace quorvale {

class HandOverRequest;

// How long a later start has to send its request once connected.
inline constexpr int kHandOverRequestMilliseconds = 2000;

// The local socket's name for a program folder: the same for every spelling
// of the folder's path, private to the user.
QString handOverServerName(const std::filesystem::path& folder);

// The first program's side: reads each request within a deadline, holds a
// few connections at once (a new one drops the oldest), pauses when the
// program has no descriptor left, and passes each file received
// on once no modal dialog is open (a message box or a file dialog finishes
// first, so that a command is never started inside another).
class HandOverServer : public QObject {
    Q_OBJECT
public:
    using Receiver = std::function<void(const QString& loanFile)>;
    HandOverServer(const QString& serverName, Receiver receiver, int requestDeadlineMs = kHandOverRequestMilliseconds,
                   QObject* parent = nullptr);
    ~HandOverServer() override;
    HandOverServer(const HandOverServer&) = delete;
    HandOverServer& operator=(const HandOverServer&) = delete;
    // Fails, saying why, when the socket cannot be made.
    Result<void> listen();

private:
    void accept();
    int openRequests();
    bool dropOldestRequest();
    void pauseAccepting();
    void received(const QString& loanFile);
    void deliverWhenFree();

    QString name_;
    Receiver receiver_;
    int requestDeadlineMs_;
    int listener_ = -1;
    QList<QPointer<HandOverRequest>> requests_;  // oldest first
    QSocketNotifier* incoming_ = nullptr;
    QStringList pending_;
};

// The later program's side: the whole loan file argument (made absolute, as
// the running program may stand in another folder), or an empty one to
// bring the running program forward. True once the running program took it.
bool handOverToRunningProgram(const QString& serverName, const QString& loanFile);

}  // namespace quorvale
