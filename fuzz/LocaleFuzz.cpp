// SPDX-License-Identifier: GPL-3.0-or-later
// The number and date readers of the locale rules on arbitrary text, under
// several settings (engine/tests/FuzzChecks.h).
#include "engine/tests/FuzzChecks.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    quorvale::fuzzchecks::localeText(text, [](const char* what) {
        std::fprintf(stderr, "broken property: %s\n", what);
        __builtin_trap();
    });
    return 0;
}
