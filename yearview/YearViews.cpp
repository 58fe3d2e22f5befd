// SPDX-License-Identifier: GPL-3.0-or-later
#include "yearview/YearViews.h"

#include "engine/HeaderInputs.h"
#include "engine/Rounding.h"
#include "engine/Update.h"
#include "ui/BusyPointer.h"
#include "ui/ChildWindows.h"
#include "ui/CommandRunner.h"
#include "ui/Conversions.h"
#include "ui/MainWindowAccess.h"
#include "ui/MessageTexts.h"
#include "ui/Twips.h"
#include "ui/WindowOpeners.h"
#include "yearview/Biweekly.h"
#include "yearview/PaidOff.h"
#include "yearview/YearItem.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>

#include <memory>
#include <variant>

namespace quorvale {

namespace {

// The payments before the year a window shows: the number in n1 row 0 minus 1, 0 when it does not read.
int paymentsBeforeShown(const YearView* view, const LocaleRules& locale) {
    if (view == nullptr) return 0;
    const auto first = locale.parseNumber(view->firstPaymentNumberText().toStdString());
    const auto q = first ? roundHalfEven(*first - 1.0) : std::nullopt;
    return q && *q > 0 && *q < 1'000'000 ? static_cast<int>(*q) : 0;
}

// Both headers describe the same loan: the undo copy was made by an update of it.
bool sameLoan(const LoanHeader& a, const LoanHeader& b) {
    return a.name == b.name && a.amount == b.amount && a.rate == b.rate && a.termLabel == b.termLabel &&
           a.term == b.term && a.start == b.start && a.kind == b.kind;
}

}  // namespace

YearViews::YearViews(MainWindowAccess& access, QObject* parent) : QObject(parent), access_(access) {
    // A loan replaced (New, Open, New Loan) takes its yearly window along; the
    // other changes show their year again themselves.
    connect(&access.session(), &LoanSession::aboutToChange, this, [this](WorkFileChange change) {
        if (!showsItsOwnYear(change)) closeAll();
    });
}

YearViews::~YearViews() = default;

YearView* YearViews::yearView() const { return child_ ? qobject_cast<YearView*>(child_->widget()) : nullptr; }
PaidOff* YearViews::paidOff() const { return child_ ? qobject_cast<PaidOff*>(child_->widget()) : nullptr; }

// ---- the work file -----------------------------------------------------------

Result<std::shared_ptr<const LoanFile>> YearViews::readWorkFile() {
    ProgramFolder& folder = access_.programFolder();
    auto bytes = folder.readWorkFile();
    if (!bytes) return failure("There is no work file.");
    // Read from the disk every time; parsed again only when its bytes changed.
    return folder.parsedFiles().read(std::move(*bytes));
}

std::shared_ptr<const LoanFile> YearViews::readWorkFileIfAny() {
    auto read = readWorkFile();
    return read ? std::move(read).value() : nullptr;
}

std::shared_ptr<const LoanFile> YearViews::beginNavigation() {
    setAside();
    auto read = readWorkFile();
    if (read) {
        std::shared_ptr<const LoanFile> file = std::move(read).value();
        if (const auto kind = file->header.kind.known()) access_.selectLoanType(*kind);
        return file;
    }
    // A year button or This Year that shows nothing says why.
    discardSetAside();
    access_.platform().setBusyPointer(false);
    access_.platform().message(access_.mainWidget(),
                               QStringLiteral("The year cannot be shown: the current loan cannot be read.\n") +
                                   notALoanFileText(read.error().message),
                               MessageButtons::Ok);
    return nullptr;
}

// ---- the child windows -------------------------------------------------------

QMdiSubWindow* YearViews::addChild(QWidget* window) {
    QMdiSubWindow* sub = addFramelessChild(*access_.childArea(), window, QStringLiteral("Frame"));
    sub->setSystemMenu(nullptr);  // closed by its own buttons only
    sub->adjustSize();
    window->setProperty(kShowsLoanYearProperty, true);
    child_ = sub;
    access_.updateActions();
    return sub;
}

QMdiSubWindow* YearViews::detach(QPointer<QMdiSubWindow>& slot) {
    QMdiSubWindow* sub = slot;
    slot = nullptr;
    if (auto* view = sub ? qobject_cast<YearView*>(sub->widget()) : nullptr) view->retire();
    return sub;
}

void YearViews::closeWindow(QMdiSubWindow* sub) {
    if (sub == nullptr) return;
    sub->hide();
    if (QMdiArea* area = access_.childArea()) area->removeSubWindow(sub);
    access_.updateActions();
    // Deleted once the event that closed it has been handled: a key or click
    // of the window itself may be what replaces it.
    sub->deleteLater();
}

void YearViews::closeAll() {
    discardSetAside();
    closeWindow(detach(child_));
}

void YearViews::setAside() {
    if (!child_) return;  // already set aside, or nothing open
    if (yearView() == nullptr) {
        closeAll();  // the notice is always built anew
        return;
    }
    discardSetAside();
    setAside_ = detach(child_);
}

void YearViews::discardSetAside() {
    QMdiSubWindow* sub = setAside_;
    setAside_ = nullptr;
    closeWindow(sub);
}

template <class Window>
Window* YearViews::takeSetAside() {
    auto* view = setAside_ ? qobject_cast<Window*>(setAside_->widget()) : nullptr;
    if (view == nullptr) return nullptr;
    child_ = setAside_;
    setAside_ = nullptr;
    return view;
}

// Refills the window set aside when it is of the loan's kind, as a fresh one
// would be filled: building the ~110 controls again is most of a year change.
YearView* YearViews::reuseSetAside(bool biweekly) {
    YearView* view =
        biweekly ? static_cast<YearView*>(takeSetAside<Biweekly>()) : static_cast<YearView*>(takeSetAside<YearItem>());
    discardSetAside();
    if (view != nullptr) view->revive();
    return view;
}

void YearViews::showYearWindow(std::shared_ptr<const LoanFile> file, int paymentsBefore, int scroll) {
    const bool biweekly = isBiweeklyKind(access_.inputs().kind);
    const int rows = biweekly ? kBiweeklyRows : kMonthlyRows;
    const YearViewModel model =
        file ? openYearView(*file, paymentsBefore, rows, access_.locale()) : emptyYearView(rows);
    YearView* view = reuseSetAside(biweekly);
    const bool reused = view != nullptr;
    if (!reused)
        view = biweekly ? static_cast<YearView*>(new Biweekly(access_, *this))
                        : static_cast<YearView*>(new YearItem(access_, *this));
    view->load(model, std::move(file));
    if (reused) {
        // In the place and on top, as a window just opened.
        child_->move(0, 0);
        child_->raise();
        if (QMdiArea* area = access_.childArea()) area->setActiveSubWindow(child_);
    } else {
        addChild(view)->show();
    }
    view->setScrollValue(scroll);
    view->focusFirstField();
}

void YearViews::showPaidOff(const YearNavigation& navigation) {
    discardSetAside();
    QMdiArea* area = access_.childArea();
    // At start-up the area is not laid out yet: it will be about as wide as the
    // main window, less the window manager's frame (a margin of the notice's own is left for it).
    int room = 0;
    if (area != nullptr)
        room = area->isVisible() ? area->viewport()->width() : access_.mainWidget()->width() - twips(120);
    auto* notice = new PaidOff(
        QString::fromStdString(paidOffNoticeText(navigation)),
        [this] { runCommand(access_.platform(), access_.mainWidget(), [this] { showThisYear(); }); }, room);
    addChild(notice)->show();
}

// ---- navigation --------------------------------------------------------------

void YearViews::showYear(int year) {
    const auto closeUnused = qScopeGuard([this] { discardSetAside(); });
    BusyPointer busy(access_.platform());
    auto file = beginNavigation();
    if (!file) return;
    const int perYear = paymentsPerYear(access_.inputs().kind);
    const YearNavigation nav = navigateToYear(*file, paymentsBeforeYear(std::max(year, 1), perYear), access_.locale());
    if (nav.paidOff) {
        showPaidOff(nav);
        return;
    }
    showYearWindow(std::move(file), nav.paymentsBefore, 0);
}

void YearViews::showThisYear() {
    const auto closeUnused = qScopeGuard([this] { discardSetAside(); });
    if (!access_.loanLoaded()) return;  // no schedule
    BusyPointer busy(access_.platform());
    if (auto file = beginNavigation()) openThisYear(std::move(file));
}

void YearViews::showThisYearFrom(std::shared_ptr<const LoanFile> file) {
    const auto closeUnused = qScopeGuard([this] { discardSetAside(); });
    if (!access_.loanLoaded() || !file) return;
    setAside();
    if (const auto kind = file->header.kind.known()) access_.selectLoanType(*kind);
    openThisYear(std::move(file));
}

void YearViews::openThisYear(std::shared_ptr<const LoanFile> file) {
    const int perYear = paymentsPerYear(access_.inputs().kind);
    const auto before = thisYearPaymentsBefore(file->header.start, toEngineDate(access_.platform().today()), perYear);
    if (!before) return;  // beyond the last navigable payment: nothing is shown
    const YearNavigation nav = navigateToYear(*file, *before, access_.locale());
    if (nav.paidOff) {
        showPaidOff(nav);
        return;
    }
    showYearWindow(std::move(file), nav.paymentsBefore, 0);
}

void YearViews::reopenYearView(int paymentsBefore, int scroll) {
    BusyPointer busy(access_.platform());
    setAside();
    showYearWindow(readWorkFileIfAny(), paymentsBefore, scroll);
}

void YearViews::closeAndRunThisYear() {
    setAside();
    showThisYear();
}

void YearViews::closeYearView() { closeAll(); }

// ---- Update and Undo ---------------------------------------------------------

void YearViews::failed(const std::string& message) {
    access_.platform().message(access_.mainWidget(), QString::fromStdString(message), MessageButtons::Ok);
}

bool YearViews::agreesToGrowingBalance(const PaymentShortfall& shortfall) {
    const LocaleRules& locale = access_.locale();
    const QString question =
        QStringLiteral(
            "The Payment %1 does not cover the interest of %2 on the first payment of this year, so the "
            "balance will grow. Update all the same?")
            .arg(QString::fromStdString(locale.currencyApartFrom(shortfall.payment, shortfall.interest)),
                 QString::fromStdString(locale.currencyApartFrom(shortfall.interest, shortfall.payment)));
    return access_.platform().message(access_.mainWidget(), question, MessageButtons::YesNo) == MessageAnswer::Yes;
}

void YearViews::update() {
    YearView* view = yearView();
    if (view == nullptr) return;
    const YearWindowInputs window = view->windowInputs();
    if (window.remainingPrincipal.empty()) return;  // a year after the payoff

    const auto write = [this](const YearWindowInputs& typed) {
        return access_.session().change(
            WorkFileChange::Update,
            [&](ProgramFolder& folder) {
                return runUpdate(folder, access_.inputs(), typed, access_.locale(),
                                 toEngineDate(access_.platform().today()));
            },
            [](const Result<UpdateOutcome>& outcome) { return updatedFile(outcome) != nullptr; });
    };
    // On the heap: g++ 12 wrongly warns that an optional one may be used uninitialized.
    auto busy = std::make_unique<BusyPointer>(access_.platform());
    auto result = write(window);
    if (const auto* shortfall = outcomeIf<PaymentShortfall>(result)) {
        busy.reset();
        if (!agreesToGrowingBalance(*shortfall)) return;  // the window keeps what was typed
        YearWindowInputs agreed = window;
        agreed.allowGrowingBalance = true;
        busy = std::make_unique<BusyPointer>(access_.platform());
        result = write(agreed);
    }
    if (!result) {
        busy.reset();
        failed(result.error().message);  // the window keeps what was typed
        return;
    }
    LoanFile* updated = updatedFile(result);
    if (!updated) return;
    const int before = view->paymentsBefore();
    setAside();
    showYearWindow(std::make_shared<const LoanFile>(std::move(*updated)), before, 0);
}

Result<void> YearViews::restoreUndoCopy() {
    return access_.session().change(WorkFileChange::Undo,
                                    [](ProgramFolder& folder) { return folder.restoreUndoCopy(); });
}

void YearViews::undo() {
    ProgramFolder& folder = access_.programFolder();
    if (!folder.hasUndoCopy()) return;

    if (!child_) {
        // No yearly window: the inputs and the year buttons come from the restored file.
        access_.disableYearButtons();
        const Result<void> restored = restoreUndoCopy();
        loadInputsFromWorkFile();
        if (!restored) failed(restored.error().message);
        return;
    }

    // A yearly window (or the notice that replaced it): the same year again.
    BusyPointer busy(access_.platform());
    const YearView* shown = yearView();
    int before = paymentsBeforeShown(shown, access_.locale());
    const int shownPerYear = shown ? shown->rowCount() : kMonthlyRows;
    const auto replaced = readWorkFileIfAny();
    const Result<void> restored = restoreUndoCopy();
    setAside();
    const auto closeUnused = qScopeGuard([this] { discardSetAside(); });
    auto file = readWorkFileIfAny();
    if (file && !(replaced && sameLoan(replaced->header, file->header))) {
        // The copy holds the loan before a New Loan Calculation: the inputs and
        // the year buttons follow it, and its own kind of window shows the same
        // loan year, so that an update reads the loan it shows.
        access_.disableYearButtons();
        loadInputsFromWorkFile();
        before = paymentsBeforeYear(before / shownPerYear + 1, paymentsPerYear(access_.inputs().kind));
    }
    showYearWindow(std::move(file), before, 0);
    if (!restored) failed(restored.error().message);
}

void YearViews::loadInputsFromWorkFile() {
    access_.setInputsFromHeader(
        readHeaderInputs(access_.programFolder().readWorkFile(), access_.locale(), AmountForm::Plain));
    access_.enableYearButtons();
}

// ---- installation ------------------------------------------------------------

void installYearViews(MainWindowAccess& access, WindowOpeners& openers) {
    QObject* owner = access.mainWidget();
    auto* views = new YearViews(access, owner);
    views->setObjectName(QStringLiteral("YearViews"));
    openers.add(WindowCommand::ThisYear, [views] { views->showThisYear(); });
    openers.add(WindowCommand::Update, [views] { views->update(); });
    openers.add(WindowCommand::Undo, [views] { views->undo(); });
    openers.setYearWindows(*views);
}

}  // namespace quorvale
