#include "mainwindow/NewLoanCommand.h"

#include "engine/NewLoan.h"
#include "mainwindow/InputPanel.h"
#include "mainwindow/MDIForm1.h"
#include "ui/Conversions.h"

#include <QLineEdit>
#include <QPushButton>

namespace quorvale {

namespace {

const QString kSavePromptTitle = QStringLiteral("Quorvale");

}  // namespace

void NewLoanCommand::run() {
    callHook(window_.hooks().closeCharts);

    // Inputs that cannot be used are refused before anything changes.
    const auto computed =
        newLoanCalculation(window_.inputs(), window_.locale(), toEngineDate(window_.platform().today()));
    if (const auto* error = std::get_if<InputError>(&computed)) {
        window_.platform().message(&window_, fromUtf8(error->message), MessageButtons::Ok);
        return;
    }
    if (offerToSaveBeforeCalculation() != CommandOutcome::Done) return;
    writeAndShow(std::get<NewLoan>(computed));
}

CommandOutcome NewLoanCommand::offerToSaveBeforeCalculation() {
    const QString listed = fromUtf8(window_.programFolder().readList().loanFilePath);
    if (!window_.undoAvailable() && !documents_.timesDiffer(listed)) return CommandOutcome::Done;

    const bool named = !window_.panel()->loanFileName()->text().isEmpty();
    const QString text = named ? QStringLiteral("Save Changes to '%1'").arg(listed) : QStringLiteral("Save Changes ?");
    const MessageAnswer answer =
        window_.platform().message(&window_, text, MessageButtons::YesNoCancel, kSavePromptTitle);
    if (answer == MessageAnswer::No) return CommandOutcome::Done;
    if (answer != MessageAnswer::Yes) return CommandOutcome::Cancelled;
    if (!named) return documents_.saveAs() == CommandOutcome::Failed ? CommandOutcome::Failed : CommandOutcome::Done;
    if (documents_.copyWorkFileTo(listed) != CommandOutcome::Done) return CommandOutcome::Failed;
    window_.setUndoAvailable(false);
    return CommandOutcome::Done;
}

void NewLoanCommand::writeAndShow(const NewLoan& loan) {
    Platform& platform = window_.platform();
    ProgramFolder& folder = window_.programFolder();
    platform.setBusyPointer(true);
    const Status written = writeNewLoan(folder, loan, toUtf8(window_.panel()->loanFileName()->text()));
    // The work file may be new although the list file could not be written.
    if (written || folder.readWorkFile() == writeLoanFile(loan.file)) showNewSchedule(loan);
    platform.setBusyPointer(false);
    if (!written) platform.message(&window_, fromUtf8(written.error), MessageButtons::Ok);
}

// The new schedule is shown by the year buttons of its years.
void NewLoanCommand::showNewSchedule(const NewLoan& loan) {
    InputPanel& panel = *window_.panel();
    window_.disableYearButtons();
    panel.setTermCount(loan.termCount);
    const int buttons = loan.years >= 1 && loan.years <= InputPanel::kYearButtons ? loan.years : InputPanel::kYearButtons;
    for (int year = 1; year <= buttons; ++year) panel.yearButton(year)->setEnabled(true);
    window_.setLoanLoaded(buttons > 0);
    window_.setUndoAvailable(true);
}

}  // namespace quorvale
