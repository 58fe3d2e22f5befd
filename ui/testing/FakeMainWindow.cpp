// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/testing/FakeMainWindow.h"

#include "ui/Conversions.h"

#include <QPrinter>

namespace quorvale {

FakeMainWindow::FakeMainWindow() : dir_(std::in_place), folderPath_(dir_->path()), folder_(toPath(folderPath_)) {
    QObject::connect(&session_, &LoanSession::changed, [this] { updateActions(); });
    updateActions();
}

FakeMainWindow::FakeMainWindow(const QString& folder) : folderPath_(folder), folder_(toPath(folder)) {
    QObject::connect(&session_, &LoanSession::changed, [this] { updateActions(); });
    updateActions();
}

void FakeMainWindow::updateActions() {
    const CommandState state = commandState();
    undo_.setEnabled(state.undoAvailable);
    update_.setEnabled(state.updatePending);
}

// Defined here, where QPrinter is complete, because unique_ptr needs that to delete it.
FakeMainWindow::~FakeMainWindow() = default;

void FakeMainWindow::showChildArea(const QSize& size) {
    area_.resize(size);
    area_.show();
}

void FakeMainWindow::writeWorkFile(const std::string& bytes) {
    if (!folder_.replaceWorkFile(bytes)) qFatal("the test could not write the work file");
}

void FakeMainWindow::deleteWorkFile() { (void)folder_.deleteWorkFile(); }

QPrinter& FakeMainWindow::printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

}  // namespace quorvale
