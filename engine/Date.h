// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Calendar dates without a time of day.

#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace quorvale {

using Date = std::chrono::year_month_day;

// The day of the month is kept and lowered to the month's last day when the
// month is shorter (Jan 31 + 1 month = Feb 28/29).
Date addMonths(Date date, int months);
// addMonths(date, 1), without the general month arithmetic. Inline: an
// update steps every later payment's date from the one before.
inline Date addOneMonth(Date date);
Date addDays(Date date, int days);
// 12 x years + months between the two dates; the days are ignored.
int monthsBetween(Date from, Date to);

// Dates of the payments of a schedule. A new schedule counts every date from
// the starting date (anchor + k months), which never drifts; the later years of
// an update step one month from the previous date, so a day lowered for a
// short month stays lowered (Jan 31 -> Feb 28 -> Mar 28).
inline Date monthlyPaymentDate(Date start, int paymentNumber) { return addMonths(start, paymentNumber); }
inline Date nextMonthlyDateChained(Date previous) { return addOneMonth(previous); }
inline Date biweeklyPaymentDate(Date start, int paymentNumber) { return addDays(start, 14 * paymentNumber); }

// The days of a month of a year (February of a leap year: 29).
inline constexpr unsigned kDaysOfMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
inline unsigned daysInMonth(int year, unsigned month) {
    if (month != 2) return kDaysOfMonth[(month - 1) % 12];
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0) ? 29 : 28;
}

inline Date addOneMonth(Date date) {
    const auto m = static_cast<unsigned>(date.month());
    if (m < 1 || m > 11) return addMonths(date, 1);  // December and months that are none
    const int y = static_cast<int>(date.year());
    const unsigned last = daysInMonth(y, m + 1);
    const auto d = static_cast<unsigned>(date.day());
    return Date(date.year(), std::chrono::month(m + 1), std::chrono::day(d > last ? last : d));
}

// The monthly payment dates of a new schedule in turn, as
// monthlyPaymentDate(start, 1), (start, 2), ... give them, a month at a time.
class MonthlyDates {
public:
    explicit MonthlyDates(Date start);
    Date next();

private:
    int year_;
    unsigned month_;
    unsigned day_;
};

// The calendar date in the local time zone at `when` (seconds since 1970).
// Whole seconds in 64 bits: no overflow for any year a date can hold, where
// the system clock's nanoseconds overflow after April 2262.
Date localDateAt(std::time_t when);
// Today in the local time zone, as the desktop program's clock gives it.
Date localToday();

// "yyyy-mm-dd" as the loan file writes dates between number signs. Years
// run from 1; a schedule that reaches past the year 9999 writes its later
// dates with five digits, which the file reader accepts (maxYearDigits 5).
std::string isoDateText(Date date);
std::optional<Date> parseIsoDate(std::string_view text, int maxYearDigits = 4);

}  // namespace quorvale
