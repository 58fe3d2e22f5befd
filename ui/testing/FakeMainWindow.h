// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A main window for the tests of the windows above it: the scripted platform,
// a temporary program folder (or a given one), United States locale rules, a
// child area, a plain widget as the parent of separate windows, and input
// texts set by the test.

#include "ui/CommandState.h"
#include "ui/MainWindowAccess.h"
#include "ui/WindowOpeners.h"
#include "ui/testing/TestPlatform.h"

#include <QAction>
#include <QMdiArea>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

class QPrinter;

namespace quorvale {

class FakeMainWindow : public MainWindowAccess {
public:
    FakeMainWindow();                                // in a fresh temporary folder
    explicit FakeMainWindow(const QString& folder);  // in the given folder
    ~FakeMainWindow() override;

    TestPlatform testPlatform;
    MainInputs in;                              // what the input panel holds
    QString caption = QStringLiteral("Years");  // the Years/Months caption
    WindowOpeners openers;                      // the windows installed by the test
    QWidget window;                             // the main widget; hidden unless a test shows it

    QMdiArea& area() { return area_; }
    void showChildArea(const QSize& size);
    QString folderPath() const { return folderPath_; }
    void writeWorkFile(const std::string& bytes);  // ends the test run when it cannot
    void deleteWorkFile();

    Platform& platform() override { return testPlatform; }
    LoanSession& session() override { return session_; }
    const LocaleRules& locale() const override { return locale_; }
    QWidget* mainWidget() override { return &window; }
    QMdiArea* childArea() override { return &area_; }
    QPrinter& printer() override;  // a high-resolution printer, made when first asked for
    MainInputs inputs() const override { return in; }
    QString yearOrMonthCaption() const override { return caption; }
    int termCount() const override { return 0; }
    void selectLoanType(LoanKind kind) override { in.kind = kind; }
    void reloadInputsFromWorkFile() override {}
    void enableYearButtons() override {}
    // The actions follow the same rule as the main window's.
    void updateActions() override;
    CommandState commandState() const override { return commandStateOf(session_, &area_, loanLoaded()); }
    bool loanLoaded() const override { return false; }
    void disableYearButtons() override {}
    void setInputsFromHeader(const HeaderInputs&) override {}
    QAction* undoAction() override { return &undo_; }
    QAction* updateAction() override { return &update_; }
    void showStatusMessage(const QString&) override {}

private:
    std::optional<QTemporaryDir> dir_;
    QString folderPath_;
    ProgramFolder folder_;
    LoanSession session_{folder_};
    QAction undo_;
    QAction update_;
    LocaleRules locale_;
    QMdiArea area_;
    std::unique_ptr<QPrinter> printer_;
};

}  // namespace quorvale
