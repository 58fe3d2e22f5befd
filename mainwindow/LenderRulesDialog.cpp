// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/LenderRulesDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvale {

namespace {

// A box of the choices in the order of the rule's values.
QComboBox* choiceBox(QWidget* parent, const char* name, const QStringList& captions, int current) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(captions);
    box->setCurrentIndex(current);
    return box;
}

void addRow(QFormLayout* form, const QString& caption, QComboBox* box) {
    auto* label = new QLabel(caption, form->parentWidget());
    label->setBuddy(box);  // the caption names the box for screen readers and gives its access key
    form->addRow(label, box);
    box->setAccessibleName(QString(caption).remove(QLatin1Char('&')).remove(QLatin1Char(':')));
}

template <class Rule>
Rule ruleAt(const QComboBox* box) {
    return static_cast<Rule>(box->currentIndex());
}

}  // namespace

LenderRulesDialog::LenderRulesDialog(const LenderRules& r, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("LenderRules"));
    setWindowTitle(QStringLiteral("Lender Rules"));
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(QStringLiteral("How the lender rounds and counts, for the next New Loan Calculation. "
                                           "Cents makes the schedule agree with the lender's statement."),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* fields = new QWidget(this);
    auto* form = new QFormLayout(fields);
    rounding_ = choiceBox(
        fields, "Rounding",
        {QStringLiteral("Exact (ten-thousandths of a dollar)"), QStringLiteral("Cents (as on the lender's statement)")},
        static_cast<int>(r.rounding));
    payment_ = choiceBox(fields, "PaymentRounding",
                         {QStringLiteral("To the nearest cent"), QStringLiteral("Up to the next cent")},
                         static_cast<int>(r.payment));
    interest_ = choiceBox(fields, "InterestRounding",
                          {QStringLiteral("Half up"), QStringLiteral("Half to even"), QStringLiteral("Down")},
                          static_cast<int>(r.interest));
    dayCount_ = choiceBox(fields, "DayCount",
                          {QStringLiteral("30/360 (a twelfth of a year each month)"),
                           QStringLiteral("Actual/365 (the days since the last payment)")},
                          static_cast<int>(r.dayCount));
    compounding_ = choiceBox(fields, "Compounding",
                             {QStringLiteral("Monthly"), QStringLiteral("Semi-annual (Canadian fixed rate)")},
                             static_cast<int>(r.compounding));
    addRow(form, QStringLiteral("&Rounding:"), rounding_);
    addRow(form, QStringLiteral("&Payment rounding:"), payment_);
    addRow(form, QStringLiteral("&Interest rounding:"), interest_);
    addRow(form, QStringLiteral("&Day count:"), dayCount_);
    addRow(form, QStringLiteral("Co&mpounding:"), compounding_);
    layout->addWidget(fields);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    for (QComboBox* box : {rounding_, compounding_})
        connect(box, &QComboBox::currentIndexChanged, this, &LenderRulesDialog::enableChoices);
    enableChoices();
}

// Exact arithmetic has no rounding of its own; actual days go with monthly compounding.
void LenderRulesDialog::enableChoices() {
    const bool cents = rounding_->currentIndex() == static_cast<int>(RoundingRule::Cents);
    const bool semiAnnual = compounding_->currentIndex() == static_cast<int>(Compounding::SemiAnnual);
    if (semiAnnual) dayCount_->setCurrentIndex(static_cast<int>(DayCount::Thirty360));
    for (QComboBox* box : {payment_, interest_, compounding_}) box->setEnabled(cents);
    dayCount_->setEnabled(cents && !semiAnnual);
}

LenderRules LenderRulesDialog::rules() const {
    if (rounding_->currentIndex() != static_cast<int>(RoundingRule::Cents)) return kExactRules;
    return {RoundingRule::Cents, ruleAt<PaymentRounding>(payment_), ruleAt<InterestRounding>(interest_),
            ruleAt<DayCount>(dayCount_), ruleAt<Compounding>(compounding_)};
}

}  // namespace quorvale
