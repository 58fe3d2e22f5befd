// The loan file reader on arbitrary bytes: never crashes, and whatever it
// accepts it writes back to bytes that read as the same file.
#include "engine/LoanFile.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvale;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto read = readLoanFile(bytes);
    const auto* file = std::get_if<LoanFile>(&read);
    if (!file) return 0;
    for (const auto& r : file->records) {
        (void)r.year();
        (void)r.number();
    }
    const std::string written = writeLoanFile(*file);
    const auto again = readLoanFile(written);
    const auto* second = std::get_if<LoanFile>(&again);
    if (!second) __builtin_trap();
    if (writeLoanFile(*second) != written) __builtin_trap();
    return 0;
}
