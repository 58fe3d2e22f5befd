/*
 * Backs the main window interface with real Qt widgets and plain members, so chart code can run
 * without the application. A test sets inputs, the work file and the area size through the
 * non-virtual methods, and the chart code reads the same state back through the overrides. Undo,
 * pending-update and new-loan state is fixed: those setters do nothing and their getters return
 * constants.
 */
#pragma once
// A main window for the chart tests: a child area, a temporary program folder,
// the scripted platform and input texts set by the test.

#include "mainwindow/MainWindowAccess.h"
#include "mainwindow/TestPlatform.h"

#include <QMdiArea>
#include <QPrinter>
#include <QTemporaryDir>

#include <memory>

namespace quorvale {

class FakeMainWindow final : public MainWindowAccess {
public:
    // The area is a widget, so a QApplication must exist before this object is built.
    FakeMainWindow() : folder_(std::filesystem::path(dir_.path().toStdString())) {
        area_.resize(1000, 700);
        area_.show();
    }

    void resizeChildArea(const QSize& size) { area_.resize(size); }
    void setInputs(MainInputs inputs) { inputs_ = std::move(inputs); }
    void writeWorkFile(const std::string& bytes) { folder_.replaceWorkFile(bytes); }
    void deleteWorkFile() { folder_.deleteWorkFile(); }
    TestPlatform& testPlatform() { return platform_; }
    WindowHooks& hooks() { return hooks_; }
    QString folderPath() const { return dir_.path(); }

    Platform& platform() override { return platform_; }
    ProgramFolder& programFolder() override { return folder_; }
    const LocaleRules& locale() const override { return locale_; }
    // The main widget and the child area are the same object, so resizing one resizes both.
    QWidget* mainWidget() override { return &area_; }
    QMdiArea* childArea() override { return &area_; }
    QPrinter& printer() override {
        // Built on first request and then reused, so tests that don't print never create a
        // printer.
        if (!printer_) printer_ = std::make_unique<QPrinter>();
        return *printer_;
    }
    MainInputs inputs() const override { return inputs_; }
    QString yearOrMonthCaption() const override { return inputs_.unitYears ? "Years" : "Months"; }
    int termCount() const override { return 0; }
    // Changes the stored inputs, so a later inputs() call returns the new kind.
    void selectLoanType(const QString& kind) override { inputs_.kind = kind.toStdString(); }
    void reloadInputsFromWorkFile() override {}
    void enableYearButtons() override {}
    bool undoAvailable() const override { return false; }
    void setUndoAvailable(bool) override {}
    bool updatePending() const override { return false; }
    void setUpdatePending(bool) override {}
    bool newLoanAllowed() const override { return true; }
    void setNewLoanAllowed(bool) override {}
    WindowHooks* windowHooks() override { return &hooks_; }

private:
    // Must stay declared before folder_, whose constructor takes this path; reverse destruction
    // also ends folder_ before the directory is removed.
    QTemporaryDir dir_;
    ProgramFolder folder_;
    TestPlatform platform_;
    LocaleRules locale_;
    QMdiArea area_;
    MainInputs inputs_;
    WindowHooks hooks_;
    std::unique_ptr<QPrinter> printer_;
};

}  // namespace quorvale
