// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One loan year as the yearly details windows show it, and the decisions
// behind their commands, computed from the loan file alone. The windows
// (YearItem, Biweekly) and the command line turn these texts into output;
// nothing here knows about widgets.
//
// A year is addressed by the number of payments before it ("paymentsBefore"):
// 0 for year 1, P x (Y - 1) for year Y, with P = 12 for the monthly kinds and
// 26 for "Biweekly" (paymentsPerYear() in LoanFile.h). A window opened at
// paymentsBefore = k shows the records that follow the record numbered k.

#include "engine/Date.h"
#include "engine/Inputs.h"
#include "engine/LoanFile.h"
#include "engine/LocaleRules.h"
#include "engine/Money.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale {

// Rows of the two windows.
inline constexpr int kMonthlyRows = 12;
inline constexpr int kBiweeklyRows = 26;

// ---- year navigation --------------------------------------------------------

// The payments before loan year `year` (1-based) for P payments a year.
constexpr int paymentsBeforeYear(int year, int perYear) { return perYear * (year - 1); }

// This Year: the payments before the current loan year. With m the calendar
// months from `start` to `today` (days ignored) and k = floor((m - 1) / 12),
// the result is P x k, or 0 when that is not positive. Empty when it is above
// 780: nothing is shown then.
std::optional<int> thisYearPaymentsBefore(Date start, Date today, int perYear);
inline constexpr int kLastNavigablePayment = 780;

// What This Year shows on `today`, read from both ends of a loan file: the
// year's records, the one before and the last (readLoanFileOpening): the file
// This Year opens at start-up, before the whole file has been read.
Result<LoanFile> readThisYearOpening(std::string_view head, std::optional<std::string_view> tail, Date today);

// Where a navigation to a year lands.
struct YearNavigation {
    bool paidOff = false;    // the year lies beyond the last record: the paid-off notice
    int paymentsBefore = 0;  // otherwise the window opens after this record
    // The paid-off texts from the last record read: its YearTag from the fifth
    // character on (" 12") and its PayDate as "mmmm d, yyyy".
    std::string yearText;
    std::string dateText;
};

// Finds the record numbered `paymentsBefore` (none for 0, so year 1 never
// shows the notice). When the schedule ends before it, the result is the
// paid-off notice with the texts of the schedule's last record.
YearNavigation navigateToYear(const LoanFile& file, int paymentsBefore, const LocaleRules& locale);

// "Your Loan Has Been Paid Off In Year 12,  March 1, 2009".
std::string paidOffNoticeText(const YearNavigation& navigation);

// ---- opening a yearly window ------------------------------------------------

// The cells of one table row: n1 (a blank and the number), d1 (numericDate),
// t1, p1, e1, r1 ("currency").
struct YearRowTexts {
    std::string number;
    std::string date;
    std::string interest;
    std::string principal;
    std::string extra;
    std::string balance;
};

// Every text a yearly window shows when it opens.
struct YearViewModel {
    int rowCount = kMonthlyRows;     // rows of the window (12 or 26)
    std::vector<YearRowTexts> rows;  // the year's payments; fewer than rowCount in the last year
    int paymentsBefore = 0;          // where the window was opened
    // No payment in this year: the window shows "Your Loan Has Been Paid in Year"
    // with blank rate, payment and totals and an empty RPrinciple.
    bool paidOffPresentation = false;

    std::string caption;             // the window caption: "Year  3"
    std::string yearBar;             // "Year  3 --- Your Loan Will Be Paid Off In Year 30 (Nov. 2027)"
    std::string rate;                // IRate: the rate of the year's first record (7.5)
    std::string payment;             // MPay: that record's payment ("currency")
    std::string totalInterest;       // TotalInterestPaid
    std::string totalPrincipal;      // TotalPrinciplePaid
    std::string totalExtra;          // TotalExtraPaid
    std::string totalPaid;           // TPay: the three sums together
    std::string remainingPrincipal;  // RPrinciple: r1 of the last row, "$0.00" when that row is empty
    std::string entireInterest;      // EntireInterest
    std::string entirePayment;       // EntirePayment1
    std::string interestSaved;       // EntirePayment: "$ 0.00" when not above 0.5

    // The year's first payment number, -1 in the paid-off presentation and
    // when the row's number is none up to kMaxPayments.
    int firstPaymentNumber() const;
};

// The year after the record numbered `paymentsBefore`, with at most
// `rowCount` rows. A file whose summary is missing leaves the entire-loan
// figures empty.
YearViewModel openYearView(const LoanFile& file, int paymentsBefore, int rowCount, const LocaleRules& locale);

// The window of a work file that cannot be read: empty table and figures.
YearViewModel emptyYearView(int rowCount);

// ---- YearPayment -------------------------------------------------------------

// The scheduled monthly payment from this year on at the rate typed in IRate:
// (B x r / 1200) / (1 - 1 / (1 + r/1200)^n) rounded to Money, with B the
// balance before the year, r the rate text (the record's rate when it does not
// read), n = N - q the payments left (N from the main window's term). In year 1
// the first record's payment, unchanged. Without interest the balance spread
// evenly over the payments left, as the adjustable update pays it. Empty when
// it cannot be computed (no record before the year, no payments left, an
// amount beyond Money): the window then keeps the payment it shows.
std::optional<Money> yearPayment(const LoanFile& file, std::string_view firstPaymentNumberText,
                                 std::string_view rateText, const MainInputs& main, const LocaleRules& locale);

// The term of the main window in months: 12 x YM with Years, else YM, to a
// whole number with halves to even. Empty when YM is not a number.
std::optional<int> termMonthsFromInputs(const MainInputs& main, const LocaleRules& locale);

// ---- input boxes -------------------------------------------------------------

// Leaving MPay or an e1 box: a number is shown as "currency", any other text stays.
std::string currencyOnLeaving(std::string_view text, const LocaleRules& locale);

// ---- double-click operations -------------------------------------------------

// Double-click on e1 row `row`: its amount is added to every later row that
// holds a number. Returns the new texts of all rows (unchanged where nothing
// is added; all unchanged when row `row` is not a number).
std::vector<std::string> carryExtraForward(const std::vector<std::string>& extras, int row, const LocaleRules& locale);

struct PaymentSpread {
    std::vector<std::string> extras;     // the new e1 texts
    std::optional<std::string> payment;  // the new MPay text, empty when it stays
};

// Double-click on MPay of a "Fixed Rate" loan and of every biweekly loan:
// S = t1 row 0 + p1 row 0 as displayed; D = MPay at its displayed cents - S;
// D (of any sign) is added to every e1 row that holds a number; MPay becomes S.
PaymentSpread spreadPaymentDifference(std::string_view interestRow0, std::string_view principalRow0,
                                      std::string_view paymentText, const std::vector<std::string>& extras,
                                      const LocaleRules& locale);

// Double-click on MPay of an "Adjustable Rate" loan: S = YearPayment; MPay
// becomes S; D = MPay - S is added to the e1 rows only when it is not negative.
PaymentSpread spreadPaymentAboveYearPayment(std::optional<Money> yearPaymentValue, std::string_view paymentText,
                                            const std::vector<std::string>& extras, const LocaleRules& locale);

// ---- paging keys -------------------------------------------------------------

enum class PagingKey {
    PageDown,
    PageUp,
    FirstYear,  // Ctrl+Home
    LastYear,   // Ctrl+End
    ThisYear,   // F12
};

struct PagingAction {
    enum class Kind {
        Nothing,
        Scroll,    // biweekly: set VScroll1 to `scroll`, the year stays
        Reopen,    // open the window again after payment `paymentsBefore`, scrolled to `scroll`
        ThisYear,  // close the window and run This Year
    };
    Kind kind = Kind::Nothing;
    int paymentsBefore = 0;
    int scroll = 0;
    friend bool operator==(const PagingAction&, const PagingAction&) = default;
};

// What the window reads for its paging decisions: the caption of n1 row 0,
// the caption of RPrinciple, and the last YearTag's number of the schedule.
struct PagingState {
    std::string firstPaymentNumber;
    std::string remainingPrincipal;
    int lastYear = 1;
};

// The number of the last record's YearTag; 0 when there is no record.
int lastYearNumber(const LoanFile& file);

// YearItem: Page Down opens the next year unless RPrinciple is below 2; Page
// Up the previous one except in year 1; Ctrl+Home year 1; Ctrl+End the last
// year. In the paid-off presentation (n1 empty) Page Down does nothing and
// Page Up opens the schedule's last year.
PagingAction monthlyPaging(PagingKey key, const PagingState& state, const LocaleRules& locale);

// Biweekly: VScroll1 runs from 0 to 4000 twips; Page Down steps 0, 2850, 4000
// and then opens the next year at its top; Page Up steps 4000, 580, 0 and then
// opens the previous year scrolled to its end.
inline constexpr int kBiweeklyScrollMax = 4000;
inline constexpr int kBiweeklyScrollSmallStep = 285;
inline constexpr int kBiweeklyScrollLargeStep = 2850;
PagingAction biweeklyPaging(PagingKey key, int scroll, const PagingState& state, const LocaleRules& locale);

// Biweekly focus following the rows: the Page keys to send when e1 row `row`
// receives the focus at scroll value `scroll` (a box under the totals strip
// scrolls down, one under the header strip scrolls up, row 0 twice).
std::vector<PagingKey> keysToRevealRow(int row, int scroll);

}  // namespace quorvale
