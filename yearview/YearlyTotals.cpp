// SPDX-License-Identifier: GPL-3.0-or-later
#include "yearview/YearlyTotals.h"

#include "engine/ProgramFolder.h"
#include "ui/CommandRunner.h"
#include "ui/Conversions.h"
#include "ui/MainWindowAccess.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quorvale {

YearlyTotals::YearlyTotals(MainWindowAccess& access, LoanFile loan, QWidget* parent)
    : QDialog(parent), access_(access), loan_(std::move(loan)) {
    setObjectName(QStringLiteral("YearlyTotals"));
    setWindowTitle(QStringLiteral("Yearly Totals"));
    setModal(false);

    byCalendar_ = new QRadioButton(QStringLiteral("By &calendar year (for taxes)"), this);
    byCalendar_->setObjectName(QStringLiteral("ByCalendarYear"));
    byLoanYear_ = new QRadioButton(QStringLiteral("By &loan year"), this);
    byLoanYear_->setObjectName(QStringLiteral("ByLoanYear"));
    byCalendar_->setChecked(true);
    auto* choice = new QHBoxLayout;
    choice->addWidget(byCalendar_);
    choice->addWidget(byLoanYear_);
    choice->addStretch();
    connect(byCalendar_, &QRadioButton::toggled, this, [this] { fillTable(); });

    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("TotalsTable"));
    table_->setAccessibleName(QStringLiteral("Yearly totals"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);

    auto* buttons = new QDialogButtonBox(this);
    auto* copy = buttons->addButton(QStringLiteral("C&opy"), QDialogButtonBox::ActionRole);
    copy->setObjectName(QStringLiteral("CopyTotals"));
    auto* exportCsvButton = buttons->addButton(QStringLiteral("&Export CSV\u2026"), QDialogButtonBox::ActionRole);
    exportCsvButton->setObjectName(QStringLiteral("ExportCsv"));
    auto* close = buttons->addButton(QStringLiteral("Clo&se"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("CloseTotals"));
    connectCommand(copy, access_.platform(), [this] { copyToClipboard(); });
    connectCommand(exportCsvButton, access_.platform(), [this] { exportCsv(); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choice);
    layout->addWidget(table_, 1);
    layout->addWidget(buttons);
    resize(760, 520);
    fillTable();
}

TotalsBy YearlyTotals::grouping() const {
    return byCalendar_->isChecked() ? TotalsBy::CalendarYear : TotalsBy::AnniversaryYear;
}

// Checking the button that is already on emits no signal and leaves the table alone. After a real
// change rows_ is already refilled when this returns, as the toggled signal calls fillTable()
// directly.
void YearlyTotals::setGrouping(TotalsBy by) {
    (by == TotalsBy::CalendarYear ? byCalendar_ : byLoanYear_)->setChecked(true);
}

void YearlyTotals::fillTable() {
    const TotalsBy by = grouping();
    rows_ = yearlyTotals(loan_, by);
    QStringList headings;
    for (const std::string& h : yearlyTotalsHeadings(by)) headings.append(fromUtf8(h));
    // clear() drops cells and headings but keeps the row and column counts, so both are set anew
    // below.
    table_->clear();
    table_->setColumnCount(static_cast<int>(headings.size()));
    table_->setHorizontalHeaderLabels(headings);
    table_->setRowCount(static_cast<int>(rows_.size()));
    const LocaleRules& locale = access_.locale();
    auto put = [this](int row, int column, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table_->setItem(row, column, item);
    };
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        const YearTotals& t = rows_[static_cast<std::size_t>(i)];
        put(i, 0, QString::number(t.year));
        put(i, 1, QString::number(t.payments));
        // The amounts run from interest in column 2 to the balance in column 6. This order has to
        // match yearlyTotalsHeadings(), as nothing here ties a value to its heading.
        int column = 2;
        for (Money m : {t.interest, t.principal, t.extra, t.totalPaid, t.balance})
            put(i, column++, fromUtf8(locale.currency(m)));
    }
}

void YearlyTotals::copyToClipboard() const {
    QApplication::clipboard()->setText(fromUtf8(yearlyTotalsTabText(rows_, grouping(), access_.locale())));
}

void YearlyTotals::exportCsv() {
    FileDialogRequest request;
    request.title = QStringLiteral("Export CSV");
    request.filter = QStringLiteral("CSV File (*.csv)");
    request.defaultSuffix = QStringLiteral("csv");
    const QString loanFile =
        access_.inputs().loanFileName.empty() ? QString() : fromUtf8(access_.inputs().loanFileName);
    const QString base = loanFile.isEmpty() ? QStringLiteral("loan") : QFileInfo(loanFile).completeBaseName();
    request.selectedFile = base + (grouping() == TotalsBy::CalendarYear ? QStringLiteral(" by calendar year.csv")
                                                                        : QStringLiteral(" by loan year.csv"));
    Platform& platform = access_.platform();
    const QString file = platform.saveFileName(this, request);
    if (file.isEmpty()) return;
    const Result<void> written =
        replaceAtomically(access_.programFolder().fs(), toPath(file), yearlyTotalsCsv(rows_, grouping()));
    if (!written) platform.message(this, fromUtf8(written.error().message), MessageButtons::Ok);
}

}  // namespace quorvale
