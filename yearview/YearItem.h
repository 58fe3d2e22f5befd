// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Yearly Details": one loan year of a monthly schedule, twelve rows.

#include "yearview/YearView.h"

namespace quorvale {

class YearItem final : public YearView {
    Q_OBJECT
public:
    YearItem(MainWindowAccess& access, YearViewHost& host, QWidget* parent = nullptr);

    static const YearViewLayout& layout();

protected:
    PagingAction pagingAction(PagingKey key) const override;
    PaymentSpread paymentSpread() const override;
    void rateChanged(const QString& text) override;
};

}  // namespace quorvale
