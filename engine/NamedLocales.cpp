// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/NamedLocales.h"

#include <array>

namespace quorvale {

namespace {

constexpr std::string_view kNamedNoBreakSpace = "\xC2\xA0";
constexpr std::string_view kNamedNarrowNoBreakSpace = "\xE2\x80\xAF";

LocaleSettings britain() {
    LocaleSettings s;
    s.name = "en_GB";
    s.currencySymbol = "\xC2\xA3";  // £
    s.dateOrder = DateOrder::DayMonthYear;
    s.shortDateLeadingZeros = true;
    s.monthAbbreviations[8] = "Sept";
    return s;
}

LocaleSettings germanLanguage(std::string name) {
    LocaleSettings s;
    s.name = std::move(name);
    s.currencyPlacement = CurrencyPlacement::After;
    s.currencySpacing = kNamedNoBreakSpace;
    s.negativeCurrency = NegativeCurrency::LeadingMinus;
    s.dateOrder = DateOrder::DayMonthYear;
    s.dateSeparator = ".";
    s.shortDateLeadingZeros = true;
    s.monthNames = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                    "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    s.monthAbbreviations = {"Jan.", "Feb.", "März",  "Apr.", "Mai",  "Juni",
                            "Juli", "Aug.", "Sept.", "Okt.", "Nov.", "Dez."};
    return s;
}

LocaleSettings germany() {
    LocaleSettings s = germanLanguage("de_DE");
    s.decimalSeparator = ",";
    s.thousandsSeparator = ".";
    s.currencySymbol = "\xE2\x82\xAC";  // €
    return s;
}

LocaleSettings switzerland() {
    LocaleSettings s = germanLanguage("de_CH");
    s.thousandsSeparator = "\xE2\x80\x99";  // ’
    s.currencySymbol = "CHF";
    return s;
}

LocaleSettings france() {
    LocaleSettings s;
    s.name = "fr_FR";
    s.decimalSeparator = ",";
    s.thousandsSeparator = kNamedNarrowNoBreakSpace;
    s.currencySymbol = "\xE2\x82\xAC";
    s.currencyPlacement = CurrencyPlacement::After;
    s.currencySpacing = kNamedNoBreakSpace;
    s.dateOrder = DateOrder::DayMonthYear;
    s.shortDateLeadingZeros = true;
    s.monthNames = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                    "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
    s.monthAbbreviations = {"janv.", "févr.", "mars",  "avr.", "mai",  "juin",
                            "juil.", "août",  "sept.", "oct.", "nov.", "déc."};
    return s;
}

LocaleSettings japan() {
    LocaleSettings s;
    s.name = "ja_JP";
    s.currencySymbol = "\xEF\xBF\xA5";  // ￥
    s.dateOrder = DateOrder::YearMonthDay;
    s.shortDateLeadingZeros = true;
    for (std::size_t m = 0; m < 12; ++m) {
        s.monthNames[m] = std::to_string(m + 1) + "\xE6\x9C\x88";  // 月
        s.monthAbbreviations[m] = s.monthNames[m];
    }
    return s;
}

struct Named {
    std::string_view name;
    // A function pointer rather than finished settings lets the table be constexpr and builds
    // nothing until a name matches.
    LocaleSettings (*settings)();
};

constexpr std::array<Named, 6> kTable = {{
    {"en_US", [] { return LocaleSettings(); }},
    {"en_GB", britain},
    {"de_DE", germany},
    {"de_CH", switzerland},
    {"fr_FR", france},
    {"ja_JP", japan},
}};

}  // namespace

std::optional<LocaleSettings> namedLocaleSettings(std::string_view name) {
    name = name.substr(0, name.find_first_of(".@"));  // "de_DE.UTF-8", "de_DE@euro"
    if (name == "C" || name == "POSIX") return LocaleSettings();
    for (const Named& n : kTable)
        if (n.name == name) return n.settings();
    return std::nullopt;
}

std::vector<std::string> namedLocales() {
    std::vector<std::string> names;
    names.reserve(kTable.size());
    for (const Named& n : kTable) names.emplace_back(n.name);
    return names;
}

}  // namespace quorvale
