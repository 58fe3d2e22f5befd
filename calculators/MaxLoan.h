// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Loan Prequalifier": the largest home loan a household may carry, with the
// least down payment and the price of house it affords. The window shows the
// engine's Prequalifier model: every change of a box goes to the model and
// the result labels show what it holds.

#include "engine/Prequalifier.h"

#include <QDialog>

#include <array>
#include <initializer_list>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace quorvale {

class MainWindowAccess;

class MaxLoan : public QDialog {
    Q_OBJECT

public:
    explicit MaxLoan(MainWindowAccess& access, QWidget* parent = nullptr);

    QLineEdit* box(PrequalInput input) const { return boxes_[static_cast<std::size_t>(input)]; }
    // Command1: "Show Help" shows the five hints, "Hide Help" hides them.
    void toggleHelp();
    // Clear: every box and result empty.
    void clearAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* addBox(PrequalInput input, const char* name);
    QLabel* addResult(const char* name);
    QLineEdit* addHint(const QString& text);
    void buildControls();
    void addInputBoxes();
    void addResults();
    void addDownPaymentNote();
    void addHints();
    void addButtons();
    void placeControls();
    // One input of a framed group: its caption, its box and an optional hint.
    struct InputRow {
        const char* caption;
        PrequalInput input;
        QLineEdit* hint;
    };
    QFrame* placeInputGroup(const QString& title, std::initializer_list<InputRow> rows);
    QFrame* placeResults();
    QFrame* placeLoanRow();
    int amountBoxWidth() const;
    void boxChanged(PrequalInput input);
    void boxLeft(PrequalInput input);
    void showModel();

    MainWindowAccess& access_;
    Prequalifier model_;
    std::array<QLineEdit*, kPrequalInputCount> boxes_{};
    bool showingModel_ = false;

    QLabel* TotalIncome = nullptr;
    QLabel* TotalDebts = nullptr;
    QLabel* MonthlyMortgage = nullptr;
    QLabel* MonthlyPrincipleInterest = nullptr;
    QLabel* MaxHomeLoan = nullptr;
    QLabel* MDP = nullptr;
    QLabel* AffordHouseCost = nullptr;
    QLabel* DownPayEx = nullptr;
    std::array<QLineEdit*, 5> hints_{};
    QPushButton* Command1 = nullptr;
    QPushButton* Clear = nullptr;
    QPushButton* Command2 = nullptr;
};

}  // namespace quorvale
