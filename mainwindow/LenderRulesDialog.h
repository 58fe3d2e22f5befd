// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Lender Rules": how the lender rounds and counts, chosen for the next New
// Loan Calculation. Exact keeps the program's ten-thousandths; cents makes
// the schedule agree with a lender's statement.

#include "engine/LenderRules.h"

#include <QDialog>

class QComboBox;

namespace quorvale {

class LenderRulesDialog : public QDialog {
    Q_OBJECT
public:
    explicit LenderRulesDialog(const LenderRules& rules, QWidget* parent = nullptr);

    // The rules the boxes hold.
    LenderRules rules() const;

    QComboBox* roundingBox() const { return rounding_; }
    QComboBox* paymentBox() const { return payment_; }
    QComboBox* interestBox() const { return interest_; }
    QComboBox* dayCountBox() const { return dayCount_; }
    QComboBox* compoundingBox() const { return compounding_; }

private:
    void enableChoices();

    QComboBox* rounding_ = nullptr;
    QComboBox* payment_ = nullptr;
    QComboBox* interest_ = nullptr;
    QComboBox* dayCount_ = nullptr;
    QComboBox* compounding_ = nullptr;
};

}  // namespace quorvale
