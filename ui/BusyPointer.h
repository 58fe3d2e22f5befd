// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The busy (hourglass) pointer for the length of a piece of work, put back to
// the normal one on every way out.

#include "ui/Platform.h"

#include <utility>

namespace quorvale {

class BusyPointer {
public:
    explicit BusyPointer(Platform& platform) : platform_(platform) { platform_.setBusyPointer(true); }
    ~BusyPointer() { platform_.setBusyPointer(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    Platform& platform_;
};

// Runs `work` under the busy pointer and returns what it returns.
template <typename Work>
decltype(auto) whileBusy(Platform& platform, Work&& work) {
    const BusyPointer busy(platform);
    return std::forward<Work>(work)();
}

}  // namespace quorvale
