// SPDX-License-Identifier: GPL-3.0-or-later
#include "yearview/YearItem.h"

#include "ui/Fonts.h"
#include "ui/MainWindowAccess.h"

#include <QLineEdit>

namespace quorvale {

namespace {
bool isFixedRate(const MainWindowAccess& access) { return access.inputs().kind == LoanKind::Fixed; }
}  // namespace

const YearViewLayout& YearItem::layout() {
    static const YearViewLayout places = [] {
        YearViewLayout L;
        L.rows = kMonthlyRows;
        L.width = 9615;
        L.height = 6165;
        L.visibleWidth = 9480;   // the right edge of the two boxes
        L.visibleHeight = 4750;  // the lower edge of "Entire Loan"
        L.title = QStringLiteral("Yearly Details");
        const TwipColumn columns[6] = {{45, 600}, {680, 1155}, {1865, 1095}, {2985, 1170}, {4185, 1180}, {5400, 1575}};
        std::copy(std::begin(columns), std::end(columns), L.columns);
        std::copy(std::begin(columns), std::end(columns), L.headerColumns);
        L.yearBar = {45, 60, 6930, 330};
        L.headerTop = 440;
        L.dateCaption = {960, 550, 615, 255};
        L.totalsTop = 4360;
        L.totalsHeight = 350;
        L.lastTotalHeight = 345;
        L.totalCaption = {48, 1785};
        L.totals[0] = {1865, 1095};
        L.totals[1] = {2985, 1170};
        L.totals[2] = {4185, 1185};
        L.totals[3] = {5400, 1575};
        L.currentYearBox = {7035, 500, 2445, 1750};
        L.rateCaption = {7080, 820, 1530, 315};
        L.rate = {8595, 820, 795, 315};
        L.paymentCaption = {7080, 1180, 990, 315};
        L.payment = {8040, 1180, 1350, 315};
        L.totalPaidCaption = {7080, 1550, 2310, 315};
        L.totalPaid = {7080, 1850, 2310, 345};
        L.entireLoanBox = {7035, 2300, 2445, 2450};
        L.interestCaption = {7080, 2660, 2310, 315};
        L.entireInterest = {7080, 2960, 2310, 315};
        L.paymentTotalCaption = {7080, 3320, 2310, 315};
        L.entirePayment1 = {7080, 3620, 2310, 315};
        L.savedCaption = {7080, 3985, 2310, 330};
        L.entireSaved = {7080, 4300, 2310, 375};
        L.boxFont = arialFont(12, true);
        L.paymentCaptionText = QStringLiteral("Monthly");
        L.updateButton = {7035, 50, 775, 420};
        L.undoButton = {7825, 50, 775, 420};
        L.closeButton = {8625, 50, 775, 420};
        L.defaultButton = {1200, 5520, 1215, 375};
        L.closeText = QStringLiteral("Clos&e");
        return L;
    }();
    return places;
}

YearItem::YearItem(MainWindowAccess& access, YearViewHost& host, QWidget* parent)
    : YearView(access, host, layout(), parent) {
    setObjectName(QStringLiteral("YearItem"));
    buildControls(this, this, this, this);
}

PagingAction YearItem::pagingAction(PagingKey key) const { return monthlyPaging(key, pagingState(), locale()); }

PaymentSpread YearItem::paymentSpread() const {
    // Fixed-rate loans keep the base class's way of spreading.
    if (isFixedRate(access())) return YearView::paymentSpread();
    // Without a file there is no scheduled payment, and the empty value is passed on as such, not
    // as zero.
    const auto scheduled = file() ? yearPayment(*file(), firstPaymentNumberText().toStdString(),
                                                rateBox()->text().toStdString(), access().inputs(), locale())
                                  : std::nullopt;
    return spreadPaymentAboveYearPayment(scheduled, paymentBox()->text().toStdString(), extraTexts(), locale());
}

void YearItem::rateChanged(const QString& text) {
    // Text that is not yet a number, as can happen halfway through typing, leaves the payment box
    // as it was.
    if (!file() || !locale().isNumber(text.toStdString())) return;
    const auto payment =
        yearPayment(*file(), firstPaymentNumberText().toStdString(), text.toStdString(), access().inputs(), locale());
    // When no payment can be worked out for the rate, the previous one stays in the box.
    if (payment) paymentBox()->setText(QString::fromStdString(locale().currency(*payment)));
}

}  // namespace quorvale
