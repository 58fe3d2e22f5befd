// Every replacement of a program file, replayed with a failure or a crash at
// each primitive call it makes: afterwards each file holds its previous or its
// new content, whole, and a failure says what failed.

#include "engine/FileSet.h"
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
    all.push_back({"list file",
                   {{"quorva.lst", "\"/old.qvr\",10,20\r\n", "\"/new.qvr\"\r\n"}},
                   [](ProgramFolder& f) { return Outcome::of(f.writeList({"/new.qvr", std::nullopt, std::nullopt})); }});
    all.push_back({"save to a loan file",
                   {{"loans/Home.qvr", "saved earlier", "current work"}, {"workfile.dat", "current work", "current work"}},
                   [](ProgramFolder& f) {
                       return Outcome::of(f.saveWorkFileTo(f.folder() / "loans" / "Home.qvr"));
                   },
                   /*primary=*/0, /*timeFrom=*/"workfile.dat"});
    all.push_back({"open a loan file",
                   {{"workfile.dat", "current work", "opened loan"}, {"loans/Home.qvr", "opened loan", "opened loan"}},
                   [](ProgramFolder& f) { return Outcome::of(f.openLoanFile(f.folder() / "loans" / "Home.qvr")); },
                   /*primary=*/0, /*timeFrom=*/"loans/Home.qvr"});
    return all;
}

TEST(FaultInjection, FileSetReplacementsLeaveOldOrNewContentAtEveryFault) {
    faults::Tally tally;
    for (const Scenario& scenario : fileSetScenarios()) faults::exerciseScenario(scenario, tally);
    std::cout << "[ faults   ] file set: " << tally.summary() << "\n";
    EXPECT_GT(tally.injected, 50);
}

TEST(FaultInjection, UndoCopyThatCannotBeReadIsReportedAsSuch) {
    TempFolder dir;
    {
        ProgramFolder plain(dir.path());
        ASSERT_TRUE(plain.replaceWorkFileKeepingUndo("one"));
        ASSERT_TRUE(plain.replaceWorkFileKeepingUndo("two"));
    }
    FailingFileSystem failing(FailingFileSystem::Op::Read, 1);
    ProgramFolder folder(dir.path(), failing);
    const Status st = folder.restoreUndoCopy();
    ASSERT_FALSE(st);
    EXPECT_NE(st.error.find("workfile.bak"), std::string::npos) << st.error;
    EXPECT_EQ(faults::slurp(folder.workFile()), "two");
}

}  // namespace
}  // namespace quorvale
