// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Paper.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string>

namespace quorvale {

namespace {

// The countries whose locales print on Letter.
constexpr std::array<std::string_view, 15> kLetterCountries = {
    "US", "CA", "MX", "PH", "PR", "BO", "CL", "CO", "CR", "DO", "GT", "NI", "PA", "SV", "VE",
};

// "en_US.UTF-8@euro" -> "US": the territory between '_' and '.' or '@'.
std::string_view territoryOf(std::string_view name) {
    // Names without a territory, such as "C", give an empty view, which matches no country and so
    // ends as A4.
    const std::size_t underscore = name.find('_');
    if (underscore == std::string_view::npos) return {};
    std::string_view rest = name.substr(underscore + 1);
    return rest.substr(0, rest.find_first_of(".@"));
}

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

Paper paperOfLocale(std::string_view localeName) {
    const std::string_view territory = territoryOf(localeName);
    const bool letter =
        std::find(kLetterCountries.begin(), kLetterCountries.end(), territory) != kLetterCountries.end();
    return letter ? Paper::Letter : Paper::A4;
}

// The result points into the caller's string and copies nothing, so it lasts no longer than that
// string.
std::string_view paperLocaleName(const char* lcAll, const char* lcPaper, const char* lang) {
    for (const char* name : {lcAll, lcPaper, lang})
        if (name != nullptr && *name != '\0') return name;
    return {};
}

Paper paperFromEnvironment() {
    return paperOfLocale(paperLocaleName(std::getenv("LC_ALL"), std::getenv("LC_PAPER"), std::getenv("LANG")));
}

std::optional<Paper> paperFromName(std::string_view name) {
    const std::string n = lowered(name);
    if (n == "letter") return Paper::Letter;
    if (n == "a4") return Paper::A4;
    if (n == "legal") return Paper::Legal;
    return std::nullopt;
}

}  // namespace quorvale
