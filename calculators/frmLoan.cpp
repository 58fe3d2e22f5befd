// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculators/frmLoan.h"

#include "calculators/WindowPlacement.h"
#include "engine/LoanCalculator.h"
#include "ui/CommandRunner.h"
#include "ui/Fonts.h"
#include "ui/InputAids.h"
#include "ui/MainWindowAccess.h"
#include "ui/Twips.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvale {

namespace {

constexpr int kWidthTwips = 4530;
constexpr int kHeightTwips = 2580;

QLineEdit* numberBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

}  // namespace

frmLoan::frmLoan(MainWindowAccess& access, QWidget* parent) : QDialog(parent, fixedDialogFlags()), access_(access) {
    setUpCalculatorWindow(this, "frmLoan", QStringLiteral("Loan Calculator"));
    buildControls();
    placeControls();
    fixSizeAtLeast(this, twips(kWidthTwips), twips(kHeightTwips));
    centreOnScreenTwips(this, access_.platform().screenSizeTwips());
}

void frmLoan::buildControls() {
    addBanner();
    addBoxes();
    addTermFrame();
    addButtons();
    // The order matters beyond the Tab key itself: calculate() ends by sending a Tab, so this
    // chain decides where the focus goes next, from the term to the payment for example.
    setTabOrder(P, R);
    setTabOrder(R, Y);
    setTabOrder(Y, M);
    setTabOrder(M, OptionYear);
    setTabOrder(OptionYear, OptionMonth);
    setTabOrder(OptionMonth, Command2);
    setTabOrder(Command2, Command1);
    setTabOrder(Command1, Command3);
}

void frmLoan::addBanner() {
    Label5 = new QLabel(QStringLiteral("Calculate one unknown by giving the interest rate and two other known numbers"),
                        this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setWordWrap(true);
    Label5->setAlignment(Qt::AlignCenter);
    Label5->setAutoFillBackground(true);
    QPalette banner = Label5->palette();
    banner.setColor(QPalette::Window, QColor(0xE0, 0xFF, 0xFF));  // light cyan
    banner.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
    Label5->setPalette(banner);
}

// Amount, rate and payment in one-line boxes; the term in a box that wraps
// the text of a calculated term.
void frmLoan::addBoxes() {
    P = numberBox(this, "P");
    R = numberBox(this, "R");
    M = numberBox(this, "M");
    // A "." typed for a comma decimal separator: always in the rate, where it cannot group in the amounts.
    installTypedPointAsDecimal(P, access_.locale(), true);
    installTypedPointAsDecimal(R, access_.locale(), false);
    installTypedPointAsDecimal(M, access_.locale(), true);
    for (QLineEdit* box : {P, R, M}) installCommittedNumberCheck(box, access_.platform(), access_.locale(), say());
    Y = new QPlainTextEdit(this);
    Y->setObjectName(QStringLiteral("Y"));
    Y->setTabChangesFocus(true);
    Y->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Y->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Y->setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

void frmLoan::addTermFrame() {
    TermFrame = new QGroupBox(QStringLiteral("Years In Loan"), this);
    TermFrame->setObjectName(QStringLiteral("TermFrame"));
    OptionYear = new QRadioButton(QStringLiteral("&Years"), TermFrame);
    OptionYear->setObjectName(QStringLiteral("OptionYear"));
    OptionMonth = new QRadioButton(QStringLiteral("&Months"), TermFrame);
    OptionMonth->setObjectName(QStringLiteral("OptionMonth"));
    OptionYear->setChecked(true);
    // The term box is named by the frame's caption, whatever it says.
    Y->setAccessibleName(TermFrame->title());
    // The caption follows the option set later (by a click or by Clear).
    connect(OptionYear, &QRadioButton::toggled, this, [this](bool on) {
        if (on) setTermCaption(QStringLiteral("Years in Loan"));
    });
    connect(OptionMonth, &QRadioButton::toggled, this, [this](bool on) {
        if (on) setTermCaption(QStringLiteral("Months in Loan"));
    });
}

void frmLoan::setTermCaption(const QString& caption) {
    TermFrame->setTitle(caption);
    Y->setAccessibleName(caption);
}

void frmLoan::addButtons() {
    Command2 = new QPushButton(QStringLiteral("&Calculate"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setDefault(true);
    Command1 = new QPushButton(QStringLiteral("C&lear"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command3 = new QPushButton(QStringLiteral("Clos&e"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    connectCommand(Command2, access_.platform(), [this] { calculate(); });
    connectCommand(Command1, access_.platform(), [this] { clearBoxes(); });
    connect(Command3, &QPushButton::clicked, this, &frmLoan::close);
    // Enter in the multi-line term box presses Calculate, as in the other boxes.
    installEnterClicks(Y, Command2);
}

void frmLoan::placeControls() {
    auto* frameLayout = new QHBoxLayout(TermFrame);
    frameLayout->setContentsMargins(4, 0, 4, 2);
    frameLayout->addWidget(OptionYear);
    frameLayout->addWidget(OptionMonth);

    fitTermBoxToText();
    connect(Y, &QPlainTextEdit::textChanged, this, &frmLoan::fitTermBoxToText);
    connect(Y, &QPlainTextEdit::textChanged, this, &frmLoan::showUnitOfATypedTerm);

    auto* boxes = new QGridLayout;
    boxes->setHorizontalSpacing(6);
    boxes->setVerticalSpacing(2);
    auto captionOf = [this](const QString& text, QWidget* box) {
        auto* caption = new QLabel(text, this);
        caption->setBuddy(box);  // names the box for a screen reader
        return caption;
    };
    boxes->addWidget(captionOf(currencyCaption("Amount of Loan ($)"), P), 0, 0);
    boxes->addWidget(P, 0, 1);
    boxes->addWidget(captionOf(QStringLiteral("Interest Rate (%)"), R), 1, 0);
    boxes->addWidget(R, 1, 1);
    boxes->addWidget(TermFrame, 2, 0);
    boxes->addWidget(Y, 2, 1);
    boxes->addWidget(captionOf(currencyCaption("Monthly Payment ($)"), M), 3, 0);
    boxes->addWidget(M, 3, 1);
    boxes->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    buttons->addWidget(Command3);

    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 4);
    all->setSpacing(4);
    all->addWidget(Label5);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(6, 0, 6, 0);
    body->setSpacing(4);
    body->addLayout(boxes);
    body->addLayout(buttons);
    all->addLayout(body);
}

int frmLoan::termBoxLines() const {
    // The lines as the box itself breaks them: its font, its wrap mode and the width inside its margins.
    const int width = Y->viewport()->width() - 2 * static_cast<int>(Y->document()->documentMargin());
    QTextOption option;
    option.setWrapMode(Y->wordWrapMode());
    int lines = 0;
    // Each line break starts a paragraph that is wrapped on its own, so "30.00 Years or\n360.01
    // Months" counts at least two lines.
    for (const QString& paragraph : Y->toPlainText().split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, Y->font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // A line needs its width before the next one can be created. The lower bound of 1
            // covers a viewport narrower than its margins.
            line.setLineWidth(std::max(width, 1));
            ++lines;
        }
        layout.endLayout();
    }
    return lines;
}

void frmLoan::fitTermBoxToText() {
    // Two lines are the least, even for an empty box. A text that wraps onto a third line gives 3
    // line spacings plus 10 pixels.
    const int lines = std::max(2, termBoxLines());
    const int height = lines * QFontMetrics(Y->font()).lineSpacing() + 10;
    // The minimum height is compared as well, since a height that merely happens to match has not
    // been fixed yet.
    if (Y->height() == height && Y->minimumHeight() == height) return;
    Y->setFixedHeight(height);
    if (QLayout* all = layout()) {
        // Redoes the layout at once, so that the size hints read by fixSizeAtLeast() count the new
        // height of the box. The window can shrink again the same way.
        all->activate();
        fixSizeAtLeast(this, twips(kWidthTwips), twips(kHeightTwips));
    }
}

// A term typed while neither option is set is read in months: the Months
// option says so, instead of nothing.
void frmLoan::showUnitOfATypedTerm() {
    if (showingTermResult_ || Y->toPlainText().isEmpty()) return;
    if (!OptionYear->isChecked() && !OptionMonth->isChecked()) OptionMonth->setChecked(true);
}

void frmLoan::setBothOptionsCleared() {
    // Option buttons in one frame keep one of them set; let go for a moment.
    OptionYear->setAutoExclusive(false);
    OptionMonth->setAutoExclusive(false);
    OptionYear->setChecked(false);
    OptionMonth->setChecked(false);
    // Turning exclusivity back on checks neither button, so both stay off until one is clicked or
    // Clear sets Years.
    OptionYear->setAutoExclusive(true);
    OptionMonth->setAutoExclusive(true);
}

QString frmLoan::currencyCaption(const char* caption) const {
    return QString::fromStdString(access_.locale().currencyCaption(caption));
}

std::function<void(const QString&)> frmLoan::say() {
    return [this](const QString& text) { access_.showStatusMessage(text); };
}

void frmLoan::calculate() {
    // Calculate commits the boxes: misplaced groups are refused, never read as another number.
    for (QLineEdit* box : {P, R, M}) {
        if (!access_.locale().isMisgrouped(box->text().toStdString())) continue;
        refuseCommittedText(box, access_.platform(), QString::fromStdString(access_.locale().numberHint()), say());
        return;
    }
    const LoanCalculatorInput input{P->text().toStdString(), R->text().toStdString(), Y->toPlainText().toStdString(),
                                    M->text().toStdString(), OptionYear->isChecked()};
    const LoanCalculation calculation = calculateLoan(input, access_.locale());
    if (calculation.ok()) {
        const LoanCalculatorResult& result = *calculation.result;
        const QString text = QString::fromStdString(result.text);
        switch (result.box) {
        case LoanCalculatorBox::Payment: M->setText(text); break;
        case LoanCalculatorBox::Amount: P->setText(text); break;
        case LoanCalculatorBox::Term:
            showingTermResult_ = true;
            Y->setPlainText(text);
            showingTermResult_ = false;
            break;
        }
        if (result.clearsTermOptions) {
            setBothOptionsCleared();
            setTermCaption(QString::fromStdString(result.termCaption));
        }
    }
    // Whatever happened, the focus moves on.
    sendTabKey(access_.platform());
}

void frmLoan::clearBoxes() {
    P->clear();
    R->clear();
    Y->clear();
    M->clear();
    if (!OptionYear->isChecked() && !OptionMonth->isChecked()) OptionYear->setChecked(true);
    P->setFocus(Qt::OtherFocusReason);  // ready for the next loan
}

}  // namespace quorvale
