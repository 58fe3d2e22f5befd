// New Loan Calculation behind the menu entry, Ctrl+N and the toolbar.

#include "engine/NewLoan.h"
#include "mainwindow/Conversions.h"
#include "mainwindow/DocumentCommands.h"
#include "mainwindow/InputPanel.h"
#include "mainwindow/MDIForm1.h"

#include <QLineEdit>
#include <QPushButton>

namespace quorvale {

namespace {

const QString kSavePromptTitle = QStringLiteral("Quorvale");

// The prompt of New Loan Calculation names the loan file of the list file.
// Cancelled and Failed end the command with nothing changed.
CommandOutcome offerToSaveBeforeCalculation(MDIForm1& window, DocumentCommands& documents) {
    const QString listed = fromUtf8(window.programFolder().readList().loanFilePath);
    if (!window.undoAvailable() && !documents.timesDiffer(listed)) return CommandOutcome::Done;

    const bool named = !window.panel()->loanFileName()->text().isEmpty();
    const QString text = named ? QStringLiteral("Save Changes to '%1'").arg(listed) : QStringLiteral("Save Changes ?");
    const MessageAnswer answer = window.platform().message(&window, text, MessageButtons::YesNoCancel, kSavePromptTitle);
    if (answer == MessageAnswer::No) return CommandOutcome::Done;
    if (answer != MessageAnswer::Yes) return CommandOutcome::Cancelled;
    if (!named) return documents.saveAs() == CommandOutcome::Failed ? CommandOutcome::Failed : CommandOutcome::Done;
    if (documents.copyWorkFileTo(listed) != CommandOutcome::Done) return CommandOutcome::Failed;
    window.setUndoAvailable(false);
    return CommandOutcome::Done;
}

// The new schedule is shown by the year buttons of its years.
void showNewSchedule(MDIForm1& window, const NewLoan& loan) {
    InputPanel& panel = *window.panel();
    window.disableYearButtons();
    panel.setTermCount(loan.termCount);
    const int buttons = loan.years >= 1 && loan.years <= InputPanel::kYearButtons ? loan.years : InputPanel::kYearButtons;
    for (int year = 1; year <= buttons; ++year) panel.yearButton(year)->setEnabled(true);
    window.setLoanLoaded(buttons > 0);
    window.setUndoAvailable(true);
}

}  // namespace

void MDIForm1::newLoanCalculation() {
    if (hooks().closeCharts) hooks().closeCharts();

    // Inputs that cannot be used are refused before anything changes.
    const auto computed = quorvale::newLoanCalculation(inputs(), locale(), toEngineDate(platform().today()));
    if (const auto* error = std::get_if<InputError>(&computed)) {
        platform().message(this, fromUtf8(error->message), MessageButtons::Ok);
        return;
    }
    const NewLoan& loan = std::get<NewLoan>(computed);
    DocumentCommands documents(*this);
    if (offerToSaveBeforeCalculation(*this, documents) != CommandOutcome::Done) return;

    platform().setBusyPointer(true);
    const Status written = writeNewLoan(programFolder(), loan, toUtf8(panel()->loanFileName()->text()));
    // The work file may be new although the list file could not be written.
    if (written || programFolder().readWorkFile() == writeLoanFile(loan.file)) showNewSchedule(*this, loan);
    platform().setBusyPointer(false);
    if (!written) platform().message(this, fromUtf8(written.error), MessageButtons::Ok);
}

}  // namespace quorvale
