// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <thread>

namespace quorvale {

// Loads fontconfig's configuration and font lists on a thread of its own, the
// largest single piece of the program's start, while Qt connects to the
// display and the program folder is checked. Qt's font database, the first
// thing that needs fonts, then finds them loaded.
class FontconfigWarmUp {
public:
    FontconfigWarmUp();
    FontconfigWarmUp(const FontconfigWarmUp&) = delete;
    FontconfigWarmUp& operator=(const FontconfigWarmUp&) = delete;
    ~FontconfigWarmUp() = default;  // the thread joins

    // Call before anything uses fonts: Qt would otherwise load the same
    // configuration a second time beside the thread.
    void wait();

private:
    std::jthread thread_;
};

}  // namespace quorvale
