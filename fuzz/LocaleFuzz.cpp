// The number and date readers of the locale rules on arbitrary text.
#include "engine/LocaleRules.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvale;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const LocaleRules us;
    const auto number = us.parseNumber(text);
    const auto money = us.parseMoney(text);
    // Whatever reads as a number reads as money too, unless it is out of range.
    if (money && !number) __builtin_trap();
    if (money) {
        // The display form of an amount reads back as the amount rounded to cents.
        const auto back = us.parseMoney(us.currency(*money));
        if (!back || back->units() != money->centsHalfAwayFromZero() * 100) __builtin_trap();
    }
    (void)us.parseRate(text);
    using namespace std::chrono;
    if (const auto date = us.parseDate(text, 2026y / December / 20)) {
        if (!date->ok()) __builtin_trap();
        (void)us.shortDate(*date);
        (void)us.longDate(*date);
    }
    return 0;
}
