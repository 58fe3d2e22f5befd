// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Paper.h"

#include <gtest/gtest.h>

namespace quorvale {
namespace {

TEST(Paper, LetterForTheLetterCountriesA4Elsewhere) {
    const std::pair<const char*, Paper> cases[] = {
        {"en_US.UTF-8", Paper::Letter},
        {"en_CA.UTF-8", Paper::Letter},
        {"fr_CA.UTF-8", Paper::Letter},
        {"es_MX.UTF-8", Paper::Letter},
        {"en_PH.UTF-8", Paper::Letter},
        {"fil_PH", Paper::Letter},
        {"es_CL.UTF-8", Paper::Letter},
        {"es_US", Paper::Letter},
        {"en_US.ISO-8859-1@x", Paper::Letter},
        {"en_GB.UTF-8", Paper::A4},
        {"de_DE.UTF-8", Paper::A4},
        {"fr_FR@euro", Paper::A4},
        {"en_AU.UTF-8", Paper::A4},
        {"es_ES.UTF-8", Paper::A4},
        {"C", Paper::A4},
        {"C.UTF-8", Paper::A4},
        {"POSIX", Paper::A4},
        {"", Paper::A4},
        {"en", Paper::A4},
        {"en_us.utf8", Paper::A4},  // territories are upper case
    };
    for (const auto& [name, paper] : cases) EXPECT_EQ(paperOfLocale(name), paper) << name;
}

// The arguments are LC_ALL, LC_PAPER and LANG, strongest first; an empty one is passed over like a
// null one.
TEST(Paper, TheLocaleOfLcPaperAsTheCLibraryPicksIt) {
    EXPECT_EQ(paperLocaleName(nullptr, nullptr, "en_US.UTF-8"), "en_US.UTF-8");
    EXPECT_EQ(paperLocaleName(nullptr, "en_US.UTF-8", "de_DE.UTF-8"), "en_US.UTF-8");
    EXPECT_EQ(paperLocaleName("", "", "en_CA.UTF-8"), "en_CA.UTF-8");
    // LC_ALL overrides every category, LC_PAPER among them.
    EXPECT_EQ(paperLocaleName("de_DE.UTF-8", "en_US.UTF-8", "en_US.UTF-8"), "de_DE.UTF-8");
    EXPECT_EQ(paperLocaleName(nullptr, nullptr, nullptr), "");
}

TEST(Paper, NamesOfTheCommandLine) {
    EXPECT_EQ(paperFromName("letter"), Paper::Letter);
    EXPECT_EQ(paperFromName("A4"), Paper::A4);
    EXPECT_EQ(paperFromName("Legal"), Paper::Legal);
    // An unknown name gives no value instead of falling back to A4 as an unknown locale does.
    EXPECT_EQ(paperFromName("a5"), std::nullopt);
    EXPECT_EQ(paperFromName(""), std::nullopt);
}

}  // namespace
}  // namespace quorvale
