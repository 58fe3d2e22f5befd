// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Year navigation and the yearly windows: the year buttons, This Year, the
// paging of the windows, Update and Undo. One YearViews object per main
// window keeps at most one of YearItem, Biweekly and PaidOff open.

#include "engine/LoanFile.h"
#include "engine/Update.h"
#include "engine/YearPage.h"
#include "ui/YearWindows.h"
#include "yearview/YearView.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <string>

class QMdiSubWindow;

namespace quorvale {

class MainWindowAccess;
class PaidOff;
class WindowOpeners;

class YearViews final : public QObject, public YearViewHost, public YearWindows {
    Q_OBJECT
public:
    explicit YearViews(MainWindowAccess& access, QObject* parent = nullptr);
    ~YearViews() override;

    // A year button (1 to 30).
    void showYear(int year) override;
    // This Year: the loan year of today's date, from the platform's calendar.
    void showThisYear();
    // This Year from a file read for it (start-up reads only what it shows).
    void showThisYearFrom(std::shared_ptr<const LoanFile> file) override;
    // Update of the open yearly window (Command2, the menu entry, the toolbar).
    void update();
    // Undo: back to the undo copy, shown in the open yearly window or loaded
    // into the inputs when none is open.
    void undo();

    // The open window, if any.
    YearView* yearView() const;
    PaidOff* paidOff() const;

    // YearViewHost
    void reopenYearView(int paymentsBefore, int scroll) override;
    void runThisYear() override { showThisYear(); }
    void closeAndRunThisYear() override;
    void updateFromWindow() override { update(); }
    void runUndo() override { undo(); }
    void closeYearView() override;

private:
    // The work file, read to its end, or the reader's message.
    Result<std::shared_ptr<const LoanFile>> readWorkFile();
    // The same, null when it does not read.
    std::shared_ptr<const LoanFile> readWorkFileIfAny();
    // Opens the window of the kind LoanType shows, after payment `paymentsBefore`.
    void showYearWindow(std::shared_ptr<const LoanFile> file, int paymentsBefore, int scroll);
    void showPaidOff(const YearNavigation& navigation);
    void openThisYear(std::shared_ptr<const LoanFile> file);
    // Selects the header's kind in LoanType; null, after a message that says
    // why, when the work file does not read.
    std::shared_ptr<const LoanFile> beginNavigation();
    QMdiSubWindow* addChild(QWidget* window);
    void closeAll();
    // A year change: the open yearly window is retired, as closing it would,
    // but kept for showYearWindow to fill in place when the next window is of
    // its kind. Whatever was not reused goes with discardSetAside().
    void setAside();
    void discardSetAside();
    // The window set aside, taken back as the open one when it is a `Window`; null otherwise.
    template <class Window>
    Window* takeSetAside();
    // The window set aside, revived, when the loan's kind shows the same kind of window.
    YearView* reuseSetAside(bool biweekly);
    QMdiSubWindow* detach(QPointer<QMdiSubWindow>& slot);
    void closeWindow(QMdiSubWindow* sub);
    void failed(const std::string& message);
    // Yes/No: an update whose payment leaves the balance growing goes ahead.
    bool agreesToGrowingBalance(const PaymentShortfall& shortfall);
    // Undo's change of the work file, through the session.
    Result<void> restoreUndoCopy();
    // Undo: the inputs (the amount as plain text) and the year buttons from the restored work file.
    void loadInputsFromWorkFile();

    MainWindowAccess& access_;
    QPointer<QMdiSubWindow> child_;
    QPointer<QMdiSubWindow> setAside_;
};

// Creates the YearViews of the main window, registers the openers of
// ThisYear, Update and Undo, and registers it as the yearly windows.
void installYearViews(MainWindowAccess& access, WindowOpeners& openers);

}  // namespace quorvale
