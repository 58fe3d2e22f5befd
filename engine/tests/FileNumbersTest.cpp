// SPDX-License-Identifier: GPL-3.0-or-later
// The checked reader of the numbers in a loan file: what fits its type is
// read, everything else (overflow, other forms) is refused.
#include "engine/FileNumbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace quorvale {
namespace {

using namespace std::chrono;

TEST(FileNumbers, WholeNumbersAndCountsRefuseWhatDoesNotFit) {
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(parseWholeNumber("9223372036854775807", kMin, kMax), kMax);
    EXPECT_EQ(parseWholeNumber("-9223372036854775808", kMin, kMax), kMin);
    EXPECT_EQ(parseWholeNumber("360", 1, 360), 360);
    for (const char* text : {"9223372036854775808", "-9223372036854775809", "", "-", "+1", " 1", "1 ", "1.0", "1e3"})
        EXPECT_FALSE(parseWholeNumber(text, kMin, kMax)) << text;
    EXPECT_FALSE(parseWholeNumber("361", 1, 360));

    // The numbers of tags: the payment tag of the fuzz report held 6666666666.
    EXPECT_EQ(parseCountNumber("2147483647"), std::numeric_limits<int>::max());
    EXPECT_EQ(parseCountNumber("007"), 7);
    const std::string longDigits(400, '7');
    for (const char* text : {"2147483648", "6666666666", "-1", "", "12a", longDigits.c_str()})
        EXPECT_FALSE(parseCountNumber(text)) << text;
}

TEST(FileNumbers, NumbersRatesAndAmountsRefuseWhatDoesNotFit) {
    EXPECT_EQ(parseFileDouble(".0083"), 0.0083);
    EXPECT_EQ(parseFileDouble("-25"), -25.0);
    EXPECT_EQ(parseFileDouble("15.5"), 15.5);
    for (const char* text : {"1e309", "inf", "nan", "", ".", "-", "+1", "1,5", "7.5%"})
        EXPECT_FALSE(parseFileDouble(text)) << text;

    // A rate is single precision: the largest float reads, 1e39 does not (it
    // once read as infinity and was written back as 0).
    EXPECT_EQ(parseFileSingle("7.37"), 7.37f);
    EXPECT_EQ(parseFileSingle("3.4028234e38"), std::numeric_limits<float>::max());
    for (const char* text : {"1e39", "-1e39", "3.40283e38", "1e309", "inf"})
        EXPECT_FALSE(parseFileSingle(text)) << text;

    EXPECT_EQ(parseFileMoney("922337203685477.5807"), Money::fromUnits(std::numeric_limits<std::int64_t>::max()));
    EXPECT_EQ(parseFileMoney("-.0041"), Money::fromUnits(-41));
    EXPECT_FALSE(parseFileMoney("922337203685477.5808"));
    EXPECT_FALSE(parseFileMoney(std::string(40, '9')));

    EXPECT_EQ(parseFileDate("9999-12-31"), 9999y / December / 31);
    EXPECT_EQ(parseFileDate("12730-07-31", 5), year(12730) / July / 31);
    for (const char* text : {"10000-01-01", "0000-01-01", "2023-02-29", "99999999999999999999-01-01"})
        EXPECT_FALSE(parseFileDate(text)) << text;
}

}  // namespace
}  // namespace quorvale
