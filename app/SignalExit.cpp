// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SignalExit.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <csignal>

namespace quorvale {

namespace {

constexpr std::array<int, 3> kEndingSignals = {SIGTERM, SIGHUP, SIGINT};

// The pipe's two ends. A signal handler can reach nothing else: these are
// set once, before the handlers are installed, and read only by them.
int signalPipe[2] = {-1, -1};

// Async-signal-safe: write(2) alone, errno kept.
void writeSignalNumber(int signalNumber) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    (void)!::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

void setHandler(int signalNumber, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signalNumber, &action, nullptr);
}

}  // namespace

SignalExit::SignalExit(Receiver receiver, QObject* parent) : QObject(parent), receiver_(std::move(receiver)) {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;  // the signals keep their default
    notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SignalExit::received);
    for (const int signalNumber : kEndingSignals) setHandler(signalNumber, writeSignalNumber);
}

SignalExit::~SignalExit() {
    if (notifier_ == nullptr) return;
    for (const int signalNumber : kEndingSignals) setHandler(signalNumber, SIG_DFL);
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void SignalExit::received() {
    unsigned char byte = 0;
    int last = 0;
    while (::read(signalPipe[0], &byte, 1) == 1) last = byte;
    if (last != 0 && receiver_) receiver_(last);
}

}  // namespace quorvale
