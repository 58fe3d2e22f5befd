// Inputs that once broke a fuzz target, kept so they stay fixed.
#include "engine/LoanFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quorvale {
namespace {

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FuzzRegressions, LoanFilesWriteBackToWhatTheyRead) {
    const std::filesystem::path folder = std::filesystem::path(QUORVALE_TEST_DATA) / "fuzz-regressions" / "loanfile";
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++seen;
        const auto read = readLoanFile(slurp(entry.path()));
        const auto* file = std::get_if<LoanFile>(&read);
        if (!file) continue;
        const std::string written = writeLoanFile(*file);
        const auto again = readLoanFile(written);
        ASSERT_TRUE(std::holds_alternative<LoanFile>(again)) << entry.path();
        EXPECT_EQ(writeLoanFile(std::get<LoanFile>(again)), written) << entry.path();
    }
    EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace quorvale
