// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Biweekly Yearly Details": one loan year of a biweekly schedule, 26 rows
// that scroll between a fixed header strip and a fixed totals strip.

#include "yearview/YearView.h"

class QScrollBar;

namespace quorvale {

class Biweekly final : public YearView {
    Q_OBJECT
public:
    Biweekly(MainWindowAccess& access, YearViewHost& host, QWidget* parent = nullptr);

    static const YearViewLayout& layout();

    int scrollValue() const override;
    void setScrollValue(int value) override;
    void focusFirstField() override;
    void resetToBuiltState() override;
    // Where the rows lie on the window: their top is -VScroll1 (pixels).
    int rowsTop() const;

protected:
    PagingAction pagingAction(PagingKey key) const override;
    PaymentSpread paymentSpread() const override;
    bool rateEditable() const override { return false; }
    void extraBoxFocused(int row) override;
    // After the rows have scrolled: typing must land where the user looks.
    void keepFocusInView();
    void wheelEvent(QWheelEvent* event) override;

private:
    void placeRows(int scroll);

    QWidget* rowsView_ = nullptr;  // the frame between the strips, which clips the rows
    QWidget* rows_ = nullptr;
    QScrollBar* scroll_ = nullptr;
    // The row whose focus sent the Page keys still under way, or -1.
    int revealing_ = -1;
};

}  // namespace quorvale
