// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The locale rules of the user's regional settings, as the toolkit knows them.

#include "engine/LocaleRules.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvale {

// The settings of a toolkit locale: separators, the currency symbol with its
// place and spacing, the negative form, the short date order and separator,
// and the month names. The "C" locale (no regional settings) gives the
// program's United States defaults, with the separators it has.
LocaleSettings localeSettingsFor(const QLocale& locale);

// The locale that a name such as "de_DE", "de_DE.UTF-8" or "fr" selects, or
// empty when the toolkit knows no such locale.
std::optional<QLocale> localeNamed(const QString& name);

// The locale the desktop program follows: `--locale NAME` among the arguments,
// else the environment's QUORVALE_LOCALE, else the system's.
QLocale programLocale(const QString& optionName = {});

// The arguments without `--locale NAME` or `--locale=NAME`; `optionName`
// receives the name given.
QStringList withoutLocaleOption(const QStringList& arguments, QString* optionName);

}  // namespace quorvale
