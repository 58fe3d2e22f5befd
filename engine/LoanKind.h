// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loan kind, read from its text where it comes in (the loan file, the
// kind box, the command line) and written as text only where it goes out.

#include <optional>
#include <string>
#include <string_view>

namespace quorvale {

namespace kinds {
inline constexpr std::string_view kFixed = "Fixed Rate";
inline constexpr std::string_view kAdjustable = "Adjustable Rate";
inline constexpr std::string_view kBiweekly = "Biweekly";
}  // namespace kinds

enum class LoanKind { Fixed, Adjustable, Biweekly };
// The three kinds in the order the kind box lists them.
inline constexpr LoanKind kLoanKinds[] = {LoanKind::Fixed, LoanKind::Adjustable, LoanKind::Biweekly};

// The kind's text in files, captions and the kind box.
constexpr std::string_view loanKindText(LoanKind kind) {
    switch (kind) {
    case LoanKind::Fixed: return kinds::kFixed;
    case LoanKind::Adjustable: return kinds::kAdjustable;
    case LoanKind::Biweekly: return kinds::kBiweekly;
    }
    return {};
}

// The kind a text names exactly; empty for any other text.
constexpr std::optional<LoanKind> loanKindFromText(std::string_view text) {
    for (const LoanKind kind : kLoanKinds)
        if (text == loanKindText(kind)) return kind;
    return std::nullopt;
}

// The loan kind a file or the input panel states: one of the three kinds, or
// any other text (empty when the panel has nothing selected, whatever an
// edited file holds), which is kept so that it is written back as it was read.
// Biweekly selects the biweekly computation; every other kind the monthly one.
class StatedKind {
public:
    StatedKind() = default;
    StatedKind(LoanKind kind) : kind_(kind) {}  // implicit: each of the three kinds is a stated kind
    static StatedKind fromText(std::string_view text) {
        StatedKind stated;
        stated.kind_ = loanKindFromText(text);
        if (!stated.kind_) stated.otherText_ = std::string(text);
        return stated;
    }

    std::optional<LoanKind> known() const { return kind_; }
    bool biweekly() const { return kind_ == LoanKind::Biweekly; }
    std::string_view text() const { return kind_ ? loanKindText(*kind_) : std::string_view(otherText_); }
    bool operator==(const StatedKind&) const = default;

private:
    std::optional<LoanKind> kind_;
    std::string otherText_;  // only when kind_ is empty
};

inline bool isBiweeklyKind(const StatedKind& kind) { return kind.biweekly(); }
inline int paymentsPerYear(const StatedKind& kind) { return kind.biweekly() ? 26 : 12; }

}  // namespace quorvale
