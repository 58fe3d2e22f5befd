// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Check Against a Statement": the lender's balance on a date beside the
// schedule's, and what each rule set would give; "Use the statement's
// balance" continues the schedule from there as one undoable step.

#include "engine/LoanFile.h"
#include "engine/StatementCheck.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace quorvale {

class MainWindowAccess;
class WindowOpeners;

class StatementCheckDialog : public QDialog {
    Q_OBJECT
public:
    // Asked before Use the statement's balance discards what a yearly window holds unapplied.
    static const QString kUnappliedEditsQuestion;
    // `loan` is the work file as read when the dialog opens.
    StatementCheckDialog(MainWindowAccess& access, WindowOpeners& openers, LoanFile loan, QWidget* parent = nullptr);

    // Check: the boxes read and the figures shown; a refusal names its box
    // in a message and puts the focus there.
    void check();
    // The schedule continued from the checked payment with the statement's
    // balance under the rules that matched, written as one undoable step; the
    // yearly window opens on that payment's year.
    void useStatementBalance();

    QLineEdit* dateBox() const { return date_; }
    QLineEdit* balanceBox() const { return balance_; }
    QLineEdit* interestBox() const { return interest_; }
    QPushButton* checkButton() const { return check_; }
    QPushButton* useButton() const { return use_; }
    QTableWidget* ruleSets() const { return table_; }
    QLabel* figures() const { return figures_; }

private:
    void buildControls();
    void showCheck(const StatementCheck& check, const Statement& statement);
    void refuse(const Error& error);

    MainWindowAccess& access_;
    WindowOpeners& openers_;
    LoanFile loan_;
    std::optional<StatementCheck> checked_;

    QLineEdit* date_ = nullptr;
    QLineEdit* balance_ = nullptr;
    QLineEdit* interest_ = nullptr;
    QLabel* figures_ = nullptr;
    QTableWidget* table_ = nullptr;
    QPushButton* check_ = nullptr;
    QPushButton* use_ = nullptr;
    QPushButton* close_ = nullptr;
};

// Registers the opener of StatementCheck.
void installStatementCheck(MainWindowAccess& access, WindowOpeners& openers);

}  // namespace quorvale
