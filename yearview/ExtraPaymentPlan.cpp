// SPDX-License-Identifier: GPL-3.0-or-later
#include "yearview/ExtraPaymentPlan.h"

#include "ui/BusyPointer.h"
#include "ui/ChildWindows.h"
#include "ui/CommandRunner.h"
#include "ui/Conversions.h"
#include "ui/InputAids.h"
#include "ui/MainWindowAccess.h"
#include "ui/WindowOpeners.h"
#include "ui/YearWindows.h"
#include "yearview/StatementCheckDialog.h"
#include "yearview/WorkFileLoan.h"
#include "yearview/YearlyTotals.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace quorvale {

// Named, not anonymous: the sources are compiled in combined batches.
const QString ExtraPaymentPlan::kUnappliedEditsQuestion = QStringLiteral(
    "The yearly window holds changes that were not updated; the plan would discard them. Apply the plan anyway?");

namespace plan_dialog {

// The text can be selected with the mouse so that a figure can be copied. The label starts empty
// and is filled by showFigures or showRefusal.
QLabel* figure(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QRadioButton* radioButton(QWidget* parent, const QString& text, const char* name) {
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QString payoffText(const PlanFigures& f, const LocaleRules& locale) {
    return QStringLiteral("%1 (payment %2)").arg(fromUtf8(locale.monthYear(f.payoffDate))).arg(f.payoffPayment);
}

// The sign gives the direction and the size is printed without it: 14 gives "14 months sooner", -1
// gives "1 month later", 0 gives "no change".
QString differenceText(int monthsSooner) {
    const int months = monthsSooner < 0 ? -monthsSooner : monthsSooner;
    const QString unit = months == 1 ? QStringLiteral("month") : QStringLiteral("months");
    if (monthsSooner > 0) return QStringLiteral("%1 %2 sooner").arg(months).arg(unit);
    if (monthsSooner < 0) return QStringLiteral("%1 %2 later").arg(months).arg(unit);
    return QStringLiteral("no change");
}

}  // namespace plan_dialog

using plan_dialog::differenceText;
using plan_dialog::figure;
using plan_dialog::payoffText;
using plan_dialog::radioButton;

ExtraPaymentPlan::ExtraPaymentPlan(MainWindowAccess& access, WindowOpeners& openers, LoanFile loan, QWidget* parent)
    : QDialog(parent), access_(access), openers_(openers), loan_(std::move(loan)) {
    setObjectName(QStringLiteral("ExtraPaymentPlan"));
    setWindowTitle(QStringLiteral("Extra Payment Plan"));
    previewTimer_ = new QTimer(this);
    previewTimer_->setSingleShot(true);
    previewTimer_->setInterval(0);  // once the typing that is queued has been handled
    connect(previewTimer_, &QTimer::timeout, this, &ExtraPaymentPlan::startPreview);
    buildControls();
    connectChanges();
    enableFrequencyFields();
    refreshPreview();
}

// The controls are made in the order of the focus chain: the plan, the
// preview, the buttons.
void ExtraPaymentPlan::buildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildPlanBox());
    layout->addWidget(buildPreview());
    layout->addWidget(buildButtons());
    setMinimumWidth(560);
}

QGroupBox* ExtraPaymentPlan::buildPlanBox() {
    auto* planBox = new QGroupBox(QStringLiteral("Plan"), this);
    auto* form = new QFormLayout(planBox);
    amount_ = new QLineEdit(QStringLiteral("200"), planBox);
    amount_->setObjectName(QStringLiteral("PlanAmount"));
    // The amount reads as every amount box does: "200.5" under a comma locale is 200,5, not 2005.
    installNumericFilter(amount_, access_.platform(), access_.locale(),
                         {.acceptLoneDollar = true, .acceptLoneMinus = true, .say = [this](const QString& text) {
                              access_.showStatusMessage(text);
                          }});
    form->addRow(QStringLiteral("&Amount:"), amount_);
    form->addRow(QStringLiteral("Every:"), buildFrequencyRow(planBox));
    form->addRow(QStringLiteral("Once a year:"), buildYearlyRows(planBox));

    first_ = new QLineEdit(defaultFirstPayment(), planBox);
    first_->setObjectName(QStringLiteral("PlanFirst"));
    first_->setPlaceholderText(QStringLiteral("payment number or date"));
    form->addRow(QStringLiteral("&First payment:"), first_);
    last_ = new QLineEdit(planBox);
    last_->setObjectName(QStringLiteral("PlanLast"));
    last_->setPlaceholderText(QStringLiteral("to the end of the loan"));
    form->addRow(QStringLiteral("&Last payment:"), last_);
    replace_ =
        new QCheckBox(QStringLiteral("&Replace the extra payments already entered (otherwise add to them)"), planBox);
    replace_->setObjectName(QStringLiteral("PlanReplace"));
    form->addRow(replace_);
    return planBox;
}

// Every payment, once a year or once.
QWidget* ExtraPaymentPlan::buildFrequencyRow(QWidget* planBox) {
    auto* every = new QWidget(planBox);
    auto* everyRow = new QHBoxLayout(every);
    everyRow->setContentsMargins(0, 0, 0, 0);
    everyPayment_ = radioButton(every, QStringLiteral("every &payment"), "EveryPayment");
    everyYear_ = radioButton(every, QStringLiteral("once a y&ear"), "EveryYear");
    once_ = radioButton(every, QStringLiteral("&once"), "OneTime");
    everyPayment_->setChecked(true);
    for (QRadioButton* b : {everyPayment_, everyYear_, once_}) everyRow->addWidget(b);
    everyRow->addStretch();
    return every;
}

// Once a year: at a payment of each loan year, or in a month of each calendar year.
QWidget* ExtraPaymentPlan::buildYearlyRows(QWidget* planBox) {
    const bool biweekly = isBiweeklyKind(loan_.header.kind);
    auto* yearly = new QWidget(planBox);
    auto* yearlyGrid = new QGridLayout(yearly);
    yearlyGrid->setContentsMargins(0, 0, 0, 0);
    atPayment_ = radioButton(yearly, QStringLiteral("a&t payment"), "AtPaymentOfYear");
    paymentOfYear_ = new QSpinBox(yearly);
    paymentOfYear_->setObjectName(QStringLiteral("PlanPaymentOfYear"));
    paymentOfYear_->setRange(1, paymentsPerYear(loan_.header.kind));
    inMonth_ = radioButton(yearly, QStringLiteral("&in"), "InCalendarMonth");
    month_ = new QComboBox(yearly);
    month_->setObjectName(QStringLiteral("PlanMonth"));
    for (const std::string& name : access_.locale().settings().monthNames) month_->addItem(fromUtf8(name));
    atPayment_->setChecked(true);
    yearlyGrid->addWidget(atPayment_, 0, 0);
    yearlyGrid->addWidget(paymentOfYear_, 0, 1);
    auto* ofLoanYear = new QLabel(QStringLiteral("of each loan year"), yearly);
    yearlyGrid->addWidget(ofLoanYear, 0, 2);
    yearlyGrid->addWidget(inMonth_, 1, 0);
    yearlyGrid->addWidget(month_, 1, 1);
    auto* ofCalendarYear = new QLabel(biweekly ? QStringLiteral("of each calendar year (its first payment)")
                                               : QStringLiteral("of each calendar year"),
                                      yearly);
    yearlyGrid->addWidget(ofCalendarYear, 1, 2);
    // Named for a screen reader by the words after them (a list box is named by its label alone).
    ofLoanYear->setBuddy(paymentOfYear_);
    paymentOfYear_->setAccessibleName(QStringLiteral("Payment of each loan year"));
    ofCalendarYear->setBuddy(month_);
    yearlyGrid->setColumnStretch(3, 1);
    return yearly;
}

// Now and with the plan, side by side, with the difference and any refusal below.
QGroupBox* ExtraPaymentPlan::buildPreview() {
    auto* preview = new QGroupBox(QStringLiteral("Preview"), this);
    preview->setObjectName(QStringLiteral("PlanPreview"));
    auto* grid = new QGridLayout(preview);
    grid->addWidget(new QLabel(QStringLiteral("<b>Now</b>"), preview), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("<b>With the plan</b>"), preview), 0, 2);
    // The interest of the records (as Yearly Totals sums them) now and with
    // the plan, and the one saving: their difference to the cent.
    const char* rows[] = {"Paid off", "Interest paid", kInterestSavedByPlan.data()};
    for (int i = 0; i < 3; ++i) grid->addWidget(new QLabel(QString::fromLatin1(rows[i]), preview), i + 1, 0);
    payoffNow_ = figure(preview, "PayoffNow");
    payoffPlan_ = figure(preview, "PayoffPlan");
    interestNow_ = figure(preview, "InterestNow");
    interestPlan_ = figure(preview, "InterestPlan");
    saved_ = figure(preview, "InterestSaved");
    QLabel* const figures[2][2] = {{payoffNow_, payoffPlan_}, {interestNow_, interestPlan_}};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column) grid->addWidget(figures[row][column], row + 1, column + 1);
    grid->addWidget(saved_, 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("Difference"), preview), 4, 0);
    difference_ = figure(preview, "MonthsDifference");
    grid->addWidget(difference_, 4, 1, 1, 2);
    effect_ = figure(preview, "PlanEffect");
    effect_->setWordWrap(true);
    grid->addWidget(effect_, 5, 0, 1, 3);
    message_ = figure(preview, "PlanMessage");
    message_->setWordWrap(true);
    message_->setStyleSheet(QStringLiteral("color: #b00000"));
    grid->addWidget(message_, 6, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    return preview;
}

QDialogButtonBox* ExtraPaymentPlan::buildButtons() {
    auto* buttons = new QDialogButtonBox(this);
    apply_ = buttons->addButton(QStringLiteral("Appl&y"), QDialogButtonBox::AcceptRole);
    apply_->setObjectName(QStringLiteral("PlanApply"));
    apply_->setDefault(true);
    cancel_ = buttons->addButton(QStringLiteral("Ca&ncel"), QDialogButtonBox::RejectRole);
    cancel_->setObjectName(QStringLiteral("PlanCancel"));
    connectCommand(apply_, access_.platform(), [this] { apply(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    return buttons;
}

void ExtraPaymentPlan::connectChanges() {
    auto later = [this] { previewTimer_->start(); };
    for (QLineEdit* box : {amount_, first_, last_}) connect(box, &QLineEdit::textChanged, this, later);
    for (QRadioButton* b : {everyPayment_, everyYear_, once_, atPayment_, inMonth_})
        connect(b, &QRadioButton::toggled, this, [this, later] {
            enableFrequencyFields();
            later();
        });
    connect(everyYear_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) startYearlyAtTheFirstPayment();
    });
    connect(paymentOfYear_, &QSpinBox::valueChanged, this, later);
    connect(month_, &QComboBox::currentIndexChanged, this, later);
    connect(replace_, &QCheckBox::toggled, this, later);
}

// Everything is derived from the checked states, so this may be called at any time. Disabling a
// field keeps its contents, and they are there again when the user switches back.
void ExtraPaymentPlan::enableFrequencyFields() {
    const bool yearly = everyYear_->isChecked();
    atPayment_->setEnabled(yearly);
    inMonth_->setEnabled(yearly);
    paymentOfYear_->setEnabled(yearly && atPayment_->isChecked());
    month_->setEnabled(yearly && inMonth_->isChecked());
    last_->setEnabled(!once_->isChecked());
}

// "Once a year" starts at the first payment the plan can take, as the command
// line does: the payment of the loan year and the month of that payment.
void ExtraPaymentPlan::startYearlyAtTheFirstPayment() {
    bool whole = false;
    const int first = first_->text().trimmed().toInt(&whole);
    if (!whole || first < 1 || first > static_cast<int>(loan_.records.size())) return;
    const int perYear = paymentsPerYear(loan_.header.kind);
    paymentOfYear_->setValue((first - 1) % perYear + 1);
    const PaymentRecord& r = loan_.records[static_cast<std::size_t>(first - 1)];
    month_->setCurrentIndex(static_cast<int>(static_cast<unsigned>(r.date.month())) - 1);
}

QString ExtraPaymentPlan::defaultFirstPayment() const {
    // The next payment due from today.
    const Date today = toEngineDate(access_.platform().today());
    // The first match wins, so the records must be in date order. A payment due today still
    // counts: with payment 5 on 1 March and payment 6 on 1 April, 1 March gives "5" and 10 March
    // gives "6".
    for (const PaymentRecord& r : loan_.records)
        if (r.date >= today) return QString::number(r.number());
    return {};
}

// The amount and the two limits are passed on as typed, without a check here. The anchor and index
// are filled in for every frequency, even while the yearly fields are disabled.
ExtraPlanInputs ExtraPaymentPlan::planInputs() const {
    ExtraPlanInputs in;
    in.amount = toUtf8(amount_->text());
    in.frequency = everyYear_->isChecked() ? PlanFrequency::Yearly
                   : once_->isChecked()    ? PlanFrequency::Once
                                           : PlanFrequency::EveryPayment;
    in.anchor = inMonth_->isChecked() ? YearlyAnchor::CalendarMonth : YearlyAnchor::PaymentOfLoanYear;
    // The combo box counts from 0 and the plan from 1, while the spin box already starts at 1.
    in.yearlyIndex = inMonth_->isChecked() ? month_->currentIndex() + 1 : paymentOfYear_->value();
    in.first = toUtf8(first_->text());
    in.last = toUtf8(last_->text());
    in.replace = replace_->isChecked();
    return in;
}

bool ExtraPaymentPlan::previewPending() const { return previewTimer_->isActive() || preview_.valid(); }

// The preview's thread reads loan_ until it is done.
ExtraPaymentPlan::~ExtraPaymentPlan() {
    if (preview_.valid()) preview_.wait();
}

void ExtraPaymentPlan::refreshPreview() {
    previewTimer_->stop();
    // What is being computed is of older fields: it is waited for and dropped.
    if (preview_.valid()) static_cast<void>(preview_.get());
    previewStale_ = false;
    Platform& platform = access_.platform();
    showPreview(whileBusy(platform, [&] {
        return applyPlan(loan_, planInputs(), access_.inputs(), access_.locale(), toEngineDate(platform.today()));
    }));
}

// The plan computed on a thread of its own from copies of the fields; the
// result comes back through the event loop. One preview at a time: a change
// made meanwhile marks it stale, and it is computed again when it is done.
void ExtraPaymentPlan::startPreview() {
    previewTimer_->stop();
    if (preview_.valid()) {
        previewStale_ = true;
        return;
    }
    previewStale_ = false;
    const std::uint64_t job = ++previewJob_;
    preview_ =
        std::async(std::launch::async, [this, job, plan = planInputs(), main = access_.inputs(),
                                        locale = access_.locale(), today = toEngineDate(access_.platform().today())] {
            Result<PlanResult> result = applyPlan(loan_, plan, main, locale, today);
            // Posted to this dialog, which waits for the thread before it goes.
            QMetaObject::invokeMethod(
                this, [this, job] { finishPreview(job); }, Qt::QueuedConnection);
            return result;
        });
}

void ExtraPaymentPlan::finishPreview(std::uint64_t job) {
    if (job != previewJob_ || !preview_.valid()) return;  // already taken by waitForPreview or refreshPreview
    const Result<PlanResult> result = preview_.get();
    if (previewStale_) startPreview();
    else showPreview(result);
}

void ExtraPaymentPlan::waitForPreview() {
    if (previewTimer_->isActive()) startPreview();
    while (preview_.valid()) {
        preview_.wait();
        finishPreview(previewJob_);
    }
}

void ExtraPaymentPlan::showPreview(const Result<PlanResult>& result) {
    if (!result) showRefusal(result.error());
    else showFigures(*result);
}

void ExtraPaymentPlan::showFigures(const PlanResult& r) {
    const LocaleRules& locale = access_.locale();
    payoffNow_->setText(payoffText(r.before, locale));
    payoffPlan_->setText(payoffText(r.after, locale));
    interestNow_->setText(fromUtf8(locale.currency(r.before.interestPaid)));
    interestPlan_->setText(fromUtf8(locale.currency(r.after.interestPaid)));
    saved_->setText(fromUtf8(locale.currency(shownInterestSaved(r))));
    difference_->setText(differenceText(monthsSooner(r)));
    // The months and the saving are in the rows above; the sentences after them say the rest.
    const auto sentences = planEffectLines(r, locale);
    QStringList lines;
    for (std::size_t i = 2; i < sentences.size(); ++i) lines.append(fromUtf8(sentences[i]));
    effect_->setText(lines.join(QLatin1Char('\n')));
    message_->clear();
    apply_->setEnabled(true);
}

void ExtraPaymentPlan::showRefusal(const Error& error) {
    for (QLabel* label : {payoffPlan_, interestPlan_, saved_, difference_, effect_}) label->clear();
    message_->setText(fromUtf8(error.field) + QStringLiteral(": ") + fromUtf8(error.message));
    apply_->setEnabled(false);
}

void ExtraPaymentPlan::apply() {
    refreshPreview();                  // the fields as they stand now
    if (!apply_->isEnabled()) return;  // the fields hold a plan that is refused
    Platform& platform = access_.platform();
    if (!unappliedEditsMayGo(access_, this, kUnappliedEditsQuestion)) return;
    const auto result = whileBusy(platform, [&] {
        return access_.session().change(WorkFileChange::PlanApply, [&](ProgramFolder& folder) {
            return runPlan(folder, planInputs(), access_.inputs(), access_.locale(), toEngineDate(platform.today()));
        });
    });
    if (!result) {
        platform.message(this, fromUtf8(result.error().message), MessageButtons::Ok);
        return;
    }
    const int firstYear = result->firstYear;
    YearWindows* years = openers_.yearWindows();  // this dialog may be gone once accepted
    accept();
    if (years) years->showYear(firstYear);
}

// ---- installation ------------------------------------------------------------

void installPlanWindows(MainWindowAccess& access, WindowOpeners& openers) {
    installStatementCheck(access, openers);
    openers.add(WindowCommand::ExtraPaymentPlan, [&access, &openers] {
        auto loan = readWorkFileLoan(access);
        if (!loan) {
            sayNoLoanSchedule(access, "use");
            return;
        }
        auto* dialog = new ExtraPaymentPlan(access, openers, std::move(*loan), access.mainWidget());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });

    auto totals = std::make_shared<QPointer<YearlyTotals>>();
    openers.add(WindowCommand::YearlyTotals, [&access, totals] {
        if (*totals) {
            bringToFront(*totals);
            return;
        }
        auto loan = readWorkFileLoan(access);
        if (!loan) {
            sayNoLoanSchedule(access, "use");
            return;
        }
        auto* window = new YearlyTotals(access, std::move(*loan), access.mainWidget());
        window->setAttribute(Qt::WA_DeleteOnClose);
        // The totals show the schedule that is about to be replaced.
        QObject::connect(&access.session(), &LoanSession::aboutToChange, window, &QWidget::close);
        *totals = window;
        bringToFront(window);
    });
}

}  // namespace quorvale
