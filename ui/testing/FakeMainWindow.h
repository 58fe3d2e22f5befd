#pragma once
// A main window for the tests of the windows above it: the scripted platform,
// a temporary program folder (or a given one), United States locale rules, a
// child area, a plain widget as the parent of separate windows, and input
// texts set by the test.

#include "ui/MainWindowAccess.h"
#include "ui/testing/TestPlatform.h"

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
    FakeMainWindow();                                   // in a fresh temporary folder
    explicit FakeMainWindow(const QString& folder);     // in the given folder
    ~FakeMainWindow() override;

    TestPlatform testPlatform;
    MainInputs in;                                       // what the input panel holds
    QString caption = QStringLiteral("Years");           // the Years/Months caption
    WindowHooks hooks;
    QWidget window;                                      // the main widget; hidden unless a test shows it

    QMdiArea& area() { return area_; }
    void showChildArea(const QSize& size);
    QString folderPath() const { return folderPath_; }
    void writeWorkFile(const std::string& bytes);   // ends the test run when it cannot
    void deleteWorkFile();

    Platform& platform() override { return testPlatform; }
    ProgramFolder& programFolder() override { return folder_; }
    const LocaleRules& locale() const override { return locale_; }
    QWidget* mainWidget() override { return &window; }
    QMdiArea* childArea() override { return &area_; }
    QPrinter& printer() override;   // a high-resolution printer, made when first asked for
    MainInputs inputs() const override { return in; }
    QString yearOrMonthCaption() const override { return caption; }
    int termCount() const override { return 0; }
    void selectLoanType(LoanKind kind) override { in.kind = kind; }
    void reloadInputsFromWorkFile() override {}
    void enableYearButtons() override {}
    bool undoAvailable() const override { return false; }
    void setUndoAvailable(bool) override {}
    bool updatePending() const override { return false; }
    void setUpdatePending(bool) override {}
    bool newLoanAllowed() const override { return true; }
    void setNewLoanAllowed(bool) override {}

private:
    std::optional<QTemporaryDir> dir_;
    QString folderPath_;
    ProgramFolder folder_;
    LocaleRules locale_;
    QMdiArea area_;
    std::unique_ptr<QPrinter> printer_;
};

}  // namespace quorvale
