// SPDX-License-Identifier: GPL-3.0-or-later
#include "yearview/YearView.h"

#include "ui/CommandRunner.h"
#include "ui/Conversions.h"
#include "ui/Fonts.h"
#include "ui/InputAids.h"
#include "ui/MainWindowAccess.h"
#include "ui/Twips.h"
#include "yearview/CellRow.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace quorvale {

void fillViewBackground(QWidget& widget, const QWidget& view, const QPaintEvent& event) {
    const QPalette::ColorRole role = view.testAttribute(Qt::WA_SetPalette) ? QPalette::Base : QPalette::Window;
    QPainter painter(&widget);
    painter.fillRect(event.rect(), widget.palette().brush(role));
}

namespace {

const char* const kHeaderCaptions[6] = {
    "Pay No.", "", "Interest Payment ", "Principle Payment ", "Extra Payment ", "   Remain    Principle "};

}  // namespace

YearView::YearView(MainWindowAccess& access, YearViewHost& host, const YearViewLayout& layout, QWidget* parent)
    : QWidget(parent), access_(access), host_(host), layout_(layout) {
    setFont(msSansSerif(8.25, true));
    // The window shows white (Base) around its controls, and hands its grey
    // cells' colours down as its Window and WindowText: most of its labels
    // take them on creation and need no palette of their own. The boxes and
    // buttons keep white ones, which Fusion draws their outlines from.
    boxPalette_ = palette();
    boxPalette_.setColor(QPalette::Window, boxPalette_.color(QPalette::Base));
    boxPalette_.setColor(QPalette::WindowText, boxPalette_.color(QPalette::Text));
    QPalette cells = palette();
    cells.setColor(QPalette::Window, yearcolors::kGrey);
    cells.setColor(QPalette::WindowText, yearcolors::kBlack);
    setPalette(cells);
    // A background role would be handed down to the labels too: paintEvent fills it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // White on the white child area, the designed margin beyond the visible
    // controls (and the default button nobody sees) would only bring scroll bars.
    setFixedSize(twips(layout.visibleWidth), twips(layout.visibleHeight));
    setWindowTitle(layout.title);
    // The boxes take the focus; the window itself is no tab stop (its keys reach it through watch()).
    setFocusPolicy(Qt::NoFocus);
    installEventFilter(this);
}

YearView::~YearView() { stopReacting(); }

QSize YearView::designSize() const { return {twips(layout_.width), twips(layout_.height)}; }
QSize YearView::visibleSize() const { return {twips(layout_.visibleWidth), twips(layout_.visibleHeight)}; }

const LocaleRules& YearView::locale() const { return access_.locale(); }

// ---- building ----------------------------------------------------------------

QLabel* YearView::label(QWidget* parent, const TwipRect& r, const QString& text, const QColor& background,
                        const QColor& foreground, const QFont& font, Qt::Alignment align, bool border) {
    auto* l = new QLabel(text, parent);
    colourLabel(l, background, foreground);
    // Most labels show the window's own font, which they take on creation: a
    // font set on each would be resolved and sent to each again.
    if (font != parent->font()) l->setFont(font);
    l->setAlignment(align);
    // Top-aligned labels are the titles of the two boxes and stay on one line. The others wrap if
    // their first text has a space; labels that start empty therefore do not wrap when load()
    // fills them.
    l->setWordWrap(align & Qt::AlignTop ? false : text.contains(QLatin1Char(' ')));
    if (border) {
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setLineWidth(1);
    }
    // Keeps right-aligned figures three pixels off the frame.
    if (align & Qt::AlignRight) l->setIndent(3);
    placeTwips(l, r.left, r.top, r.width, r.height);
    return l;
}

QLineEdit* YearView::box(QWidget* parent, const TwipRect& r, const QString& name, Qt::Alignment align) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setPalette(boxPalette_);
    e->setAlignment(align | Qt::AlignVCenter);
    placeTwips(e, r.left, r.top, r.width, r.height);
    return e;
}

// A label showing other colours than those it inherits gets a palette of its
// own, made once for all the labels of a parent that show the same colours
// (they all start from the parent's palette).
void YearView::colourLabel(QLabel* label, const QColor& background, const QColor& foreground) {
    label->setAutoFillBackground(true);
    const QPalette& inherited = label->palette();
    if (inherited.color(QPalette::Window) == background && inherited.color(QPalette::WindowText) == foreground) return;
    const QWidget* parent = label->parentWidget();
    auto same = [&](const LabelPalette& p) {
        return p.parent == parent && p.background == background.rgba() && p.foreground == foreground.rgba();
    };
    auto known = std::find_if(labelPalettes_.begin(), labelPalettes_.end(), same);
    if (known == labelPalettes_.end()) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window, background);
        pal.setColor(QPalette::WindowText, foreground);
        known = labelPalettes_.insert(labelPalettes_.end(), {parent, background.rgba(), foreground.rgba(), pal});
    }
    label->setPalette(known->palette);
}

void YearView::watch(QWidget* w) { w->installEventFilter(this); }

void YearView::buildControls(QWidget* headerParent, QWidget* rowsParent, QWidget* totalsParent, QWidget* sideParent) {
    buildHeader(headerParent);
    buildRows(rowsParent);
    buildTotals(totalsParent);
    buildCurrentYearBox(sideParent);
    buildEntireLoanBox(sideParent);
    buildButtons(sideParent, rowsParent);
    connectButtons();
    installEditAids();
    for (QLineEdit* e : e1_) e->setAccessibleDescription(QStringLiteral("Ctrl+D carries it forward to the later rows"));
    labelPalettes_.clear();
    labelPalettes_.shrink_to_fit();
}

// The year bar and the column headers, the headers drawn by one widget.
void YearView::buildHeader(QWidget* parent) {
    using namespace yearcolors;
    const YearViewLayout& L = layout_;
    yearBar_ = label(parent, L.yearBar, QStringLiteral("Year"), kCyan, kBlue, msSansSerif(9.75, true), Qt::AlignCenter);
    yearBar_->setObjectName(QStringLiteral("YearBar"));
    yearBar_->setWordWrap(false);
    watch(yearBar_);
    auto pixels = [](const TwipRect& r) { return QRect(twips(r.left), twips(r.top), twips(r.width), twips(r.height)); };
    std::vector<QRect> places;
    std::vector<QString> texts;
    for (int c = 0; c < 6; ++c) {
        const TwipColumn& h = L.headerColumns[c];
        places.push_back(pixels({h.left, L.headerTop, h.width, L.headerHeight}));
        texts.push_back(QString::fromLatin1(kHeaderCaptions[c]));
    }
    places.push_back(pixels(L.dateCaption));
    texts.push_back(QStringLiteral("Date"));
    QRect strip;
    for (const QRect& r : places) strip |= r;
    std::vector<CellRow::Cell> cells;
    cells.reserve(places.size());
    for (std::size_t k = 0; k < places.size(); ++k) {
        const bool date = k + 1 == places.size();
        cells.push_back(
            {places[k].translated(-strip.topLeft()), Qt::AlignCenter, !date, texts[k].contains(QLatin1Char(' '))});
    }
    auto* headers = new CellRow(parent, std::move(cells));
    headers->setObjectName(QStringLiteral("Headers"));
    headers->setGeometry(strip);
    headers->setTexts(texts);
}

// The rows, in the focus order of the extra payments: each row's five cells
// drawn by one widget, its extra payment box a child of it.
void YearView::buildRows(QWidget* parent) {
    const YearViewLayout& L = layout_;
    const Qt::Alignment aligns[6] = {Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignRight,
                                     Qt::AlignRight,   Qt::AlignRight,   Qt::AlignRight};
    const int left = twips(L.columns[0].left);
    const int right = twips(L.columns[5].left) + twips(L.columns[5].width);
    const int height = twips(L.rowHeight);
    auto rect = [&](int c) { return QRect(twips(L.columns[c].left) - left, 0, twips(L.columns[c].width), height); };
    std::vector<CellRow::Cell> cells;
    cells.reserve(kBalanceCell + 1);
    for (const int c : {0, 1, 2, 3, 5}) cells.push_back({rect(c), aligns[c] | Qt::AlignVCenter});
    for (int i = 0; i < L.rows; ++i) {
        auto* row = new CellRow(parent, cells);
        row->setObjectName(QLatin1String("row(") + QString::number(i) + QLatin1Char(')'));
        row->setGeometry(left, twips(L.firstRowTop + L.rowHeight * i), right - left, height);
        QLineEdit* e = box(row, {}, cellName(kExtraColumn, i), aligns[kExtraColumn]);
        e->setGeometry(rect(kExtraColumn));
        row->setBox(e, kExtraColumn);
        tableRows_.append(row);
        e1_.append(e);
    }
}

// The totals row under the table: its caption, and its four sums drawn by one widget.
void YearView::buildTotals(QWidget* parent) {
    using namespace yearcolors;
    const YearViewLayout& L = layout_;
    label(parent, {L.totalCaption.left, L.totalsTop, L.totalCaption.width, L.totalsHeight}, QStringLiteral("Total"),
          kGrey, kBlack, msSansSerif(9.75, true), Qt::AlignCenter);
    std::vector<QRect> places;
    QRect strip;
    for (int c = 0; c < 4; ++c) {
        const int height = c == 3 ? L.lastTotalHeight : L.totalsHeight;
        places.emplace_back(twips(L.totals[c].left), twips(L.totalsTop), twips(L.totals[c].width), twips(height));
        strip |= places.back();
    }
    std::vector<CellRow::Cell> cells;
    cells.reserve(places.size());
    for (const QRect& r : places) cells.push_back({r.translated(-strip.topLeft()), Qt::AlignRight | Qt::AlignVCenter});
    totals_ = new CellRow(parent, std::move(cells));
    totals_->setObjectName(QStringLiteral("Totals"));
    totals_->setGeometry(strip);
}

// "Current Year": the rate, the payment and the year's total paid.
void YearView::buildCurrentYearBox(QWidget* parent) {
    using namespace yearcolors;
    const YearViewLayout& L = layout_;
    const QFont small = font();
    label(parent, L.currentYearBox, QStringLiteral("Current Year"), kMagenta, kWhite, L.boxFont,
          Qt::AlignHCenter | Qt::AlignTop);
    QLabel* rateCaption =
        label(parent, L.rateCaption, QStringLiteral("Interest Rate (%)"), kGrey, kBlue, small, Qt::AlignCenter);
    rate_ = box(parent, L.rate, QStringLiteral("IRate"), Qt::AlignHCenter);
    rateCaption->setBuddy(rate_);
    QLabel* paymentCaption =
        label(parent, L.paymentCaption, L.paymentCaptionText, kGrey, kBlue, small, Qt::AlignCenter);
    payment_ = box(parent, L.payment, QStringLiteral("MPay"), Qt::AlignHCenter);
    paymentCaption->setBuddy(payment_);
    payment_->setAccessibleName(QStringLiteral("%1 payment").arg(L.paymentCaptionText));
    payment_->setAccessibleDescription(QStringLiteral("Ctrl+D spreads the payment over the extra payments"));
    QLabel* totalPaidCaption =
        label(parent, L.totalPaidCaption, QStringLiteral("Annual Total Payment"), kGrey, kBlue, small, Qt::AlignCenter);
    totalPaid_ = label(parent, L.totalPaid, {}, kYellow, kBlack, small, Qt::AlignCenter);
    totalPaidCaption->setBuddy(totalPaid_);
    totalPaid_->setObjectName(QStringLiteral("TPay"));
    totalPaid_->setWordWrap(false);
}

// "Entire Loan": the whole schedule's interest, payment and interest saved.
void YearView::buildEntireLoanBox(QWidget* parent) {
    using namespace yearcolors;
    const YearViewLayout& L = layout_;
    const QFont small = font();
    const QFont strong = msSansSerif(9.75, true);
    const QFont saved = arialFont(12, true);
    label(parent, L.entireLoanBox, QStringLiteral("Entire Loan"), kEntireLoan, kWhite, L.boxFont,
          Qt::AlignHCenter | Qt::AlignTop);
    QLabel* interestCaption =
        label(parent, L.interestCaption, QStringLiteral("Interest Payment"), kGreen, kRed, small, Qt::AlignCenter);
    entireInterest_ = label(parent, L.entireInterest, {}, kCyan, kBlack, strong, Qt::AlignCenter);
    entireInterest_->setObjectName(QStringLiteral("EntireInterest"));
    interestCaption->setBuddy(entireInterest_);
    QLabel* paymentCaption =
        label(parent, L.paymentTotalCaption, QStringLiteral("Total Payment"), kGreen, kRed, small, Qt::AlignCenter);
    entirePayment1_ = label(parent, L.entirePayment1, {}, kCyan, kBlack, strong, Qt::AlignCenter);
    entirePayment1_->setObjectName(QStringLiteral("EntirePayment1"));
    paymentCaption->setBuddy(entirePayment1_);
    QLabel* savedCaption =
        label(parent, L.savedCaption, QStringLiteral("Interest Saved"), kGreen, kRed, saved, Qt::AlignCenter);
    entireSaved_ = label(parent, L.entireSaved, {}, kCyan, kBlack, saved, Qt::AlignCenter);
    savedCaption->setBuddy(entireSaved_);
    entireSaved_->setObjectName(QStringLiteral("EntirePayment"));
    for (QLabel* value : {entireInterest_, entirePayment1_, entireSaved_}) value->setWordWrap(false);
}

// Update, Undo, Close, and the default button that turns Enter into Tab.
void YearView::buildButtons(QWidget* sideParent, QWidget* rowsParent) {
    const YearViewLayout& L = layout_;
    auto button = [&](QWidget* parent, const TwipRect& r, const QString& text, const QString& name) {
        auto* b = new QPushButton(text, parent);
        b->setObjectName(name);
        b->setPalette(boxPalette_);
        placeTwips(b, r.left, r.top, r.width, r.height);
        watch(b);
        return b;
    };
    update_ = button(sideParent, L.updateButton, QStringLiteral("&Update"), QStringLiteral("Command2"));
    undo_ = button(sideParent, L.undoButton, QStringLiteral("Und&o"), QStringLiteral("Command4"));
    close_ = button(sideParent, L.closeButton, L.closeText, QStringLiteral("Command3"));
    default_ = button(rowsParent, L.defaultButton, QStringLiteral("Command1"), QStringLiteral("Command1"));
    default_->setFocusPolicy(Qt::NoFocus);  // only Enter reaches it
    default_->hide();                       // outside the visible part: nothing for a screen reader
}

void YearView::connectButtons() {
    connectCommand(update_, access_.platform(), [this] { host_.updateFromWindow(); });
    connectCommand(undo_, access_.platform(), [this] { host_.runUndo(); });
    connectCommand(close_, access_.platform(), [this] { host_.closeYearView(); });
    connect(default_, &QPushButton::clicked, this, [this] { sendTabKey(access_.platform()); });
    // The buttons move with the menu entries and toolbar buttons of their states.
    const auto bind = [](QAction* action, QPushButton* button) {
        button->setEnabled(action->isEnabled());
        connect(action, &QAction::enabledChanged, button, &QPushButton::setEnabled);
    };
    bind(access_.undoAction(), undo_);
    bind(access_.updateAction(), update_);
}

// The edit aids of the boxes: the input filters, the whole text selected on
// focus, Enter as Tab, and an edit that enables Update.
void YearView::installEditAids() {
    auto addEditAids = [this](QLineEdit* e, const NumericFilterOptions& options) {
        installNumericFilter(e, access_.platform(), access_.locale(), options);
        installSelectAllOnFocus(e);
        installEnterClicks(e, default_);
        watch(e);
    };
    auto markEditedOnChange = [this](QLineEdit* e) {
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (!loading()) markEdited();
        });
    };
    const auto say = [this](const QString& text) { access_.showStatusMessage(text); };
    const NumericFilterOptions amounts{.acceptLoneDollar = true, .acceptLoneMinus = true, .say = say};
    for (QLineEdit* e : e1_) {
        addEditAids(e, amounts);
        markEditedOnChange(e);
    }
    addEditAids(payment_, amounts);
    markEditedOnChange(payment_);
    addEditAids(rate_, {.grouping = false, .say = say});
    connect(rate_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (loading()) return;
        markEdited();
        rateChanged(text);
    });
}

// ---- opening -----------------------------------------------------------------

void YearView::load(const YearViewModel& model, std::shared_ptr<const LoanFile> file) {
    loading_ = true;
    file_ = std::move(file);
    paymentsBefore_ = model.paymentsBefore;

    rate_->setEnabled(rateEditable());

    for (int i = 0; i < layout_.rows; ++i) {
        const bool filled = i < static_cast<int>(model.rows.size());
        const YearRowTexts row = filled ? model.rows[static_cast<std::size_t>(i)] : YearRowTexts{};
        tableRows_[i]->setTexts({fromUtf8(row.number), fromUtf8(row.date), fromUtf8(row.interest),
                                 fromUtf8(row.principal), fromUtf8(row.balance)});
        e1_[i]->setText(fromUtf8(row.extra));
        nameExtraBox(i);
    }
    totals_->setTexts({fromUtf8(model.totalInterest), fromUtf8(model.totalPrincipal), fromUtf8(model.totalExtra),
                       fromUtf8(model.remainingPrincipal)});
    rate_->setText(fromUtf8(model.rate));
    payment_->setText(fromUtf8(model.payment));
    yearBar_->setText(fromUtf8(model.yearBar));
    setWindowTitle(fromUtf8(model.caption));
    totalPaid_->setText(fromUtf8(model.totalPaid));
    entireInterest_->setText(fromUtf8(model.entireInterest));
    entirePayment1_->setText(fromUtf8(model.entirePayment));
    entireSaved_->setText(fromUtf8(model.interestSaved));

    setEdited(false);
    loading_ = false;
}

// "Extra payment, payment 25, 12/10/1999": a screen reader tells the row, so a
// change of year is heard.
void YearView::nameExtraBox(int row) {
    QLineEdit* box = e1_[row];
    const QString number = tableRows_[row]->text(kNumberCell).trimmed();
    box->setAccessibleName(
        number.isEmpty()
            ? QStringLiteral("Extra payment, no payment")
            : QStringLiteral("Extra payment, payment %1, %2").arg(number, tableRows_[row]->text(kDateCell).trimmed()));
}

bool YearView::rateEditable() const {
    const StatedKind kind = access_.inputs().kind;
    return kind != LoanKind::Fixed && kind != LoanKind::Biweekly;
}

void YearView::focusFirstField() { e1_[0]->setFocus(Qt::OtherFocusReason); }

int YearView::focusedExtraRow() const {
    for (int i = 0; i < e1_.size(); ++i)
        if (e1_[i]->hasFocus()) return i;
    return -1;
}

// ---- what others read ---------------------------------------------------------

YearWindowInputs YearView::windowInputs() const {
    YearWindowInputs in;
    in.firstPaymentNumber = toUtf8(firstPaymentNumberText());
    in.remainingPrincipal = toUtf8(totals_->text(kRemainingTotal));
    in.rate = toUtf8(rate_->text());
    in.payment = toUtf8(payment_->text());
    in.extras = extraTexts();
    return in;
}

QString YearView::cellName(int column, int row) {
    static const char* const columns[6] = {"n1", "d1", "t1", "p1", "e1", "r1"};
    return QLatin1String(columns[column]) + QLatin1Char('(') + QString::number(row) + QLatin1Char(')');
}

std::optional<QString> YearView::cellText(const QString& name) const {
    static const char* const totalNames[4] = {"TotalInterestPaid", "TotalPrinciplePaid", "TotalExtraPaid",
                                              "RPrinciple"};
    for (int total = 0; total < 4; ++total)
        if (name == QLatin1String(totalNames[total])) return totals_->text(total);
    for (int row = 0; row < tableRows_.size(); ++row)
        for (int cell = 0; cell < tableRows_[row]->cellCount(); ++cell)
            if (name == cellName(cell < kExtraColumn ? cell : cell + 1, row)) return tableRows_[row]->text(cell);
    return std::nullopt;
}

QString YearView::firstPaymentNumberText() const { return tableRows_[0]->text(kNumberCell); }

PagingState YearView::pagingState() const {
    return {toUtf8(firstPaymentNumberText()), toUtf8(totals_->text(kRemainingTotal)),
            file_ ? lastYearNumber(*file_) : 0};
}

// One entry per row, blanks included, so that an index in the list is also a row number;
// carryForward and setExtraTexts rely on this.
std::vector<std::string> YearView::extraTexts() const {
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(e1_.size()));
    for (const QLineEdit* e : e1_) texts.push_back(toUtf8(e->text()));
    return texts;
}

void YearView::setExtraTexts(const std::vector<std::string>& texts) {
    for (int i = 0; i < e1_.size() && i < static_cast<int>(texts.size()); ++i) {
        const QString text = fromUtf8(texts[static_cast<std::size_t>(i)]);
        // Setting an equal text would still lose the box's selection, cursor position and undo
        // history.
        if (e1_[i]->text() != text) e1_[i]->setText(text);
    }
}

// ---- command states ----------------------------------------------------------

void YearView::setEdited(bool on) {
    if (isEdited() == on) return;
    setProperty(kEditedProperty, on);
    access_.updateActions();
}

void YearView::markEdited() { setEdited(true); }

void YearView::stopReacting() {
    retired_ = true;
    removeEventFilter(this);
}

void YearView::retire() {
    stopReacting();
    // Its edits go with it: there is nothing left to update.
    setEdited(false);
}

void YearView::revive() {
    // The focus leaves while the window is retired, as it leaves a window that
    // closes: nothing is formatted on leaving, and the focus given at opening
    // arrives afresh (selecting the box's text, scrolling its row into view).
    if (QWidget* focused = QApplication::focusWidget(); focused != nullptr && isAncestorOf(focused))
        focused->clearFocus();
    // Done while still retired, so that nothing it sets off is handled. The texts of the former
    // year stay in place until load() is called.
    resetToBuiltState();
    retired_ = false;
    installEventFilter(this);
}

// ---- events ------------------------------------------------------------------

bool YearView::eventFilter(QObject* watched, QEvent* event) {
    if (retired_) return false;
    switch (event->type()) {
    case QEvent::KeyPress: return handleKey(static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonDblClick: return handleDoubleClick(watched);
    case QEvent::MouseButtonRelease: return handleRelease(watched, *static_cast<QMouseEvent*>(event));
    case QEvent::FocusIn:
        for (int i = 0; i < e1_.size(); ++i)
            if (watched == e1_[i]) extraBoxFocused(i);
        return false;
    case QEvent::FocusOut:
        if (!leftForAnotherControl(event)) return false;
        if (auto* e = qobject_cast<QLineEdit*>(watched); e != nullptr && e != rate_) leaveBox(e);
        return false;
    default: return false;
    }
}

// Double-clicks, clicks and keys run their commands as buttons do.
bool YearView::handleDoubleClick(QObject* watched) {
    if (watched == payment_) {
        runCommand(access_.platform(), window(), [this] { spreadPayment(); });
        return true;
    }
    for (int i = 0; i < e1_.size(); ++i)
        if (watched == e1_[i]) {
            runCommand(access_.platform(), window(), [this, i] { carryForward(i); });
            return true;
        }
    return false;
}

bool YearView::handleRelease(QObject* watched, const QMouseEvent& release) {
    if (watched != yearBar_ || release.button() != Qt::LeftButton ||
        !yearBar_->rect().contains(release.position().toPoint()))
        return false;
    runCommand(access_.platform(), window(), [this] { host_.runThisYear(); });
    return true;
}

void YearView::paintEvent(QPaintEvent* event) { fillViewBackground(*this, *this, *event); }

void YearView::mousePressEvent(QMouseEvent* event) { event->accept(); }
void YearView::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void YearView::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

bool YearView::handleKey(QKeyEvent* key) {
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    switch (key->key()) {
    case Qt::Key_PageDown: runPaging(PagingKey::PageDown); return true;
    case Qt::Key_PageUp: runPaging(PagingKey::PageUp); return true;
    case Qt::Key_Home:
        if (!ctrl) return false;
        runPaging(PagingKey::FirstYear);
        return true;
    case Qt::Key_End:
        if (!ctrl) return false;
        runPaging(PagingKey::LastYear);
        return true;
    case Qt::Key_F12: runPaging(PagingKey::ThisYear); return true;
    case Qt::Key_D: return ctrl && carryOrSpreadFromKeyboard();
    default: return false;
    }
}

void YearView::runPaging(PagingKey key) {
    runCommand(access_.platform(), window(), [this, key] { page(key); });
}

void YearView::page(PagingKey key) {
    const PagingAction action = pagingAction(key);
    switch (action.kind) {
    case PagingAction::Kind::Nothing: return;
    case PagingAction::Kind::Scroll: setScrollValue(action.scroll); return;
    case PagingAction::Kind::Reopen: host_.reopenYearView(action.paymentsBefore, action.scroll); return;
    case PagingAction::Kind::ThisYear: host_.closeAndRunThisYear(); return;
    }
}

void YearView::leaveBox(QLineEdit* box) {
    if (loading()) return;
    const QString shown = fromUtf8(currencyOnLeaving(toUtf8(box->text()), locale()));
    // A reformatted text emits textChanged and so enables Update; a box whose text is already in
    // the right form is left alone, and merely tabbing through it is no edit.
    if (shown != box->text()) box->setText(shown);
}

// Ctrl+D does what a double-click does: carries the extra payment of the
// focused row forward, or spreads the payment box's difference.
bool YearView::carryOrSpreadFromKeyboard() {
    if (payment_->hasFocus()) {
        spreadPayment();
        return true;
    }
    const int row = focusedExtraRow();
    if (row < 0) return false;
    carryForward(row);
    return true;
}

// The engine gets the texts of all rows and returns a new list, of which only the changed boxes
// are written.
void YearView::carryForward(int row) { setExtraTexts(carryExtraForward(extraTexts(), row, locale())); }

PaymentSpread YearView::paymentSpread() const {
    return spreadPaymentDifference(toUtf8(tableRows_[0]->text(kInterestCell)),
                                   toUtf8(tableRows_[0]->text(kPrincipalCell)), toUtf8(payment_->text()), extraTexts(),
                                   locale());
}

void YearView::spreadPayment() {
    const PaymentSpread spread = paymentSpread();
    setExtraTexts(spread.extras);
    // The spread may carry no new payment, in which case the typed one stays.
    if (spread.payment && payment_->text() != fromUtf8(*spread.payment)) payment_->setText(fromUtf8(*spread.payment));
}

}  // namespace quorvale
