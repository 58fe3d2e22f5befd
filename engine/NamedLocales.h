// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The regional settings of a few countries by name, for the command line,
// which reads no toolkit's locale data. The desktop program takes the same
// settings from the toolkit (a test keeps the two equal).

#include "engine/LocaleRules.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale {

// "de_DE", "de_DE.UTF-8" or "de_DE.utf8"; "C" and "POSIX" are the United
// States defaults. Empty for a name not in the table.
std::optional<LocaleSettings> namedLocaleSettings(std::string_view name);

// The names the table knows, in its order (en_US first).
std::vector<std::string> namedLocales();

}  // namespace quorvale
