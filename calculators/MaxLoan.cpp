// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculators/MaxLoan.h"

#include "calculators/WindowPlacement.h"
#include "ui/CommandRunner.h"
#include "ui/Fonts.h"
#include "ui/InputAids.h"
#include "ui/MainWindowAccess.h"
#include "ui/Twips.h"

#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvale {

namespace {

const QString kShowHelp = QStringLiteral("Show &Help");
const QString kHideHelp = QStringLiteral("Hide &Help");

QFrame* borderedBox(QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

// label->font() gives a copy, so the bold font must be set back on the label to take effect.
QLabel* heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Wrapping lets a long caption break into lines instead of widening its column.
QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

// The model gets the beep as a callback that holds `access` by reference, so `access` must outlive
// this window.
MaxLoan::MaxLoan(MainWindowAccess& access, QWidget* parent)
    : QDialog(parent, fixedDialogFlags()),
      access_(access),
      model_(access.locale(), [&access] { access.platform().beep(); }) {
    setUpCalculatorWindow(this, "MaxLoan", QStringLiteral("Loan Prequalifier"));
    buildControls();
    placeControls();
    // The size hint is asked for only after placeControls, when the layout can account for the
    // controls; centring comes last, once the size is settled.
    fixSizeAtLeast(this, sizeHint().width(), sizeHint().height());
    centreOnScreenTwips(this, access_.platform().screenSizeTwips());
}

// Creates one input box and ties it to its input: the change handler captures `input`, and the box
// goes into the slot of that number, which eventFilter later turns back into the input.
QLineEdit* MaxLoan::addBox(PrequalInput input, const char* name) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    box->installEventFilter(this);
    // Years and rate are never grouped in thousands: a typed "." is their decimal separator.
    const bool grouping = input != PrequalInput::Years && input != PrequalInput::Rate;
    installTypedPointAsDecimal(box, access_.locale(), grouping);
    connect(box, &QLineEdit::textChanged, this, [this, input] { boxChanged(input); });
    boxes_[static_cast<std::size_t>(input)] = box;
    return box;
}

// Creates an empty result field. It is first given a sample amount only to measure it, then
// cleared; the minimum size keeps that width, so results appearing later don't shift the layout.
QLabel* MaxLoan::addResult(const char* name) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // As wide as the widest amount it may show, with its frame and indent.
    label->setText(QStringLiteral("($999,999,999.99)"));
    label->setMinimumSize(label->sizeHint().width() + 4, fontMetrics().height() + 6);
    label->clear();
    // A label does not paint its own background by default; without this the white set below would
    // not show.
    label->setAutoFillBackground(true);
    QPalette white = label->palette();
    white.setColor(QPalette::Window, Qt::white);
    label->setPalette(white);
    return label;
}

QLineEdit* MaxLoan::addHint(const QString& text) {
    auto* hint = new QLineEdit(text, this);
    hint->setReadOnly(true);
    hint->setFocusPolicy(Qt::NoFocus);
    hint->setCursorPosition(0);
    QPalette yellow = hint->palette();
    yellow.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE1));
    hint->setPalette(yellow);
    QSizePolicy policy = hint->sizePolicy();
    policy.setRetainSizeWhenHidden(true);  // the window keeps its layout while they are hidden
    hint->setSizePolicy(policy);
    hint->setMinimumWidth(hint->fontMetrics().horizontalAdvance(text) + 12);
    hint->hide();
    return hint;
}

// The buttons come after the boxes, because addButtons connects Enter in each box to Command2.
void MaxLoan::buildControls() {
    addInputBoxes();
    addResults();
    addDownPaymentNote();
    addHints();
    addButtons();
}

// Each slot of boxes_ must be filled here: later loops go through the whole array without a null
// check, so an input with no box would break them.
void MaxLoan::addInputBoxes() {
    addBox(PrequalInput::GrossSalary, "GrossSalary");
    addBox(PrequalInput::OtherSalary, "OtherSalary");
    addBox(PrequalInput::AdditionalIncome, "AdditionalIncome");
    addBox(PrequalInput::AutomobilePayment, "AutomobilePayment");
    addBox(PrequalInput::CreditCardPayment, "CreditCardPayment");
    addBox(PrequalInput::OtherLoanPayment, "OtherLoanPayment");
    addBox(PrequalInput::Years, "Years");
    addBox(PrequalInput::Rate, "Rate");
    addBox(PrequalInput::DownPayment, "DownPayment");
}

// These fields stay empty until the first showModel, which the constructor does not call.
void MaxLoan::addResults() {
    TotalIncome = addResult("TotalIncome");
    TotalDebts = addResult("TotalDebts");
    MonthlyMortgage = addResult("MonthlyMortgage");
    MonthlyPrincipleInterest = addResult("MonthlyPrincipleInterest");
    MaxHomeLoan = addResult("MaxHomeLoan");
    MDP = addResult("MDP");
    AffordHouseCost = addResult("AffordHouseCost");
}

// In red below the results; hidden until the down payment is too small, its
// place kept meanwhile.
void MaxLoan::addDownPaymentNote() {
    DownPayEx = new QLabel(this);
    DownPayEx->setObjectName(QStringLiteral("DownPayEx"));
    DownPayEx->setWordWrap(true);
    QPalette red = DownPayEx->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    DownPayEx->setPalette(red);
    QSizePolicy keep = DownPayEx->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    DownPayEx->setSizePolicy(keep);
    // Room for two lines, so a wrapped note fits in the place kept for it.
    DownPayEx->setMinimumHeight(2 * fontMetrics().lineSpacing());
    DownPayEx->hide();
}

// Four hints beside their boxes and the banner above everything, shown by Show Help.
void MaxLoan::addHints() {
    // The order is fixed: placeControls takes hints 0 to 3 for particular boxes and 4 as the
    // banner, and the object names below are matched by the same index.
    hints_ = {addHint(QStringLiteral("before tax and other deductions")),
              addHint(QStringLiteral("rentals, investments, etc.")),
              addHint(QStringLiteral("2-3% of average monthly balance")),
              addHint(QStringLiteral("student loans, installment debts,...")),
              addHint(QStringLiteral("The maximum loan is an estimation, not the actual amount you may qualifiy."))};
    const char* hintNames[] = {"GrossSalaryHint", "AdditionalIncomeHint", "CreditCardHint", "OtherLoanHint",
                               "EstimateHint"};
    for (std::size_t k = 0; k < hints_.size(); ++k) hints_[k]->setObjectName(QString::fromLatin1(hintNames[k]));
    QLineEdit* banner = hints_[4];
    QFont bold = banner->font();
    bold.setBold(true);
    banner->setFont(bold);
    banner->setAlignment(Qt::AlignCenter);
    QPalette blue = banner->palette();
    blue.setColor(QPalette::Text, QColor(0x00, 0x00, 0xFF));
    banner->setPalette(blue);
    // Measured again because addHint took the width in the plain font, and bold text is wider.
    banner->setMinimumWidth(banner->fontMetrics().horizontalAdvance(banner->text()) + 16);
}

void MaxLoan::addButtons() {
    Command1 = new QPushButton(kShowHelp, this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &MaxLoan::toggleHelp);
    Clear = new QPushButton(QStringLiteral("C&lear"), this);
    Clear->setObjectName(QStringLiteral("Clear"));
    Clear->setAutoDefault(false);
    connectCommand(Clear, access_.platform(), [this] { clearAll(); });

    // The default button: Enter in any box moves on as Tab does. It lies
    // outside the visible area and takes no focus.
    Command2 = new QPushButton(this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setFocusPolicy(Qt::NoFocus);
    Command2->setDefault(true);
    connect(Command2, &QPushButton::clicked, this, [this] { sendTabKey(access_.platform()); });
    for (QLineEdit* box : boxes_) installEnterClicks(box, Command2);
}

// The banner on top; the incomes and debts beside the results; the loan row
// with the two buttons at the bottom.
void MaxLoan::placeControls() {
    QFrame* incomeFrame = placeInputGroup(QStringLiteral("Household Gross Monthly Income"),
                                          {{"Gross Salary or Wages:  ", PrequalInput::GrossSalary, hints_[0]},
                                           {"Other Salary or Wages:", PrequalInput::OtherSalary, nullptr},
                                           {"Additional Income:", PrequalInput::AdditionalIncome, hints_[1]}});
    QFrame* debtFrame = placeInputGroup(QStringLiteral("Monthly Debts"),
                                        {{"Automobile Payments:", PrequalInput::AutomobilePayment, nullptr},
                                         {"Credit Card Payments:", PrequalInput::CreditCardPayment, hints_[2]},
                                         {"Other Loan Payments:", PrequalInput::OtherLoanPayment, hints_[3]}});
    QFrame* resultFrame = placeResults();
    QFrame* loanFrame = placeLoanRow();

    auto* left = new QVBoxLayout;
    left->addWidget(incomeFrame);
    left->addWidget(debtFrame);
    left->addStretch(1);

    auto* middle = new QHBoxLayout;
    middle->addLayout(left);
    middle->addWidget(resultFrame, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(loanFrame, 1);
    bottom->addWidget(Command1);
    bottom->addWidget(Clear);

    auto* all = new QVBoxLayout(this);
    all->addWidget(hints_[4]);
    all->addLayout(middle);
    all->addLayout(bottom);

    // Outside the visible area: the layout does not manage it, and a screen reader does not show it.
    Command2->setGeometry(-100, -100, 10, 10);
    Command2->hide();

    // Tab order: incomes, debts, then the loan row.
    for (std::size_t k = 0; k + 1 < boxes_.size(); ++k) setTabOrder(boxes_[k], boxes_[k + 1]);
    setTabOrder(boxes_.back(), Command1);
    setTabOrder(Command1, Clear);
}

// Width of a sample amount in the current font, plus a margin for the frame. Used for the boxes of
// both input groups and for the down payment, so they match.
int MaxLoan::amountBoxWidth() const { return fontMetrics().horizontalAdvance(QStringLiteral("$99,999,999.99")) + 16; }

// A framed group of three inputs under a heading: caption, box and, for
// some, a hint. The two input groups share their column widths.
QFrame* MaxLoan::placeInputGroup(const QString& title, std::initializer_list<InputRow> rows) {
    auto* frame = borderedBox(this);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(heading(title, frame), 0, 0, 1, 3);
    int row = 1;
    for (const InputRow& input : rows) {
        QLabel* name = caption(QString::fromLatin1(input.caption), frame);
        name->setBuddy(box(input.input));
        grid->addWidget(name, row, 0);
        grid->addWidget(box(input.input), row, 1);
        if (input.hint != nullptr) {
            grid->addWidget(input.hint, row, 2);
            box(input.input)->setAccessibleDescription(input.hint->text());  // read also while the hints are hidden
        }
        ++row;
    }
    grid->setColumnMinimumWidth(0, fontMetrics().horizontalAdvance(QStringLiteral("Gross Salary or Wages:  ")) + 8);
    grid->setColumnMinimumWidth(1, amountBoxWidth());
    grid->setColumnMinimumWidth(2, hints_[3]->minimumWidth());
    grid->setVerticalSpacing(4);
    return frame;
}

QFrame* MaxLoan::placeResults() {
    auto* resultFrame = borderedBox(this);
    auto* results = new QGridLayout(resultFrame);
    const std::pair<const char*, QLabel*> rows[] = {
        {"Money May Be For Paying Loan, Debt and Mortgage", TotalIncome},
        {"Total Debts:", TotalDebts},
        {"Monthly Mortgage Payment: Taxes,Insurance,Maintenance and Association Fees, etc.:", MonthlyMortgage},
        {"Monthly Principal and Interest Payment: ", MonthlyPrincipleInterest},
        {"Maximum Home Loan:", MaxHomeLoan},
        {"Minimum Down Payment:", MDP},
        {"You Can Afford a Dream House That Costs:", AffordHouseCost},
    };
    int row = 0;
    for (const auto& [text, label] : rows) {
        QLabel* name = caption(QString::fromLatin1(text), resultFrame);
        name->setBuddy(label);
        name->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Monthly Principal and Interest")) + 8);
        results->addWidget(name, row, 0);
        results->addWidget(label, row, 1, Qt::AlignVCenter);
        ++row;
    }
    results->addWidget(DownPayEx, row, 0, 1, 2);
    results->setColumnStretch(0, 1);
    results->setVerticalSpacing(4);
    return resultFrame;
}

// Years, rate and down payment in one row.
QFrame* MaxLoan::placeLoanRow() {
    auto* loanFrame = borderedBox(this);
    auto* loan = new QHBoxLayout(loanFrame);
    auto captionOf = [this, loanFrame](const QString& text, PrequalInput input) {
        QLabel* name = caption(text, loanFrame);
        name->setBuddy(box(input));
        return name;
    };
    loan->addWidget(captionOf(QStringLiteral("Years of Loan:"), PrequalInput::Years));
    loan->addWidget(box(PrequalInput::Years));
    loan->addSpacing(8);
    loan->addWidget(captionOf(QStringLiteral("Interest Rate (%):"), PrequalInput::Rate));
    loan->addWidget(box(PrequalInput::Rate));
    loan->addSpacing(8);
    loan->addWidget(captionOf(QStringLiteral("Total Down Payment:"), PrequalInput::DownPayment));
    loan->addWidget(box(PrequalInput::DownPayment));
    const int shortBox = fontMetrics().horizontalAdvance(QStringLiteral("99.999")) + 16;
    box(PrequalInput::Years)->setFixedWidth(shortBox);
    box(PrequalInput::Rate)->setFixedWidth(shortBox);
    box(PrequalInput::DownPayment)->setFixedWidth(amountBoxWidth());
    return loanFrame;
}

// Runs on each change of a box's text. The model may answer with a different text from the one
// typed, so the boxes are refreshed as well as the results.
void MaxLoan::boxChanged(PrequalInput input) {
    // showModel's own setText also emits textChanged. Without this check the refresh would feed
    // its texts back into the model and call itself again halfway through.
    if (showingModel_) return;
    model_.setText(input, box(input)->text().toStdString());
    showModel();
}

// Leaving a box is reported apart from typing, so the model can treat a finished entry
// differently; the refresh then shows whatever it made of it.
void MaxLoan::boxLeft(PrequalInput input) {
    model_.leave(input);
    showModel();
}

bool MaxLoan::eventFilter(QObject* watched, QEvent* event) {
    if (leftForAnotherControl(event)) {
        for (std::size_t k = 0; k < boxes_.size(); ++k) {
            if (watched != boxes_[k]) continue;
            // Leaving commits the number: misplaced groups are refused, never read as another number.
            const LocaleRules& rules = access_.locale();
            if (rules.isMisgrouped(boxes_[k]->text().toStdString())) {
                if (static_cast<const QFocusEvent*>(event)->reason() != Qt::OtherFocusReason)
                    refuseCommittedText(boxes_[k], access_.platform(), QString::fromStdString(rules.numberHint()),
                                        [this](const QString& text) { access_.showStatusMessage(text); });
            } else {
                boxLeft(static_cast<PrequalInput>(k));
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Copies the model's state to the form. The flag is up only while the boxes are written, since the
// result labels have no handler that could call back.
void MaxLoan::showModel() {
    showingModel_ = true;
    for (std::size_t k = 0; k < boxes_.size(); ++k) {
        const QString text = QString::fromStdString(model_.text(static_cast<PrequalInput>(k)));
        // Setting a text moves the cursor to the end and drops the undo history, so a box that
        // already shows the right text is left alone. Typing in the middle of an amount thus keeps
        // its place unless the model changed the text.
        if (boxes_[k]->text() != text) boxes_[k]->setText(text);
    }
    showingModel_ = false;
    const PrequalResults& r = model_.results();
    TotalIncome->setText(QString::fromStdString(r.totalIncome));
    TotalDebts->setText(QString::fromStdString(r.totalDebts));
    MonthlyMortgage->setText(QString::fromStdString(r.monthlyMortgage));
    MonthlyPrincipleInterest->setText(QString::fromStdString(r.monthlyPrincipleInterest));
    MaxHomeLoan->setText(QString::fromStdString(r.maxHomeLoan));
    MDP->setText(QString::fromStdString(r.minimumDownPayment));
    AffordHouseCost->setText(QString::fromStdString(r.affordHouseCost));
    DownPayEx->setText(QString::fromStdString(r.downPayEx));
    // The model says separately whether the note is shown; an empty text is not what hides it.
    DownPayEx->setVisible(r.downPayExShown);
}

// The state is read before the button's text is changed, so one click turns "Show Help" into "Hide
// Help" and shows the four hints and the banner. Their space is kept while hidden, so the fixed
// window need not grow.
void MaxLoan::toggleHelp() {
    const bool show = Command1->text() == kShowHelp;
    Command1->setText(show ? kHideHelp : kShowHelp);
    for (QLineEdit* hint : hints_) hint->setVisible(show);
}

void MaxLoan::clearAll() {
    model_.clear();
    showModel();
    box(PrequalInput::GrossSalary)->setFocus(Qt::OtherFocusReason);  // ready to start again
}

}  // namespace quorvale
