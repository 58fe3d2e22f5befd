// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SIGTERM, SIGHUP and SIGINT (a logout, a shutdown, a closed terminal,
// Ctrl+C) end the program through its event loop rather than on the spot:
// the handler only writes the signal's number to a pipe, and a
// QSocketNotifier on the other end calls back from the event loop, where
// the program may do anything it does at an ordinary exit.

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace quorvale {

class SignalExit : public QObject {
public:
    using Receiver = std::function<void(int signalNumber)>;
    explicit SignalExit(Receiver receiver, QObject* parent = nullptr);
    ~SignalExit() override;
    SignalExit(const SignalExit&) = delete;
    SignalExit& operator=(const SignalExit&) = delete;

private:
    void received();

    Receiver receiver_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace quorvale
