// SPDX-License-Identifier: GPL-3.0-or-later
#include "yearview/Biweekly.h"

#include "ui/Fonts.h"
#include "ui/MainWindowAccess.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QWheelEvent>

namespace quorvale {

namespace {

// The strips stay on the screen; the rows move behind them. The window shows
// the strip from the top to the lower edge of the totals strip.
constexpr int kVisibleHeight = 4850;
constexpr int kRowsHeight = 9510;
constexpr int kStripWidth = 6700;
constexpr int kHeaderHeight = 890;
constexpr int kTotalsTop = 4350;
constexpr int kTotalsHeight = 500;

// White as the window, with the window's colours to hand down to the cells.
class Strip : public QWidget {
public:
    Strip(QWidget* parent, const QWidget& view) : QWidget(parent), view_(view) {}

protected:
    void paintEvent(QPaintEvent* event) override { fillViewBackground(*this, view_, *event); }

private:
    const QWidget& view_;
};

QWidget* strip(QWidget* parent, const QWidget& view, const char* name, int top, int height) {
    auto* w = new Strip(parent, view);
    w->setObjectName(QLatin1String(name));
    w->setAttribute(Qt::WA_OpaquePaintEvent);
    placeTwips(w, 0, top, kStripWidth, height);
    return w;
}

}  // namespace

const YearViewLayout& Biweekly::layout() {
    static const YearViewLayout places = [] {
        YearViewLayout L;
        L.rows = kBiweeklyRows;
        L.width = 9540;
        L.height = kVisibleHeight;
        L.visibleWidth = 9415;  // the right edge of VScroll1
        L.visibleHeight = kVisibleHeight;
        L.title = QStringLiteral("Biweekly Yearly Details");
        const TwipColumn columns[6] = {{45, 600}, {675, 1155}, {1860, 1095}, {2985, 1095}, {4110, 1100}, {5235, 1455}};
        std::copy(std::begin(columns), std::end(columns), L.columns);
        std::copy(std::begin(columns), std::end(columns), L.headerColumns);
        L.headerColumns[4].width = 1095;
        // Header strip Picture2 (at 0, 0).
        L.yearBar = {45, 35, 6645, 330};
        L.headerTop = 400;
        L.dateCaption = {945, 510, 615, 255};
        // Totals strip Picture3 (at 0, 4350).
        L.totalsTop = 30;
        L.totalsHeight = 345;
        L.lastTotalHeight = 345;
        L.totalCaption = {45, 1785};
        L.totals[0] = {1860, 1095};
        L.totals[1] = {2985, 1095};
        L.totals[2] = {4110, 1095};
        L.totals[3] = {5235, 1455};
        L.currentYearBox = {6720, 500, 2385, 1750};
        L.rateCaption = {6765, 835, 1650, 315};
        L.rate = {8400, 835, 675, 315};
        L.paymentCaption = {6765, 1180, 1050, 315};
        L.payment = {7800, 1180, 1275, 315};
        L.totalPaidCaption = {6765, 1545, 2310, 315};
        L.totalPaid = {6765, 1845, 2310, 345};
        L.entireLoanBox = {6720, 2300, 2385, 2450};
        L.interestCaption = {6765, 2660, 2310, 315};
        L.entireInterest = {6765, 2945, 2310, 315};
        L.paymentTotalCaption = {6765, 3310, 2310, 315};
        L.entirePayment1 = {6765, 3620, 2310, 315};
        L.savedCaption = {6765, 3985, 2310, 330};
        L.entireSaved = {6765, 4300, 2310, 375};
        L.boxFont = msSansSerif(12, true);
        L.paymentCaptionText = QStringLiteral("Biweekly");
        L.updateButton = {6720, 50, 900, 420};
        L.undoButton = {7635, 50, 750, 420};
        L.closeButton = {8400, 50, 750, 420};
        L.defaultButton = {1080, 9120, 1095, 255};
        L.closeText = QStringLiteral("Clos&e");  // Alt+C is the Calculate menu
        return L;
    }();
    return places;
}

Biweekly::Biweekly(MainWindowAccess& access, YearViewHost& host, QWidget* parent)
    : YearView(access, host, layout(), parent) {
    setObjectName(QStringLiteral("Biweekly"));
    // The rows scroll inside a frame of their own between the two strips: a
    // scroll then moves (blits) the rows alone, and nothing around them is
    // painted again. The frame shows exactly what the strips leave uncovered.
    rowsView_ = new QWidget(this);
    rowsView_->setObjectName(QStringLiteral("RowsView"));
    placeTwips(rowsView_, 0, kHeaderHeight, kStripWidth, kTotalsTop - kHeaderHeight);
    rows_ = strip(rowsView_, *this, "Rows", 0, kRowsHeight);
    QWidget* header = strip(this, *this, "Picture2", 0, kHeaderHeight);
    QWidget* totals = strip(this, *this, "Picture3", kTotalsTop, kTotalsHeight);
    buildControls(header, rows_, totals, this);

    scroll_ = new QScrollBar(Qt::Vertical, this);
    scroll_->setObjectName(QStringLiteral("VScroll1"));
    scroll_->setPalette(controlPalette());
    scroll_->setRange(0, kBiweeklyScrollMax);
    scroll_->setSingleStep(kBiweeklyScrollSmallStep);
    scroll_->setPageStep(kBiweeklyScrollLargeStep);
    scroll_->setFocusPolicy(Qt::NoFocus);
    placeTwips(scroll_, 9160, 0, 255, 4750);
    // Drawn in the classic style: the Fusion style paints the groove and the
    // slider with gradients, which Qt's raster engine spreads over a pool of
    // threads, waking every core for about 2 ms at each scroll and year change;
    // the classic style's plain fills are drawn at once.
    if (QStyle* classic = QStyleFactory::create(QStringLiteral("Windows"))) {
        classic->setParent(scroll_);
        scroll_->setStyle(classic);
    }
    placeRows(0);
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int v) {
        placeRows(v);
        keepFocusInView();
    });
}

// The rows' top on the window is -VScroll1 (in pixels), as if they lay on the window itself.
void Biweekly::placeRows(int scroll) { rows_->move(0, -rowsView_->y() - twips(scroll)); }

int Biweekly::rowsTop() const { return rows_->mapTo(this, QPoint(0, 0)).y(); }

int Biweekly::scrollValue() const { return scroll_->value(); }
void Biweekly::setScrollValue(int value) { scroll_->setValue(value); }

PagingAction Biweekly::pagingAction(PagingKey key) const {
    return biweeklyPaging(key, scrollValue(), pagingState(), locale());
}

PaymentSpread Biweekly::paymentSpread() const {
    if (!isBiweeklyKind(access().inputs().kind)) return {extraTexts(), std::nullopt};
    return YearView::paymentSpread();
}

// The Page keys that bring the row into view. One key is not always enough
// (Shift+Tab from MPay reaches row 25 with the rows at their top), so the keys
// go on while the row would still lie under a strip; only scrolling keys are sent.
void Biweekly::extraBoxFocused(int row) {
    revealing_ = -1;
    if (loading()) return;
    int scroll = scrollValue();
    for (int round = 0; round < 3; ++round) {
        const std::vector<PagingKey> keys = keysToRevealRow(row, scroll);
        if (keys.empty()) return;
        for (const PagingKey key : keys) {
            const PagingAction action = biweeklyPaging(key, scroll, pagingState(), locale());
            if (action.kind != PagingAction::Kind::Scroll) return;
            access().platform().sendKey(key == PagingKey::PageDown ? Qt::Key_PageDown : Qt::Key_PageUp);
            revealing_ = row;
            scroll = action.scroll;
        }
    }
}

// When Page Down, Page Up, the scroll bar or the wheel has moved the focused
// row out of view, the focus goes to the first row in view. The keys that
// bring a newly focused row into view are left to do their work.
void Biweekly::keepFocusInView() {
    if (loading()) return;
    const int row = focusedExtraRow();
    if (row < 0) return;
    if (keysToRevealRow(row, scrollValue()).empty()) {
        if (row == revealing_) revealing_ = -1;
        return;
    }
    if (row == revealing_) return;
    focusFirstField();
}

void Biweekly::focusFirstField() {
    for (int row = 0; row < rowCount(); ++row)
        if (keysToRevealRow(row, scrollValue()).empty()) {
            extraBox(row)->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void Biweekly::resetToBuiltState() {
    revealing_ = -1;
    setScrollValue(0);
}

void Biweekly::wheelEvent(QWheelEvent* event) { QApplication::sendEvent(scroll_, event); }

}  // namespace quorvale
