// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/HeaderInputs.h"

#include "LoanExamples.h"

#include <gtest/gtest.h>

namespace quorvale {
namespace {

using namespace examples;

// Gives the header lines alone, without records or summary. The term, kind and amount go in as raw
// item text, so a kind must bring its own quotes and a term or an amount may be nonsense, while
// the term label gets its quotes here. The comma in the name lies inside quotes and must not split
// the item.
std::string header(std::string_view termLabel, std::string_view term, std::string_view kind = "\"Fixed Rate\"",
                   std::string_view amount = "100000") {
    return "\"Loan Name: \",\"Home, sweet\"\r\n\"Amount of Loan ($): \"," + std::string(amount) +
           "\r\n\"Initial Interest Rate (%): \",7.5\r\n\"" + std::string(termLabel) + "\"," + std::string(term) +
           "\r\n\"Loan Starting Date: \",#1997-11-10#\r\n\"Loan Type: \"," + std::string(kind) + "\r\n";
}

TEST(HeaderInputs, ExampleFileFillsThePanel) {
    const HeaderInputs h = readHeaderInputs(writeLoanFile(newLoan(homeLoan()).file), us());
    EXPECT_EQ(h.state, HeaderState::Valid);
    EXPECT_EQ(h.loanName, "Home");
    EXPECT_EQ(h.amount, "$100,000.00");
    EXPECT_EQ(h.rate, "7.5");
    EXPECT_EQ(h.term, "30");
    EXPECT_EQ(h.start, "11/10/1997");
    EXPECT_EQ(h.kind, LoanKind::Fixed);
    EXPECT_EQ(h.unitYears, true);
    // 30 years at 12 payments a year.
    EXPECT_EQ(h.termCount, 360);
    EXPECT_FALSE(h.oldLayout);
    EXPECT_FALSE(h.note);
}

// The panel gets at most 1,000 characters of a description, with a note.
TEST(HeaderInputs, LongDescriptionIsCutWithANote) {
    std::string bytes = header("Years in Loan: ", "30");
    // 11 is the length of "Home, sweet", so the quotes around the name stay in place.
    bytes.replace(bytes.find("Home, sweet"), 11, std::string(5000, 'x'));
    const HeaderInputs h = readHeaderInputs(bytes, us());
    EXPECT_EQ(h.state, HeaderState::Valid);
    EXPECT_EQ(h.loanName, std::string(1000, 'x'));
    ASSERT_TRUE(h.note);
    // The note gives the length before the cut.
    EXPECT_NE(h.note->find("5000 characters"), std::string::npos) << *h.note;
    EXPECT_EQ(h.amount, "$100,000.00");
}

TEST(HeaderInputs, TermLabelsGiveUnitAndCount) {
    struct Case {
        const char* label;
        const char* term;
        std::optional<bool> years;
        std::optional<int> count;
        const char* shown;
    };
    const Case cases[] = {
        {"Years in Loan: ", "15.5", true, 186, "15.5"},
        {"Years in Loan: ", "16", true, 192, "16"},
        {"Months in Loan: ", "180", false, 180, "180"},
        {"Biweeks in Loan: ", "780", false, 780, "780"},
        {"Biweeks in Loan: ", "390", false, 390, "390"},
        {"Weeks in Loan: ", "52", std::nullopt, std::nullopt, "52"},  // unknown label: unit and count unchanged
        {"Years in Loan: ", "3000", true, std::nullopt, "3000"},      // 36000 does not fit the term count
    };
    for (const Case& c : cases) {
        const HeaderInputs h = readHeaderInputs(header(c.label, c.term), us());
        EXPECT_EQ(h.state, HeaderState::Valid) << c.label << c.term;
        EXPECT_EQ(h.unitYears, c.years) << c.label << c.term;
        EXPECT_EQ(h.termCount, c.count) << c.label << c.term;
        EXPECT_EQ(h.term, c.shown) << c.label << c.term;
    }
}

TEST(HeaderInputs, EmptyAndInvalidChangeNothing) {
    const std::optional<std::string> empties[] = {std::nullopt, std::string(), std::string("\r\n"),
                                                  std::string("\"\",\"Home\"\r\n")};
    for (const auto& bytes : empties) EXPECT_EQ(readHeaderInputs(bytes, us()).state, HeaderState::Empty);

    const std::string invalids[] = {
        "\"Loan Title: \",\"Home\"\r\n\"Amount of Loan ($): \",100000\r\n",
        "\"Loan Name: \",\"Home\"\r\n\"Amount ($): \",100000\r\n",
        "\"Loan Name: \",\"Home\"\r\n",  // ends before the amount label
        std::string("\x89PNG\r\n\x1a\n\0\0", 10),
    };
    for (const auto& bytes : invalids) {
        const HeaderInputs h = readHeaderInputs(bytes, us());
        EXPECT_EQ(h.state, HeaderState::Invalid);
        EXPECT_FALSE(h.loanName || h.amount || h.rate || h.term || h.start || h.kind || h.unitYears || h.termCount);
    }
}

// A value that does not read leaves its box as it is; the rest is filled.
TEST(HeaderInputs, UnreadableValuesLeaveTheirBoxes) {
    const HeaderInputs h = readHeaderInputs(header("Years in Loan: ", "thirty", "\"Balloon\"", "lots"), us());
    EXPECT_EQ(h.state, HeaderState::Valid);
    EXPECT_EQ(h.loanName, "Home, sweet");
    EXPECT_FALSE(h.amount);
    EXPECT_FALSE(h.term);
    EXPECT_FALSE(h.termCount);
    // The unit comes from the label, so it is known although the term beside it does not read.
    EXPECT_EQ(h.unitYears, true);
    EXPECT_FALSE(h.kind) << "a kind that is not one of the three leaves the selection";
    EXPECT_EQ(h.rate, "7.5");
    EXPECT_EQ(h.start, "11/10/1997");
    EXPECT_FALSE(h.oldLayout);
}

TEST(HeaderInputs, OlderLayoutIsReported) {
    LoanFile file = newLoan(homeLoan(LoanKind::Adjustable)).file;
    // A header without a type label, in a file without a summary, is the older layout. It states
    // no kind, so the adjustable kind of this loan cannot come back from the bytes.
    file.header.typeLabel.clear();
    file.summary.reset();
    const HeaderInputs h = readHeaderInputs(writeLoanFile(file), us());
    EXPECT_EQ(h.state, HeaderState::Valid);
    EXPECT_TRUE(h.oldLayout);
    EXPECT_FALSE(h.kind);
    EXPECT_EQ(h.amount, "$100,000.00");
}

TEST(HeaderInputs, UndoShowsTheAmountPlain) {
    struct Case {
        const char* stored;
        const char* plain;
    };
    // The plain form has no currency sign or thousands separators and adds the zero that the file
    // leaves out before the point. It also keeps all four decimals, where the currency form would
    // round -.0041 to cents.
    const Case cases[] = {{"150000", "150000"}, {"1234.5", "1234.5"}, {".5", "0.5"}, {"-.0041", "-0.0041"}};
    for (const Case& c : cases)
        EXPECT_EQ(readHeaderInputs(header("Years in Loan: ", "30", "\"Fixed Rate\"", c.stored), us(), AmountForm::Plain)
                      .amount,
                  c.plain);
}

// The panel loaded from a file computes that file again, byte for byte.
TEST(HeaderInputs, PanelFromHeaderRecomputesTheSameFile) {
    const MainInputs loans[] = {homeLoan(), homeLoan(LoanKind::Biweekly, "15.5"),
                                homeLoan(LoanKind::Biweekly, "390", false),
                                homeLoan(LoanKind::Adjustable, "180", false)};
    for (const MainInputs& in : loans) {
        const std::string bytes = writeLoanFile(newLoan(in).file);
        // The panel starts from the defaults and not from the loan itself, so a value that the
        // header fails to carry over shows up as different bytes unless the default happens to
        // equal it.
        MainInputs panel;
        applyHeaderInputs(readHeaderInputs(bytes, us()), panel);
        EXPECT_EQ(writeLoanFile(newLoan(panel).file), bytes) << in.kind.text() << " " << in.term;
    }
}

}  // namespace
}  // namespace quorvale
