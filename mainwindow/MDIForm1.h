// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window "Quorvale 98": toolbar and status bar, the input panel with
// the year buttons, and the area in which the child windows open.

#include "engine/HeaderInputs.h"
#include "engine/LocaleRules.h"
#include "engine/ProgramFolder.h"
#include "mainwindow/CommandActions.h"
#include "ui/CommandState.h"
#include "ui/LoanSession.h"
#include "ui/MainWindowAccess.h"
#include "ui/Platform.h"
#include "ui/WindowOpeners.h"

#include <QList>
#include <QMainWindow>
#include <exception>
#include <functional>
#include <memory>

class QMdiArea;
class QToolBar;

namespace quorvale {

class DocumentCommands;
class InputPanel;
class StatusPanels;

// The fixed outer size of the main window, in twips.
inline constexpr int kMainWindowWidthTwips = 9600;
inline constexpr int kMainWindowHeightTwips = 7200;

// A menu entry or toolbar button and the window command it runs.
struct WindowCommandAction {
    QAction* action;
    WindowCommand command;
};

class MDIForm1 : public QMainWindow, public MainWindowAccess {
    Q_OBJECT
public:
    // `platform` and `folder` must outlive the window. The window is built
    // with its initial contents; runStartUp() then loads the current loan.
    MDIForm1(Platform& platform, ProgramFolder& folder, LocaleRules locale = {}, QWidget* parent = nullptr);
    ~MDIForm1() override;

    // Who opens the windows of higher layers, by command; a command with
    // nothing registered does nothing.
    WindowOpeners& openers() { return openers_; }
    const WindowOpeners& openers() const { return openers_; }
    // The action table: each action that runs a window command, with its command.
    QList<WindowCommandAction> windowCommandActions() const;

    // Start-up: list file, window position, command-line loan file, inputs,
    // year buttons and This Year. `loanFileArgument` is the whole argument
    // (empty when there is none).
    void runStartUp(const QString& loanFileArgument = {});

    // The commands of the menus and the toolbar.
    void newLoanCalculation();
    // "Lender Rules…": the dialog that chooses the rules of the next New Loan Calculation.
    void showLenderRules();
    const LenderRules& lenderRules() const { return lenderRules_; }
    void newDocument();
    void openDocument();
    void saveDocument();
    void saveDocumentAs();
    void exportSchedule();
    // Help > Use System Colours.
    void chooseSystemColours(bool on);
    // A second start of the program on this folder handed over its command
    // line: the window comes to the front and opens `loanFile` as Open does,
    // save prompt first (an empty path only brings the window forward).
    void openHandedOverFile(const QString& loanFile);
    // The File menu's recent-file entries, from the program folder's list of
    // them (also whenever the menu opens); `index` 0 is the newest.
    void refreshRecentFiles();
    void openRecentFile(std::size_t index);
    // A signal (SIGTERM, SIGHUP, SIGINT) asked the program to end: the list
    // file is written as Exit writes it, but nothing is asked and nothing is
    // saved to a loan file. The caller then ends the event loop.
    void endWithoutPrompt();

    // The loan file as the work file was last copied from or to it (Open,
    // Save, Save As, a start-up argument, or the list file at start): what
    // tells a change that another program made to the file since.
    const std::optional<FileStamp>& loanFileStamp() const;
    void setLoanFileStamp(const std::optional<FileStamp>& stamp);

    // FillInputsFromHeader: loads the inputs from the work file's header and
    // converts a work file of the older layout. Empty or invalid change nothing.
    HeaderState fillInputsFromHeader();
    // The same with a header already read from the work file as it is now.
    HeaderState fillInputsFromHeader(const HeaderInputs& header);

    InputPanel* panel() const { return panel_; }
    StatusPanels* statusPanels() const { return status_; }
    QToolBar* toolbar() const { return toolbar_; }
    // The action behind a toolbar key ("NewLoan"), or null.
    QAction* toolbarAction(const QString& key) const;

    // The command states as the facts stand now.
    CommandState commandState() const override;
    bool undoAvailable() const { return commandState().undoAvailable; }
    bool updatePending() const { return commandState().updatePending; }
    bool newLoanAllowed() const { return commandState().newLoanAllowed; }

    // --- MainWindowAccess ---
    Platform& platform() override { return platform_; }
    LoanSession& session() override { return *session_; }
    const LocaleRules& locale() const override { return locale_; }
    void showStatusMessage(const QString& text) override;
    QWidget* mainWidget() override { return this; }
    QMdiArea* childArea() override { return childArea_; }
    QPrinter& printer() override;
    MainInputs inputs() const override;
    QString yearOrMonthCaption() const override;
    int termCount() const override;
    void selectLoanType(LoanKind kind) override;
    void reloadInputsFromWorkFile() override;
    void enableYearButtons() override;
    // Sets the enabled state of every command's controls from the facts.
    void updateActions() override;
    bool loanLoaded() const override;
    void disableYearButtons() override;
    void setInputsFromHeader(const HeaderInputs& header) override;
    QAction* undoAction() override { return actions_.mUndo; }
    QAction* updateAction() override { return actions_.mUpdate; }

signals:
    // Exit has run to its end: the program ends (app/main.cpp quits on it,
    // also when separate windows are still open).
    void exitAccepted();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs a command of a menu entry, a toolbar button or a click: a failure
    // it throws ends the command, not the program, and is shown in a message.
    void runCommand(const std::function<void()>& command);
    void runWindowCommand(WindowCommand command);
    void buildWindow();
    QWidget* buildTopStrip();
    void connectCommands();
    void keepFixedSize();

    Platform& platform_;
    LoanSession* session_;
    ProgramFolder& folder_;
    LocaleRules locale_;
    WindowOpeners openers_;
    CommandActions actions_;
    LenderRules lenderRules_;  // for the next New Loan Calculation; exact until chosen
    std::optional<FileStamp> loanFileStamp_;
    QToolBar* toolbar_ = nullptr;
    StatusPanels* status_ = nullptr;
    InputPanel* panel_ = nullptr;
    QMdiArea* childArea_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<DocumentCommands> documents_;
};

}  // namespace quorvale
