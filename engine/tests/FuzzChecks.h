// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the fuzz targets do with one input, shared with the regression test
// that replays the inputs they once failed on. A broken property calls
// `fail` (the fuzz targets trap, the test records a failure).
//
// Loan file bytes go through everything the windows do with a work file: the
// header check, the conversion of the older layout, the year navigation, the
// yearly view with its payment, the summary values, the charts and the
// reports, and an update of a year. Whatever is accepted or produced must
// write back to bytes that read as the same file.
//
// The fuzz target runs the expensive steps (the updates, the mortgage chart,
// the whole report, the summary chart's second reading) on a share of the
// inputs only, chosen from the input's own hash so that a failure replays;
// the regression test replays each input so and with every step (Depth::Full).
//
// Texts go through the number and date readers under United States settings
// and under settings with other separators, currency signs and date orders.

#include "engine/ChartSeries.h"
#include "engine/Convert.h"
#include "engine/HeaderInputs.h"
#include "engine/LoanFile.h"
#include "engine/LocaleRules.h"
#include "engine/Report.h"
#include "engine/Update.h"
#include "engine/YearPage.h"

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <random>
#include <string_view>

namespace quorvale::fuzzchecks {

using Fail = void (*)(const char* what);

enum class Depth { Sampled, Full };

namespace detail {

// Whether an expensive step runs for this input: always at full depth, one
// time in `oneIn` when sampled.
class Sampler {
public:
    Sampler(std::minstd_rand& pick, Depth depth) : pick_(pick), depth_(depth) {}
    bool oneIn(std::uint64_t n) { return depth_ == Depth::Full || pick_() % n == 0; }

private:
    std::minstd_rand& pick_;
    Depth depth_;
};

inline const LocaleRules& us() {
    static const LocaleRules rules;
    return rules;
}

inline Date today() { return Date{std::chrono::year(2026), std::chrono::month(12), std::chrono::day(20)}; }

inline bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
inline bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

inline bool sameRecord(const PaymentRecord& a, const PaymentRecord& b) {
    return a.yearTag == b.yearTag && a.paymentTag() == b.paymentTag() && a.number() == b.number() && a.date == b.date &&
           sameBits(a.rate, b.rate) && a.payment == b.payment && a.interest == b.interest &&
           a.principal == b.principal && a.extra == b.extra && a.balance == b.balance;
}

inline bool sameSummary(const std::optional<LoanSummary>& a, const std::optional<LoanSummary>& b) {
    if (!a || !b) return a.has_value() == b.has_value();
    return a->totalInterest == b->totalInterest && a->totalPayment == b->totalPayment &&
           a->withoutPrepayments == b->withoutPrepayments && a->interestSaved == b->interestSaved;
}

inline bool sameFile(const LoanFile& a, const LoanFile& b) {
    const LoanHeader& x = a.header;
    const LoanHeader& y = b.header;
    if (x.name != y.name || x.amount != y.amount || !sameBits(x.rate, y.rate) || x.termLabel != y.termLabel ||
        !sameBits(x.term, y.term) || x.termForm != y.termForm || x.start != y.start || x.typeLabel != y.typeLabel ||
        x.kind != y.kind || a.notes != b.notes || !sameSummary(a.summary, b.summary) ||
        a.records.size() != b.records.size())
        return false;
    for (std::size_t i = 0; i < a.records.size(); ++i)
        if (!sameRecord(a.records[i], b.records[i])) return false;
    return true;
}

}  // namespace detail

// The reader's short cut for record lines in the writer's form gives what
// reading every item alone gives: the same file, or the same message.
inline bool readsAsItemByItem(std::string_view bytes) {
    const auto fast = readLoanFile(bytes);
    const auto reference = readLoanFileItemByItem(bytes);
    if (fast && reference) return detail::sameFile(*fast, *reference);
    if (fast || reference) return false;
    return fast.error().message == reference.error().message;
}

namespace detail {

// The file must survive a second write and read unchanged.
inline void expectStableWriting(const LoanFile& file, Fail fail) {
    const std::string written = writeLoanFile(file);
    const auto again = readLoanFile(written);
    if (!again) return fail("a written file does not read back");
    if (writeLoanFile(*again) != written) fail("a file read back writes other bytes");
}

// An update and the mortgage chart compute every payment of the term: a term
// of 32,767 payments costs as much as eighty of 400, so it is sampled that
// much less often.
inline std::uint64_t termWeight(const LoanFile& file) {
    const auto counts = termCounts(file.header.unit(), file.header.term, isBiweeklyKind(file.header.kind));
    return 1 + static_cast<std::uint64_t>(counts ? counts->payments : 0) / 400;
}

// The window's texts at opening, with some extra payments typed in.
inline YearWindowInputs typedWindow(const YearViewModel& view, int rows, std::minstd_rand& pick) {
    YearWindowInputs w;
    w.firstPaymentNumber = view.rows.empty() ? std::string() : view.rows.front().number;
    w.remainingPrincipal = view.remainingPrincipal;
    w.rate = view.rate;
    w.payment = view.payment;
    for (const auto& row : view.rows) w.extras.push_back(row.extra);
    w.extras.resize(static_cast<std::size_t>(rows));
    static const char* const kTyped[] = {"$1,000.00", "50", "", "x", "-25", "$999,999,999.99", "0.0001"};
    for (auto& extra : w.extras)
        if (pick() % 4 == 0) extra = kTyped[pick() % std::size(kTyped)];
    if (pick() % 3 == 0) w.rate = std::to_string(pick() % 31);
    if (pick() % 3 == 0) w.payment = us().currency(Money::fromUnits(static_cast<std::int64_t>(pick() % 100'000'000)));
    return w;
}

inline void exerciseYear(const LoanFile& file, const MainInputs& main, int year, std::minstd_rand& pick,
                         Sampler& sample, Fail fail) {
    const int perYear = paymentsPerYear(file.header.kind);
    const int rows = isBiweeklyKind(file.header.kind) ? kBiweeklyRows : kMonthlyRows;
    const YearNavigation nav = navigateToYear(file, paymentsBeforeYear(year, perYear), us());
    if (nav.paidOff) {
        (void)paidOffNoticeText(nav);
        return;
    }
    const YearViewModel view = openYearView(file, nav.paymentsBefore, rows, us());
    (void)view.firstPaymentNumber();
    if (!view.rows.empty()) (void)yearPayment(file, view.rows.front().number, view.rate, main, us());
    if (!sample.oneIn(6 * termWeight(file))) return;
    const YearWindowInputs window = typedWindow(view, rows, pick);
    const Result<UpdateOutcome> updated = updateSchedule(file, main, window, us(), today());
    if (const auto* result = updatedFile(updated)) expectStableWriting(*result, fail);
}

inline void exerciseWindows(const LoanFile& file, const MainInputs& main, std::minstd_rand& pick, Sampler& sample,
                            Fail fail) {
    // This Year, as start-up and F12 run it.
    const int perYear = paymentsPerYear(file.header.kind);
    const int rows = isBiweeklyKind(file.header.kind) ? kBiweeklyRows : kMonthlyRows;
    if (const auto before = thisYearPaymentsBefore(file.header.start, today(), perYear)) {
        const YearNavigation nav = navigateToYear(file, *before, us());
        if (!nav.paidOff) (void)openYearView(file, nav.paymentsBefore, rows, us());
    }
    const int last = lastYearNumber(file);
    for (int year : {1, 2, last, last + 1, 1 + static_cast<int>(pick() % 40)})
        if (year >= 1) exerciseYear(file, main, year, pick, sample, fail);
    if (sample.oneIn(4 * termWeight(file))) (void)mortgageChartSeries(writeLoanFile(file), main, us());
    if (!sample.oneIn(4)) return;
    ReportRequest request;
    request.shownKind = main.kind;
    request.kind = static_cast<ReportKind>(pick() % 4);
    request.yearText = std::to_string(pick() % 40);
    (void)renderReportText(buildReport(file, request, us()));
}

inline LocaleSettings euroSettings() {
    LocaleSettings s;
    s.decimalSeparator = ",";
    s.thousandsSeparator = ".";
    s.currencySymbol = "\xE2\x82\xAC";
    s.currencyPlacement = CurrencyPlacement::After;
    s.currencySpacing = "\xC2\xA0";
    s.negativeCurrency = NegativeCurrency::LeadingMinus;
    s.dateOrder = DateOrder::DayMonthYear;
    s.dateSeparator = ".";
    return s;
}

inline LocaleSettings kronaSettings() {
    LocaleSettings s;
    s.decimalSeparator = ",";
    s.thousandsSeparator = "\xE2\x80\xAF";
    s.currencySymbol = "kr";
    s.dateOrder = DateOrder::YearMonthDay;
    s.dateSeparator = "-";
    return s;
}

inline const std::array<LocaleRules, 3>& allRules() {
    static const std::array<LocaleRules, 3> rules = {LocaleRules(), LocaleRules(euroSettings()),
                                                     LocaleRules(kronaSettings())};
    return rules;
}

inline void exerciseLocale(const LocaleRules& rules, std::string_view text, Fail fail) {
    const auto number = rules.parseNumber(text);
    const auto money = rules.parseMoney(text);
    if (money && !number) fail("an amount that is not a number");
    if (money) {
        // The display form of an amount reads back as the amount rounded to cents.
        const auto back = rules.parseMoney(rules.currency(*money));
        if (!back || back->units() != money->centsHalfAwayFromZero() * 100)
            fail("the currency form does not read back");
    }
    (void)rules.parseRate(text);
    const Date now = today();
    if (const auto date = rules.parseDate(text, now)) {
        if (!date->ok()) fail("a date read that does not exist");
        // The short date form reads back as the same date.
        if (rules.parseDate(rules.shortDate(*date), now) != date) fail("the short date form does not read back");
        (void)rules.longDate(*date);
        (void)rules.numericDate(*date);
        (void)rules.monthYear(*date);
    }
}

}  // namespace detail

inline void loanFile(std::string_view bytes, Fail fail, Depth depth = Depth::Full) {
    using namespace detail;
    std::minstd_rand pick(static_cast<std::uint_fast32_t>(std::hash<std::string_view>{}(bytes)));
    Sampler sample(pick, depth);

    // What start-up, Open and the summary chart read before anything else.
    const std::optional<std::string> workFile{std::string(bytes)};
    const HeaderInputs header = readHeaderInputs(workFile, us());
    if (sample.oneIn(4)) (void)readHeaderInputs(workFile, us(), AmountForm::Plain);
    MainInputs main;
    applyHeaderInputs(header, main);
    if (sample.oneIn(4)) (void)summaryChartValues(workFile);

    if (!readsAsItemByItem(bytes)) fail("the reader's short cut reads other than item by item");
    const auto read = readLoanFile(bytes);
    // What start-up shows first, from the whole bytes and from both ends of them.
    const auto firstRecords = [&bytes](const LoanHeader&) { return static_cast<int>(bytes.size() % 40); };
    const auto opening = readLoanFileOpening(bytes, std::nullopt, firstRecords);
    (void)readLoanFileOpening(bytes.substr(0, bytes.size() / 2), bytes.substr(bytes.size() / 3), firstRecords);
    if (opening && read) (void)sameOpening(*opening, *read);
    // A page further on, the lines before it passed over.
    const auto page = [&bytes](const LoanHeader&) {
        const auto skipped = static_cast<int>(bytes.size() % 30);
        return OpeningRecords{.skipped = skipped, .upTo = skipped + 12};
    };
    if (const auto further = readLoanFileOpening(bytes, std::nullopt, page); further && read)
        (void)sameOpening(*further, *read);
    if (!read) return;
    const LoanFile* file = &*read;
    for (const auto& r : file->records) {
        (void)r.year();
        (void)r.number();
    }
    expectStableWriting(*file, fail);

    if (file->header.isOldLayout()) {
        const auto converted = convertOldLayout(*file);
        if (!converted) return;
        const ConvertedLoan* loan = &*converted;
        if (loan->file.header.isOldLayout() || !loan->file.summary) return fail("a conversion left the old layout");
        expectStableWriting(loan->file, fail);
        main.kind = loan->kind;
        exerciseWindows(loan->file, main, pick, sample, fail);
        return;
    }
    exerciseWindows(*file, main, pick, sample, fail);
}

inline void localeText(std::string_view text, Fail fail) {
    for (const LocaleRules& rules : detail::allRules()) detail::exerciseLocale(rules, text, fail);
}

}  // namespace quorvale::fuzzchecks
