// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Loan Calculator": solves a plain monthly loan for its one missing quantity.

#include <QDialog>
#include <QString>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace quorvale {

class MainWindowAccess;

class frmLoan : public QDialog {
    Q_OBJECT

public:
    explicit frmLoan(MainWindowAccess& access, QWidget* parent = nullptr);

    // Calculate (Command2): solves the first empty box of M, P and Y, then
    // moves the focus on as a Tab would, whatever happened.
    void calculate();
    // Clear (Command1).
    void clearBoxes();

    QLineEdit* amountBox() const { return P; }
    QLineEdit* rateBox() const { return R; }
    QPlainTextEdit* termBox() const { return Y; }
    QLineEdit* paymentBox() const { return M; }
    QGroupBox* termFrame() const { return TermFrame; }

private:
    // The frame's caption, which also names the term box.
    void setTermCaption(const QString& caption);
    void showUnitOfATypedTerm();
    void buildControls();
    void addBanner();
    void addBoxes();
    void addTermFrame();
    void addButtons();
    void placeControls();
    void setBothOptionsCleared();
    // The term box takes as many lines as its text needs (a long minimum
    // payment wraps onto a third line), and the window grows with it.
    void fitTermBoxToText();
    int termBoxLines() const;
    // The caption with the locale's currency sign in place of "$".
    QString currencyCaption(const char* caption) const;
    // Says a refused number's hint in the main window's status bar.
    std::function<void(const QString&)> say();

    MainWindowAccess& access_;
    QLabel* Label5 = nullptr;
    QLineEdit* P = nullptr;
    QLineEdit* R = nullptr;
    bool showingTermResult_ = false;
    QPlainTextEdit* Y = nullptr;
    QLineEdit* M = nullptr;
    QGroupBox* TermFrame = nullptr;
    QRadioButton* OptionYear = nullptr;
    QRadioButton* OptionMonth = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command3 = nullptr;
};

}  // namespace quorvale
