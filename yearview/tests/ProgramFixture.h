// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One real main window with the yearly windows, on the scripted platform, with
// a loan written by the engine into a temporary program folder.

#include "engine/NewLoan.h"
#include "engine/Update.h"
#include "engine/testing/TestLoans.h"
#include "mainwindow/DocumentCommands.h"
#include "mainwindow/InputPanel.h"
#include "mainwindow/MDIForm1.h"
#include "ui/Conversions.h"
#include "ui/Fonts.h"
#include "ui/testing/TestChecks.h"
#include "ui/testing/TestPlatform.h"
#include "yearview/Biweekly.h"
#include "yearview/PaidOff.h"
#include "yearview/YearItem.h"
#include "yearview/YearViews.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <memory>
#include <variant>

namespace quorvale::testing {

// Kept a plain aggregate, because tests name just the fields they change, as in LoanSetup{.rate =
// rate, .kind = kind}. Such names must follow the order of declaration, so reordering the fields
// breaks those tests.
struct LoanSetup {
    QString amount = QStringLiteral("100000");
    QString rate = QStringLiteral("7.5");
    QString term = QStringLiteral("30");
    QString start = QStringLiteral("11/10/1997");
    QString kind = QStringLiteral("Fixed Rate");
    // False makes the term a number of months: "132" is then 11 years.
    bool years = true;
};

inline MainInputs inputsOf(const LoanSetup& setup) {
    MainInputs in = test_loans::panelInputs(StatedKind::fromText(setup.kind.toStdString()), setup.term.toStdString(),
                                            setup.years, setup.amount.toStdString(), setup.rate.toStdString());
    // panelInputs is not given a start date, so it is set afterwards.
    in.start = setup.start.toStdString();
    return in;
}

// The real file system, with a rename of the undo copy that can be refused.
class RefusingFileSystem : public FileSystem {
public:
    bool refuseUndoRename = false;
    Result<void> rename(const path& from, const path& to) override {
        // Only a rename away from the undo copy is refused. Renames of other files still work, so
        // an Update can run normally with the switch on or off.
        if (refuseUndoRename && from.filename() == "workfile.bak") return failure("The disk refused the rename.");
        return FileSystem::rename(from, to);
    }
};

// One main window with its program folder, as the program builds it.
class Program {
public:
    explicit Program(const LoanSetup& setup = {}, const QDate& today = QDate(1997, 11, 10))
        : folder_(toPath(dir_.path()), fs_) {
        platform_.setToday(today);
        window_ = std::make_unique<MDIForm1>(platform_, folder_);
        installYearViews(*window_, window_->openers());
        started_ = writeLoan(setup) && start();
    }

    // Whether the loan was written and the program started; every test checks it first.
    bool started() const { return started_; }

    MDIForm1& window() { return *window_; }
    RefusingFileSystem& fs() { return fs_; }
    TestPlatform& platform() { return platform_; }
    ProgramFolder& folder() { return folder_; }
    // Needs a work file that exists and can be read; neither result is tested before it is used.
    LoanFile workFile() const {
        auto read = readLoanFile(*folder_.readWorkFile());
        return read.value();
    }

    YearView* view() const { return window_->findChild<YearView*>(); }
    PaidOff* notice() const { return window_->findChild<PaidOff*>(); }
    int openChildren() const {
        int n = 0;
        for (QMdiSubWindow* sub : window_->childArea()->subWindowList())
            if (qobject_cast<YearView*>(sub->widget()) || qobject_cast<PaidOff*>(sub->widget())) ++n;
        return n;
    }
    QString text(const QString& name) const {
        if (auto cell = view()->cellText(name)) return *cell;
        QWidget* w = view()->findChild<QWidget*>(name);
        if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
        return QStringLiteral("<no %1>").arg(name);
    }
    QLineEdit* box(const QString& name) const { return view()->findChild<QLineEdit*>(name); }
    QPushButton* button(const QString& name) const { return view()->findChild<QPushButton*>(name); }
    QAction* toolbar(const char* key) const { return window_->toolbarAction(QLatin1String(key)); }
    QAction* menu(const char* name) const { return window_->findChild<QAction*>(QLatin1String(name)); }

    // Update of the open yearly window, and what it opens afterwards.
    void pressUpdate() {
        button(QStringLiteral("Command2"))->click();
        settle();
    }
    void clickYear(int year) {
        window_->panel()->yearButton(year)->click();
        settle();
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Keys go where the keyboard would send them, to the focused widget, so the handling of
        // paging keys inside a text box is tested too.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : view();
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
        settle();
    }
    static void settle() {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    bool writeLoan(const LoanSetup& setup) {
        // QVERIFY returns without a value and so cannot be used in a function that returns bool,
        // here or in start().
        const auto loan = newLoanCalculation(inputsOf(setup), locale_, toEngineDate(platform_.today()));
        QUORVALE_CHECK(loan.ok());
        QUORVALE_CHECK(writeNewLoan(folder_, loan.value(), "").ok());
        return true;
    }

    bool start() {
        window_->runStartUp();
        window_->show();
        window_->activateWindow();
        QUORVALE_CHECK(QTest::qWaitForWindowActive(window_.get(), kEventPatienceMs));
        settle();
        return true;
    }

    // The file system is declared before the folder that is built with it, and the window last, so
    // that it is destroyed before everything it was built with.
    QTemporaryDir dir_;
    RefusingFileSystem fs_;
    ProgramFolder folder_;
    TestPlatform platform_;
    LocaleRules locale_;
    std::unique_ptr<MDIForm1> window_;
    bool started_ = false;
};

inline LoanSetup biweeklyLoan() {
    LoanSetup setup;
    setup.kind = QStringLiteral("Biweekly");
    return setup;
}

// Formats an engine amount by the same locale rules, for comparison with the text of a cell.
inline QString currency(Money m) { return QString::fromStdString(LocaleRules().currency(m)); }

}  // namespace quorvale::testing
