// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/Instruction.h"

#include "ui/Fonts.h"
#include "ui/MainWindowAccess.h"
#include "ui/ToolbarIcons.h"
#include "ui/Twips.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvale {

namespace {

// Lower limits for the window, not its final size. At 15 twips a pixel they come to 574 x 394
// pixels.
constexpr int kInstructionWidthTwips = 8610;
constexpr int kInstructionHeightTwips = 5910;
const QColor kNoteBlue(0x00, 0x00, 0xFF);
const QColor kNoteRed(0xFF, 0x00, 0x00);

}  // namespace

const char* const Instruction::kKeyboardLines[6] = {
    "Tab moves from box to box; F6 or Ctrl+Tab moves between the loan inputs and the open table or chart.",
    "Ctrl+; in the Starting Date box puts today's date in the box.",
    "Ctrl+D in an extra payment box carries it forward to the later payments; in the monthly or biweekly "
    "payment box it spreads the payment over the extra payments.",
    "Page Up and Page Down show the year before and after, Ctrl+Home and Ctrl+End the first and the last, "
    "F12 this year.",
    "Ctrl+Z (or Ctrl+U) undoes the last update; Ctrl+Shift+S (or Ctrl+A outside a text box) saves under a new "
    "name; F1 shows these instructions.",
    "Alt and an underlined letter presses a button or opens a menu.",
};

Instruction::Instruction(MainWindowAccess& access, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("Instruction"));
    setWindowTitle(QStringLiteral("Quorvale Instruction"));
    setModal(true);
    setFont(msSansSerif(8.25, true));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(twips(240), twips(120), twips(240), twips(120));
    all->setSpacing(3);
    addFixedRateSteps();
    addAdjustableRateSteps();
    addExtraPaymentSteps();
    addKeyboardSteps();
    addOkButton();

    // The given size, or taller when the wrapped text needs more at that width.
    const int w = std::max(twips(kInstructionWidthTwips), minimumSizeHint().width());
    setFixedSize(w, std::max(twips(kInstructionHeightTwips), all->totalHeightForWidth(w)));
    centreOnScreenTwips(this, access.platform().screenSizeTwips());
}

void Instruction::addFixedRateSteps() {
    addHeading(QStringLiteral("How To Do A Fixed Rate or Biweekly Loan Calculation"));
    addLine(QStringLiteral("1. Select \"Fixed Rate\" or \"Biweekly\" in the Loan Type box."));
    addLine(QStringLiteral("2. Input Amount of Loan, Starting Interest Rate, Starting Date, and Term."));
    addNote(QStringLiteral("Note: Double click in the Starting Date box will put today's date in the box."), kNoteBlue);
    addLine(QStringLiteral("3. Input any other information in Loan Description for you to identify the loan."));
    // Step 4 has a picture inside its sentence, so it can't be a plain addLine; it has to stay
    // between steps 3 and 5.
    addPictureLine();
    addLine(QStringLiteral("5. You can now view amortization table by clicking a numeric button."));
    addNote(QStringLiteral("Note: Click anywhere below the numeric buttons brings this year's amortization table."),
            kNoteBlue);
}

void Instruction::addAdjustableRateSteps() {
    addHeading(QStringLiteral("How to Do An Adjustable Rate Loan Calculation"));
    addLine(QStringLiteral("1. Do the same as in a fixed rate loan calculation, but select \"Adjustable Rate\"."));
    addLine(QStringLiteral("2. Go to the amortiztion table of a particular year by clicking a numeric button."));
    addLine(
        QStringLiteral("3. Change the interest rate.  If your monthly is different from what it calculated for you,"));
    addLine(QStringLiteral("  you may manually input the  new monthly payment."));
    addLine(QStringLiteral("4. Click the <Update> button to update the loan amortization table."));
}

void Instruction::addExtraPaymentSteps() {
    addHeading(QStringLiteral("How To Do A Loan With Extra Payments"));
    addLine(QStringLiteral("1. Go to the amortization table of a particular year by clicking a numeric button."));
    addLine(QStringLiteral("2. Input extra payments in the amortization table."));
    addLine(QStringLiteral("3. Click <Update> to update the loan amortization table."));
    addNote(QStringLiteral("Note: The <Update> button does not change the amortization table before the current year "
                           "but set the future interest rate and monthly payment to the same as the current year.  "
                           "The \"Interest Saved\" is calculated by comparing the interests with and without extra "
                           "payments."),
            kNoteRed);
}

// What the mouse does, by keyboard.
void Instruction::addKeyboardSteps() {
    addHeading(QStringLiteral("How To Do It With The Keyboard"));
    for (const char* line : kKeyboardLines) addLine(QString::fromUtf8(line));
}

// OK, centred below the text.
void Instruction::addOkButton() {
    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command1->setMinimumWidth(twips(1215));
    connect(Command1, &QPushButton::clicked, this, &Instruction::accept);
    auto* all = static_cast<QVBoxLayout*>(layout());
    all->addStretch(1);
    all->addWidget(Command1, 0, Qt::AlignHCenter);
}

// The window owns the label; the pointer is returned only so that the caller can restyle it.
QLabel* Instruction::addLine(const QString& text) {
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    static_cast<QVBoxLayout*>(layout())->addWidget(label);
    lines_.append(text);
    return label;
}

QLabel* Instruction::addHeading(const QString& text) {
    QLabel* label = addLine(text);
    label->setFrameShape(QFrame::Box);
    label->setFrameShadow(QFrame::Plain);
    // Without this the label would not paint its own background and the grey set below would not
    // show.
    label->setAutoFillBackground(true);
    QPalette grey = label->palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    label->setPalette(grey);
    label->setContentsMargins(4, 1, 4, 1);
    // The heading is already the last item, so count() - 1 puts the gap above it. The second
    // heading is item 9 of 10, and the spacing goes in at 9 and moves it to 10.
    static_cast<QVBoxLayout*>(layout())->insertSpacing(layout()->count() - 1, 8);
    return label;
}

QLabel* Instruction::addNote(const QString& text, const QColor& colour) {
    QLabel* label = addLine(text);
    QPalette coloured = label->palette();
    coloured.setColor(QPalette::WindowText, colour);
    label->setPalette(coloured);
    return label;
}

// "4. Do the calculation by click the <New Loan Calculation> [picture] button."
void Instruction::addPictureLine() {
    // Created without a parent; addLayout below hands it to the window's layout.
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    auto* before = new QLabel(QStringLiteral("4. Do the calculation by click the <New Loan Calculation>"), this);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("NewLoanPicture"));
    picture->setPixmap(toolbarPixmap(QStringLiteral("NewLoan"), 16));
    picture->setFrameShape(QFrame::Box);
    picture->setFixedSize(22, 22);
    picture->setAlignment(Qt::AlignCenter);
    auto* after = new QLabel(QStringLiteral("button."), this);
    row->addWidget(before);
    row->addWidget(picture);
    row->addWidget(after);
    // Keeps the three pieces together at the left instead of spreading them over the width.
    row->addStretch(1);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    // The picture stands in the gap before "button.".
    lines_.append(before->text() + QStringLiteral("       ") + after->text());
}

// Labels without text interaction pass mouse presses on to their parent, so a click on the text
// arrives here too.
void Instruction::mousePressEvent(QMouseEvent* event) {
    // A click anywhere on the window closes it.
    event->accept();
    // Ends the dialog with the same Accepted result as the OK button.
    accept();
}

}  // namespace quorvale
