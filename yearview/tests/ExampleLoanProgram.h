// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real main window with the yearly and plan windows, on the scripted
// platform, with 100,000 at 7.5 percent from 11/10/1997 (today 11/10/1997)
// written by the engine into a temporary program folder.

#include "engine/NewLoan.h"
#include "engine/testing/TestLoans.h"
#include "mainwindow/MDIForm1.h"
#include "ui/Conversions.h"
#include "ui/testing/TestPlatform.h"
#include "yearview/CompareOptions.h"
#include "yearview/ExtraPaymentPlan.h"
#include "yearview/YearView.h"
#include "yearview/YearViews.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace quorvale::testing {

class ExampleLoanProgram {
public:
    enum class Windows { Plans, PlansAndCompare };

    // A loan of `years` (30 unless told), with the windows named installed.
    explicit ExampleLoanProgram(const char* years = "30", Windows windows = Windows::Plans)
        : folder_(toPath(dir_.path())) {
        window_ = std::make_unique<MDIForm1>(platform_, folder_);
        installYearViews(*window_, window_->openers());
        QObject::connect(&window_->session(), &LoanSession::aboutToChange, window_.get(), [this] { ++chartsClosed; });
        installPlanWindows(*window_, window_->openers());
        if (windows == Windows::PlansAndCompare) installCompareWindow(*window_, window_->openers());
        const MainInputs in = test_loans::panelInputs(LoanKind::Fixed, years, true, "100000");
        const auto loan = newLoanCalculation(in, LocaleRules(), toEngineDate(platform_.today()));
        if (loan) (void)writeNewLoan(folder_, *loan, "");
        window_->runStartUp();
        window_->show();
    }

    MDIForm1& window() { return *window_; }
    TestPlatform& platform() { return platform_; }
    std::string workFile() const { return folder_.readWorkFile().value_or(""); }
    std::string undoCopy() const { return folder_.fs().readAll(folder_.undoFile()).value_or(""); }
    QAction* action(const char* name) const { return window_->findChild<QAction*>(QLatin1String(name)); }
    YearView* view() const { return window_->findChild<YearView*>(); }
    template <typename Window>
    Window* find() const {
        return window_->findChild<Window*>();
    }

    // The events handled, and any preview that the typing started computed and shown.
    static void settle() {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
        for (QWidget* w : QApplication::allWidgets())
            if (auto* plan = qobject_cast<ExtraPaymentPlan*>(w)) plan->waitForPreview();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void retype(QLineEdit* box, const QString& text) {
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    int chartsClosed = 0;

private:
    QTemporaryDir dir_;
    ProgramFolder folder_;
    TestPlatform platform_;
    std::unique_ptr<MDIForm1> window_;
};

}  // namespace quorvale::testing
