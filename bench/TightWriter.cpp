// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/TightWriter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>

namespace bench {

namespace {

std::int64_t divideHalfEven(std::int64_t n, std::int64_t d) {
    std::int64_t q = n / d;
    const std::int64_t r = n % d;
    const std::int64_t twice = 2 * (r < 0 ? -r : r);
    if (twice > d || (twice == d && q % 2 != 0)) q += n < 0 ? -1 : 1;
    return q;
}

char* put(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

constexpr std::array<char, 200> kPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

char* putTwoDigits(char* out, std::uint64_t value) {
    std::memcpy(out, &kPairs[2 * value], 2);
    return out + 2;
}

constexpr std::array<std::uint64_t, 20> kPowers = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (auto& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

// log10 from the bit width, one more where the value reaches the next power.
int digitCount(std::uint64_t value) {
    const int atLeast = (static_cast<int>(std::bit_width(value)) * 1233) >> 12;
    return atLeast + (value >= kPowers[static_cast<std::size_t>(atLeast)] ? 1 : 0);
}

// A whole number above 0, two digits at a time from the end.
char* putNumber(char* out, std::uint64_t value) {
    char* const end = out + digitCount(value);
    char* p = end;
    for (; value >= 100; value /= 100) p = putTwoDigits(p - 2, value % 100) - 2;
    if (value >= 10) putTwoDigits(p - 2, value);
    else p[-1] = static_cast<char>('0' + value);
    return end;
}

// The file form of an amount: no zero before the point, no trailing zeros.
char* putMoney(char* out, std::int64_t units) {
    if (units == 0) {
        *out++ = '0';
        return out;
    }
    if (units < 0) *out++ = '-';
    const std::uint64_t magnitude =
        units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    if (magnitude >= 10000) out = putNumber(out, magnitude / 10000);
    const std::uint64_t fraction = magnitude % 10000;
    if (fraction == 0) return out;
    *out++ = '.';
    putTwoDigits(putTwoDigits(out, fraction / 100), fraction % 100);
    return out + (fraction % 10 != 0 ? 4 : fraction % 100 != 0 ? 3 : fraction % 1000 != 0 ? 2 : 1);
}

unsigned daysInMonth(int year, unsigned month) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

char* putLabelled(char* out, std::string_view label, std::int64_t units) {
    *out++ = '"';
    out = put(out, label);
    out = put(out, "\",");
    out = putMoney(out, units);
    return put(out, "\r\n");
}

}  // namespace

TightText writeTightLoan(const TightLoan& loan) {
    constexpr std::size_t kLongestLine = 160;
    TightText text;
    text.buffer = std::make_unique_for_overwrite<char[]>(loan.header.size() +
                                                         kLongestLine * (static_cast<std::size_t>(loan.payments) + 8));
    char* out = put(text.buffer.get(), loan.header);

    int year = static_cast<int>(loan.start.year());
    auto month = static_cast<unsigned>(loan.start.month());
    const auto startDay = static_cast<unsigned>(loan.start.day());
    std::int64_t balance = loan.amount;
    for (int k = 1; k <= loan.payments; ++k) {
        const std::int64_t interest = divideHalfEven(divideHalfEven(balance * loan.rate, 10000), 1200);
        const std::int64_t principal = loan.payment - interest;
        balance -= principal;
        if (++month > 12) {
            month = 1;
            ++year;
        }
        const unsigned day = std::min(startDay, daysInMonth(year, month));

        out = put(out, "\"Year ");
        const int loanYear = (k - 1) / 12 + 1;
        out = putNumber(out, static_cast<std::uint64_t>(loanYear));
        out = put(out, "\",\"Payment ");
        out = putNumber(out, static_cast<std::uint64_t>(k));
        out = put(out, "\",#");
        out = putTwoDigits(putTwoDigits(out, static_cast<unsigned>(year) / 100), static_cast<unsigned>(year) % 100);
        *out++ = '-';
        out = putTwoDigits(out, month);
        *out++ = '-';
        out = putTwoDigits(out, day);
        out = put(out, "#,");
        for (const char c : loan.rateText) *out++ = c;
        *out++ = ',';
        out = putMoney(out, loan.payment);
        *out++ = ',';
        out = putMoney(out, interest);
        *out++ = ',';
        out = putMoney(out, principal);
        out = put(out, ",0,");
        out = putMoney(out, balance);
        out = put(out, "\r\n");
    }

    const std::int64_t wholeCents = (loan.payment + 50) / 100;
    const std::int64_t total = std::max(wholeCents * loan.payments * 100, loan.amount);
    out = put(out, "\"*****\"\r\n\"Loan Summary\"\r\n");
    out = putLabelled(out, "Interest Payment for the Entire Loan($): ", total - loan.amount);
    out = putLabelled(out, "Payment for the Entire Loan($): ", total);
    out = putLabelled(out, "Payment without Any Prepayments($): ", total);
    out = put(out, "\"Interest Saved($): \",0\r\n");
    text.size = static_cast<std::size_t>(out - text.buffer.get());
    return text;
}

}  // namespace bench
