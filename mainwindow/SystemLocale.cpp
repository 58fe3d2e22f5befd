// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/SystemLocale.h"

#include <algorithm>

namespace quorvale {

namespace {

std::string utf8(const QString& text) { return text.toStdString(); }

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Where the symbol stands in the locale's own currency form, and what stands
// between it and the digits ("100.000,00\u00A0€": after, a no-break space).
void readCurrencyForm(const QLocale& locale, LocaleSettings& s) {
    const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
    const QString form = locale.toCurrencyString(1234.5);
    s.currencySymbol = utf8(symbol);
    if (symbol.isEmpty()) return;
    const qsizetype at = form.indexOf(symbol);
    if (at < 0) return;
    qsizetype firstDigit = 0;
    while (firstDigit < form.size() && !isDigit(form.at(firstDigit))) ++firstDigit;
    qsizetype lastDigit = form.size() - 1;
    while (lastDigit >= 0 && !isDigit(form.at(lastDigit))) --lastDigit;
    if (at < firstDigit) {
        s.currencyPlacement = CurrencyPlacement::Before;
        s.currencySpacing = utf8(form.mid(at + symbol.size(), firstDigit - at - symbol.size()));
    } else {
        s.currencyPlacement = CurrencyPlacement::After;
        s.currencySpacing = utf8(form.mid(lastDigit + 1, at - lastDigit - 1));
    }
    s.negativeCurrency = locale.toCurrencyString(-1234.5).startsWith(QLatin1Char('(')) ? NegativeCurrency::Brackets
                                                                                       : NegativeCurrency::LeadingMinus;
}

// The order of day, month and year in the short date format ("dd.MM.yy"),
// its separator and whether day and month keep two digits.
void readShortDate(const QLocale& locale, LocaleSettings& s) {
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype d = format.indexOf(QLatin1Char('d'));
    const qsizetype m = format.indexOf(QLatin1Char('M'));
    const qsizetype y = format.indexOf(QLatin1Char('y'));
    if (d < 0 || m < 0 || y < 0) return;
    // Year first has to be tested on its own: "yyyy-MM-dd" also has the month before the day and
    // would end as MonthDayYear.
    if (y < m && m < d) s.dateOrder = DateOrder::YearMonthDay;
    else if (d < m) s.dateOrder = DateOrder::DayMonthYear;
    else s.dateOrder = DateOrder::MonthDayYear;
    // For "dd.MM.yy" the first run of letters ends at 2 and the next field starts at 3, so the
    // separator is ".".
    const qsizetype first = std::min({d, m, y});
    qsizetype end = first;
    while (end < format.size() && format.at(end) == format.at(first)) ++end;
    qsizetype sepEnd = end;
    while (sepEnd < format.size() && !QStringLiteral("dMy").contains(format.at(sepEnd))) ++sepEnd;
    if (sepEnd > end) s.dateSeparator = utf8(format.mid(end, sepEnd - end));
    s.shortDateLeadingZeros = format.contains(QStringLiteral("dd")) || format.contains(QStringLiteral("MM"));
}

void readMonthNames(const QLocale& locale, LocaleSettings& s) {
    for (int month = 1; month <= 12; ++month) {
        const auto i = static_cast<std::size_t>(month - 1);
        s.monthNames[i] = utf8(locale.standaloneMonthName(month, QLocale::LongFormat));
        // As written in a date, with the point where the name is shortened ("Nov.", "Mai").
        s.monthAbbreviations[i] = utf8(locale.monthName(month, QLocale::ShortFormat));
    }
}

}  // namespace

LocaleSettings localeSettingsFor(const QLocale& locale) {
    LocaleSettings s;
    // The separators always: LC_NUMERIC=de_DE.UTF-8 alone gives a "C" system
    // locale with German numbers.
    s.decimalSeparator = utf8(locale.decimalPoint());
    s.thousandsSeparator = utf8(locale.groupSeparator());
    // The name keeps its default here as well, which is what timeText() compares to choose the
    // AM/PM form.
    if (locale.language() == QLocale::C) return s;
    s.name = utf8(locale.name());
    readCurrencyForm(locale, s);
    readShortDate(locale, s);
    readMonthNames(locale, s);
    return s;
}

std::optional<QLocale> localeNamed(const QString& name) {
    QString bare = name.trimmed();
    bare =
        bare.left(bare.indexOf(QLatin1Char('.')) < 0 ? bare.size() : bare.indexOf(QLatin1Char('.')));  // "de_DE.UTF-8"
    bare = bare.left(bare.indexOf(QLatin1Char('@')) < 0 ? bare.size() : bare.indexOf(QLatin1Char('@')));
    if (bare == QLatin1String("C") || bare == QLatin1String("POSIX")) return QLocale::c();
    if (bare.isEmpty()) return std::nullopt;
    const QLocale locale(bare);
    if (locale.language() == QLocale::C) return std::nullopt;  // the toolkit's answer to an unknown name
    return locale;
}

QLocale programLocale(const QString& optionName) {
    if (!optionName.isEmpty()) {
        // A name the toolkit does not know is passed over without a message, and the next source
        // is tried.
        if (auto named = localeNamed(optionName)) return *named;
    }
    if (const QString env = qEnvironmentVariable("QUORVALE_LOCALE"); !env.isEmpty()) {
        if (auto named = localeNamed(env)) return *named;
    }
    return QLocale::system();
}

QStringList withoutLocaleOption(const QStringList& arguments, QString* optionName) {
    QStringList rest;
    const QString option = QStringLiteral("--locale");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments.at(i);
        // A final "--locale" with nothing after it stays among the words. When the option is
        // repeated, the last name wins.
        if (word == option && i + 1 < arguments.size()) {
            if (optionName) *optionName = arguments.at(++i);
        } else if (word.startsWith(option + QLatin1Char('='))) {
            if (optionName) *optionName = word.mid(option.size() + 1);
        } else {
            rest.append(word);
        }
    }
    return rest;
}

}  // namespace quorvale
