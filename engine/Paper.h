// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The paper reports print on by default: the one of the user's country.

#include <optional>
#include <string_view>

namespace quorvale {

enum class Paper { Letter, A4, Legal };

// The paper of a locale name such as "en_US.UTF-8": Letter for the
// countries that use it (the United States, Canada, Mexico, the Philippines
// and several countries of Latin America), A4 for every other country and
// for a name without one ("C", "POSIX", "").
Paper paperOfLocale(std::string_view localeName);

// The locale that decides the paper, as the C library picks it for LC_PAPER:
// LC_ALL when set and not empty, else LC_PAPER, else LANG.
std::string_view paperLocaleName(const char* lcAll, const char* lcPaper, const char* lang);

// The paper of the user's environment (LC_ALL, LC_PAPER, LANG).
Paper paperFromEnvironment();

// "letter", "a4" or "legal", in any case.
std::optional<Paper> paperFromName(std::string_view name);

}  // namespace quorvale
