// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Quorvale Instruction": how to do the three kinds of loan calculation.
// Shown modally; OK or a click anywhere on the window closes it.

#include <QDialog>

class QLabel;
class QPushButton;

namespace quorvale {

class MainWindowAccess;

class Instruction : public QDialog {
    Q_OBJECT

public:
    explicit Instruction(MainWindowAccess& access, QWidget* parent = nullptr);

    // The text of the window, top to bottom, one entry a line (for tests and
    // for a look at what it says).
    const QStringList& lines() const { return lines_; }
    // The keys that do what a click or double-click does.
    static const char* const kKeyboardLines[6];

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void addFixedRateSteps();
    void addAdjustableRateSteps();
    void addExtraPaymentSteps();
    void addKeyboardSteps();
    void addOkButton();
    QLabel* addLine(const QString& text);
    QLabel* addHeading(const QString& text);
    QLabel* addNote(const QString& text, const QColor& colour);
    void addPictureLine();

    QStringList lines_;
    QPushButton* Command1 = nullptr;
};

}  // namespace quorvale
