// SPDX-License-Identifier: GPL-3.0-or-later
// Every replacement of a program file, replayed with a failure or a crash at
// each primitive call it makes: afterwards each file holds its previous or its
// new content, whole, and a failure says what failed.

#include "TestValues.h"
#include "engine/Convert.h"
#include "engine/NewLoan.h"
#include "engine/ProgramFolder.h"
#include "engine/Update.h"
#include "engine/YearPage.h"
#include "engine/tests/FailingFileSystem.h"
#include "engine/tests/FaultScenarios.h"
#include "engine/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <iostream>

namespace quorvale {
namespace {

namespace fs = std::filesystem;
using faults::FailingFileSystem;
using faults::Outcome;
using faults::Scenario;
using faults::TempFolder;

std::vector<Scenario> fileSetScenarios() {
    std::vector<Scenario> all;
    all.push_back({"new schedule keeping the undo copy",
                   {{"workfile.dat", "old work", "new work"}, {"workfile.bak", "older work", "old work"}},
                   [](ProgramFolder& f) { return Outcome::of(f.replaceWorkFileKeepingUndo("new work")); }});
    all.push_back({"first schedule (no work file, a stale undo copy)",
                   {{"workfile.dat", std::nullopt, "new work"}, {"workfile.bak", "stale", std::nullopt}},
                   [](ProgramFolder& f) { return Outcome::of(f.replaceWorkFileKeepingUndo("new work")); }});
    all.push_back({"conversion replacing the work file",
                   {{"workfile.dat", "old layout", "new layout"}, {"workfile.bak", "kept", "kept"}},
                   [](ProgramFolder& f) { return Outcome::of(f.replaceWorkFile("new layout")); }});
    all.push_back({"undo",
                   {{"workfile.dat", "after update", "before update"}, {"workfile.bak", "before update", std::nullopt}},
                   [](ProgramFolder& f) { return Outcome::of(f.restoreUndoCopy()); }});
    all.push_back({"list file", {{"quorva.lst", "\"/old.qvr\",10,20\r\n", "\"/new.qvr\"\r\n"}}, [](ProgramFolder& f) {
                       return Outcome::of(f.writeList({"/new.qvr", std::nullopt, std::nullopt}));
                   }});
    all.push_back(
        {"save to a loan file",
         {{"loans/Home.qvr", "saved earlier", "current work"}, {"workfile.dat", "current work", "current work"}},
         [](ProgramFolder& f) { return Outcome::of(f.saveWorkFileTo(f.folder() / "loans" / "Home.qvr")); },
         /*primary=*/0,
         /*timeFrom=*/"workfile.dat"});
    all.push_back({"open a loan file",
                   {{"workfile.dat", "current work", "opened loan"}, {"loans/Home.qvr", "opened loan", "opened loan"}},
                   [](ProgramFolder& f) { return Outcome::of(f.openLoanFile(f.folder() / "loans" / "Home.qvr")); },
                   /*primary=*/0,
                   /*timeFrom=*/"loans/Home.qvr"});
    return all;
}

TEST(FaultInjection, FileSetReplacementsLeaveOldOrNewContentAtEveryFault) {
    faults::Tally tally;
    // An ASSERT inside a helper only leaves that helper, so the wrapper is what stops the loop
    // here.
    for (const Scenario& scenario : fileSetScenarios())
        ASSERT_NO_FATAL_FAILURE(faults::exerciseScenario(scenario, tally));
    std::cout << "[ faults   ] file set: " << tally.summary() << "\n";
    // A replay whose fault is never reached returns without checking anything. This floor keeps
    // the test from passing on empty replays; one writeAndFlush call alone gives four, Write and
    // Flush each as failure and as crash.
    EXPECT_GT(tally.injected, 50);
}

using namespace test_values;

MainInputs twoYearLoan(const char* amount) {
    MainInputs in;
    in.loanFileName = "/loans/Home.qvr";
    in.loanName = "Home";
    in.amount = amount;
    in.rate = "7.5";
    in.term = "2";
    in.start = "01/31/2024";
    in.kind = LoanKind::Fixed;
    return in;
}

NewLoan computed(const MainInputs& in) { return newLoanCalculation(in, kUs, kToday).value(); }

// The window on year 2 of the loan with an extra payment of 500 with its first payment.
YearWindowInputs yearTwoWithExtra(const LoanFile& loan) {
    const YearViewModel view = openYearView(loan, 12, kMonthlyRows, kUs);
    YearWindowInputs w;
    w.firstPaymentNumber = view.rows.front().number;
    w.remainingPrincipal = view.remainingPrincipal;
    w.rate = view.rate;
    w.payment = view.payment;
    // The list gets its full length first, because the next line assigns to an existing element.
    w.extras.assign(kMonthlyRows, "");
    w.extras[0] = "$500.00";
    return w;
}

// An update that finds nothing to do is a valid result but writes no file, so it counts as a
// failure here; otherwise the scenario would claim a success it never exercised.
Outcome outcomeOf(const Result<UpdateOutcome>& result) {
    if (!result) return Outcome::failure(result.error().message);
    if (outcomeIf<NothingToUpdate>(result)) return Outcome::failure("nothing to update");
    return Outcome::success();
}

std::vector<Scenario> commandScenarios() {
    const MainInputs panel = twoYearLoan("$100,000.00");
    const NewLoan before = computed(twoYearLoan("$80,000.00"));
    const NewLoan loan = computed(panel);
    const std::string older = writeLoanFile(before.file);
    const std::string current = writeLoanFile(loan.file);
    const YearWindowInputs window = yearTwoWithExtra(loan.file);
    const std::string updated =
        writeLoanFile(std::get<LoanFile>(updateSchedule(loan.file, panel, window, kUs, kToday).value()));
    LoanFile oldLayout = loan.file;
    oldLayout.header.typeLabel.clear();
    oldLayout.header.kind = {};
    oldLayout.summary.reset();
    const std::string oldBytes = writeLoanFile(oldLayout);
    const std::string converted = writeLoanFile(convertOldLayout(oldLayout).value().file);

    std::vector<Scenario> all;
    all.push_back({"New Loan Calculation",
                   {{"workfile.dat", older, current},
                    {"workfile.bak", "older still", older},
                    {"quorva.lst", "\"/loans/Old.qvr\",100,200\r\n", "\"/loans/Home.qvr\"\r\n"}},
                   [loan, panel](ProgramFolder& f) { return Outcome::of(writeNewLoan(f, loan, panel.loanFileName)); },
                   // After a crash between the work file and the list file, computing
                   // again keeps the new loan as the undo copy: rightly so.
                   /*primary=*/2,
                   /*timeFrom=*/std::nullopt,
                   /*repeatable=*/false});
    all.push_back({"Update",
                   {{"workfile.dat", current, updated}, {"workfile.bak", older, current}},
                   [panel, window](ProgramFolder& f) { return outcomeOf(runUpdate(f, panel, window, kUs, kToday)); }});
    all.push_back({"conversion of an old loan file",
                   {{"workfile.dat", oldBytes, converted},
                    {"loans/Old.qvr", oldBytes, converted},
                    {"workfile.bak", older, older}},
                   [](ProgramFolder& f) {
                       const auto run = runConversion(f, (f.folder() / "loans" / "Old.qvr").string());
                       if (!run) return Outcome::failure(run.error().message);
                       return Outcome::of(run.value().loanFileCopy);
                   },
                   /*primary=*/1,
                   /*timeFrom=*/"workfile.dat",
                   /*repeatable=*/false});
    return all;
}

TEST(FaultInjection, CommandsLeaveOldOrNewContentAtEveryFault) {
    faults::Tally tally;
    for (const Scenario& scenario : commandScenarios())
        ASSERT_NO_FATAL_FAILURE(faults::exerciseScenario(scenario, tally));
    std::cout << "[ faults   ] commands: " << tally.summary() << "\n";
    EXPECT_GT(tally.injected, 30);
}

// The general replay accepts any message that says a read failed; this test also requires it to
// name the undo copy.
TEST(FaultInjection, UndoCopyThatCannotBeReadIsReportedAsSuch) {
    TempFolder dir;
    {
        // Setup runs without the failing file system, so its calls are not counted towards the
        // read chosen to fail. It leaves "two" in the work file and "one" in the undo copy.
        ProgramFolder plain(dir.path());
        ASSERT_TRUE(plain.replaceWorkFileKeepingUndo("one"));
        ASSERT_TRUE(plain.replaceWorkFileKeepingUndo("two"));
    }
    FailingFileSystem failing(FailingFileSystem::Op::Read, 1);
    ProgramFolder folder(dir.path(), failing);
    const Result<void> st = folder.restoreUndoCopy();
    ASSERT_FALSE(st);
    EXPECT_NE(st.error().message.find("workfile.bak"), std::string::npos) << st.error().message;
    // Had the failed undo gone ahead, the work file would no longer hold "two".
    EXPECT_EQ(faults::slurp(folder.workFile()), "two");
}

}  // namespace
}  // namespace quorvale
