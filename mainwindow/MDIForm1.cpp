// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/MDIForm1.h"

#include "engine/Convert.h"
#include "engine/DisplaySettings.h"
#include "engine/RecentFiles.h"
#include "mainwindow/DocumentCommands.h"
#include "mainwindow/InputPanel.h"
#include "mainwindow/LenderRulesDialog.h"
#include "mainwindow/NewLoanCommand.h"
#include "mainwindow/PanelFocus.h"
#include "mainwindow/StartUp.h"
#include "mainwindow/StatusPanels.h"
#include "render/PageSize.h"
#include "ui/Colours.h"
#include "ui/CommandRunner.h"
#include "ui/Conversions.h"
#include "ui/Fonts.h"
#include "ui/ToolbarIcons.h"
#include "ui/Twips.h"
#include "ui/YearWindows.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <exception>

namespace quorvale {

namespace {

// The menu shortcuts (Ctrl+U and Ctrl+Z Undo, Ctrl+T Update) win over the
// editing keys of the text boxes inside the main window and its child
// windows; only Select All (Ctrl+A, else Save As) stays with a text box.
class MenuShortcutsFirst : public QObject {
public:
    // The window is also the QObject parent, so the filter is deleted with it, and Qt drops a
    // deleted filter from the application by itself.
    explicit MenuShortcutsFirst(QMainWindow* window) : QObject(window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || widget->window() != window_) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!isMenuShortcut(*key)) return false;
        if (key->matches(QKeySequence::SelectAll) && isTextBox(widget)) return false;
        event->ignore();  // not taken by the text box: the shortcut runs
        return true;
    }

private:
    bool isMenuShortcut(const QKeyEvent& key) const {
        const QKeySequence pressed(key.keyCombination());
        for (const QAction* action : window_->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
            if (action->shortcuts().contains(pressed)) return true;
        return false;
    }

    static bool isTextBox(const QWidget* widget) {
        return qobject_cast<const QLineEdit*>(widget) != nullptr ||
               qobject_cast<const QPlainTextEdit*>(widget) != nullptr ||
               qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
    }

    QMainWindow* window_;
};

}  // namespace

MDIForm1::MDIForm1(Platform& platform, ProgramFolder& folder, LocaleRules locale, QWidget* parent)
    : QMainWindow(parent),
      platform_(platform),
      session_(new LoanSession(folder, this)),
      folder_(folder),
      locale_(std::move(locale)) {
    installFontSubstitutes();
    useVisibleFocusFrames();
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("Quorvale 98"));
    setWindowIcon(applicationIcon());
    documents_ = std::make_unique<DocumentCommands>(*this);
    buildWindow();
    connectCommands();
    connect(session_, &LoanSession::changed, this, &MDIForm1::updateActions);
    updateActions();
    keepFixedSize();
    // The first control of the focus order, with the frame that a focus given by the keyboard shows.
    panel_->loanType()->setFocus(Qt::TabFocusReason);
    new PanelFocus(*this, *panel_, *childArea_);
    qApp->installEventFilter(new MenuShortcutsFirst(this));
}

// Defined here, where DocumentCommands is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
MDIForm1::~MDIForm1() = default;

void MDIForm1::buildWindow() {
    // The actions come first because the menus and the toolbar are both built from this one set,
    // so enabling or disabling an action shows in both places.
    actions_ = createCommandActions(this);
    buildMenus(menuBar(), actions_);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Client"));
    auto* strips = new QVBoxLayout(central);
    strips->setContentsMargins(0, 0, 0, 0);
    strips->setSpacing(0);
    strips->addWidget(buildTopStrip());
    panel_ = new InputPanel(platform_, locale_, central);
    strips->addWidget(panel_);

    childArea_ = new QMdiArea(central);
    childArea_->setObjectName(QStringLiteral("ChildArea"));
    childArea_->setBackground(Qt::white);
    childArea_->setFrameShape(QFrame::NoFrame);
    // Closing a child window brings back the one that was active before it.
    childArea_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    childArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    childArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Mouse events on the empty area arrive at the viewport, not at the QMdiArea itself, so the
    // filter has to be installed there.
    childArea_->viewport()->installEventFilter(this);
    // Stretch 1 gives the child area all the height that the strip and the panel leave over.
    strips->addWidget(childArea_, 1);
    setCentralWidget(central);
}

QWidget* MDIForm1::buildTopStrip() {
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("TopStrip"));
    strip->setFixedHeight(twips(420));
    toolbar_ = buildToolbar(strip, actions_);
    // Positions are set by hand, without a layout: the toolbar ends at 7365 twips, the panels
    // start at 7440 and end at 9495, inside the window width of 9600.
    toolbar_->setGeometry(0, 0, twips(7365), twips(390));
    status_ = new StatusPanels(platform_, locale_, strip);
    status_->setGeometry(twips(7440), twips(15), twips(2055), twips(330));
    status_->refresh();
    return strip;
}

void MDIForm1::connectCommands() {
    const CommandActions& a = actions_;
    auto command = [this](QAction* action, void (MDIForm1::*member)()) {
        connect(action, &QAction::triggered, this,
                [this, member] { runCommand([this, member] { (this->*member)(); }); });
    };
    command(a.mNew, &MDIForm1::newDocument);
    command(a.mOpen, &MDIForm1::openDocument);
    command(a.mSave, &MDIForm1::saveDocument);
    command(a.mSaveAs, &MDIForm1::saveDocumentAs);
    command(a.mExportSchedule, &MDIForm1::exportSchedule);
    connect(a.mExit, &QAction::triggered, this, &MDIForm1::close);
    for (std::size_t i = 0; i < a.mRecentFiles.size(); ++i)
        connect(a.mRecentFiles[i], &QAction::triggered, this,
                [this, i] { runCommand([this, i] { openRecentFile(i); }); });
    if (auto* file = menuBar()->findChild<QMenu*>(QStringLiteral("MFile")))
        connect(file, &QMenu::aboutToShow, this, &MDIForm1::refreshRecentFiles);
    command(a.mNewLoan, &MDIForm1::newLoanCalculation);
    command(a.mLenderRules, &MDIForm1::showLenderRules);

    for (const WindowCommandAction& entry : windowCommandActions())
        connect(entry.action, &QAction::triggered, this,
                [this, command = entry.command] { runWindowCommand(command); });
    a.mSystemColours->setChecked(systemColoursInUse());
    connect(a.mSystemColours, &QAction::toggled, this,
            [this](bool on) { runCommand([this, on] { chooseSystemColours(on); }); });

    // The commands on the loaded schedule follow year button 1, which is
    // enabled exactly while a loan is loaded.
    connect(panel_, &InputPanel::yearButtonClicked, this, [this](int year) {
        runCommand([this, year] {
            if (YearWindows* years = openers_.yearWindows()) years->showYear(year);
        });
    });
    connect(panel_, &InputPanel::loanFileCaptionClicked, this, [this] { runCommand([this] { openDocument(); }); });
    connect(panel_, &InputPanel::statusMessage, this, &MDIForm1::showStatusMessage);
    connect(status_, &StatusPanels::panelClicked, this, [this](const QString& key) {
        if (key == QStringLiteral("Date")) panel_->putTodayInStartDate();
    });
}

QList<WindowCommandAction> MDIForm1::windowCommandActions() const {
    const CommandActions& a = actions_;
    return {
        {a.mPrintSetup, WindowCommand::PrinterSetup},
        {a.mPrint, WindowCommand::Print},
        {a.mUpdate, WindowCommand::Update},
        {a.mUndo, WindowCommand::Undo},
        {a.mLoanCal, WindowCommand::LoanCalculator},
        {a.mPrequalifier, WindowCommand::Prequalifier},
        {a.mMortgageChart, WindowCommand::MortgageChart},
        {a.mSummaryChart, WindowCommand::SummaryChart},
        {a.rebuildMortgageChart, WindowCommand::RebuildMortgageChart},
        {a.rebuildSummaryChart, WindowCommand::RebuildSummaryChart},
        {a.mExtraPlan, WindowCommand::ExtraPaymentPlan},
        {a.mCheckStatement, WindowCommand::StatementCheck},
        {a.mYearlyTotals, WindowCommand::YearlyTotals},
        {a.mCompare, WindowCommand::CompareOptions},
        {a.mThisYear, WindowCommand::ThisYear},
        {a.thisYearButton, WindowCommand::ThisYear},
        {a.mInstruction, WindowCommand::Instruction},
        {a.mDisclaimer, WindowCommand::Disclaimer},
        {a.mWebSite, WindowCommand::WebSite},
        {a.webSiteButton, WindowCommand::WebSite},
        {a.mReadme, WindowCommand::Readme},
        {a.mAbout, WindowCommand::About},
    };
}

void MDIForm1::showStatusMessage(const QString& text) { status_->showMessage(text); }

QAction* MDIForm1::toolbarAction(const QString& key) const {
    for (const ToolbarButton& button : toolbarButtons(actions_))
        if (button.key == key) return button.action;
    return nullptr;
}

// ---- commands ----------------------------------------------------------------

void MDIForm1::runCommand(const std::function<void()>& command) { quorvale::runCommand(platform_, this, command); }

void MDIForm1::runWindowCommand(WindowCommand command) {
    runCommand([this, command] { openers_.run(command); });
}

void MDIForm1::runStartUp(const QString& loanFileArgument) {
    StartUp(*this).run(loanFileArgument);
    refreshRecentFiles();
}

// The desktop's colours or the fixed ones, for the open windows at once and
// remembered beside the list file for the next start.
void MDIForm1::chooseSystemColours(bool on) {
    useSystemColours(on);
    if (const auto saved = saveDisplaySettings(folder_, DisplaySettings{on}); !saved)
        platform_.message(this, fromUtf8(saved.error().message), MessageButtons::Ok);
}

void MDIForm1::newLoanCalculation() { NewLoanCommand(*this).run(); }

void MDIForm1::showLenderRules() {
    auto* dialog = new LenderRulesDialog(lenderRules_, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        lenderRules_ = dialog->rules();
        showStatusMessage(QStringLiteral("Lender rules for the next New Loan Calculation: ") +
                          fromUtf8(rulesSummary(lenderRules_)));
    });
    dialog->open();
}
void MDIForm1::newDocument() { documents_->newDocument(); }
void MDIForm1::openDocument() { documents_->open(); }
void MDIForm1::saveDocument() { documents_->save(); }
void MDIForm1::saveDocumentAs() { documents_->saveAs(); }
void MDIForm1::exportSchedule() { documents_->exportSchedule(); }

void MDIForm1::openHandedOverFile(const QString& loanFile) {
    // The window is restored and brought forward before the file is opened, so that a save prompt
    // appears over a visible window.
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
    if (!loanFile.isEmpty()) documents_->openFile(loanFile);
}

void MDIForm1::refreshRecentFiles() {
    const RecentFiles files = readRecentFiles(folder_);
    for (std::size_t i = 0; i < actions_.mRecentFiles.size(); ++i) {
        QAction* entry = actions_.mRecentFiles[i];
        const QString path = i < files.size() ? fromUtf8(files[i]) : QString();
        entry->setText(path.isEmpty() ? QString() : recentFileCaption(i + 1, path));
        entry->setData(path);
        entry->setStatusTip(path);
        entry->setVisible(!path.isEmpty());
    }
    actions_.recentFilesSeparator->setVisible(!files.empty());
}

void MDIForm1::openRecentFile(std::size_t index) {
    if (index >= actions_.mRecentFiles.size()) return;
    const QString path = actions_.mRecentFiles[index]->data().toString();
    if (!path.isEmpty()) documents_->openRecent(path);
    refreshRecentFiles();
}

void MDIForm1::endWithoutPrompt() { documents_->rememberOnExit(false); }

const std::optional<FileStamp>& MDIForm1::loanFileStamp() const { return loanFileStamp_; }
void MDIForm1::setLoanFileStamp(const std::optional<FileStamp>& stamp) { loanFileStamp_ = stamp; }

HeaderState MDIForm1::fillInputsFromHeader() {
    return fillInputsFromHeader(readHeaderInputs(folder_.readWorkFile(), locale_));
}

HeaderState MDIForm1::fillInputsFromHeader(const HeaderInputs& header) {
    if (header.state != HeaderState::Valid) return header.state;
    setInputsFromHeader(header);
    if (header.note) platform_.message(this, fromUtf8(*header.note), MessageButtons::Ok);
    if (!header.oldLayout) return HeaderState::Valid;

    // The older layout: the work file is converted now and, when a loan file
    // is named, written back over it.
    const QString loanFile = panel_->loanFileName()->text();
    const auto run = session_->change(WorkFileChange::Convert,
                                      [&](ProgramFolder& folder) { return runConversion(folder, toUtf8(loanFile)); });
    if (!run) {
        platform_.message(this, fromUtf8(run.error().message), MessageButtons::Ok);
        return HeaderState::Valid;
    }
    const ConversionRun& converted = run.value();
    selectLoanType(converted.converted.kind);
    if (!converted.loanFileCopy)
        platform_.message(this,
                          QStringLiteral("The converted loan could not be written to '%1': %2")
                              .arg(loanFile, fromUtf8(converted.loanFileCopy.error().message)),
                          MessageButtons::Ok);
    return HeaderState::Valid;
}

void MDIForm1::setInputsFromHeader(const HeaderInputs& header) {
    if (header.loanName) panel_->loanName()->setText(fromUtf8(*header.loanName));
    if (header.unitYears) panel_->setUnitYears(*header.unitYears);
    if (header.termCount) panel_->setTermCount(*header.termCount);
    if (header.amount) panel_->amount()->setText(fromUtf8(*header.amount));
    if (header.rate) panel_->rate()->setText(fromUtf8(*header.rate));
    if (header.term) panel_->term()->setText(fromUtf8(*header.term));
    if (header.start) panel_->startDate()->setText(fromUtf8(*header.start));
    if (header.kind) selectLoanType(*header.kind);
    if (header.state == HeaderState::Valid) lenderRules_ = header.rules;
}

// ---- MainWindowAccess --------------------------------------------------------

QPrinter& MDIForm1::printer() {
    // The printer is created on first use and then kept for the life of the window, so settings
    // made on it carry over to later print jobs.
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Qt starts every printer on A4: the reports start on the user's paper.
        printer_->setPageSize(toPageSize(paperFromEnvironment()));
    }
    return *printer_;
}

MainInputs MDIForm1::inputs() const {
    MainInputs in = panel_->inputs();
    in.rules = lenderRules_;
    return in;
}
QString MDIForm1::yearOrMonthCaption() const { return panel_->yearOrMonth()->text(); }
int MDIForm1::termCount() const { return panel_->termCount(); }
void MDIForm1::selectLoanType(LoanKind kind) { panel_->selectLoanType(kind); }

void MDIForm1::reloadInputsFromWorkFile() {
    // With an empty or invalid header the buttons and the loaded state also stay as they are.
    if (fillInputsFromHeader() == HeaderState::Valid) enableYearButtons();
}

void MDIForm1::enableYearButtons() {
    panel_->enableYearButtons();
    updateActions();
}
void MDIForm1::disableYearButtons() {
    panel_->disableYearButtons();
    updateActions();
}

// Year button 1 is enabled exactly while a loan is loaded.
bool MDIForm1::loanLoaded() const { return panel_->yearButton(1)->isEnabled(); }

CommandState MDIForm1::commandState() const { return commandStateOf(*session_, childArea_, loanLoaded()); }

void MDIForm1::updateActions() {
    const CommandState state = commandState();
    actions_.mUndo->setEnabled(state.undoAvailable);
    actions_.mUpdate->setEnabled(state.updatePending);
    actions_.mNewLoan->setEnabled(state.newLoanAllowed);
    panel_->loanType()->setEnabled(state.newLoanAllowed);
    actions_.mExtraPlan->setEnabled(state.loanLoaded);
    actions_.mCheckStatement->setEnabled(state.loanLoaded);
    actions_.mYearlyTotals->setEnabled(state.loanLoaded);
    actions_.mCompare->setEnabled(state.loanLoaded);
}

// ---- window events -------------------------------------------------------------

void MDIForm1::closeEvent(QCloseEvent* event) {
    // A false result means the exit was called off: the event is ignored, the window stays open
    // and exitAccepted is not emitted.
    if (!documents_->exit()) {
        event->ignore();
        return;
    }
    event->accept();
    emit exitAccepted();
}

// The outer size stays 9600 x 7200 twips; the frame's share is known once the
// window is shown.
void MDIForm1::keepFixedSize() {
    const QSize outer(twips(kMainWindowWidthTwips), twips(kMainWindowHeightTwips));
    // setFixedSize counts the area inside the frame, so the frame has to be subtracted. If the
    // outer size is 640 x 480 pixels and the frame adds 16 x 39, the inner size becomes 624 x 441.
    // Before the window is shown the frame is taken as zero, and showEvent repeats the
    // calculation.
    const QSize frame = isVisible() ? frameGeometry().size() - geometry().size() : QSize(0, 0);
    setFixedSize(outer - frame);
}

void MDIForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        // The restore waits until the current event is finished, as the state is still changing
        // here. It raises another WindowStateChange, which then reaches keepFixedSize below. With
        // `this` as context, the timer does nothing once the window is gone.
        QTimer::singleShot(0, this, [this] { showNormal(); });
        return;
    }
    keepFixedSize();
}

void MDIForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    keepFixedSize();
}

bool MDIForm1::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    // The frame is measured again after a move, since its share may differ from the one used
    // before. Setting the same fixed size again changes nothing.
    if (event->type() == QEvent::Move && !isMinimized()) keepFixedSize();
    return handled;
}

bool MDIForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == childArea_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // A click on the bare child area: left runs This Year, right shows the mortgage chart.
        // Clicks that a child window left unhandled pass up to the viewport too: not bare.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (childArea_->viewport()->childAt(mouse->position().toPoint()) != nullptr) return false;
        if (mouse->button() == Qt::LeftButton) runWindowCommand(WindowCommand::ThisYear);
        if (mouse->button() == Qt::RightButton) runWindowCommand(WindowCommand::MortgageChart);
        return false;
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace quorvale
