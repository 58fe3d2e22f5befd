// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/YearPage.h"

#include "engine/FileNumbers.h"
#include "engine/LoanLimits.h"
#include "engine/Rounding.h"
#include "engine/ScheduleMath.h"

#include <algorithm>

namespace quorvale {

namespace {

constexpr std::string_view kPaidInYear = "Your Loan Has Been Paid in Year ";
constexpr std::string_view kWillBePaidOff = " --- Your Loan Will Be Paid Off In ";
// Ends without a blank, unlike kPaidInYear, because the year text appended to it starts with one.
constexpr std::string_view kPaidOffNotice = "Your Loan Has Been Paid Off In Year";

// No saving: zero in the currency form with a blank after a leading symbol
// ("$ 0.00" in the United States; "0,00 €" where the symbol follows).
std::string noSavingText(const LocaleRules& locale) {
    const LocaleSettings& s = locale.settings();
    // The hand-built form below puts in its own blank, so it is used only where the symbol leads
    // and the locale sets no spacing.
    if (s.currencyPlacement == CurrencyPlacement::After || !s.currencySpacing.empty()) return locale.currency(Money());
    return s.currencySymbol + " 0" + s.decimalSeparator + "00";
}

// A tag from its fifth (year) or eighth (payment) character on: a blank and the number.
std::string tagTail(std::string_view tag, std::size_t from) {
    // The size test comes first because substr throws when the start lies beyond the end; a tag
    // that is too short gives an empty text.
    return tag.size() > from ? std::string(tag.substr(from)) : std::string();
}
std::string yearText(const PaymentRecord& r) { return tagTail(r.yearTag, 4); }
std::string paymentNumberText(const PaymentRecord& r) { return tagTail(r.paymentTag(), 7); }

// The index of the record numbered `number`, found in its own place (the
// records are numbered from 1 on), else the first record of that number; the
// end of the records when there is none.
std::size_t indexOfRecord(const LoanFile& file, int number) {
    const auto& records = file.records;
    if (number >= 1 && static_cast<std::size_t>(number) <= records.size() &&
        records[static_cast<std::size_t>(number) - 1].number() == number)
        return static_cast<std::size_t>(number) - 1;
    const auto it =
        std::find_if(records.begin(), records.end(), [&](const PaymentRecord& r) { return r.number() == number; });
    return static_cast<std::size_t>(it - records.begin());
}

// Index of the first record after the one numbered `paymentsBefore`; the end
// of the records when there is no such record.
std::size_t firstIndexAfter(const LoanFile& file, int paymentsBefore) {
    if (paymentsBefore <= 0) return 0;
    const std::size_t at = indexOfRecord(file, paymentsBefore);
    return at == file.records.size() ? at : at + 1;
}

const PaymentRecord* findRecord(const LoanFile& file, int number) {
    const std::size_t at = indexOfRecord(file, number);
    return at == file.records.size() ? nullptr : &file.records[at];
}

// The number in a caption as a whole number (halves to even); empty when it does not read.
std::optional<int> wholeNumberIn(std::string_view text, const LocaleRules& locale) {
    const auto v = locale.parseNumber(text);
    if (!v) return std::nullopt;
    const auto whole = roundHalfEven(*v);
    // The bounds keep the cast to int in range and leave room for the additions of a year's
    // payments that paging makes afterwards.
    if (!whole || *whole < -1'000'000'000 || *whole > 1'000'000'000) return std::nullopt;
    return static_cast<int>(*whole);
}

// Rounds to whole cents and scales back to Money units, so that later arithmetic agrees with the
// amounts as displayed.
Money atDisplayedCents(Money value) { return Money::fromUnits(value.centsHalfAwayFromZero() * (Money::kScale / 100)); }

// Adds `amount` to every text that reads as a number.
std::vector<std::string> addToEachNumber(const std::vector<std::string>& texts, Money amount, std::size_t from,
                                         const LocaleRules& locale) {
    // Starts from a full copy, so entries before `from` and texts that do not read stay exactly as
    // typed. A negative amount lowers the numbers.
    std::vector<std::string> out = texts;
    for (std::size_t i = from; i < out.size(); ++i)
        if (const auto v = locale.parseMoney(out[i])) out[i] = locale.currency(*v + amount);
    return out;
}

}  // namespace

// ---- year navigation --------------------------------------------------------

std::optional<int> thisYearPaymentsBefore(Date start, Date today, int perYear) {
    const int m = monthsBetween(start, today);
    const int shifted = m - 1;
    const int k = shifted >= 0 ? shifted / 12 : -((-shifted + 11) / 12);  // rounded towards minus infinity
    const long long t = static_cast<long long>(perYear) * k;
    if (t <= 0) return 0;
    if (t > kLastNavigablePayment) return std::nullopt;
    return static_cast<int>(t);
}

Result<LoanFile> readThisYearOpening(std::string_view head, std::optional<std::string_view> tail, Date today) {
    return readLoanFileOpening(head, tail, [today](const LoanHeader& header) {
        const int perYear = paymentsPerYear(header.kind);
        // Beyond the last navigable payment nothing is shown: no record is needed.
        const auto before = thisYearPaymentsBefore(header.start, today, perYear);
        if (!before) return OpeningRecords{};
        // The year's records and the one before it, which the year's payment starts from.
        return OpeningRecords{.skipped = std::max(*before - 1, 0), .upTo = *before + perYear};
    });
}

YearNavigation navigateToYear(const LoanFile& file, int paymentsBefore, const LocaleRules& locale) {
    YearNavigation nav;
    if (paymentsBefore <= 0) return nav;
    // The texts of the last record read: the one found, else the schedule's last.
    const std::size_t after = firstIndexAfter(file, paymentsBefore);
    const bool found = after <= file.records.size() && after > 0 && file.records[after - 1].number() == paymentsBefore;
    if (found) nav.paymentsBefore = paymentsBefore;
    else nav.paidOff = true;
    if (const PaymentRecord* r = found                  ? &file.records[after - 1]
                                 : file.records.empty() ? nullptr
                                                        : &file.records.back()) {
        nav.yearText = yearText(*r);
        nav.dateText = locale.longDate(r->date);
    }
    return nav;
}

std::string paidOffNoticeText(const YearNavigation& navigation) {
    return std::string(kPaidOffNotice) + navigation.yearText + ",  " + navigation.dateText;
}

// ---- opening ---------------------------------------------------------------

int YearViewModel::firstPaymentNumber() const {
    // The row numbers come from tag tails that begin with a blank, which is skipped before
    // parsing. No rows, a blank text, an unreadable number or one above kMaxPayments all give -1.
    if (rows.empty()) return -1;
    const std::string& t = rows.front().number;
    const std::size_t i = t.find_first_not_of(' ');
    if (i == std::string::npos) return -1;
    const auto number = parseCountNumber(std::string_view(t).substr(i));
    return number && *number <= kMaxPayments ? *number : -1;
}

YearViewModel emptyYearView(int rowCount) {
    YearViewModel m;
    m.rowCount = rowCount;
    m.yearBar = "Year";
    return m;
}

YearViewModel openYearView(const LoanFile& file, int paymentsBefore, int rowCount, const LocaleRules& locale) {
    YearViewModel m;
    m.rowCount = rowCount;
    m.paymentsBefore = paymentsBefore;

    const auto& records = file.records;
    const std::size_t first = firstIndexAfter(file, paymentsBefore);
    const std::size_t end = std::min(records.size(), first + static_cast<std::size_t>(std::max(rowCount, 0)));

    Money interest, principal, extra;
    for (std::size_t i = first; i < end; ++i) {
        const PaymentRecord& r = records[i];
        m.rows.push_back({paymentNumberText(r), locale.numericDate(r.date), locale.currency(r.interest),
                          locale.currency(r.principal), locale.currency(r.extra), locale.currency(r.balance)});
        interest += r.interest;
        principal += r.principal;
        extra += r.extra;
    }

    if (m.rows.empty()) {
        // Nothing left to pay in this year: the paid-off presentation.
        m.paidOffPresentation = true;
        m.caption = std::string(kPaidInYear) + (records.empty() ? std::string() : yearText(records.back()));
        m.yearBar = m.caption;
    } else {
        const PaymentRecord& head = records[first];
        m.rate = locale.rateText(head.rate);
        m.payment = locale.currency(head.payment);
        m.totalInterest = locale.currency(interest);
        m.totalPrincipal = locale.currency(principal);
        m.totalExtra = locale.currency(extra);
        m.totalPaid = locale.currency(interest + principal + extra);
        m.remainingPrincipal =
            static_cast<int>(m.rows.size()) == rowCount ? m.rows.back().balance : locale.currency(Money());
        m.caption = "Year " + yearText(head);
        const PaymentRecord& last = records.back();
        m.yearBar = m.caption + std::string(kWillBePaidOff) + last.yearTag + " (" + locale.monthYear(last.date) + ")";
    }

    if (file.summary) {
        m.entireInterest = locale.currency(file.summary->shownTotalInterest());
        m.entirePayment = locale.currency(file.summary->totalPayment);
        const std::string saved = locale.currency(file.summary->interestSaved);
        const auto shown = locale.parseNumber(saved);
        m.interestSaved = shown && *shown > 0.5 ? saved : noSavingText(locale);
    }
    return m;
}

// ---- YearPayment -------------------------------------------------------------

std::optional<int> termMonthsFromInputs(const MainInputs& main, const LocaleRules& locale) {
    const auto ym = locale.parseNumber(main.term);
    if (!ym) return std::nullopt;
    // Years are multiplied before rounding, so a fractional term keeps its months: 15.5 years
    // gives 186.
    const auto n = roundHalfEven(main.unitYears ? 12.0 * *ym : *ym);
    if (!n || *n < -1'000'000 || *n > 1'000'000) return std::nullopt;
    return static_cast<int>(*n);
}

std::optional<Money> yearPayment(const LoanFile& file, std::string_view firstPaymentNumberText,
                                 std::string_view rateText, const MainInputs& main, const LocaleRules& locale) {
    const auto first = locale.parseNumber(firstPaymentNumberText);
    // q is the number of the last payment before the year. A first number that does not read
    // counts as 0, which is treated like year 1 and takes the payment of the first record.
    const auto q = first ? roundHalfEven(*first - 1.0).value_or(0) : 0;
    if (q == 0) {
        if (file.records.empty()) return std::nullopt;
        return file.records.front().payment;
    }
    const PaymentRecord* before = findRecord(file, static_cast<int>(q));
    const auto months = termMonthsFromInputs(main, locale);
    if (!before || !months) return std::nullopt;

    const float r = locale.parseRate(rateText).value_or(before->rate);
    try {
        // Spreads the balance left after payment q over the months that remain: a year starting at
        // payment 13 of a 360-month term has q = 12 and 348 months left. A rate text that does not
        // read falls back to the rate of record q.
        return schedule::adjustablePayment(before->balance, r, *months - q);
    } catch (const AmountOverflow&) {
        return std::nullopt;
    }
}

// ---- input boxes -------------------------------------------------------------

std::string currencyOnLeaving(std::string_view text, const LocaleRules& locale) {
    const auto v = locale.parseMoney(text);
    return v ? locale.currency(*v) : std::string(text);
}

// ---- double-click operations -------------------------------------------------

std::vector<std::string> carryExtraForward(const std::vector<std::string>& extras, int row, const LocaleRules& locale) {
    if (row < 0 || static_cast<std::size_t>(row) >= extras.size()) return extras;
    const auto v = locale.parseMoney(extras[static_cast<std::size_t>(row)]);
    if (!v) return extras;
    return addToEachNumber(extras, *v, static_cast<std::size_t>(row) + 1, locale);
}

PaymentSpread spreadPaymentDifference(std::string_view interestRow0, std::string_view principalRow0,
                                      std::string_view paymentText, const std::vector<std::string>& extras,
                                      const LocaleRules& locale) {
    PaymentSpread out{extras, std::nullopt};
    const auto interest = locale.parseMoney(interestRow0);
    const auto principal = locale.parseMoney(principalRow0);
    if (!interest || !principal) return out;
    const Money scheduled = *interest + *principal;
    if (const auto typed = locale.parseMoney(paymentText)) {
        // Both sides are rounded to cents first, so the difference is the one visible on screen:
        // 650.00 typed against a scheduled 599.5505 adds 50.45 and not 50.4495. A payment below
        // the scheduled one gives a negative difference, which lowers the extras.
        const Money difference = atDisplayedCents(*typed) - atDisplayedCents(scheduled);
        out.extras = addToEachNumber(extras, difference, 0, locale);
    }
    out.payment = locale.currency(scheduled);
    return out;
}

PaymentSpread spreadPaymentAboveYearPayment(std::optional<Money> yearPaymentValue, std::string_view paymentText,
                                            const std::vector<std::string>& extras, const LocaleRules& locale) {
    PaymentSpread out{extras, std::nullopt};
    if (!yearPaymentValue) return out;
    const auto typed = locale.parseMoney(paymentText);
    // Set before the typed text is checked, so the payment box gets the year's payment even when
    // the extras stay unchanged.
    out.payment = locale.currency(*yearPaymentValue);
    if (!typed) return out;
    const Money difference = *typed - *yearPaymentValue;
    // Unlike spreadPaymentDifference, a payment below the year's own never reduces the extras.
    if (difference < Money()) return out;
    out.extras = addToEachNumber(extras, difference, 0, locale);
    return out;
}

// ---- paging keys -------------------------------------------------------------

int lastYearNumber(const LoanFile& file) {
    if (file.records.empty()) return 0;
    return std::max(file.records.back().year(), 0);
}

namespace {

PagingAction reopenAt(int paymentsBefore, int scroll = 0) {
    return {PagingAction::Kind::Reopen, std::max(paymentsBefore, 0), scroll};
}

// Ctrl+End: the schedule's last year (year 1 for a single year or a tag that does not read).
PagingAction lastYearAction(const PagingState& s, int perYear, int scroll = 0) {
    // The last year starts after all the full years before it: 30 years at 12 payments give 348
    // payments before. A last year of 0 is raised to 1 and so opens the first year.
    return reopenAt(perYear * (std::max(s.lastYear, 1) - 1), scroll);
}

PagingAction yearPaging(PagingKey key, const PagingState& s, int perYear, int scrollOfPrevious,
                        const LocaleRules& locale) {
    const auto f = wholeNumberIn(s.firstPaymentNumber, locale);
    switch (key) {
    case PagingKey::PageDown: {
        const auto r = locale.parseMoney(s.remainingPrincipal);
        // With less than 2 whole currency units remaining, or a text that does not read, there is
        // no following year to open and the key does nothing.
        if (!f || !r || *r < Money::fromWhole(2)) return {};
        // This is the number of the shown year's last payment: 13 + 12 - 1 = 24 payments before
        // the next year.
        return reopenAt(*f + perYear - 1);
    }
    case PagingKey::PageUp:
        // Without a readable first payment number, Page Up goes to the schedule's last year, or
        // nowhere when no year is known.
        if (!f) return s.lastYear > 0 ? lastYearAction(s, perYear, scrollOfPrevious) : PagingAction{};
        // True only when the first payment is number 1, that is, in the first year.
        if (*f + perYear - 1 == perYear) return {};
        // From payment 25 this gives 25 - 12 - 1 = 12, the start of the second year.
        return reopenAt(*f - perYear - 1, scrollOfPrevious);
    case PagingKey::FirstYear: return reopenAt(0);
    case PagingKey::LastYear: return lastYearAction(s, perYear);
    // Only the kind carries meaning here; the 0 is not a target year. thisYearPaymentsBefore
    // derives such a count from dates.
    case PagingKey::ThisYear: return {PagingAction::Kind::ThisYear, 0, 0};
    }
    return {};
}

}  // namespace

PagingAction monthlyPaging(PagingKey key, const PagingState& state, const LocaleRules& locale) {
    return yearPaging(key, state, kMonthlyRows, 0, locale);
}

PagingAction biweeklyPaging(PagingKey key, int scroll, const PagingState& state, const LocaleRules& locale) {
    // Page Down adds a large step while it fits, else goes to the end; Page Up
    // from the end lands on 580 and then on the top.
    constexpr int kPageDownLimit = 580;
    constexpr int kPageUpStep = 3420;
    // Scrolling inside the year takes precedence. Only at the very end does Page Down fall through
    // to yearPaging and open the next year.
    if (key == PagingKey::PageDown && scroll < kBiweeklyScrollMax) {
        const int to = scroll <= kPageDownLimit ? scroll + kBiweeklyScrollLargeStep : kBiweeklyScrollMax;
        return {PagingAction::Kind::Scroll, 0, to};
    }
    // At the top, Page Up falls through instead to the previous year, which is opened scrolled to
    // its end so that paging back continues without a jump.
    if (key == PagingKey::PageUp && scroll > 0) {
        const int to = scroll > kPageUpStep ? scroll - kPageUpStep : 0;
        return {PagingAction::Kind::Scroll, 0, to};
    }
    return yearPaging(key, state, kBiweeklyRows, kBiweeklyScrollMax, locale);
}

std::vector<PagingKey> keysToRevealRow(int row, int scroll) {
    constexpr int kFirstRowTop = 900;
    constexpr int kTotalsStripTop = 4320;
    // The row's top edge after scrolling. It has to lie from kFirstRowTop up to, but not
    // including, kTotalsStripTop; then no key is needed.
    const int top = kFirstRowTop + kBiweeklyScrollSmallStep * row - scroll;
    std::vector<PagingKey> keys;
    if (top >= kTotalsStripTop) keys.push_back(PagingKey::PageDown);
    if (top < kFirstRowTop) keys.push_back(PagingKey::PageUp);
    // One Page Up from the end stops at 580, where row 0 would still be too high (900 - 580 =
    // 320), so it takes a second one to reach the top.
    if (top < kFirstRowTop && row == 0) keys.push_back(PagingKey::PageUp);
    return keys;
}

}  // namespace quorvale
