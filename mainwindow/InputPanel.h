// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The input panel of the main window: the loan's parameters, the unit
// options, the loan kind and the thirty year buttons.

#include "engine/Inputs.h"
#include "engine/LocaleRules.h"
#include "ui/Platform.h"

#include <QLabel>
#include <QWidget>
#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quorvale {

// A caption box that reports a click (the "Loan File Name" caption runs Open).
class CaptionLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// Years = the term count over 12 rounded up; for a biweekly loan counted in
// biweeks, the term count x 14 / 365 rounded up. Buttons 1..min(years, 30).
int yearButtonsToEnable(int termCount, bool countedInBiweeks);

class InputPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kYearButtons = 30;
    static const QStringList& loanKinds();  // the texts of kLoanKinds, in their order

    InputPanel(Platform& platform, const LocaleRules& locale, QWidget* parent = nullptr);

    QLineEdit* loanFileName() const { return loanFileName_; }
    QLineEdit* loanName() const { return loanName_; }
    QLineEdit* amount() const { return p_; }
    QLineEdit* rate() const { return r_; }
    QLineEdit* term() const { return ym_; }
    QLineEdit* startDate() const { return d_; }
    QRadioButton* optionYear() const { return optionYear_; }
    QRadioButton* optionMonth() const { return optionMonth_; }
    QComboBox* loanType() const { return loanType_; }
    QLabel* yearOrMonth() const { return yearOrMonth_; }
    QPushButton* yearButton(int year) const { return yearButtons_.at(year - 1); }

    MainInputs inputs() const;
    // The selected kind; an empty text when nothing is selected.
    StatedKind loanKind() const;
    // Selects the entry of `kind` (runs the kind rule).
    void selectLoanType(LoanKind kind);
    // Selects "Years" or the second option (runs the unit mirror).
    void setUnitYears(bool years);

    int termCount() const { return termCount_; }
    void setTermCount(int count) { termCount_ = count; }

    // `d` gets today's date in the short date form.
    void putTodayInStartDate();

    void disableYearButtons();
    // EnableYearButtons: from the term count and the unit; only enables.
    int enableYearButtons();  // the number of buttons enabled

signals:
    void loanFileCaptionClicked();
    // How a refused number or date is written here, for the status bar.
    void statusMessage(const QString& text);
    void yearButtonClicked(int year);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildCaptions();
    // Each caption names its box for a screen reader (the layout stays as it is).
    void tieCaptionsToBoxes();
    void buildInputs();
    void buildUnitOptions();
    void buildYearButtons();
    void buildHiddenControls();
    void setFocusOrder();
    void connectBehaviour();
    void applyKindRule();
    void formatAmountOnLeaving();
    void showStartDateAsRead(bool leftByTheUser);

    Platform& platform_;
    const LocaleRules& locale_;
    QLineEdit* loanFileName_ = nullptr;
    QLineEdit* loanName_ = nullptr;
    QLineEdit* p_ = nullptr;
    QLineEdit* r_ = nullptr;
    QLineEdit* ym_ = nullptr;
    QLineEdit* d_ = nullptr;
    QWidget* unitGroup_ = nullptr;
    QRadioButton* optionYear_ = nullptr;
    QRadioButton* optionMonth_ = nullptr;
    QComboBox* loanType_ = nullptr;
    QLabel* yearOrMonth_ = nullptr;
    // Loan File Name, Loan Description, Amount, Rate, Starting Date, Term, Loan Type.
    QList<QLabel*> captions_;
    QPushButton* command1_ = nullptr;
    std::array<QPushButton*, kYearButtons> yearButtons_{};
    int termCount_ = 0;
};

}  // namespace quorvale
