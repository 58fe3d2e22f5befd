// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loans the schedule tests start from: 100,000 at 7.5 percent for 30
// years from November 10, 1997, as the panel holds it, and its schedules.

#include "engine/Inputs.h"
#include "engine/LoanFile.h"
#include "engine/LocaleRules.h"
#include "engine/NewLoan.h"
#include "engine/testing/TestLoans.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace quorvale::examples {

inline const LocaleRules& us() {
    static const LocaleRules rules;
    return rules;
}

inline Date today() { return Date{std::chrono::year(2024), std::chrono::month(5), std::chrono::day(1)}; }

inline MainInputs homeLoan(StatedKind kind = LoanKind::Fixed, std::string term = "30", bool years = true) {
    return test_loans::panelInputs(std::move(kind), std::move(term), years);
}

inline NewLoan newLoan(const MainInputs& in) {
    auto result = newLoanCalculation(in, us(), today());
    if (!result) ADD_FAILURE() << result.error().message;
    return result.ok() ? result.value() : NewLoan{};
}

// The window on the year that begins with payment `first`, as it shows it:
// the payment in the "currency" format, no extra payments.
inline YearWindowInputs window(int first, std::string payment, int rows, std::string rate = "7.5") {
    YearWindowInputs w;
    w.firstPaymentNumber = " " + std::to_string(first);
    w.remainingPrincipal = "$90,000.00";
    w.rate = std::move(rate);
    w.payment = std::move(payment);
    w.extras.assign(static_cast<std::size_t>(rows), "");
    return w;
}

// The lines of a file without their CRLF ends; fails the test on a bare LF.
inline std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", from);
        if (end == std::string::npos) {
            ADD_FAILURE() << "the file does not end with CRLF";
            break;
        }
        lines.push_back(bytes.substr(from, end - from));
        from = end + 2;
    }
    for (const auto& l : lines)
        if (l.find('\n') != std::string::npos || l.find('\r') != std::string::npos) ADD_FAILURE() << "bare line end";
    return lines;
}

inline Money money(const char* text) { return *Money::fromDecimalText(text); }
// Amounts compared in the file's form, so that a failure shows them readably.
inline std::string ft(Money m) { return m.fileText(); }

}  // namespace quorvale::examples
