#include "mainwindow/DocumentCommands.h"

#include "engine/Convert.h"
#include "engine/LoanFile.h"
#include "engine/RecentFiles.h"
#include "engine/ScheduleCsv.h"
#include "mainwindow/InputPanel.h"
#include "mainwindow/MDIForm1.h"
#include "ui/BusyPointer.h"
#include "ui/Conversions.h"
#include "ui/Twips.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <variant>

namespace quorvale {

namespace {

const QString kPromptTitle = QStringLiteral("Quorvale");
const QString kNotALoanFile = QStringLiteral("The file is not a valid Loan File.");
const QString kNothingToExport =
    QStringLiteral("There is no loan schedule to export. Compute a new loan or open a loan file first.");

// The question of the save prompt: the loan file it names, or "Save Changes ?".
QString savePromptText(const QString& loanFile, bool named) {
    return named ? QStringLiteral("Save Changes to '%1'").arg(loanFile) : QStringLiteral("Save Changes ?");
}

}  // namespace

FileDialogRequest DocumentCommands::dialogRequest(const QString& title, const QString& selectedFile) {
    FileDialogRequest request;
    request.title = title;
    request.filter = QStringLiteral("Loan File (*.qvr *.QVR);;Old Loan File (*.dat)");
    request.defaultSuffix = QStringLiteral("qvr");
    request.selectedFile = selectedFile;
    // The dialog starts in the loan file's folder, else in the home folder.
    const QFileInfo file(selectedFile);
    request.directory = file.isAbsolute() && file.dir().exists() ? file.absolutePath() : QDir::homePath();
    return request;
}

QString DocumentCommands::savePrompt(const QString& loanFile) { return savePromptText(loanFile, !loanFile.isEmpty()); }

bool DocumentCommands::timesDiffer(const QString& loanFile) const {
    if (loanFile.isEmpty()) return false;
    ProgramFolder& folder = window_.programFolder();
    const auto workTime = folder.fs().modificationTime(folder.workFile());
    const auto loanTime = folder.fs().modificationTime(toPath(loanFile));
    return workTime && loanTime && *workTime != *loanTime;
}

bool DocumentCommands::loanChanged() const {
    return window_.undoAvailable() || timesDiffer(window_.panel()->loanFileName()->text());
}

void DocumentCommands::markSaved() {
    window_.setUndoAvailable(false);
    // A yearly details window is open while New Loan is not allowed.
    if (!window_.newLoanAllowed()) callHook(window_.hooks().disableYearViewUndo);
}

CommandOutcome DocumentCommands::copyWorkFileTo(const QString& loanFile) {
    const Result<void> copied = window_.programFolder().saveWorkFileTo(toPath(loanFile));
    if (copied) return CommandOutcome::Done;
    window_.platform().message(
        &window_,
        QStringLiteral("The loan could not be saved to '%1': %2").arg(loanFile, fromUtf8(copied.error().message)),
        MessageButtons::Ok);
    return CommandOutcome::Failed;
}

CommandOutcome DocumentCommands::offerToSaveChanges() {
    const QString loanFile = window_.panel()->loanFileName()->text();
    return offerToSave(loanFile, !loanFile.isEmpty());
}

CommandOutcome DocumentCommands::offerToSave(const QString& loanFile, bool named) {
    const MessageAnswer answer = window_.platform().message(&window_, savePromptText(loanFile, named),
                                                            MessageButtons::YesNoCancel, kPromptTitle);
    if (answer == MessageAnswer::No) return CommandOutcome::Done;
    if (answer != MessageAnswer::Yes) return CommandOutcome::Cancelled;
    if (!named) {
        // Whether or not a file was chosen, the command goes on; only a
        // failed copy stops it, so that the loan is not lost.
        return saveAs() == CommandOutcome::Failed ? CommandOutcome::Failed : CommandOutcome::Done;
    }
    if (copyWorkFileTo(loanFile) != CommandOutcome::Done) return CommandOutcome::Failed;
    markSaved();
    return CommandOutcome::Done;
}

CommandOutcome DocumentCommands::saveTo(const QString& loanFile) {
    if (copyWorkFileTo(loanFile) != CommandOutcome::Done) return CommandOutcome::Failed;
    window_.panel()->loanFileName()->setText(loanFile);
    rememberRecent(loanFile);
    markSaved();
    return CommandOutcome::Done;
}

CommandOutcome DocumentCommands::save() {
    QString loanFile = window_.panel()->loanFileName()->text();
    if (loanFile.isEmpty()) {
        loanFile = window_.platform().saveFileName(&window_, dialogRequest(QStringLiteral("Save"), loanFile));
        if (loanFile.isEmpty()) return CommandOutcome::Cancelled;
    }
    return saveTo(loanFile);
}

CommandOutcome DocumentCommands::saveAs() {
    const QString current = window_.panel()->loanFileName()->text();
    const QString loanFile =
        window_.platform().saveFileName(&window_, dialogRequest(QStringLiteral("Save As"), current));
    if (loanFile.isEmpty()) return CommandOutcome::Cancelled;
    return saveTo(loanFile);
}

QString DocumentCommands::suggestedExportFile(const QString& loanName, const QString& loanFile) {
    const QFileInfo file(loanFile);
    QString name = loanName.trimmed();
    if (name.isEmpty()) name = file.completeBaseName();
    if (name.isEmpty()) name = QStringLiteral("Schedule");
    // A description may hold what a file name cannot.
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    if (name.startsWith(QLatin1Char('.'))) name.replace(0, 1, QLatin1Char('_'));
    const QString folder = file.isAbsolute() && file.dir().exists() ? file.absolutePath() : QDir::homePath();
    return QDir(folder).filePath(name + QStringLiteral(".csv"));
}

CommandOutcome DocumentCommands::exportSchedule() {
    Platform& platform = window_.platform();
    ProgramFolder& folder = window_.programFolder();
    const auto bytes = folder.readWorkFile();
    const auto read = readLoanFile(bytes ? std::string_view(*bytes) : std::string_view());
    const LoanFile* loan = read ? &*read : nullptr;
    if (loan == nullptr || loan->records.empty()) {
        platform.message(&window_, kNothingToExport, MessageButtons::Ok);
        return CommandOutcome::Failed;
    }
    FileDialogRequest request;
    request.title = QStringLiteral("Export Schedule");
    request.filter = QStringLiteral("CSV File (*.csv);;All Files (*)");
    request.defaultSuffix = QStringLiteral("csv");
    request.selectedFile =
        suggestedExportFile(window_.panel()->loanName()->text(), window_.panel()->loanFileName()->text());
    request.directory = QFileInfo(request.selectedFile).absolutePath();
    const QString target = platform.saveFileName(&window_, request);
    if (target.isEmpty()) return CommandOutcome::Cancelled;

    const Result<void> written =
        whileBusy(platform, [&] { return replaceAtomically(folder.fs(), toPath(target), scheduleCsv(*loan)); });
    if (written) return CommandOutcome::Done;
    platform.message(
        &window_,
        QStringLiteral("The schedule could not be exported to '%1': %2").arg(target, fromUtf8(written.error().message)),
        MessageButtons::Ok);
    return CommandOutcome::Failed;
}

void DocumentCommands::newDocument() {
    callHook(window_.hooks().closeCharts);
    if (loanChanged() && offerToSaveChanges() != CommandOutcome::Done) return;
    callHook(window_.hooks().closeYearViews);
    // The work file goes first: one left behind would bring the loan back at
    // the next start, so the inputs stay as they are when it cannot go.
    if (const Result<void> deleted = window_.programFolder().deleteWorkFile(); !deleted) {
        window_.platform().message(&window_,
                                   QStringLiteral("The work file could not be deleted, so the current loan stays: %1")
                                       .arg(fromUtf8(deleted.error().message)),
                                   MessageButtons::Ok);
        return;
    }
    clearLoan();
}

void DocumentCommands::clearLoan() {
    InputPanel& panel = *window_.panel();
    window_.setNewLoanAllowed(true);
    panel.selectLoanType(LoanKind::Fixed);
    panel.term()->clear();
    window_.disableYearButtons();
    panel.loanFileName()->clear();
    panel.loanName()->clear();
    panel.amount()->clear();
    panel.rate()->clear();
    panel.putTodayInStartDate();
}

QString DocumentCommands::notALoanFileText(const std::string& readerMessage) {
    // The reader's message starts with the same sentence; the reason goes on a line of its own.
    QString reason = fromUtf8(readerMessage).trimmed();
    if (reason.startsWith(kNotALoanFile)) reason = reason.mid(kNotALoanFile.size()).trimmed();
    return reason.isEmpty() ? kNotALoanFile : kNotALoanFile + QLatin1Char('\n') + reason;
}

std::optional<QString> DocumentCommands::loanFileProblem(const std::optional<std::string>& bytes) {
    if (!bytes) return notALoanFileText("The file cannot be read.");
    // Through the folder's cache: the work file checked here is shown next.
    const auto read = window_.programFolder().parsedFiles().read(*bytes);
    if (!read) return notALoanFileText(read.error().message);
    const LoanFile& file = **read;
    if (!file.header.isOldLayout()) return std::nullopt;
    // An older layout must convert, or the work file would hold a loan that
    // no window can read.
    if (const auto converted = convertOldLayout(file); !converted) return fromUtf8(converted.error().message);
    return std::nullopt;
}

bool DocumentCommands::checkLoanFile(const QString& loanFile) {
    // The whole file is read, as the command line reads it, before anything is replaced.
    FileSystem& fs = window_.programFolder().fs();
    Result<std::string> read = fs.readFile(toPath(loanFile));
    // A device, a pipe, a folder or a file too large is refused as such.
    const bool refused = !read && fs.exists(toPath(loanFile));
    auto problem = refused ? std::optional<QString>(fromUtf8(read.error().message))
                   : read  ? loanFileProblem(std::move(read).value())
                           : notALoanFileText(read.error().message);  // names the file and the reason
    if (!problem) return true;
    // A file handed over by a later start or given on the command line is
    // not the one the user just chose: the message says which it is.
    if (!problem->contains(loanFile)) *problem += QStringLiteral("\nFile: '%1'").arg(loanFile);
    window_.platform().message(&window_, *problem, MessageButtons::Ok);
    return false;
}

bool DocumentCommands::copyIntoWorkFile(const QString& loanFile) {
    const Result<void> copied = window_.programFolder().openLoanFile(toPath(loanFile));
    if (!copied)
        window_.platform().message(
            &window_,
            QStringLiteral("The file '%1' could not be opened: %2").arg(loanFile, fromUtf8(copied.error().message)),
            MessageButtons::Ok);
    return copied.ok();
}

void DocumentCommands::refuseInvalidWorkFile() {
    window_.platform().message(&window_, kNotALoanFile, MessageButtons::Ok);
    ProgramFolder& folder = window_.programFolder();
    (void)folder.fs().remove(folder.listFile());
}

bool DocumentCommands::setDamagedWorkFileAside(const std::optional<std::string>& bytes, HeaderState headerState) {
    // No loan at all: nothing to check.
    if (headerState == HeaderState::Empty) return false;
    const auto problem = loanFileProblem(bytes);
    if (!problem) return false;
    keepDamagedWorkFileAside(*problem);
    return true;
}

void DocumentCommands::keepDamagedWorkFileAside(const QString& problem) {
    ProgramFolder& folder = window_.programFolder();
    // Kept rather than deleted, so that what it holds can still be recovered.
    const std::filesystem::path aside = damagedWorkFile(folder);
    const Result<void> kept = folder.fs().rename(folder.workFile(), aside);
    const QString what =
        kept ? QStringLiteral("The damaged work file is kept as '%1'; the program starts without a loan.")
                   .arg(fromPath(aside))
             : QStringLiteral("The damaged work file could not be set aside: %1").arg(fromUtf8(kept.error().message));
    window_.platform().message(&window_, problem + QStringLiteral("\n\n") + what, MessageButtons::Ok);
    // As for a work file whose header does not read: the next start names no loan file.
    (void)folder.fs().remove(folder.listFile());
}

void DocumentCommands::checkWorkFileShownAtStart(const LoanFile& shown) {
    const std::optional<std::string> bytes = window_.programFolder().readWorkFile();
    // Gone meanwhile (New): nothing is left to check.
    if (!bytes) return;
    const auto problem = loanFileProblem(bytes);
    if (!problem) {
        // The ends were read from the end of the file, the whole read stops at
        // its summary: with more after it, This Year shows the whole file's.
        const auto whole = window_.programFolder().parsedFiles().read(*bytes);
        if (whole && !sameOpening(shown, **whole)) callHook(window_.hooks().showThisYear);
        return;
    }
    // As after a start that found it damaged at once: no loan, and then the message.
    callHook(window_.hooks().closeYearViews);
    window_.setUpdatePending(false);
    clearLoan();
    keepDamagedWorkFileAside(*problem);
}

void DocumentCommands::endUndoHistory() {
    ProgramFolder& folder = window_.programFolder();
    if (folder.fs().exists(folder.undoFile())) (void)folder.fs().remove(folder.undoFile());
    window_.setUndoAvailable(false);
}

std::filesystem::path damagedWorkFile(const ProgramFolder& folder) {
    // A name no earlier damaged work file holds: "workfile.damaged", then
    // "workfile.damaged.2", ".3", ..., so that setting one aside never
    // replaces what an earlier start kept.
    const std::filesystem::path first = folder.folder() / "workfile.damaged";
    std::filesystem::path name = first;
    for (int copy = 2; folder.fs().exists(name); ++copy) name = first.string() + "." + std::to_string(copy);
    return name;
}

void DocumentCommands::open() {
    if (loanChanged() && offerToSaveChanges() != CommandOutcome::Done) return;
    const QString current = window_.panel()->loanFileName()->text();
    const QString chosen = window_.platform().openFileName(
        &window_, dialogRequest(QStringLiteral("Open"), current.isEmpty() ? QStringLiteral("*.qvr") : current));
    if (chosen.isEmpty()) return;
    openChosen(chosen);
}

void DocumentCommands::openFile(const QString& loanFile) {
    if (loanChanged() && offerToSaveChanges() != CommandOutcome::Done) return;
    openChosen(loanFile);
}

void DocumentCommands::openRecent(const QString& loanFile) {
    ProgramFolder& folder = window_.programFolder();
    if (folder.fs().exists(toPath(loanFile))) {
        openFile(loanFile);
        return;
    }
    window_.platform().message(
        &window_,
        QStringLiteral("The loan file '%1' no longer exists. It is taken off the list of recent files.").arg(loanFile),
        MessageButtons::Ok);
    (void)writeRecentFiles(folder, withoutRecentFile(readRecentFiles(folder), toUtf8(loanFile)));
}

void DocumentCommands::rememberRecent(const QString& loanFile) {
    if (loanFile.isEmpty()) return;
    ProgramFolder& folder = window_.programFolder();
    // A list that cannot be written only shows fewer entries: the loan and
    // the list file are not touched by it.
    (void)writeRecentFiles(folder, withRecentFile(readRecentFiles(folder), toUtf8(loanFile)));
}

void DocumentCommands::openChosen(const QString& chosen) {
    InputPanel& panel = *window_.panel();
    // The chosen file is checked before it replaces the work file, so that
    // an invalid one leaves the current loan whole.
    if (!checkLoanFile(chosen) || !copyIntoWorkFile(chosen)) return;
    // The opened loan starts a history of its own: the undo copy belonged to the loan it replaced.
    endUndoHistory();
    panel.loanFileName()->setText(chosen);
    callHook(window_.hooks().closeYearViews);
    callHook(window_.hooks().closeCharts);
    window_.setNewLoanAllowed(true);
    window_.disableYearButtons();
    if (window_.fillInputsFromHeader() != HeaderState::Valid) {
        refuseInvalidWorkFile();
        return;
    }
    window_.enableYearButtons();
    rememberInListFile({toUtf8(chosen), std::nullopt, std::nullopt});
    rememberRecent(chosen);
}

void DocumentCommands::rememberInListFile(const ListFileContent& content) {
    ProgramFolder& folder = window_.programFolder();
    const Result<void> written = folder.writeList(content);
    if (written) return;
    // Said now, so that the next start is not taken by surprise naming an
    // older loan file, which a Save would then overwrite.
    window_.platform().message(&window_,
                               QStringLiteral("The list file could not be written, so the next start will not "
                                              "remember the loan file '%1': %2")
                                   .arg(fromUtf8(content.loanFilePath), fromUtf8(written.error().message)),
                               MessageButtons::Ok);
}

bool DocumentCommands::exit() {
    const QString loanFile = window_.panel()->loanFileName()->text();
    if (timesDiffer(loanFile)) {
        const MessageAnswer answer =
            window_.platform().message(&window_, savePrompt(loanFile), MessageButtons::YesNoCancel, kPromptTitle);
        if (answer == MessageAnswer::Cancel || answer == MessageAnswer::Ok) return false;
        // A copy that fails keeps the program running, so that the loan is not lost.
        if (answer == MessageAnswer::Yes && copyWorkFileTo(loanFile) != CommandOutcome::Done) return false;
    }
    const QPoint position = positionTwips(window_);
    rememberInListFile({toUtf8(loanFile), position.x(), position.y()});
    return true;
}

}  // namespace quorvale
