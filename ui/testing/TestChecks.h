// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Checks for the helpers of the window tests.
//
// QVERIFY and QCOMPARE return from the function they stand in, so in a helper
// they only end the helper and the test goes on. Helpers return bool instead,
// check with QUORVALE_CHECK, and the test calls them inside QVERIFY.

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QtGlobal>

// Records a failed condition where it happened and returns false from the helper.
#define QUORVALE_CHECK(condition)                                                                            \
    do {                                                                                                     \
        if (!QTest::qVerify(static_cast<bool>(condition), #condition, "", __FILE__, __LINE__)) return false; \
    } while (false)

// Speed is measured by `make bench-gui`, not by the test run: a benchmark slot
// skips itself unless QUORVALE_BENCH is set.
#define QUORVALE_SKIP_UNLESS_BENCHMARKING()                                  \
    do {                                                                     \
        if (!qEnvironmentVariableIsSet("QUORVALE_BENCH"))                    \
            QSKIP("speed is measured by make bench-gui (QUORVALE_BENCH=1)"); \
    } while (false)

// Deletes the windows closed so far (their deleteLater) now, instead of
// waiting for the event loop to come round to it.
inline void deleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// What the event loop brings about (a layout, a window state, a page count)
// is waited for until it holds: the minute only guards against a hang and is
// no time limit, so a loaded machine changes no verdict.
constexpr int kEventPatienceMs = 60000;
