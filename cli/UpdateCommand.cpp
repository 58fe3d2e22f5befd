// SPDX-License-Identifier: GPL-3.0-or-later
// quorvale-cli update: what a user does in the yearly window, from the command line.
// The year is shown as the window shows it, the rate is typed first (for an
// adjustable loan that recomputes the payment), then the payment, then each
// extra payment, and Update is pressed.

#include "cli/CliSupport.h"
#include "cli/LoanFileIo.h"
#include "cli/PanelInputs.h"
#include "engine/FileNumbers.h"
#include "engine/Update.h"
#include "engine/YearPage.h"

namespace quorvale::cli {
namespace {

struct UpdateOptions {
    std::string file;
    int year = 0;
    std::optional<std::string> rate;
    std::optional<std::string> payment;
    std::vector<std::string> extras;  // NUMBER=AMOUNT
    bool allowGrowingBalance = false;
    std::string output;
    double wait = 3;
};

// Selects the lower bound in amountTyped: a payment of 0 is refused, an extra payment of 0 is
// accepted.
enum class AmountKind { Payment, Extra };

// An amount typed for an option, checked as the window's Update checks its
// box, then rewritten in the "currency" form as leaving the box does.
std::string amountTyped(const std::string& option, const std::string& given, AmountKind kind) {
    const LocaleRules& us = cliLocale();
    const std::string quoted = "\"" + given + "\"";
    const std::string text = numberOption(option, given, true);
    if (isAmountBeyondLimit(text, us))
        badInput(option + ": " + quoted + " is too large: amounts up to " +
                 us.currency(Money::fromUnits(Money::kMaxAbsUnits)) + " are computed exactly.");
    const auto value = us.parseMoney(text);
    if (!value) badInput(option + ": " + quoted + " is not an amount.");
    if (kind == AmountKind::Payment && *value <= Money())
        badInput(option + ": the payment must be more than zero; " + quoted + " was given.");
    if (kind == AmountKind::Extra && *value < Money())
        badInput(option + ": an extra payment cannot be negative; " + quoted + " was given.");
    return currencyOnLeaving(text, us);
}

// The row of payment `number` in the shown year, or a failure.
std::size_t rowOf(const YearViewModel& view, int number, int year) {
    // The row number is a text with blanks around it, hence the trimming before it is compared.
    // The index returned also fits window.extras, which is filled in the same row order.
    for (std::size_t i = 0; i < view.rows.size(); ++i)
        if (parseCountNumber(trimBlanks(view.rows[i].number)) == number) return i;
    // Nothing is returned after this call, so badInput must not return.
    badInput("Payment " + std::to_string(number) + " is not in year " + std::to_string(year) + ".");
}

YearWindowInputs typeIntoWindow(const LoanFile& loan, const MainInputs& main, const UpdateOptions& o) {
    const int perYear = paymentsPerYear(loan.header.kind);
    const int before = paymentsBeforeYear(o.year, perYear);
    if (navigateToYear(loan, before, cliLocale()).paidOff)
        badInput("The schedule does not reach year " + std::to_string(o.year) + ".");
    const int rows = isBiweeklyKind(loan.header.kind) ? kBiweeklyRows : kMonthlyRows;
    const YearViewModel view = openYearView(loan, before, rows, cliLocale());
    if (view.paidOffPresentation) badInput("Year " + std::to_string(o.year) + " holds no payment.");

    YearWindowInputs window;
    window.firstPaymentNumber = view.rows.front().number;
    window.remainingPrincipal = view.remainingPrincipal;
    window.rate = view.rate;
    window.payment = view.payment;
    for (const auto& row : view.rows) window.extras.push_back(row.extra);
    window.extras.resize(static_cast<std::size_t>(rows));

    if (o.rate) {
        if (loan.header.kind != LoanKind::Adjustable)
            badInput("--rate: the interest rate of a " + std::string(loan.header.kind.text()) +
                     " loan cannot be changed (its rate box is disabled)");
        window.rate = numberOption("--rate", *o.rate, false);
        if (!cliLocale().isNumber(window.rate)) badInput("The rate \"" + *o.rate + "\" is not a number.");
        if (auto payment = yearPayment(loan, window.firstPaymentNumber, window.rate, main, cliLocale()))
            window.payment = cliLocale().currency(*payment);
    }
    if (o.payment) {
        // The payment of a fixed-rate loan is that of the records before the year.
        if (loan.header.kind == LoanKind::Fixed && o.year > 1)
            badInput("--payment: the payment of a " + std::string(loan.header.kind.text()) +
                     " loan cannot be changed after year 1 (the update keeps the payment in force)");
        window.payment = amountTyped("--payment", *o.payment, AmountKind::Payment);
    }
    window.allowGrowingBalance = o.allowGrowingBalance;
    for (const std::string& extra : o.extras) {
        const auto eq = extra.find('=');
        if (eq == std::string::npos || eq == 0) usage("--extra takes NUMBER=AMOUNT, not \"" + extra + "\"");
        int number = 0;
        try {
            std::size_t used = 0;
            number = std::stoi(extra.substr(0, eq), &used);
            if (used != eq) throw std::invalid_argument(extra);
        } catch (const std::exception&) {
            usage("--extra: \"" + extra.substr(0, eq) + "\" is not a payment number");
        }
        window.extras[rowOf(view, number, o.year)] =
            amountTyped("--extra " + std::to_string(number), extra.substr(eq + 1), AmountKind::Extra);
    }
    return window;
}

void runUpdate(const UpdateOptions& o) {
    LoanFileChange change(o.file, o.output, true, o.wait, "quorvale-cli update");
    const LoanFile loan = inCurrentLayout(change.loan());
    const MainInputs main = panelFor(loan);
    const YearWindowInputs window = typeIntoWindow(loan, main, o);
    Result<UpdateOutcome> result = updateSchedule(loan, main, window, cliLocale(), today());
    if (!result) badInput(result.error().message);
    if (outcomeIf<NothingToUpdate>(result)) badInput("Nothing to update in that year.");
    if (const auto* shortfall = outcomeIf<PaymentShortfall>(result))
        badInput(std::string(o.payment ? "--payment: the" : "The") + " payment " +
                 cliLocale().currencyApartFrom(shortfall->payment, shortfall->interest) +
                 " does not cover the interest of " +
                 cliLocale().currencyApartFrom(shortfall->interest, shortfall->payment) +
                 " on the first payment of the year, so the balance would grow; give --allow-growing-balance "
                 "to update all the same.");
    change.write(writeLoanFile(std::get<LoanFile>(result.value())));
}

}  // namespace
}  // namespace quorvale::cli

void addUpdateCommand(CLI::App& app) {
    auto o = std::make_shared<quorvale::cli::UpdateOptions>();
    auto* sub = app.add_subcommand("update", "Recompute a loan from a year with new extra payments, rate or payment");
    sub->add_option("FILE", o->file, "Loan file (replaced atomically unless -o is given)")->required();
    sub->add_option("--year", o->year, "The loan year to change")->required()->check(CLI::Range(1, 100000));
    sub->add_option("--rate", o->rate, "New interest rate from this year on (adjustable loans)");
    sub->add_option("--payment", o->payment, "New payment from this year on");
    // One value an occurrence, so that "--" after it still ends the options.
    sub->add_option("--extra", o->extras, "Extra principal NUMBER=AMOUNT for a payment of the year (repeatable)")
        ->allow_extra_args(false);
    sub->add_flag("--allow-growing-balance", o->allowGrowingBalance,
                  "Accept a payment that does not cover the interest, so that the balance grows");
    sub->add_option("-o,--output", o->output,
                    "Write the result here instead of replacing FILE (- for standard output)");
    quorvale::cli::addWaitOption(*sub, o->wait);
    sub->callback([o] { quorvale::cli::runUpdate(*o); });
}
