// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/DocumentCommands.h"

#include "engine/Convert.h"
#include "engine/FileLock.h"
#include "engine/LoanFile.h"
#include "engine/RecentFiles.h"
#include "engine/ScheduleCsv.h"
#include "mainwindow/InputPanel.h"
#include "mainwindow/MDIForm1.h"
#include "ui/BusyPointer.h"
#include "ui/Conversions.h"
#include "ui/MessageTexts.h"
#include "ui/Twips.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <iostream>
#include <variant>

namespace quorvale {

namespace {

const QString kPromptTitle = QStringLiteral("Quorvale");
const QString kNothingToExport =
    QStringLiteral("There is no loan schedule to export. Compute a new loan or open a loan file first.");

const QString kChangedElsewhere = QStringLiteral(
    "The file '%1' was changed by another program since it was opened.\n\n"
    "Overwrite it with the loan shown here, save the loan under another name, or cancel?");
const QString kNotThisFilesLoan = QStringLiteral(
    "The loan in the work file is not the one last opened from or saved to '%1', so it is shown "
    "without a file name: Save asks where to save it.");

// Where the window stands in the list file: Exit's, or the one kept there.
ListFileContent listEntry(const QString& loanFile, const std::optional<FileStamp>& stamp, std::optional<double> left,
                          std::optional<double> top) {
    return ListFileContent{toUtf8(loanFile), left, top, stamp};
}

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

bool DocumentCommands::workFileChanged(const QString& loanFile) const {
    if (loanFile.isEmpty()) return false;
    const std::optional<FileStamp>& stamp = window_.loanFileStamp();
    if (!stamp) return timesDiffer(loanFile);
    const auto work = identityOf(window_.programFolder().workFile());
    return work && work->modifiedNs != stamp->identity.modifiedNs;
}

bool DocumentCommands::loanChanged() const {
    return window_.session().undoAvailable() || workFileChanged(window_.panel()->loanFileName()->text());
}

bool DocumentCommands::changedByAnotherProgram(const QString& loanFile) const {
    const std::optional<FileStamp>& stamp = window_.loanFileStamp();
    if (!stamp || loanFile.isEmpty() || loanFile != window_.panel()->loanFileName()->text()) return false;
    ProgramFolder& folder = window_.programFolder();
    const std::filesystem::path file = toPath(loanFile);
    // A file that is gone is written anew.
    if (!folder.fs().exists(file) || stillHolds(folder.fs(), file, *stamp)) return false;
    // The work file's own bytes are no loss (a save whose list write was cut short).
    const auto now = folder.fs().readAll(file);
    return !now || *now != folder.readWorkFile();
}

void DocumentCommands::markSaved() { window_.session().markSaved(); }

CommandOutcome DocumentCommands::copyWorkFileTo(const QString& loanFile, ChangeElsewhere changeElsewhere) {
    ProgramFolder& folder = window_.programFolder();
    const std::filesystem::path file = toPath(loanFile);
    std::optional<FileStamp> stamp;
    const Result<void> copied = whileBusy(window_.platform(), [&]() -> Result<void> {
        // Under the file's lock, which quorvale-cli takes too: the stamp is
        // of the bytes written, before anybody else may change them.
        if (const auto refused = fileToReplace(file); !refused) return refused.error();
        const auto lock = FileLock::acquire(file, kLockPatience, "Quorvale");
        if (!lock) return lock.error();
        // Asked before the lock was taken: a writer that held it meanwhile may
        // have changed the file since.
        if (changeElsewhere == ChangeElsewhere::Keep && changedByAnotherProgram(loanFile))
            return failure(
                "another program changed it just now, so nothing was written. "
                "Save again to choose whether to overwrite its change.");
        Result<void> st = folder.saveWorkFileTo(file);
        if (st) {
            const auto written = folder.fs().readAll(file);
            if (written) stamp = stampOf(file, *written);
        }
        return st;
    });
    if (copied) {
        window_.setLoanFileStamp(stamp);
        return CommandOutcome::Done;
    }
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
    return saveNamed(loanFile);
}

CommandOutcome DocumentCommands::saveNamed(const QString& loanFile) {
    if (changedByAnotherProgram(loanFile)) {
        const MessageAnswer answer = window_.platform().message(&window_, kChangedElsewhere.arg(loanFile),
                                                                MessageButtons::OverwriteSaveAsCancel, kPromptTitle);
        if (answer == MessageAnswer::No) return saveAs();
        if (answer != MessageAnswer::Yes) return CommandOutcome::Cancelled;
        return saveTo(loanFile, ChangeElsewhere::Overwrite);
    }
    return saveTo(loanFile);
}

CommandOutcome DocumentCommands::saveTo(const QString& loanFile, ChangeElsewhere changeElsewhere) {
    const bool elsewhere = loanFile != window_.panel()->loanFileName()->text();
    // The window's place is kept through both writes of the list file.
    const ListFileContent kept = window_.programFolder().readList();
    // Save As: the list file names no loan file until the new one is written,
    // so that an end in between does not leave the loan under the old name.
    if (elsewhere) rememberInListFile(listEntry({}, std::nullopt, kept.left, kept.top));
    if (copyWorkFileTo(loanFile, changeElsewhere) != CommandOutcome::Done) {
        if (elsewhere) rememberOnExit();  // the old name again, as before
        return CommandOutcome::Failed;
    }
    window_.panel()->loanFileName()->setText(loanFile);
    rememberRecent(loanFile);
    markSaved();
    rememberInListFile(listEntry(loanFile, window_.loanFileStamp(), kept.left, kept.top));
    return CommandOutcome::Done;
}

CommandOutcome DocumentCommands::save() {
    QString loanFile = window_.panel()->loanFileName()->text();
    if (loanFile.isEmpty()) {
        loanFile = window_.platform().saveFileName(&window_, dialogRequest(QStringLiteral("Save"), loanFile));
        if (loanFile.isEmpty()) return CommandOutcome::Cancelled;
        return saveTo(loanFile);
    }
    return saveNamed(loanFile);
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
    if (loanChanged() && offerToSaveChanges() != CommandOutcome::Done) return;
    // The work file goes first: one left behind would bring the loan back at
    // the next start, so the inputs stay as they are when it cannot go.
    const Result<void> deleted =
        window_.session().change(WorkFileChange::New, [](ProgramFolder& folder) { return folder.deleteWorkFile(); });
    if (!deleted) {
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
    window_.setLoanFileStamp(std::nullopt);
    panel.selectLoanType(LoanKind::Fixed);
    panel.term()->clear();
    window_.disableYearButtons();
    panel.loanFileName()->clear();
    panel.loanName()->clear();
    panel.amount()->clear();
    panel.rate()->clear();
    panel.putTodayInStartDate();
}

Result<void> DocumentCommands::checkLoanBytes(const std::optional<std::string>& bytes) {
    if (!bytes) return failure(toUtf8(notALoanFileText("The file cannot be read.")));
    // Through the folder's cache: the work file checked here is shown next.
    const auto read = window_.programFolder().parsedFiles().read(*bytes);
    if (!read) return failure(toUtf8(notALoanFileText(read.error().message)));
    const LoanFile& file = **read;
    if (!file.header.isOldLayout()) return {};
    // An older layout must convert, or the work file would hold a loan that
    // no window can read.
    if (const auto converted = convertOldLayout(file); !converted) return converted.error();
    return {};
}

bool DocumentCommands::checkLoanFile(const QString& loanFile) {
    // The whole file is read, as the command line reads it, before anything is replaced.
    FileSystem& fs = window_.programFolder().fs();
    Result<std::string> read = fs.readFile(toPath(loanFile));
    // A device, a pipe, a folder or a file too large is refused as such.
    const bool refused = !read && fs.exists(toPath(loanFile));
    const Result<void> checked =
        refused ? Result<void>(read.error())
        : read  ? checkLoanBytes(std::move(read).value())
                : failure(toUtf8(notALoanFileText(read.error().message)));  // names the file and the reason
    if (checked) return true;
    QString problem = fromUtf8(checked.error().message);
    // A file handed over by a later start or given on the command line is
    // not the one the user just chose: the message says which it is.
    if (!problem.contains(loanFile)) problem += QStringLiteral("\nFile: '%1'").arg(loanFile);
    window_.platform().message(&window_, problem, MessageButtons::Ok);
    return false;
}

bool DocumentCommands::copyIntoWorkFile(const QString& loanFile) {
    const Result<void> copied = window_.session().change(WorkFileChange::Open, [&](ProgramFolder& folder) {
        Result<void> opened = folder.openLoanFile(toPath(loanFile));
        // The opened loan starts a history of its own: the undo copy belonged to the loan it replaced.
        if (opened && folder.fs().exists(folder.undoFile())) (void)folder.fs().remove(folder.undoFile());
        return opened;
    });
    if (!copied)
        window_.platform().message(
            &window_,
            QStringLiteral("The file '%1' could not be opened: %2").arg(loanFile, fromUtf8(copied.error().message)),
            MessageButtons::Ok);
    return copied.ok();
}

bool DocumentCommands::takeOver(const QString& loanFile) {
    if (!checkLoanFile(loanFile)) return false;
    const std::filesystem::path file = toPath(loanFile);
    // The identity before the copy: a change after it is told by the bytes.
    const auto before = identityOf(file);
    ProgramFolder& folder = window_.programFolder();
    const ListFileContent kept = folder.readList();
    if (const Result<void> cleared = folder.writeList(listEntry({}, std::nullopt, kept.left, kept.top)); !cleared) {
        window_.platform().message(
            &window_,
            QStringLiteral("The file '%1' could not be opened: the list file cannot be written: %2")
                .arg(loanFile, fromUtf8(cleared.error().message)),
            MessageButtons::Ok);
        return false;
    }
    if (!copyIntoWorkFile(loanFile)) {
        (void)folder.writeList(kept);  // the loan and its name stay as they were
        return false;
    }
    const auto copied = folder.readWorkFile();
    window_.setLoanFileStamp(before && copied ? std::optional(FileStamp{*before, textHash(*copied)}) : std::nullopt);
    return true;
}

bool DocumentCommands::workFileDisowns(const ListFileContent& list, const std::optional<std::string>& workBytes) {
    if (list.loanFilePath.empty() || !list.loanFileStamp) return false;
    const auto work = identityOf(window_.programFolder().workFile());
    if (!work || work->modifiedNs != list.loanFileStamp->identity.modifiedNs) return false;
    if (!workBytes || textHash(*workBytes) == list.loanFileStamp->hash) return false;
    window_.platform().message(&window_, kNotThisFilesLoan.arg(fromUtf8(list.loanFilePath)), MessageButtons::Ok);
    return true;
}

void DocumentCommands::forgetLoanFile() {
    window_.panel()->loanFileName()->clear();
    window_.setLoanFileStamp(std::nullopt);
}

void DocumentCommands::refuseInvalidWorkFile() {
    window_.platform().message(&window_, kNotALoanFileText, MessageButtons::Ok);
    ProgramFolder& folder = window_.programFolder();
    (void)folder.fs().remove(folder.listFile());
}

bool DocumentCommands::setDamagedWorkFileAside(const std::optional<std::string>& bytes, HeaderState headerState) {
    // No loan at all: nothing to check.
    if (headerState == HeaderState::Empty) return false;
    const Result<void> checked = checkLoanBytes(bytes);
    if (checked) return false;
    keepDamagedWorkFileAside(fromUtf8(checked.error().message));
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

void DocumentCommands::checkWorkFileShownAtStart(const LoanFile& shown, const std::optional<std::string>& bytes) {
    // Gone meanwhile (New): nothing is left to check.
    if (!bytes) return;
    const Result<void> checked = checkLoanBytes(bytes);
    if (checked) {
        // The ends were read from the end of the file, the whole read stops at
        // its summary: with more after it, This Year shows the whole file's.
        const auto whole = window_.programFolder().parsedFiles().read(*bytes);
        if (whole && !sameOpening(shown, **whole)) window_.openers().run(WindowCommand::ThisYear);
        return;
    }
    // As after a start that found it damaged at once: no loan, and then the message.
    (void)window_.session().change(WorkFileChange::SetAside, [&](ProgramFolder&) {
        clearLoan();
        keepDamagedWorkFileAside(fromUtf8(checked.error().message));
        return Result<void>{};
    });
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
    // The opened loan starts a history of its own: the undo copy belonged to the loan it replaced.
    if (!takeOver(chosen)) return;
    panel.loanFileName()->setText(chosen);
    window_.disableYearButtons();
    if (window_.fillInputsFromHeader() != HeaderState::Valid) {
        refuseInvalidWorkFile();
        return;
    }
    window_.enableYearButtons();
    rememberInListFile(listEntry(chosen, window_.loanFileStamp(), std::nullopt, std::nullopt));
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
    if (workFileChanged(loanFile)) {
        const MessageAnswer answer =
            window_.platform().message(&window_, savePrompt(loanFile), MessageButtons::YesNoCancel, kPromptTitle);
        if (answer == MessageAnswer::Cancel || answer == MessageAnswer::Ok) return false;
        // A save that fails or is cancelled keeps the program running, so that the loan is not lost.
        if (answer == MessageAnswer::Yes && saveNamed(loanFile) != CommandOutcome::Done) return false;
    }
    rememberOnExit();
    return true;
}

void DocumentCommands::rememberOnExit(bool inABox) {
    const QPoint position = positionTwips(window_);
    const ListFileContent entry =
        listEntry(window_.panel()->loanFileName()->text(), window_.loanFileStamp(), position.x(), position.y());
    if (inABox) {
        rememberInListFile(entry);
        return;
    }
    if (const Result<void> written = window_.programFolder().writeList(entry); !written)
        std::cerr << "quorvale: the list file could not be written: " << written.error().message << "\n";
}

}  // namespace quorvale
