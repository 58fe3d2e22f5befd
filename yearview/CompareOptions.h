// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Compare Options": Keep and up to three options (refinance, a lump sum for a
// shorter loan or a lower payment, an extra with every payment) side by side
// from the balance after a payment, recomputed while the user types, with the
// options' balances in a chart. Use this option applies a shorter loan or an
// extra as one undoable step, and saves a refinance or recast as a new loan
// file, leaving the current loan as it was.

#include "engine/Compare.h"
#include "engine/LoanFile.h"

#include <QDialog>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;

namespace quorvale {

class MainWindowAccess;
class WindowOpeners;

class CompareOptions : public QDialog {
    Q_OBJECT
public:
    static constexpr int kColumns = 3;
    // Asked before Use this option discards what a yearly window holds unapplied.
    static const QString kUnappliedEditsQuestion;

    // `loan` is the work file as read when the window opens.
    CompareOptions(MainWindowAccess& access, WindowOpeners& openers, LoanFile loan, QWidget* parent = nullptr);

    // The options as the boxes hold them (the columns whose kind is not "None").
    CompareInputs compareInputs() const;
    // The figures recomputed now; they also follow each burst of changes.
    void refreshPreview();
    bool previewPending() const;
    // Use this option of column 0..2.
    void useOption(int column);
    void copyTable() const;
    void exportCsv();

    QSpinBox* atBox() const { return at_; }
    QComboBox* kindBox(int column) const { return columns_[static_cast<std::size_t>(column)].kind; }
    QLineEdit* rateBox(int column) const { return columns_[static_cast<std::size_t>(column)].rate; }
    QLineEdit* termBox(int column) const { return columns_[static_cast<std::size_t>(column)].term; }
    QLineEdit* amountBox(int column) const { return columns_[static_cast<std::size_t>(column)].amount; }
    QPushButton* useButton(int column) const { return columns_[static_cast<std::size_t>(column)].use; }
    // The figure shown in row `row` (0 = Payment … 7 = Break-even) of column 0 (Keep) to 3.
    QString figureText(int row, int column) const;
    const std::optional<Comparison>& comparison() const { return comparison_; }

private:
    struct Column {
        QComboBox* kind = nullptr;
        QLineEdit* rate = nullptr;
        QLineEdit* term = nullptr;
        QComboBox* unit = nullptr;
        QLineEdit* costs = nullptr;
        QCheckBox* added = nullptr;
        QLineEdit* amount = nullptr;
        QLineEdit* fee = nullptr;
        QPushButton* use = nullptr;
        int option = -1;  // its place among the comparison's options after Keep, -1 when none
    };

    void buildControls();
    QWidget* buildTop();
    QWidget* buildGrid();
    void buildColumn(QGridLayout* grid, int column);
    void nameColumn(int column);
    QWidget* buildButtons();
    void connectChanges();
    void enableBoxes();
    std::optional<CompareKind> kindOf(int column) const;
    CompareOptionInputs optionInputs(int column) const;
    void showComparison(const Comparison& comparison);
    void showRefusal(const Error& error);
    Error refusalNamingTheColumn(const Error& error);
    bool active(int column) const;  // a kind is chosen and the option is not refused
    QString defaultLumpSum() const;
    void applyToLoan(const CompareOutcome& outcome);
    void saveAsNewLoan(const CompareOutcome& outcome);

    MainWindowAccess& access_;
    WindowOpeners& openers_;
    LoanFile loan_;
    QTimer* previewTimer_ = nullptr;
    std::optional<Comparison> comparison_;
    std::optional<int> refused_;  // the column whose option is refused

    QSpinBox* at_ = nullptr;
    QLabel* balance_ = nullptr;
    std::array<Column, kColumns> columns_{};
    std::array<QLabel*, kColumns + 1> captions_{};
    // figures_[row][column]: the rows of compareTable after its captions.
    std::array<std::array<QLabel*, kColumns + 1>, 8> figures_{};
    QLabel* message_ = nullptr;
    QLabel* note_ = nullptr;
    QWidget* chart_ = nullptr;
};

// Registers the opener of CompareOptions.
void installCompareWindow(MainWindowAccess& access, WindowOpeners& openers);

}  // namespace quorvale
