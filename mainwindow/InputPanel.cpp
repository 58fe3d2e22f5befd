// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/InputPanel.h"

#include <QFocusEvent>

#include "ui/Conversions.h"
#include "ui/Fonts.h"
#include "ui/InputAids.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace quorvale {

namespace {

const QString kBiweeks = QStringLiteral("Biweeks");
const QString kMonths = QStringLiteral("Months");
const QString kYears = QStringLiteral("Years");
// The options' captions, with their access keys.
const QString kBiweeksOption = QStringLiteral("&Biweeks");
const QString kMonthsOption = QStringLiteral("&Months");
const QString kYearsOption = QStringLiteral("&Years");

// Blue text while enabled; a disabled control keeps the grey of the style.
QPalette blueTextPalette(QPalette palette) {
    // Line edits, buttons and labels draw their text with different palette roles, so all three
    // are set and one helper serves the inputs, the combo box and the options.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
            palette.setColor(group, role, Qt::blue);
    return palette;
}

// White bold text on blue with a single border (in the panel's own font).
void styleCaption(QLabel* caption, bool centred) {
    // A label does not paint its own background by default; without this the white text would
    // stand on the panel's colour.
    caption->setAutoFillBackground(true);
    QPalette palette = caption->palette();
    palette.setColor(QPalette::Window, Qt::blue);
    palette.setColor(QPalette::WindowText, Qt::white);
    caption->setPalette(palette);
    caption->setFrameStyle(QFrame::Box | QFrame::Plain);
    caption->setAlignment(centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
}

// A blue box with a border behind a caption that does not fill it.
QLabel* blueBox(QWidget* parent, int left, int top, int width, int height) {
    auto* box = new QLabel(parent);
    styleCaption(box, true);
    placeTwips(box, left, top, width, height);
    return box;
}

}  // namespace

namespace {

// The kind box draws a focus frame of its own: the style shows none on a
// list box that is not editable.
class KindBox : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent* event) override {
        QComboBox::paintEvent(event);
        if (!hasFocus()) return;
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight).darker(125), 1));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// Ctrl+; in the date box: today's date, as a double-click gives it.
bool isTodayKey(const QKeyEvent& key) {
    return key.key() == Qt::Key_Semicolon && (key.modifiers() & Qt::ControlModifier);
}

}  // namespace

void CaptionLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // A press that is dragged off the label before the release gives no click, as with a push
    // button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

// A started year counts as a whole one: 30 months give 2.5, so 3 buttons; 365 biweeks give 14.04,
// so 15. A zero or negative count gives 0, and a term longer than the row of buttons is cut to
// kYearButtons.
int yearButtonsToEnable(int termCount, bool countedInBiweeks) {
    // A loan counted in biweeks has 26 payments a year, as its schedule does:
    // 14/365 of the count would leave out the year of payment 365 or 391.
    const double years = countedInBiweeks ? std::ceil(termCount / 26.0) : std::ceil(termCount / 12.0);
    if (years <= 0) return 0;
    return years > InputPanel::kYearButtons ? InputPanel::kYearButtons : static_cast<int>(years);
}

// The texts are built once, on the first call, in the order of kLoanKinds. The combo box is filled
// from them, so its index is also the index into kLoanKinds; loanKind() and selectLoanType() rely
// on that.
const QStringList& InputPanel::loanKinds() {
    static const QStringList texts = [] {
        QStringList list;
        for (const LoanKind kind : kLoanKinds) list << fromUtf8(std::string(loanKindText(kind)));
        return list;
    }();
    return texts;
}

InputPanel::InputPanel(Platform& platform, const LocaleRules& locale, QWidget* parent)
    : QWidget(parent), platform_(platform), locale_(locale) {
    setObjectName(QStringLiteral("InputPanel"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));  // the system window colour
    setPalette(palette);
    // The captions, boxes and options are bold 8.25 pt: set once here, before
    // they exist, they take it on creation (a font set on each control would
    // lay its text out again for every control).
    setFont(msSansSerif(8.25, true));
    setFixedHeight(twips(1260));

    buildCaptions();
    buildUnitOptions();
    buildInputs();
    tieCaptionsToBoxes();
    buildYearButtons();
    buildHiddenControls();
    setFocusOrder();
    connectBehaviour();
}

void InputPanel::buildCaptions() {
    auto caption = [this](const QString& text, int left, int top, int width, int height, bool centred = true) {
        auto* label = new CaptionLabel(text, this);
        styleCaption(label, centred);
        placeTwips(label, left, top, width, height);
        return label;
    };
    auto* fileCaption = caption(QStringLiteral("Loan File Name"), 0, 0, 1770, 300);
    fileCaption->setObjectName(QStringLiteral("LoanFileCaption"));
    fileCaption->setCursor(Qt::PointingHandCursor);
    connect(fileCaption, &CaptionLabel::clicked, this, &InputPanel::loanFileCaptionClicked);
    captions_ << fileCaption << caption(QStringLiteral("Loan Description"), 0, 300, 1770, 300)
              << caption(QStringLiteral("Amount of Loan"), 0, 600, 1770, 330)
              << caption(QStringLiteral("Starting Interest Rate (%)"), 3550, 600, 2400, 330)
              << caption(QStringLiteral("Starting Date"), 6850, 600, 1390, 330);
    blueBox(this, 6360, 0, 570, 300);
    captions_ << caption(QStringLiteral("Term"), 6420, 30, 525, 255, false);
    captions_.last()->setFrameStyle(QFrame::NoFrame);
    blueBox(this, 6360, 300, 1215, 300);
    captions_ << caption(QStringLiteral("Loan Type"), 6420, 310, 1095, 255);
    captions_.last()->setFrameStyle(QFrame::NoFrame);
}

void InputPanel::tieCaptionsToBoxes() {
    const QList<QWidget*> boxes{loanFileName_, loanName_, p_, r_, d_, ym_, loanType_};
    for (qsizetype i = 0; i < boxes.size(); ++i) captions_.at(i)->setBuddy(boxes.at(i));
    d_->setAccessibleDescription(QStringLiteral("Ctrl+; puts today's date"));
    ym_->setAccessibleDescription(QStringLiteral("in years or months, as the option beside it says"));
}

void InputPanel::buildUnitOptions() {
    unitGroup_ = new QWidget(this);
    unitGroup_->setObjectName(QStringLiteral("UnitGroup"));
    unitGroup_->setAutoFillBackground(true);
    QPalette white = unitGroup_->palette();
    white.setColor(QPalette::Window, Qt::white);
    unitGroup_->setPalette(white);
    placeTwips(unitGroup_, 6920, -100, 2535, 390);

    optionYear_ = new QRadioButton(kYearsOption, unitGroup_);
    optionYear_->setObjectName(QStringLiteral("OptionYear"));
    placeTwips(optionYear_, 670, 120, 855, 255);
    optionMonth_ = new QRadioButton(kMonthsOption, unitGroup_);
    optionMonth_->setObjectName(QStringLiteral("OptionMonth"));
    placeTwips(optionMonth_, 1470, 120, 1100, 255);
    for (QRadioButton* option : {optionYear_, optionMonth_}) option->setPalette(blueTextPalette(option->palette()));
    auto* group = new QButtonGroup(unitGroup_);
    group->addButton(optionYear_);
    group->addButton(optionMonth_);
    optionYear_->setChecked(true);
}

void InputPanel::buildInputs() {
    auto input = [this](const char* name, int left, int top, int width, int height) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setPalette(blueTextPalette(box->palette()));
        placeTwips(box, left, top, width, height);
        box->raise();  // above the group box of the unit options
        installSelectAllOnFocus(box);
        return box;
    };
    loanFileName_ = input("LoanFileName", 1750, 0, 4590, 315);
    loanName_ = input("LoanName", 1750, 300, 4590, 315);
    p_ = input("p", 1750, 600, 1780, 315);
    r_ = input("r", 5940, 600, 900, 315);
    d_ = input("d", 8230, 600, 1230, 315);
    ym_ = input("YM", 6930, 0, 660, 315);
    ym_->setAlignment(Qt::AlignCenter);
    d_->setText(fromUtf8(locale_.datePattern()));

    loanType_ = new KindBox(this);
    loanType_->setObjectName(QStringLiteral("LoanType"));
    loanType_->setEditable(false);
    loanType_->addItems(loanKinds());
    loanType_->setCurrentIndex(-1);
    loanType_->setPalette(blueTextPalette(loanType_->palette()));
    placeTwips(loanType_, 7560, 285, 1950, 315);
    loanType_->raise();
}

void InputPanel::buildYearButtons() {
    for (int year = 1; year <= kYearButtons; ++year) {
        auto* button = new QPushButton(QString::number(year), this);
        button->setObjectName(QStringLiteral("YearButton%1").arg(year));
        button->setFont(msSansSerif(8.25, false));
        button->setFocusPolicy(Qt::TabFocus);  // after the inputs in the focus order; Space opens the year
        button->setAccessibleName(QStringLiteral("Year %1").arg(year));
        button->setEnabled(false);
        placeTwips(button, 315 * (year - 1), 910, 330, 300);
        connect(button, &QPushButton::clicked, this, [this, year] { emit yearButtonClicked(year); });
        yearButtons_.at(year - 1) = button;
    }
}

void InputPanel::buildHiddenControls() {
    // Below the panel's visible height: state and behaviour only.
    yearOrMonth_ = new QLabel(kYears, this);
    yearOrMonth_->setObjectName(QStringLiteral("YearOrMonth"));
    // Both keep the default font rather than the panel's.
    yearOrMonth_->setFont(QApplication::font());
    placeTwips(yearOrMonth_, 7440, 1320, 840, 300);
    command1_ = new QPushButton(QStringLiteral("Tabkeys"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setFont(QApplication::font());
    command1_->setFocusPolicy(Qt::NoFocus);
    placeTwips(command1_, 360, 1440, 975, 255);
    command1_->hide();  // pressed by Enter only: nothing for a screen reader to show
}

void InputPanel::setFocusOrder() {
    const QList<QWidget*> order{loanType_, loanName_, p_, r_, ym_, d_, loanFileName_, optionYear_, optionMonth_};
    // Each call links one pair, so the pairs are set from front to back to form a single chain. It
    // begins at the loan type and does not follow the positions on screen.
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

void InputPanel::connectBehaviour() {
    const auto say = [this](const QString& text) { emit statusMessage(text); };
    installNumericFilter(p_, platform_, locale_, {.acceptLoneDollar = true, .say = say});
    installNumericFilter(r_, platform_, locale_, {.grouping = false, .say = say});
    installNumericFilter(ym_, platform_, locale_, {.grouping = false, .say = say});
    for (QWidget* field : {static_cast<QWidget*>(loanType_), static_cast<QWidget*>(loanName_),
                           static_cast<QWidget*>(p_), static_cast<QWidget*>(r_), static_cast<QWidget*>(ym_),
                           static_cast<QWidget*>(d_), static_cast<QWidget*>(loanFileName_)})
        installEnterClicks(field, command1_);
    connect(command1_, &QPushButton::clicked, this, [this] { sendTabKey(platform_); });
    p_->installEventFilter(this);
    d_->installEventFilter(this);
    connect(loanType_, &QComboBox::currentIndexChanged, this, &InputPanel::applyKindRule);
    // The unit mirror: YearOrMonth follows the selected option.
    connect(optionYear_, &QRadioButton::toggled, this,
            [this](bool years) { yearOrMonth_->setText(years ? kYears : kMonths); });
}

bool InputPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == p_ && event->type() == QEvent::FocusOut) formatAmountOnLeaving();
    if (watched == d_ && leftForAnotherControl(event))
        showStartDateAsRead(static_cast<const QFocusEvent*>(event)->reason() != Qt::OtherFocusReason);
    if (watched == d_ && event->type() == QEvent::MouseButtonDblClick) {
        putTodayInStartDate();
        return true;
    }
    if (watched == d_ && event->type() == QEvent::KeyPress && isTodayKey(*static_cast<QKeyEvent*>(event))) {
        putTodayInStartDate();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void InputPanel::formatAmountOnLeaving() {
    // Text that does not parse as money stays as typed, so the user can correct it.
    if (const auto amount = locale_.parseMoney(p_->text().toStdString()))
        p_->setText(fromUtf8(locale_.currency(*amount)));
}

// The date read in the short date order, shown back in that order so that a
// day and month typed the other way round is seen at once; a text that is no
// date in that order is refused. The pattern and an empty box stay quietly.
void InputPanel::showStartDateAsRead(bool leftByTheUser) {
    const QString text = d_->text().trimmed();
    if (text.isEmpty() || text == fromUtf8(locale_.datePattern())) return;
    if (const auto date = locale_.parseDate(toUtf8(text), toEngineDate(platform_.today()))) {
        d_->setText(fromUtf8(locale_.shortDate(*date)));
        return;
    }
    // Only the user's own move is answered, so that two refused boxes never take the focus from each other.
    if (leftByTheUser)
        refuseCommittedText(d_, platform_, QStringLiteral("Type a date as %1").arg(fromUtf8(locale_.datePattern())),
                            [this](const QString& hint) { emit statusMessage(hint); });
}

void InputPanel::applyKindRule() { optionMonth_->setText(loanKind().biweekly() ? kBiweeksOption : kMonthsOption); }

// Nothing is trimmed, parsed or checked here. When unitYears is false the term is in months or
// biweeks, and the kind tells which.
MainInputs InputPanel::inputs() const {
    MainInputs in;
    in.loanFileName = toUtf8(loanFileName_->text());
    in.loanName = toUtf8(loanName_->text());
    in.amount = toUtf8(p_->text());
    in.rate = toUtf8(r_->text());
    in.term = toUtf8(ym_->text());
    in.start = toUtf8(d_->text());
    in.kind = loanKind();
    in.unitYears = optionYear_->isChecked();
    return in;
}

StatedKind InputPanel::loanKind() const {
    const int index = loanType_->currentIndex();
    // With nothing selected the index is -1, and the result is a default StatedKind instead of a
    // read outside the array.
    if (index < 0 || index >= static_cast<int>(std::size(kLoanKinds))) return {};
    return kLoanKinds[index];
}

void InputPanel::selectLoanType(LoanKind kind) {
    const auto* entry = std::find(std::begin(kLoanKinds), std::end(kLoanKinds), kind);
    loanType_->setCurrentIndex(static_cast<int>(entry - std::begin(kLoanKinds)));
    // Called directly because the combo box sends no signal when the index stays the same; the
    // label is then right in either case.
    applyKindRule();
}

void InputPanel::setUnitYears(bool years) {
    (years ? optionYear_ : optionMonth_)->setChecked(true);
    // Set here as well because toggled is not sent when the option was already checked.
    yearOrMonth_->setText(years ? kYears : kMonths);
}

void InputPanel::putTodayInStartDate() { d_->setText(fromUtf8(locale_.shortDate(toEngineDate(platform_.today())))); }

void InputPanel::disableYearButtons() {
    for (auto it = yearButtons_.rbegin(); it != yearButtons_.rend(); ++it) (*it)->setEnabled(false);
}

int InputPanel::enableYearButtons() {
    const bool biweeks = optionMonth_->text() == kBiweeksOption && !optionYear_->isChecked();
    const int years = yearButtonsToEnable(termCount_, biweeks);
    for (int year = 1; year <= years; ++year) yearButton(year)->setEnabled(true);
    return years > 0 ? years : 0;
}

}  // namespace quorvale
