// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Result.h"
#include "engine/Update.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace quorvale {
namespace {

Result<int> half(int n) {
    if (n % 2 != 0) return fieldError("Number", std::to_string(n) + " is odd.");
    return n / 2;
}

// The early return hands the inner error on whole, field and message.
Result<int> quarter(int n) {
    auto h = half(n);
    if (!h) return h.error();
    return half(*h);
}

TEST(Result, AnErrorKeepsItsFieldThroughEveryEarlyReturn) {
    EXPECT_EQ(*quarter(12), 3);
    const auto odd = quarter(6);
    ASSERT_FALSE(odd);
    EXPECT_EQ(odd.error().field, "Number");
    EXPECT_EQ(odd.error().message, "3 is odd.");
    // A failure has no value to give, and a success no error: asking throws
    // rather than reading what is not there.
    EXPECT_THROW((void)odd.value(), std::bad_variant_access);
    EXPECT_THROW((void)quarter(12).error(), std::bad_variant_access);
}

TEST(Result, AnUpdateOutcomeIsAValueWhateverItsKind) {
    const Result<UpdateOutcome> nothing = NothingToUpdate{};
    ASSERT_TRUE(nothing);
    EXPECT_TRUE(outcomeIf<NothingToUpdate>(nothing));
    EXPECT_FALSE(updatedFile(nothing));
    const Result<UpdateOutcome> refused = failure("The work file cannot be read.");
    EXPECT_FALSE(outcomeIf<NothingToUpdate>(refused));
    EXPECT_TRUE(refused.error().field.empty());
}

}  // namespace
}  // namespace quorvale
