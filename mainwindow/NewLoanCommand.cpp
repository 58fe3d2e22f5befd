// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/NewLoanCommand.h"

#include "engine/NewLoan.h"
#include "mainwindow/InputPanel.h"
#include "mainwindow/MDIForm1.h"
#include "ui/BusyPointer.h"
#include "ui/Conversions.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace quorvale {

const QString NewLoanCommand::kChooseKindText = QStringLiteral(
    "Choose the kind of loan in the Loan Type box first: \"Fixed Rate\", \"Adjustable Rate\" or \"Biweekly\".");

void NewLoanCommand::run() {
    // Nothing chosen in the kind box: the loan would be computed with no kind at all.
    if (window_.inputs().kind.text().empty()) {
        window_.platform().message(&window_, kChooseKindText, MessageButtons::Ok);
        window_.panel()->loanType()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Inputs that cannot be used are refused before anything changes.
    const auto computed =
        newLoanCalculation(window_.inputs(), window_.locale(), toEngineDate(window_.platform().today()));
    if (!computed) {
        window_.platform().message(&window_, fromUtf8(computed.error().message), MessageButtons::Ok);
        return;
    }
    if (offerToSaveBeforeCalculation() != CommandOutcome::Done) return;
    writeAndShow(*computed);
}

CommandOutcome NewLoanCommand::offerToSaveBeforeCalculation() {
    const QString listed = fromUtf8(window_.programFolder().readList().loanFilePath);
    if (!window_.session().undoAvailable() && !documents_.workFileChanged(listed)) return CommandOutcome::Done;
    return documents_.offerToSave(listed, !window_.panel()->loanFileName()->text().isEmpty());
}

void NewLoanCommand::writeAndShow(const NewLoan& loan) {
    Platform& platform = window_.platform();
    std::optional<BusyPointer> busy(std::in_place, platform);
    const std::string loanFile = toUtf8(window_.panel()->loanFileName()->text());
    const Result<WorkFileReplaced> written = window_.session().change(
        WorkFileChange::NewLoan,
        [&](ProgramFolder& folder) { return writeNewLoanFiles(folder, loan, loanFile, window_.loanFileStamp()); });
    // The work file may be new although the list file could not be written.
    if (written) showNewSchedule(loan);
    busy.reset();  // the normal pointer over the message
    const Result<void>& problem = written ? written->listFile : Result<void>(written.error());
    if (!problem) platform.message(&window_, fromUtf8(problem.error().message), MessageButtons::Ok);
}

// The new schedule is shown by the year buttons of its years.
void NewLoanCommand::showNewSchedule(const NewLoan& loan) {
    InputPanel& panel = *window_.panel();
    window_.disableYearButtons();
    panel.setTermCount(loan.termCount);
    const int buttons =
        loan.years >= 1 && loan.years <= InputPanel::kYearButtons ? loan.years : InputPanel::kYearButtons;
    for (int year = 1; year <= buttons; ++year) panel.yearButton(year)->setEnabled(true);
    window_.updateActions();
}

}  // namespace quorvale
