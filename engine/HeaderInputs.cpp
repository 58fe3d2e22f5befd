// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/HeaderInputs.h"

#include "engine/FileNumbers.h"
#include "engine/LoanFile.h"
#include "engine/Rounding.h"

namespace quorvale {

namespace {

bool isBare(const std::optional<Item>& item) { return item && item->kind == Item::Kind::Bare; }

std::optional<double> numberOf(const std::optional<Item>& item) {
    return isBare(item) ? parseFileDouble(item->text) : std::nullopt;
}

std::optional<float> rateOf(const std::optional<Item>& item) {
    return isBare(item) ? parseFileSingle(item->text) : std::nullopt;
}

// The amount without currency sign or separators, with a zero before the point.
std::string plainAmountText(Money amount) {
    // A text of "-.5" comes out as "-0.5": the sign is set aside so that the zero lands between it
    // and the point.
    const std::string text = amount.fileText();
    const bool negative = text.front() == '-';
    const std::string_view digits = std::string_view(text).substr(negative ? 1 : 0);
    std::string out(negative ? "-" : "");
    if (digits.front() == '.') out += '0';
    out += digits;
    return out;
}

std::optional<int> wholeCount(double value) {
    // The range is checked before the cast; 1.125 years arrives here as 13.5 and gives 14.
    const auto n = roundHalfEven(value);
    if (!n || *n < -32768 || *n > 32767) return std::nullopt;
    return static_cast<int>(*n);
}

void readTerm(HeaderInputs& out, const std::optional<Item>& label, const std::optional<Item>& value,
              const LocaleRules& rules) {
    const auto term = numberOf(value);
    if (term) out.term = rules.plainNumber(plainNumberText(*term, 15, LeadingZero::Keep));
    // An unknown or missing label still leaves the term's text set, but neither unit nor count.
    const TermUnit unit = label ? termUnitFromLabel(label->text) : TermUnit::Other;
    if (unit == TermUnit::Other) return;
    out.unitYears = unit == TermUnit::Years;
    if (term) out.termCount = wholeCount(unit == TermUnit::Years ? 12 * *term : *term);
}

}  // namespace

HeaderInputs readHeaderInputs(const std::optional<std::string>& workFileBytes, const LocaleRules& rules,
                              AmountForm amountForm) {
    HeaderInputs out;
    if (!workFileBytes) return out;
    ItemReader items(*workFileBytes);
    std::optional<Item> it[12];
    for (auto& item : it) item = items.next();

    if (!it[0] || it[0]->text.empty()) return out;  // Empty
    if (it[0]->text != labels::kLoanName || !it[2] || it[2]->text != labels::kAmount) {
        out.state = HeaderState::Invalid;
        return out;
    }
    out.state = HeaderState::Valid;
    if (it[1]) {
        out.loanName = it[1]->text;
        out.note = cutLongDescription(*out.loanName);
    }
    if (isBare(it[3])) {
        if (const auto amount = parseFileMoney(it[3]->text))
            out.amount = amountForm == AmountForm::Currency ? rules.currency(*amount)
                                                            : rules.plainNumber(plainAmountText(*amount));
    }
    if (const auto rate = rateOf(it[5])) out.rate = rules.rateText(*rate);
    readTerm(out, it[6], it[7], rules);
    if (it[9] && it[9]->kind == Item::Kind::DateLiteral) {
        if (const auto start = parseFileDate(it[9]->text)) out.start = rules.shortDate(*start);
    }
    out.oldLayout = !it[10] || it[10]->text != labels::kType;
    if (!out.oldLayout && it[11]) out.kind = loanKindFromText(it[11]->text);
    if (!out.oldLayout) out.rules = lenderRulesAtEnd(*workFileBytes);
    return out;
}

void applyHeaderInputs(const HeaderInputs& h, MainInputs& in) {
    if (h.loanName) in.loanName = *h.loanName;
    if (h.amount) in.amount = *h.amount;
    if (h.rate) in.rate = *h.rate;
    if (h.term) in.term = *h.term;
    if (h.start) in.start = *h.start;
    if (h.kind) in.kind = *h.kind;
    if (h.unitYears) in.unitYears = *h.unitYears;
    in.rules = h.rules;
}

}  // namespace quorvale
