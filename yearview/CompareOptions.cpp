// SPDX-License-Identifier: GPL-3.0-or-later
#include "yearview/CompareOptions.h"

#include "engine/YearPage.h"
#include "ui/BalanceCharts.h"
#include "ui/BusyPointer.h"
#include "ui/CommandRunner.h"
#include "ui/Conversions.h"
#include "ui/InputAids.h"
#include "ui/MainWindowAccess.h"
#include "ui/WindowOpeners.h"
#include "ui/YearWindows.h"
#include "yearview/WorkFileLoan.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace quorvale {

const QString CompareOptions::kUnappliedEditsQuestion = QStringLiteral(
    "The yearly window holds changes that were not updated; this option would discard them. Use it anyway?");

// Named, not anonymous: the sources are compiled in combined batches.
namespace compare_window {

constexpr CompareKind kKinds[] = {CompareKind::Refinance, CompareKind::Shorten, CompareKind::Recast,
                                  CompareKind::Extra};
constexpr const char* kInputRows[] = {"New rate (%)", "New term", "Closing costs", "Lump sum or extra", "Fee"};
constexpr const char* kFigureRows[] = {"Payment",       "Paid off in", "Payments", "Interest",
                                       "Paid up front", "Total paid",  "Saving",   "Break-even"};
constexpr int kSavingRow = 6;

QLabel* figureLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit* box(QWidget* parent, const QString& name, const QString& text = {}) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setMinimumWidth(90);
    return edit;
}

QString columnName(const char* what, int column) {
    return QStringLiteral("%1%2").arg(QLatin1String(what)).arg(column + 1);
}

bool usesRate(CompareKind k) { return k == CompareKind::Refinance; }
bool usesAmount(CompareKind k) { return k != CompareKind::Refinance && k != CompareKind::Keep; }

}  // namespace compare_window

using compare_window::box;
using compare_window::columnName;

CompareOptions::CompareOptions(MainWindowAccess& access, WindowOpeners& openers, LoanFile loan, QWidget* parent)
    : QDialog(parent), access_(access), openers_(openers), loan_(std::move(loan)) {
    setObjectName(QStringLiteral("CompareOptions"));
    setWindowTitle(QStringLiteral("Compare Options"));
    previewTimer_ = new QTimer(this);
    previewTimer_->setSingleShot(true);
    previewTimer_->setInterval(0);  // once the typing that is queued has been handled
    connect(previewTimer_, &QTimer::timeout, this, &CompareOptions::refreshPreview);
    buildControls();
    connectChanges();
    enableBoxes();
    refreshPreview();
}

// The controls in the order of the focus chain: the payment, the columns, the buttons.
void CompareOptions::buildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildTop());
    layout->addWidget(buildGrid());
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("CompareMessage"));
    message_->setWordWrap(true);
    layout->addWidget(message_);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("CompareNote"));
    note_->setWordWrap(true);
    layout->addWidget(note_);
    if (BalanceCharts* charts = openers_.balanceCharts()) chart_ = charts->makeBalanceChart(this);
    if (chart_) {
        // A picture of the figures above: named, and no tab stop that shows nothing.
        QList<QWidget*> parts = chart_->findChildren<QWidget*>();
        parts.prepend(chart_);
        for (QWidget* w : parts) {
            w->setFocusPolicy(Qt::NoFocus);
            w->setAccessibleName(QStringLiteral("Balance chart"));
        }
        layout->addWidget(chart_, 1);
    }
    layout->addWidget(buildButtons());
    setMinimumWidth(760);
}

// $10,000, or a tenth of a smaller balance after the chosen payment, in whole dollars.
QString CompareOptions::defaultLumpSum() const {
    const int at = at_->value();
    const Money balance = at == 0 ? loan_.header.amount : loan_.records[static_cast<std::size_t>(at - 1)].balance;
    const std::int64_t dollars = std::min<std::int64_t>(10000, balance.units() / Money::kScale / 10);
    return QString::number(std::max<std::int64_t>(dollars, 0));
}

QWidget* CompareOptions::buildTop() {
    auto* top = new QWidget(this);
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    at_ = new QSpinBox(top);
    at_->setObjectName(QStringLiteral("CompareAt"));
    const int last = static_cast<int>(loan_.records.size());
    at_->setRange(0, std::max(last - 1, 0));
    const int today = lastPaymentOnOrBefore(loan_, toEngineDate(access_.platform().today()));
    at_->setValue(std::min(today, std::max(last - 1, 0)));
    auto* caption = new QLabel(QStringLiteral("After &payment:"), top);
    caption->setBuddy(at_);
    balance_ = new QLabel(top);
    balance_->setObjectName(QStringLiteral("CompareBalance"));
    row->addWidget(caption);
    row->addWidget(at_);
    row->addSpacing(12);
    row->addWidget(balance_, 1);
    return top;
}

QWidget* CompareOptions::buildGrid() {
    auto* area = new QWidget(this);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 5; ++i)
        grid->addWidget(new QLabel(QString::fromLatin1(compare_window::kInputRows[i]), area), i + 1, 0);
    for (int i = 0; i < 8; ++i)
        grid->addWidget(new QLabel(QString::fromLatin1(compare_window::kFigureRows[i]), area), i + 6, 0);
    captions_[0] = new QLabel(QStringLiteral("<b>Keep</b>"), area);
    captions_[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(captions_[0], 0, 1);
    for (int row = 0; row < 8; ++row) {
        figures_[static_cast<std::size_t>(row)][0] =
            compare_window::figureLabel(area, QStringLiteral("Figure%1Keep").arg(row));
        grid->addWidget(figures_[static_cast<std::size_t>(row)][0], row + 6, 1);
    }
    for (int column = 0; column < kColumns; ++column) buildColumn(grid, column);
    for (int column = 1; column <= kColumns + 1; ++column) grid->setColumnStretch(column, 1);
    return area;
}

void CompareOptions::buildColumn(QGridLayout* grid, int column) {
    QWidget* area = grid->parentWidget();
    Column& c = columns_[static_cast<std::size_t>(column)];
    const int at = column + 2;
    Platform& platform = access_.platform();
    const LocaleRules& locale = access_.locale();
    c.kind = new QComboBox(area);
    c.kind->setObjectName(columnName("CompareKind", column));
    c.kind->addItem(QStringLiteral("None"));
    for (CompareKind k : compare_window::kKinds) c.kind->addItem(fromUtf8(std::string(compareKindCaption(k))));
    grid->addWidget(c.kind, 0, at);

    c.rate = box(area, columnName("CompareRate", column), QStringLiteral("6"));
    installNumericFilter(c.rate, platform, locale, {.grouping = false});
    grid->addWidget(c.rate, 1, at);

    auto* termRow = new QWidget(area);
    auto* termLayout = new QHBoxLayout(termRow);
    termLayout->setContentsMargins(0, 0, 0, 0);
    c.term = box(termRow, columnName("CompareTerm", column), QStringLiteral("25"));
    c.term->setMinimumWidth(50);
    installNumericFilter(c.term, platform, locale, {.grouping = false});
    c.unit = new QComboBox(termRow);
    c.unit->setObjectName(columnName("CompareTermUnit", column));
    c.unit->addItems({QStringLiteral("years"), QStringLiteral("months")});
    termLayout->addWidget(c.term, 1);
    termLayout->addWidget(c.unit);
    grid->addWidget(termRow, 2, at);

    auto* costsRow = new QWidget(area);
    auto* costsLayout = new QHBoxLayout(costsRow);
    costsLayout->setContentsMargins(0, 0, 0, 0);
    c.costs = box(costsRow, columnName("CompareCosts", column), QStringLiteral("3000"));
    installNumericFilter(c.costs, platform, locale, {.acceptLoneDollar = true});
    c.added = new QCheckBox(QStringLiteral("added"), costsRow);
    c.added->setObjectName(columnName("CompareCostsAdded", column));
    c.added->setToolTip(QStringLiteral("The closing costs are added to the new loan instead of paid in cash"));
    costsLayout->addWidget(c.costs, 1);
    costsLayout->addWidget(c.added);
    grid->addWidget(costsRow, 3, at);

    c.amount = box(area, columnName("CompareAmount", column), defaultLumpSum());
    installNumericFilter(c.amount, platform, locale, {.acceptLoneDollar = true});
    grid->addWidget(c.amount, 4, at);
    c.fee = box(area, columnName("CompareFee", column));
    installNumericFilter(c.fee, platform, locale, {.acceptLoneDollar = true});
    grid->addWidget(c.fee, 5, at);

    for (int row = 0; row < 8; ++row) {
        QLabel*& label = figures_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column) + 1];
        label = compare_window::figureLabel(area, QStringLiteral("Figure%1Option%2").arg(row).arg(column + 1));
        grid->addWidget(label, row + 6, at);
    }
    c.use = new QPushButton(QStringLiteral("Use this option (&%1)").arg(column + 1), area);
    c.use->setObjectName(columnName("CompareUse", column));
    c.use->setAutoDefault(false);
    connectCommand(c.use, access_.platform(), [this, column] { useOption(column); });
    grid->addWidget(c.use, 14, at);
    c.kind->setCurrentIndex(column + 1);  // refinance, a shorter loan, a lower payment
    nameColumn(column);
}

// Each box named by its option and its row for a screen reader ("Option 2, Fee").
void CompareOptions::nameColumn(int column) {
    const Column& c = columns_[static_cast<std::size_t>(column)];
    const QString option = QStringLiteral("Option %1").arg(column + 1);
    nameListBox(c.kind, option);
    nameListBox(c.unit, option + QStringLiteral(", term in"));
    QLineEdit* const boxes[] = {c.rate, c.term, c.costs, c.amount, c.fee};
    for (int row = 0; row < 5; ++row)
        boxes[row]->setAccessibleName(option + QStringLiteral(", ") + QLatin1String(compare_window::kInputRows[row]));
    c.added->setAccessibleName(option + QStringLiteral(", closing costs added"));  // "added" alone names all three
    for (int row = 0; row < 8; ++row) {
        const QString name = QLatin1String(compare_window::kFigureRows[row]) + QStringLiteral(", ");
        figures_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column) + 1]->setAccessibleName(name + option);
        figures_[static_cast<std::size_t>(row)][0]->setAccessibleName(name + QStringLiteral("Keep"));
    }
}

QWidget* CompareOptions::buildButtons() {
    auto* buttons = new QDialogButtonBox(this);
    auto* copy = buttons->addButton(QStringLiteral("&Copy"), QDialogButtonBox::ActionRole);
    copy->setObjectName(QStringLiteral("CompareCopy"));
    auto* csv = buttons->addButton(QStringLiteral("&Export CSV\u2026"), QDialogButtonBox::ActionRole);
    csv->setObjectName(QStringLiteral("CompareExportCsv"));
    auto* close = buttons->addButton(QStringLiteral("Clo&se"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("CompareClose"));
    for (QPushButton* b : {copy, csv, close}) b->setAutoDefault(false);
    connectCommand(copy, access_.platform(), [this] { copyTable(); });
    connectCommand(csv, access_.platform(), [this] { exportCsv(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    return buttons;
}

void CompareOptions::connectChanges() {
    auto later = [this] { previewTimer_->start(); };
    connect(at_, &QSpinBox::valueChanged, this, later);
    for (Column& c : columns_) {
        for (QLineEdit* b : {c.rate, c.term, c.costs, c.amount, c.fee})
            connect(b, &QLineEdit::textChanged, this, later);
        connect(c.unit, &QComboBox::currentIndexChanged, this, later);
        connect(c.added, &QCheckBox::toggled, this, later);
        connect(c.kind, &QComboBox::currentIndexChanged, this, [this, later] {
            enableBoxes();
            later();
        });
    }
}

bool CompareOptions::active(int column) const { return kindOf(column) && refused_ != column; }

std::optional<CompareKind> CompareOptions::kindOf(int column) const {
    const int index = columns_[static_cast<std::size_t>(column)].kind->currentIndex();
    if (index < 1) return std::nullopt;
    return compare_window::kKinds[index - 1];
}

// Only the boxes the column's kind reads are enabled.
void CompareOptions::enableBoxes() {
    for (int column = 0; column < kColumns; ++column) {
        const Column& c = columns_[static_cast<std::size_t>(column)];
        const auto kind = kindOf(column);
        const bool refinance = kind && compare_window::usesRate(*kind);
        for (QWidget* w : std::initializer_list<QWidget*>{c.rate, c.term, c.unit, c.added}) w->setEnabled(refinance);
        c.costs->setEnabled(refinance);
        c.amount->setEnabled(kind && compare_window::usesAmount(*kind));
        c.fee->setEnabled(kind == CompareKind::Recast);
    }
}

CompareOptionInputs CompareOptions::optionInputs(int column) const {
    const Column& c = columns_[static_cast<std::size_t>(column)];
    CompareOptionInputs in;
    in.kind = kindOf(column).value_or(CompareKind::Keep);
    in.rate = toUtf8(c.rate->text());
    in.term = toUtf8(c.term->text());
    in.termInYears = c.unit->currentIndex() == 0;
    in.costs = toUtf8(in.kind == CompareKind::Recast ? c.fee->text() : c.costs->text());
    in.costsAdded = c.added->isChecked();
    in.amount = toUtf8(c.amount->text());
    return in;
}

CompareInputs CompareOptions::compareInputs() const {
    CompareInputs in;
    in.at = at_->value();
    for (int column = 0; column < kColumns; ++column)
        if (active(column)) in.options.push_back(optionInputs(column));
    return in;
}

bool CompareOptions::previewPending() const { return previewTimer_->isActive(); }

void CompareOptions::refreshPreview() {
    previewTimer_->stop();
    Platform& platform = access_.platform();
    refused_.reset();
    const CompareInputs in = compareInputs();
    auto result = whileBusy(platform, [&] {
        return compareOptions(loan_, access_.inputs(), in, access_.locale(), toEngineDate(platform.today()));
    });
    if (result) {
        showComparison(*result);
        return;
    }
    // The refused option's column stays empty; the others are shown.
    const Error refusal = refusalNamingTheColumn(result.error());
    auto rest =
        compareOptions(loan_, access_.inputs(), compareInputs(), access_.locale(), toEngineDate(platform.today()));
    if (rest) showComparison(*rest);
    else refused_.reset();  // more than one refused: none is shown
    showRefusal(refusal);
}

// The option a refusal is about, found by computing each alone: "Option 2, Lump sum".
Error CompareOptions::refusalNamingTheColumn(const Error& error) {
    const Date today = toEngineDate(access_.platform().today());
    for (int column = 0; column < kColumns; ++column) {
        if (!kindOf(column)) continue;
        const CompareInputs alone{at_->value(), {optionInputs(column)}};
        auto one = compareOptions(loan_, access_.inputs(), alone, access_.locale(), today);
        if (!one) {
            refused_ = column;
            return Error{"Option " + std::to_string(column + 1) + ", " + one.error().field, one.error().message};
        }
    }
    return error;
}

void CompareOptions::showComparison(const Comparison& c) {
    const LocaleRules& locale = access_.locale();
    balance_->setText(QStringLiteral("Balance after payment %1 (%2): <b>%3</b>")
                          .arg(c.at)
                          .arg(fromUtf8(locale.longDate(c.date)), fromUtf8(locale.currency(c.balance))));
    const std::vector<CompareRow> table = compareTable(c, locale);
    std::size_t option = 0;
    for (int column = -1; column < kColumns; ++column) {
        const bool active = column < 0 || this->active(column);
        const std::size_t cell = column < 0 ? 0 : active ? ++option : 0;
        for (std::size_t row = 0; row < figures_.size(); ++row) {
            QLabel* label = figures_[row][static_cast<std::size_t>(column) + 1];
            label->setText(active ? fromUtf8(table[row + 1].cells[cell]) : QString());
            label->setStyleSheet(QString());
        }
        if (column >= 0) columns_[static_cast<std::size_t>(column)].use->setEnabled(active);
        if (active && column >= 0 && c.best == cell) {
            QLabel* saving = figures_[compare_window::kSavingRow][static_cast<std::size_t>(column) + 1];
            saving->setText(saving->text() + QStringLiteral(" (largest)"));
            saving->setToolTip(QStringLiteral("The largest saving"));
            saving->setStyleSheet(QStringLiteral("font-weight: bold; color: #006000"));
        }
    }
    QString note = QStringLiteral(
                       "Interest and Total paid add up the schedule's payments from payment %1 on, to the "
                       "ten-thousandth, as Yearly Totals does; Total paid also counts lump sums, closing costs paid "
                       "in cash and fees. Saving is Keep's Total paid less the option's. The Loan Summary of a new "
                       "loan counts each payment in whole cents, so a refinance or lower-payment loan file may show "
                       "a total a few cents apart.")
                       .arg(c.at + 1);
    if (loan_.header.kind == LoanKind::Adjustable)
        note += QStringLiteral(
            " On this adjustable-rate loan Keep, the lump sum and the extra run at the rates the schedule holds, and "
            "Update lowers the later payments rather than shortening the loan; a refinance or a lower payment runs "
            "at its one rate until a new rate is entered in its own file.");
    note_->setText(note);
    message_->clear();
    message_->setStyleSheet(QStringLiteral("color: #b00000"));
    BalanceCharts* charts = openers_.balanceCharts();
    if (chart_ && charts) charts->showBalanceLines(chart_, balanceLines(c));
    comparison_ = c;
}

void CompareOptions::showRefusal(const Error& error) {
    if (!refused_) {  // the payment itself: nothing is shown
        for (auto& row : figures_)
            for (QLabel* label : row) label->clear();
        for (Column& c : columns_) c.use->setEnabled(false);
        comparison_.reset();
    }
    message_->setStyleSheet(QStringLiteral("color: #b00000"));
    message_->setText(fromUtf8(error.field) + QStringLiteral(": ") + fromUtf8(error.message));
}

QString CompareOptions::figureText(int row, int column) const {
    return figures_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]->text();
}

void CompareOptions::useOption(int column) {
    refreshPreview();
    if (!comparison_ || !active(column)) return;
    std::size_t option = 0;
    for (int i = 0; i <= column; ++i)
        if (active(i)) ++option;
    const CompareOutcome& outcome = comparison_->options[option];
    if (outcome.kind == CompareKind::Shorten || outcome.kind == CompareKind::Extra) applyToLoan(outcome);
    else saveAsNewLoan(outcome);
}

// A shorter loan or an extra: the work file replaced in one step, which one Undo takes back.
void CompareOptions::applyToLoan(const CompareOutcome& outcome) {
    if (!unappliedEditsMayGo(access_, this, kUnappliedEditsQuestion)) return;
    Platform& platform = access_.platform();
    const std::string bytes = writeLoanFile(outcome.file);
    const Result<void> written = whileBusy(platform, [&] {
        return access_.session().change(WorkFileChange::CompareUse, [&](ProgramFolder& folder) {
            return folder.replaceWorkFileKeepingUndo(bytes);
        });
    });
    if (!written) {
        platform.message(this, fromUtf8(written.error().message), MessageButtons::Ok);
        return;
    }
    const int year = comparison_->at / paymentsPerYear(loan_.header.kind) + 1;  // the year of payment N+1
    YearWindows* years = openers_.yearWindows();                                // this dialog may be gone once accepted
    accept();
    if (years) years->showYear(year);
}

// A refinance or a lower payment is another loan: saved as a file of its own.
void CompareOptions::saveAsNewLoan(const CompareOutcome& outcome) {
    FileDialogRequest request;
    request.title = QStringLiteral("Save As");
    request.filter = QStringLiteral("Loan File (*.qvr)");
    request.defaultSuffix = QStringLiteral("qvr");
    const QString loanFile = fromUtf8(access_.inputs().loanFileName);
    const QString base = loanFile.isEmpty() ? QStringLiteral("loan") : QFileInfo(loanFile).completeBaseName();
    request.selectedFile = base + (outcome.kind == CompareKind::Refinance ? QStringLiteral(" refinanced.qvr")
                                                                          : QStringLiteral(" recast.qvr"));
    Platform& platform = access_.platform();
    const QString file = platform.saveFileName(this, request);
    if (file.isEmpty()) return;
    const Result<void> written =
        replaceAtomically(access_.programFolder().fs(), toPath(file), writeLoanFile(outcome.file));
    if (!written) {
        platform.message(this, fromUtf8(written.error().message), MessageButtons::Ok);
        return;
    }
    message_->setStyleSheet(QString());
    message_->setText(QStringLiteral("Saved as %1: \"%2\". The current loan is as it was.")
                          .arg(file, fromUtf8(outcome.file.header.name)));
}

void CompareOptions::copyTable() const {
    if (!comparison_) return;
    const LocaleRules& locale = access_.locale();
    const std::string top = "After payment " + std::to_string(comparison_->at) + " (" +
                            locale.longDate(comparison_->date) + ")\t" + locale.currency(comparison_->balance) + "\n";
    QApplication::clipboard()->setText(fromUtf8(top + compareTsv(compareTable(*comparison_, locale))));
}

void CompareOptions::exportCsv() {
    if (!comparison_) return;
    FileDialogRequest request;
    request.title = QStringLiteral("Export CSV");
    request.filter = QStringLiteral("CSV File (*.csv)");
    request.defaultSuffix = QStringLiteral("csv");
    request.selectedFile = QStringLiteral("compare after payment %1.csv").arg(comparison_->at);
    Platform& platform = access_.platform();
    const QString file = platform.saveFileName(this, request);
    if (file.isEmpty()) return;
    const Result<void> written =
        replaceAtomically(access_.programFolder().fs(), toPath(file), compareCsv(*comparison_));
    if (!written) platform.message(this, fromUtf8(written.error().message), MessageButtons::Ok);
}

void installCompareWindow(MainWindowAccess& access, WindowOpeners& openers) {
    openers.add(WindowCommand::CompareOptions, [&access, &openers] {
        auto read = readWorkFileLoan(access);
        if (!read || read->records.empty() || read->header.isOldLayout()) {
            sayNoLoanSchedule(access, "compare");
            return;
        }
        auto* dialog = new CompareOptions(access, openers, std::move(*read), access.mainWidget());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
}

}  // namespace quorvale
