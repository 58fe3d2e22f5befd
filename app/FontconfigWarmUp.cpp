// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FontconfigWarmUp.h"

#include <dlfcn.h>

#include <system_error>

namespace quorvale {

namespace {

// Fontconfig comes with Qt's GUI library, which loads it before main runs.
// It is looked up there rather than linked: a library of the program's own
// would be searched by every symbol lookup of the start. Null where Qt finds
// its fonts without it.
using FcInitFunction = int (*)();
FcInitFunction fontconfigInit() { return reinterpret_cast<FcInitFunction>(dlsym(RTLD_DEFAULT, "FcInit")); }

}  // namespace

FontconfigWarmUp::FontconfigWarmUp() {
    const FcInitFunction init = fontconfigInit();
    if (init == nullptr) return;
    try {
        thread_ = std::jthread([init] { init(); });
    } catch (const std::system_error&) {
        // No thread to spare: Qt loads the fonts itself when it first needs them.
    }
}

void FontconfigWarmUp::wait() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace quorvale
