// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/frmPrint.h"

#include "render/ReportPrinter.h"
#include "ui/BusyPointer.h"
#include "ui/CommandRunner.h"
#include "ui/Conversions.h"
#include "ui/Fonts.h"
#include "ui/InputAids.h"
#include "ui/MainWindowAccess.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>

#include <algorithm>

namespace quorvale {

namespace {

const QString kCaption = QStringLiteral("Print Loan Amortization Table");
const QString kEntireByAnniversary = QStringLiteral("Print Entire Loan Based on &Anniversary Year");
const QString kEntireByCalendar = QStringLiteral("Print Entire Loan Based on &Calendar Year");
const QString kSpecificAnniversary = QStringLiteral("Print A &Specific Anniversary Year");
const QString kSpecificCalendar = QStringLiteral("Print A Specific Calendar &Year");
const QString kPrintFailed = QStringLiteral("The report could not be printed on the chosen printer.");

// Sizes the preview to most of the screen's height and the width of a page at
// that height, but never narrower than its toolbar (no button hidden behind
// the toolbar's extension arrow), and zooms it so that one whole page shows,
// as large as the window allows.
void showAWholePage(QPrintPreviewDialog& dialog, const QPrinter& printer) {
    const QScreen* screen = dialog.parentWidget() ? dialog.parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    const int height = available.height() * 9 / 10;
    const QToolBar* toolbar = dialog.findChild<QToolBar*>();
    const int toolbarHeight = toolbar ? toolbar->sizeHint().height() : 0;
    const int toolbarWidth = toolbar ? toolbar->sizeHint().width() : 0;
    const QSizeF page = printer.pageLayout().fullRectPoints().size();
    // The preview's own margins around the page, its scroll bar and the frame.
    constexpr int kAround = 60;
    const int pageHeight = height - toolbarHeight - kAround;
    const int pageWidth = page.height() > 0 ? int(pageHeight * page.width() / page.height()) : pageHeight;
    const int width = std::min(available.width(), std::max(pageWidth + kAround, toolbarWidth + 24));
    dialog.resize(width, height);
    dialog.move(available.left() + (available.width() - width) / 2,
                available.top() + (available.height() - height) / 2);
    // Fit to width when the whole page then shows; a toolbar wider than the
    // page (a small screen) leaves the page fitted into the view instead.
    const bool wholePageAtWidth = page.width() > 0 && (width - kAround) * page.height() / page.width() <= pageHeight;
    // The dialog's own actions, so that its toolbar shows the zoom in force.
    QAction* fit = dialog.findChild<QAction*>(wholePageAtWidth ? QStringLiteral("fitWidthAction")
                                                               : QStringLiteral("fitPageAction"));
    if (fit) {
        fit->trigger();
    } else if (auto* preview = dialog.findChild<QPrintPreviewWidget*>()) {
        if (wholePageAtWidth) preview->fitToWidth();
        else preview->fitInView();
    }
}

QStringList toStringList(const std::vector<std::string>& items) {
    QStringList out;
    out.reserve(static_cast<qsizetype>(items.size()));
    for (const std::string& s : items) out.append(QString::fromStdString(s));
    return out;
}

}  // namespace

// The controls must exist before fillYearLists, which writes into both year boxes. `main` is kept
// by reference and must outlive the window.
frmPrint::frmPrint(MainWindowAccess& main, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      main_(main) {
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(kCaption);
    setModal(false);
    setFixedSize(twips(kWidthTwips), twips(kHeightTwips));
    buildControls();
    fillYearLists();
    placeBesideMainWindow();
}

// The buttons come first because the connections and the Preview menu use their pointers.
void frmPrint::buildControls() {
    addButtons();
    addYearBoxes();
    connectButtons();
    addPreviewMenu();
}

void frmPrint::addButtons() {
    struct Button {
        QPushButton*& member;
        const char* name;
        QString caption;
        int left, top, width;
        qreal points;
    };
    const Button buttons[] = {
        {Command2_, "Command2", kEntireByAnniversary, 360, 360, 5175, 9.75},
        {Command3_, "Command3", kEntireByCalendar, 360, 1080, 5175, 9.75},
        {Command5_, "Command5", kSpecificAnniversary, 360, 1800, 3735, 9.75},
        {Command4_, "Command4", kSpecificCalendar, 360, 2520, 3735, 9.75},
        {Command6_, "Command6", QStringLiteral("Printer Set&up"), 360, 3240, 2415, 12},
        {Command1_, "Command1", QStringLiteral("Ca&ncel"), 3120, 3240, 2415, 12},
        {preview_, "Preview", QStringLiteral("Pre&view"), 360, 3960, 5175, 12},
    };
    for (const Button& b : buttons) {
        b.member = new QPushButton(b.caption, this);
        b.member->setObjectName(QString::fromLatin1(b.name));
        b.member->setFont(msSansSerif(b.points, true));
        b.member->setAutoDefault(false);
        placeTwips(b.member, b.left, b.top, b.width, 615);
    }
    QPalette grey = Command1_->palette();
    grey.setColor(QPalette::Button, QColor(0xC0, 0xC0, 0xC0));
    Command1_->setPalette(grey);
}

// The years of the two one-year reports, beside their buttons.
void frmPrint::addYearBoxes() {
    auto yearBox = [this](const char* name, int top) {
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setFont(arialFont(18, true));
        box->setMaxVisibleItems(12);
        placeTwips(box, 4200, top, 1335, 555);
        return box;
    };
    CAYear_ = yearBox("CAYear", 1800);
    CYear_ = yearBox("CYear", 2520);
    CAYear_->lineEdit()->setAccessibleName(QStringLiteral("Anniversary year"));
    CYear_->lineEdit()->setAccessibleName(QStringLiteral("Calendar year"));
    // The list boxes themselves take the focus: named too, not by the year they show.
    nameListBox(CAYear_, CAYear_->lineEdit()->accessibleName());
    nameListBox(CYear_, CYear_->lineEdit()->accessibleName());
    // Each year box right after the button it belongs to.
    const QList<QWidget*> order{Command2_, Command3_, Command5_, CAYear_, Command4_,
                                CYear_,    Command6_, Command1_, preview_};
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order.at(i - 1), order.at(i));
}

void frmPrint::connectButtons() {
    connectCommand(Command2_, main_.platform(), [this] { printReport(ReportKind::EntireLoanByAnniversaryYear); });
    connectCommand(Command3_, main_.platform(), [this] { printReport(ReportKind::EntireLoanByCalendarYear); });
    connectCommand(Command5_, main_.platform(), [this] { printReport(ReportKind::AnniversaryYear); });
    connectCommand(Command4_, main_.platform(), [this] { printReport(ReportKind::CalendarYear); });
    connectCommand(Command6_, main_.platform(), [this] { printerSetup(); });
    connect(Command1_, &QPushButton::clicked, this, &frmPrint::close);
}

// Preview offers the four reports by their button captions.
void frmPrint::addPreviewMenu() {
    auto* menu = new QMenu(preview_);
    menu->setObjectName(QStringLiteral("PreviewMenu"));
    const std::pair<QString, ReportKind> reports[] = {
        {kEntireByAnniversary, ReportKind::EntireLoanByAnniversaryYear},
        {kEntireByCalendar, ReportKind::EntireLoanByCalendarYear},
        {kSpecificAnniversary, ReportKind::AnniversaryYear},
        {kSpecificCalendar, ReportKind::CalendarYear},
    };
    for (const auto& [caption, kind] : reports) {
        QAction* action = menu->addAction(caption);
        connect(action, &QAction::triggered, this,
                [this, kind = kind] { runCommand(main_.platform(), this, [this, kind] { previewReport(kind); }); });
    }
    preview_->setMenu(menu);
}

void frmPrint::fillYearLists() {
    const ReportYearLists lists = reportYearLists(main_.inputs(), main_.yearOrMonthCaption().toStdString(),
                                                  toEngineDate(main_.platform().today()), main_.locale());
    CAYear_->addItems(toStringList(lists.anniversaryYears));
    CYear_->addItems(toStringList(lists.calendarYears));
    // Set after the items are added, because filling an empty combo box selects its first entry
    // and would replace the text.
    CAYear_->setEditText(QStringLiteral("1"));
    CYear_->setEditText(QString::fromStdString(lists.calendarYearText));
}

void frmPrint::placeBesideMainWindow() {
    QWidget* mainWidget = main_.mainWidget();
    // With no main widget the position is left to the window system.
    if (!mainWidget) return;
    move(mainWidget->frameGeometry().topLeft() + QPoint(twips(1700), twips(2460)));
}

// Numbers are the ones in the member names, not positions; any other number gives null.
QPushButton* frmPrint::command(int index) const {
    switch (index) {
    case 1: return Command1_;
    case 2: return Command2_;
    case 3: return Command3_;
    case 4: return Command4_;
    case 5: return Command5_;
    case 6: return Command6_;
    default: return nullptr;
    }
}

ReportRequest frmPrint::request(ReportKind kind) const {
    ReportRequest request;
    request.kind = kind;
    request.shownKind = main_.inputs().kind;
    if (kind == ReportKind::AnniversaryYear) request.yearText = CAYear_->currentText().toStdString();
    if (kind == ReportKind::CalendarYear) request.yearText = CYear_->currentText().toStdString();
    return request;
}

ReportStream frmPrint::currentReport(ReportKind kind) const {
    return buildReportFromWorkFile(main_.programFolder().readWorkFile(), request(kind), main_.locale());
}

// The printer's state is asked after painting, so an error that arises during the job counts too.
bool printReport(QPrinter& printer, const ReportStream& stream) {
    return paintReport(printer, stream) && printer.printerState() != QPrinter::Error;
}

// A year the loan has no payment in would print an empty page: the user is told instead.
// (A work file that does not read prints its "nothing to print" page as before.)
bool frmPrint::yearHasPayments(ReportKind kind) {
    if (kind != ReportKind::AnniversaryYear && kind != ReportKind::CalendarYear) return true;
    const auto bytes = main_.programFolder().readWorkFile();
    if (!bytes) return true;
    const auto loan = readLoanFile(*bytes);
    if (!loan) return true;
    const ReportRequest typed = request(kind);
    if (reportYearHasPayments(*loan, typed, main_.locale())) return true;
    const QString year =
        kind == ReportKind::AnniversaryYear ? QStringLiteral("loan year") : QStringLiteral("calendar year");
    main_.platform().message(
        this, QStringLiteral("The loan has no payment in %1 %2.").arg(year, QString::fromStdString(typed.yearText)),
        MessageButtons::Ok);
    return false;
}

void frmPrint::printReport(ReportKind kind) {
    if (!yearHasPayments(kind)) return;
    Platform& platform = main_.platform();
    QPrinter& printer = main_.printer();
    if (!platform.printDialog(this, printer)) return;
    const bool printed = whileBusy(platform, [&] { return quorvale::printReport(printer, currentReport(kind)); });
    if (!printed) platform.message(this, kPrintFailed, MessageButtons::Ok);
    close();
}

void frmPrint::previewReport(ReportKind kind) {
    if (!yearHasPayments(kind)) return;
    QPrinter& printer = main_.printer();
    printer.setPageOrientation(QPageLayout::Portrait);
    const BusyPointer busy(main_.platform());
    const ReportStream stream = currentReport(kind);
    auto* dialog = new QPrintPreviewDialog(&printer, this);
    dialog->setObjectName(QStringLiteral("ReportPreview"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(kCaption);
    connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
            [stream](QPrinter* target) { quorvale::printReport(*target, stream); });
    showAWholePage(*dialog, printer);
    dialog->show();
}

// Uses the same printer object as printing and previewing, and leaves this window open.
void frmPrint::printerSetup() {
    // Any failure of the setup dialog is ignored here.
    main_.platform().printerSetup(this, main_.printer());
}

}  // namespace quorvale
