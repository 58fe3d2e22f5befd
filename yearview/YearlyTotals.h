// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Yearly Totals": one row a year with the interest, principal, extra and
// total paid and the balance at the year's end, by calendar year (what a tax
// return asks for) or by loan year; Copy puts the table on the clipboard as
// tab-separated text and Export CSV writes it to a file.

#include "engine/LoanFile.h"
#include "engine/YearlyTotals.h"

#include <QDialog>

class QPushButton;
class QRadioButton;
class QTableWidget;

namespace quorvale {

class MainWindowAccess;

class YearlyTotals : public QDialog {
    Q_OBJECT
public:
    // `loan` is the work file as read when the window opens.
    YearlyTotals(MainWindowAccess& access, LoanFile loan, QWidget* parent = nullptr);

    TotalsBy grouping() const;
    void setGrouping(TotalsBy by);
    const std::vector<YearTotals>& rows() const { return rows_; }
    QTableWidget* table() const { return table_; }

    // Copy: the table as tab-separated text on the clipboard.
    void copyToClipboard() const;
    // Export CSV: asks for a file and writes the table there (atomically).
    void exportCsv();

private:
    void fillTable();

    MainWindowAccess& access_;
    LoanFile loan_;
    std::vector<YearTotals> rows_;
    QRadioButton* byCalendar_ = nullptr;
    QRadioButton* byLoanYear_ = nullptr;
    QTableWidget* table_ = nullptr;
};

}  // namespace quorvale
