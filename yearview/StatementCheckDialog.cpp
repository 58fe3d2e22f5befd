// SPDX-License-Identifier: GPL-3.0-or-later
#include "yearview/StatementCheckDialog.h"

#include "ui/Conversions.h"
#include "ui/MainWindowAccess.h"
#include "ui/Platform.h"
#include "ui/WindowOpeners.h"
#include "ui/YearWindows.h"
#include "yearview/WorkFileLoan.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quorvale {

const QString StatementCheckDialog::kUnappliedEditsQuestion = QStringLiteral(
    "The yearly window holds changes that were not updated; the statement's balance would discard "
    "them. Use it anyway?");

namespace {

QLineEdit* captionedBox(QFormLayout* form, const QString& caption, const char* name) {
    auto* box = new QLineEdit(form->parentWidget());
    box->setObjectName(QString::fromLatin1(name));
    auto* label = new QLabel(caption, form->parentWidget());
    label->setBuddy(box);  // the caption names the box for screen readers and gives its access key
    box->setAccessibleName(QString(caption).remove(QLatin1Char('&')).remove(QLatin1Char(':')));
    form->addRow(label, box);
    return box;
}

QString rulesCaption(const LenderRules& rules) { return fromUtf8(rulesSummary(rules)); }

}  // namespace

StatementCheckDialog::StatementCheckDialog(MainWindowAccess& access, WindowOpeners& openers, LoanFile loan,
                                           QWidget* parent)
    : QDialog(parent), access_(access), openers_(openers), loan_(std::move(loan)) {
    setObjectName(QStringLiteral("StatementCheck"));
    setWindowTitle(QStringLiteral("Check Against a Statement"));
    buildControls();
}

void StatementCheckDialog::buildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* boxes = new QWidget(this);
    auto* form = new QFormLayout(boxes);
    date_ = captionedBox(form, QStringLiteral("Statement &date:"), "StatementDate");
    balance_ = captionedBox(form, QStringLiteral("Statement &balance:"), "StatementBalance");
    interest_ = captionedBox(form, QStringLiteral("&Interest this year (optional):"), "StatementInterest");
    layout->addWidget(boxes);

    figures_ = new QLabel(this);
    figures_->setObjectName(QStringLiteral("StatementFigures"));
    figures_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(figures_);

    table_ = new QTableWidget(0, 4, this);
    table_->setObjectName(QStringLiteral("RuleSets"));
    table_->setAccessibleName(QStringLiteral("Balance under each rule set"));
    table_->setHorizontalHeaderLabels(
        {QStringLiteral("Rule set"), QStringLiteral("Balance"), QStringLiteral("Interest this year"), QString()});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table_->setMinimumSize(720, 300);
    layout->addWidget(table_);

    auto* buttons = new QDialogButtonBox(this);
    check_ = buttons->addButton(QStringLiteral("&Check"), QDialogButtonBox::ActionRole);
    use_ = buttons->addButton(QStringLiteral("&Use the statement's balance"), QDialogButtonBox::ApplyRole);
    close_ = buttons->addButton(QStringLiteral("Clos&e"), QDialogButtonBox::RejectRole);
    check_->setDefault(true);
    use_->setEnabled(false);
    connect(check_, &QPushButton::clicked, this, &StatementCheckDialog::check);
    connect(use_, &QPushButton::clicked, this, &StatementCheckDialog::useStatementBalance);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    // A changed box makes the figures shown stale: check again before using them.
    for (QLineEdit* box : {date_, balance_, interest_})
        connect(box, &QLineEdit::textEdited, this, [this] {
            checked_.reset();
            use_->setEnabled(false);
        });
    layout->addWidget(buttons);
}

void StatementCheckDialog::refuse(const Error& error) {
    access_.platform().message(this, fromUtf8(error.message), MessageButtons::Ok);
    QLineEdit* box = error.field == fields::kStatementDate       ? date_
                     : error.field == fields::kStatementInterest ? interest_
                                                                 : balance_;
    box->setFocus();
    box->selectAll();
}

void StatementCheckDialog::check() {
    checked_.reset();
    use_->setEnabled(false);
    const StatementTexts texts{toUtf8(date_->text()), toUtf8(balance_->text()), toUtf8(interest_->text())};
    auto statement = readStatement(texts, access_.locale(), toEngineDate(access_.platform().today()));
    if (!statement) return refuse(statement.error());
    auto result = checkStatement(loan_, *statement, access_.locale());
    if (!result) return refuse(result.error());
    checked_ = *result;
    showCheck(*result, *statement);
    use_->setEnabled(true);
}

void StatementCheckDialog::showCheck(const StatementCheck& c, const Statement& s) {
    const LocaleRules& locale = access_.locale();
    auto money = [&](Money m) { return fromUtf8(locale.currency(m)); };
    QString text = QStringLiteral("Payment %1 on %2: the schedule owes %3, the statement %4, a difference of %5.")
                       .arg(c.payment)
                       .arg(fromUtf8(locale.shortDate(c.paymentDate)), money(c.scheduleBalance), money(s.balance),
                            money(c.difference));
    text += QLatin1Char('\n') + (c.matched ? QStringLiteral("The statement matches: ") + rulesCaption(*c.matched)
                                           : QStringLiteral("No rule set gives the statement's figures."));
    figures_->setText(text);
    table_->setRowCount(static_cast<int>(c.ruleSets.size()));
    for (int row = 0; row < table_->rowCount(); ++row) {
        const RuleSetFigures& f = c.ruleSets[static_cast<std::size_t>(row)];
        const bool chosen = c.matched && *c.matched == f.rules;
        const QString mark = chosen      ? QStringLiteral("\u2713 matches")
                             : f.matches ? QStringLiteral("matches too")
                                         : QString();
        const QStringList cells{rulesCaption(f.rules), money(f.balance), money(f.interestThisYear), mark};
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            if (column == 1 || column == 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            QFont font = item->font();
            font.setBold(chosen);
            item->setFont(font);
            table_->setItem(row, column, item);
        }
        if (chosen) table_->selectRow(row);
    }
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
}

void StatementCheckDialog::useStatementBalance() {
    if (!checked_) return;
    if (!unappliedEditsMayGo(access_, this, kUnappliedEditsQuestion)) return;
    const LenderRules rules = checked_->matched.value_or(loan_.rules);
    auto used = quorvale::useStatementBalance(loan_, *checked_, rules);
    if (!used) return refuse(used.error());
    const std::string bytes = writeLoanFile(*used);
    const Result<void> written = access_.session().change(
        WorkFileChange::StatementUse, [&](ProgramFolder& folder) { return folder.replaceWorkFileKeepingUndo(bytes); });
    if (!written) {
        access_.platform().message(this, fromUtf8(written.error().message), MessageButtons::Ok);
        return;
    }
    const int year = (checked_->payment - 1) / paymentsPerYear(loan_.header.kind) + 1;
    YearWindows* years = openers_.yearWindows();  // this dialog may be gone once accepted
    accept();
    if (years) years->showYear(year);
}

void installStatementCheck(MainWindowAccess& access, WindowOpeners& openers) {
    openers.add(WindowCommand::StatementCheck, [&access, &openers] {
        auto loan = readWorkFileLoan(access);
        if (!loan) {
            sayNoLoanSchedule(access, "check");
            return;
        }
        auto* dialog = new StatementCheckDialog(access, openers, std::move(*loan), access.mainWidget());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
}

}  // namespace quorvale
