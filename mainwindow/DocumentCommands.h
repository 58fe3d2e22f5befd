// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// New, Open, Save, Save As and Exit: the work file copied to and from loan
// files, with the change test and the save-changes prompts.

#include "engine/HeaderInputs.h"
#include "engine/LoanFile.h"
#include "engine/ProgramFolder.h"
#include "engine/Result.h"

#include <QString>
#include <filesystem>
#include <optional>
#include <string>

namespace quorvale {

class MDIForm1;
struct FileDialogRequest;

enum class CommandOutcome {
    Done,       // carried out (or nothing was needed)
    Cancelled,  // the user cancelled a prompt or a dialog
    Failed,     // a copy failed; the message has been shown
};

class ProgramFolder;
// Where a damaged work file is kept aside at start-up: "workfile.damaged",
// or the first of "workfile.damaged.2", ".3", ... that does not exist yet.
std::filesystem::path damagedWorkFile(const ProgramFolder& folder);

class DocumentCommands {
public:
    explicit DocumentCommands(MDIForm1& window) : window_(window) {}

    void newDocument();
    void open();
    // Open without the dialog, for a file named from outside (a second start
    // of the program): the save prompt, then the file as Open takes it.
    void openFile(const QString& loanFile);
    // A recent file chosen in the File menu: opened as openFile does, or,
    // when it no longer exists, said so and taken off the recent files.
    void openRecent(const QString& loanFile);
    // The loan file the window now shows goes to the top of the recent files.
    void rememberRecent(const QString& loanFile);
    CommandOutcome save();
    CommandOutcome saveAs();
    // Export Schedule: the work file's schedule as CSV, to a file the user
    // chooses (the loan's name with ".csv" suggested), written atomically.
    CommandOutcome exportSchedule();
    // The close request: true when the program may end (the list file then
    // holds the loan file and the window position).
    bool exit();
    // Exit's last step alone: the list file names the loan file with its
    // stamp and holds the window position. With `inABox` a failure is shown
    // in a message box, else (the program is ending on a signal, maybe with
    // the session) on standard error.
    void rememberOnExit(bool inABox = true);

    // Both files have a modification time and the two differ.
    bool timesDiffer(const QString& loanFile) const;
    // The work file changed since it was copied from or to `loanFile`: its
    // time is no longer the loan file's stamped one (or, with no stamp, the
    // loan file's time). A change made to the loan file by another program
    // is no change of the window's loan.
    bool workFileChanged(const QString& loanFile) const;
    // The change test of New and Open: Undo available, or the work file changed.
    bool loanChanged() const;
    // The loan file the window names holds what neither the window read nor
    // wrote there: another program changed it since.
    bool changedByAnotherProgram(const QString& loanFile) const;
    // The save-changes prompt of New and Open, for the loan file the main
    // window shows. Cancelled and Failed end the command.
    CommandOutcome offerToSaveChanges();
    // The save-changes prompt (Yes, No, Cancel): with `named`, it names
    // `loanFile` and Yes copies the work file there; without, Yes runs Save As
    // and the command goes on whether or not a file was chosen.
    CommandOutcome offerToSave(const QString& loanFile, bool named);
    // Whether a save may write over a change that another program made to the
    // loan file since it was opened: only once the user chose Overwrite.
    enum class ChangeElsewhere { Keep, Overwrite };
    // Copies the work file over `loanFile`, keeping its time, under the
    // file's lock, and stamps it; a failure is shown with the file and the reason.
    CommandOutcome copyWorkFileTo(const QString& loanFile, ChangeElsewhere changeElsewhere);
    // A save to the loan file the window names: when another program changed
    // it since, the user chooses to overwrite it, save under another name
    // (Save As) or cancel.
    CommandOutcome saveNamed(const QString& loanFile);
    // Save, Save As and a saving prompt: Undo is no longer available.
    void markSaved();

    // Whether the bytes can be taken over as the current loan (the whole file
    // is read, and an older layout must convert), or what keeps them from it.
    Result<void> checkLoanBytes(const std::optional<std::string>& bytes);
    // A file that Open or a start-up argument may take over: a loan file that
    // reads to its end, and, in the older layout, one that converts. Otherwise
    // the message is shown and the answer is false.
    bool checkLoanFile(const QString& loanFile);
    // Copies a checked loan file over the work file, keeping its time, and
    // ends the undo history of the loan it replaced; a failure is shown with
    // the file and the reason, and the answer is false.
    bool copyIntoWorkFile(const QString& loanFile);
    // Open and a start-up argument: a checked loan file becomes the work
    // file, stamped, with its undo history ended. The list file names no loan
    // file while the work file changes hands, so that an end in between (a
    // kill, a crash) leaves the loan unnamed, never under the file it came
    // from. False, with the message shown, when the file is refused.
    bool takeOver(const QString& loanFile);
    // Start-up: the list file's stamp says the work file was copied from or
    // to the loan file and has not changed since, yet its text is another:
    // the loan does not belong to that file. The message says so; true when so.
    // Takes the work file's bytes, read once by the caller.
    bool workFileDisowns(const ListFileContent& list, const std::optional<std::string>& workBytes);
    // The loan no longer belongs to the file it names: no name, no stamp, so Save asks where.
    void forgetLoanFile();
    // Writes the list file; a failure is shown once, with the file and the reason.
    void rememberInListFile(const ListFileContent& content);
    // The work file's header does not read: the message is shown and the list
    // file removed, so that the next start does not name the file again.
    void refuseInvalidWorkFile();
    // Start-up: a work file that does not read to its end is renamed to
    // damagedWorkFile() (never deleted or replaced) and the user told once; true when so.
    // Takes the work file's bytes and the state of their header, read once at start.
    bool setDamagedWorkFileAside(const std::optional<std::string>& bytes, HeaderState headerState);
    // After the first paint of a start that showed This Year from the ends of
    // the work file (`shown`): the whole file is checked, and a damaged one set
    // aside as above, the window then holding no loan. Takes the work file's
    // bytes as they are now (nothing when it is gone).
    void checkWorkFileShownAtStart(const LoanFile& shown, const std::optional<std::string>& bytes);

    static FileDialogRequest dialogRequest(const QString& title, const QString& selectedFile);
    static QString savePrompt(const QString& loanFile);
    // The file Export Schedule suggests: the loan's description, else the
    // loan file's name, else "Schedule", with ".csv", in the loan file's folder.
    static QString suggestedExportFile(const QString& loanName, const QString& loanFile);

private:
    CommandOutcome saveTo(const QString& loanFile, ChangeElsewhere changeElsewhere = ChangeElsewhere::Keep);
    // New and a damaged work file: no loan file, empty inputs, the year buttons off.
    void clearLoan();
    // Renames the damaged work file aside, tells the user why and removes the list file.
    void keepDamagedWorkFileAside(const QString& problem);
    // Open's steps after the file is chosen.
    void openChosen(const QString& chosen);

    MDIForm1& window_;
};

}  // namespace quorvale
