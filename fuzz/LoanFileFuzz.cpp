// SPDX-License-Identifier: GPL-3.0-or-later
// The loan file reader on arbitrary bytes, with everything the windows do
// with a work file (engine/tests/FuzzChecks.h). Nothing may crash, and
// whatever is accepted or produced writes back to bytes that read as the same file.
#include "engine/tests/FuzzChecks.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    quorvale::fuzzchecks::loanFile(
        bytes,
        [](const char* what) {
            std::fprintf(stderr, "broken property: %s\n", what);
            __builtin_trap();
        },
        quorvale::fuzzchecks::Depth::Sampled);
    return 0;
}
