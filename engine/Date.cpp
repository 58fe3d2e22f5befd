// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Date.h"

#include "engine/Rounding.h"

namespace quorvale {

using namespace std::chrono;

// year_month + months, then the day lowered to the month's last, in plain
// integers: the calendar types' arithmetic costs three times as much, and a
// schedule steps every payment's date.
Date addMonths(Date date, int months) {
    const long long total = static_cast<long long>(static_cast<int>(date.year())) * 12 +
                            (static_cast<long long>(static_cast<unsigned>(date.month())) - 1) + months;
    long long y = total / 12;
    long long m = total % 12;
    if (m < 0) {
        m += 12;
        --y;
    }
    const auto newMonth = static_cast<unsigned>(m + 1);
    const int newYear = static_cast<int>(y);
    const unsigned last = daysInMonth(newYear, newMonth);
    const auto d = static_cast<unsigned>(date.day());
    return Date(year(newYear), month(newMonth), day(d > last ? last : d));
}

namespace {
Date nextMonthOn(int& y, unsigned& m, unsigned d) {
    if (++m > 12) {
        m = 1;
        ++y;
    }
    const unsigned last = daysInMonth(y, m);
    return Date(year(y), month(m), day(d > last ? last : d));
}
}  // namespace

MonthlyDates::MonthlyDates(Date start)
    : year_(static_cast<int>(start.year())),
      month_(static_cast<unsigned>(start.month())),
      day_(static_cast<unsigned>(start.day())) {}

Date MonthlyDates::next() { return nextMonthOn(year_, month_, day_); }

Date addDays(Date date, int days) { return Date(sys_days(date) + std::chrono::days(days)); }

int monthsBetween(Date from, Date to) {
    return (static_cast<int>(to.year()) - static_cast<int>(from.year())) * 12 +
           (static_cast<int>(static_cast<unsigned>(to.month())) -
            static_cast<int>(static_cast<unsigned>(from.month())));
}

Date localDateAt(std::time_t when) {
    std::tm fields{};
    // Division truncates toward zero, so a negative time with a remainder needs one day less: -1
    // second gives day -1, December 31, 1969.
    if (::localtime_r(&when, &fields) == nullptr) {
        // Beyond what the C library converts: the UTC day from the seconds alone.
        return Date(sys_days(std::chrono::days(when / 86400 - (when % 86400 < 0 ? 1 : 0))));
    }
    // The C library counts years from 1900 and months from 0.
    return Date(year(fields.tm_year + 1900), month(static_cast<unsigned>(fields.tm_mon + 1)),
                day(static_cast<unsigned>(fields.tm_mday)));
}

Date localToday() { return localDateAt(std::time(nullptr)); }

std::string isoDateText(Date date) {
    return zeroPadded(static_cast<int>(date.year()), 4) + "-" + zeroPadded(static_cast<unsigned>(date.month()), 2) +
           "-" + zeroPadded(static_cast<unsigned>(date.day()), 2);
}

std::optional<Date> parseIsoDate(std::string_view text, int maxYearDigits) {
    // yyyy-mm-dd, with one or two digits allowed for month and day.
    int parts[3] = {0, 0, 0};
    int count[3] = {0, 0, 0};
    int field = 0;
    for (char c : text) {
        if (c == '-') {
            // A third dash is refused before `field` could index past the arrays.
            if (++field > 2) return std::nullopt;
        } else if (c >= '0' && c <= '9') {
            // The digit is counted before it is added, so an overlong field is refused without
            // growing the number further.
            if (++count[field] > (field == 0 ? maxYearDigits : 2)) return std::nullopt;
            parts[field] = parts[field] * 10 + (c - '0');
        } else {
            return std::nullopt;
        }
    }
    // Both dashes, at least four year digits and a month and day are required, so "97-1-2" is
    // refused and "1997-1-2" passes.
    if (field != 2 || count[0] < 4 || count[1] == 0 || count[2] == 0) return std::nullopt;
    if (parts[0] < 1 || parts[0] > static_cast<int>(year::max())) return std::nullopt;
    const Date d{year(parts[0]), month(static_cast<unsigned>(parts[1])), day(static_cast<unsigned>(parts[2]))};
    // Catches numbers that form no calendar day, such as month 13 or February 30.
    if (!d.ok()) return std::nullopt;
    return d;
}

}  // namespace quorvale
