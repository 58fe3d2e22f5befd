// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QtPlatform.h"

#include "ui/Twips.h"

#include <QAbstractPrintDialog>
#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QWidget>

namespace quorvale {

namespace {

MessageAnswer answerFor(int button) {
    switch (button) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Ok: return MessageAnswer::Ok;
    default: return MessageAnswer::Cancel;
    }
}

// The file is selected last because a bare name is looked up in the directory the dialog shows at
// that moment. An empty directory or file name leaves the dialog's own choice in place.
void prepareDialog(QFileDialog& dialog, const FileDialogRequest& request) {
    dialog.setNameFilter(request.filter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.directory.isEmpty()) dialog.setDirectory(request.directory);
    if (!request.selectedFile.isEmpty()) dialog.selectFile(request.selectedFile);
}

}  // namespace

QString keyText(Qt::Key key) {
    switch (key) {
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Backspace: return QStringLiteral("\b");
    default: return {};
    }
}

void postKeyStroke(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // There is no target when no widget has the focus; the stroke is then dropped.
    if (target == nullptr) return;
    const QString text = keyText(key);
    // The event queue takes ownership of both events and deletes them after delivery, so they must
    // come from the heap.
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
}

void widenForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) return;
    // The title in the title bar's bold face, with room for the icon and the three frame buttons.
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const int width = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + 120;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

QtPlatform::~QtPlatform() {
    // Takes back the cursor that setBusyPointer(true) set; the override belongs to the application
    // and would outlast this object.
    if (busy_) QApplication::restoreOverrideCursor();
}

namespace {
// Overwrite, Save As or Cancel: a warning whose safe answer is the default.
MessageAnswer askOverwrite(QWidget* parent, const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::Warning, title.isEmpty() ? kApplicationTitle : title, text, QMessageBox::NoButton,
                    parent);
    QPushButton* overwrite = box.addButton(QStringLiteral("&Overwrite"), QMessageBox::DestructiveRole);
    QPushButton* saveAs = box.addButton(QStringLiteral("Save &As..."), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == overwrite) return MessageAnswer::Yes;
    if (box.clickedButton() == saveAs) return MessageAnswer::No;
    return MessageAnswer::Cancel;
}
}  // namespace

MessageAnswer QtPlatform::message(QWidget* parent, const QString& text, MessageButtons buttons, const QString& title) {
    if (buttons == MessageButtons::OverwriteSaveAsCancel) return askOverwrite(parent, text, title);
    const bool question = buttons != MessageButtons::Ok;
    const bool withCancel = buttons == MessageButtons::YesNoCancel;
    QMessageBox::StandardButtons shown = QMessageBox::Ok;
    if (question)
        shown =
            withCancel ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel : QMessageBox::Yes | QMessageBox::No;
    QMessageBox box(question ? QMessageBox::Question : QMessageBox::NoIcon, title.isEmpty() ? kApplicationTitle : title,
                    text, shown, parent);
    if (withCancel) {
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);  // closing the box counts as Cancel
    } else if (question) {
        // A yes-or-no question guards a risky step: Enter and closing the box say No.
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
    }
    widenForTitle(box);
    const int pressed = box.exec();
    if (!question) return MessageAnswer::Ok;
    return answerFor(pressed);
}

QString QtPlatform::openFileName(QWidget* parent, const FileDialogRequest& request, QString* chosenFilter) {
    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);  // the chosen file must exist
    prepareDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    if (chosenFilter != nullptr) *chosenFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}

QString QtPlatform::saveFileName(QWidget* parent, const FileDialogRequest& request) {
    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);  // confirms before overwriting
    dialog.setFileMode(QFileDialog::AnyFile);
    prepareDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

bool QtPlatform::printDialog(QWidget* parent, QPrinter& printer) {
    // The dialog works on the caller's own printer object, so accepted choices are still there for
    // the printing that follows.
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    // On Unix the "print to file" entry is Qt's PDF printer: turning it off
    // would leave a machine without printers nothing to print on.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    return dialog.exec() == QDialog::Accepted;
}

bool QtPlatform::printerSetup(QWidget* parent, QPrinter& printer) {
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void QtPlatform::setBusyPointer(bool busy) {
    if (busy == busy_) return;
    busy_ = busy;
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

void QtPlatform::beep() { QApplication::beep(); }

QDate QtPlatform::today() const { return QDate::currentDate(); }

QTime QtPlatform::now() const { return QTime::currentTime(); }

void QtPlatform::openWithShell(const QUrl& target) { QDesktopServices::openUrl(target); }

void QtPlatform::sendKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // The focused widget is looked up now, not at delivery: if the focus moves in between, the
    // stroke still goes to the control that had it at the call.
    postKeyStroke(QApplication::focusWidget(), key, modifiers);
}

QSize QtPlatform::screenSizeTwips() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen the result is a default QSize, whose sides are -1, so callers can tell it by
    // isValid().
    if (screen == nullptr) return {};
    const QSize pixels = screen->size();
    return {pixelsToTwips(pixels.width()), pixelsToTwips(pixels.height())};
}

}  // namespace quorvale
