/*
 * Stands in for the main window in tests by giving real objects where the help code needs them and
 * fixed answers elsewhere. Messages and shell calls go to testPlatform, where a test can read them
 * back, and files go to a temporary folder owned by the object. The setters and reload calls do
 * nothing, so the flags keep their fixed values.
 */
#pragma once
// A main window as small as the help windows need: the scripted
// platform, a temporary program folder and United States locale rules.

#include "mainwindow/MainWindowAccess.h"
#include "mainwindow/TestPlatform.h"

#include <QMdiArea>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace quorvale {

class FakeMainWindow final : public MainWindowAccess {
public:
    // Reads dir_, so dir_ has to stay declared before folder_; members are built in declaration
    // order.
    FakeMainWindow() : folder_(dir_.path().toStdString()) {}

    TestPlatform testPlatform;

    Platform& platform() override { return testPlatform; }
    ProgramFolder& programFolder() override { return folder_; }
    const LocaleRules& locale() const override { return locale_; }
    // Callers get no parent widget from this fake.
    QWidget* mainWidget() override { return nullptr; }
    QMdiArea* childArea() override { return &area_; }
    // Made on first use, so tests that never print don't set up a printer.
    QPrinter& printer() override {
        if (!printer_) printer_ = std::make_unique<QPrinter>();
        return *printer_;
    }
    MainInputs inputs() const override { return {}; }
    QString yearOrMonthCaption() const override { return QStringLiteral("Years"); }
    int termCount() const override { return 0; }
    void selectLoanType(const QString&) override {}
    void reloadInputsFromWorkFile() override {}
    void enableYearButtons() override {}
    bool undoAvailable() const override { return false; }
    void setUndoAvailable(bool) override {}
    bool updatePending() const override { return false; }
    void setUpdatePending(bool) override {}
    bool newLoanAllowed() const override { return true; }
    void setNewLoanAllowed(bool) override {}

    QMdiArea& area() { return area_; }

private:
    // Deletes the folder and its files when the fake is destroyed, so each fake starts with an
    // empty program folder.
    QTemporaryDir dir_;
    ProgramFolder folder_;
    LocaleRules locale_;
    QMdiArea area_;
    std::unique_ptr<QPrinter> printer_;
};

}  // namespace quorvale
