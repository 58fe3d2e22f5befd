// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real platform services on Qt 6 Widgets.

#include "ui/Platform.h"

class QMessageBox;

namespace quorvale {

class QtPlatform final : public Platform {
public:
    QtPlatform() = default;
    ~QtPlatform() override;
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

    MessageAnswer message(QWidget* parent, const QString& text, MessageButtons buttons,
                          const QString& title = {}) override;
    QString openFileName(QWidget* parent, const FileDialogRequest& request, QString* chosenFilter = nullptr) override;
    QString saveFileName(QWidget* parent, const FileDialogRequest& request) override;
    bool printDialog(QWidget* parent, QPrinter& printer) override;
    bool printerSetup(QWidget* parent, QPrinter& printer) override;

    void setBusyPointer(bool busy) override;
    void beep() override;
    QDate today() const override;
    QTime now() const override;
    void openWithShell(const QUrl& target) override;
    // Posts the key press and release to the focused widget: they take effect
    // once the current handler has returned to the event loop.
    void sendKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) override;
    QSize screenSizeTwips() const override;

private:
    bool busy_ = false;
};

// Makes a message box at least as wide as its title needs beside the frame's
// buttons: a short message would leave a box whose title the desktop cuts.
void widenForTitle(QMessageBox& box);

// Posts a key press and release for `key` to `target` (used by both platforms).
void postKeyStroke(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers);
// The text a key types: "\t" for Tab, "\b" for Backspace, nothing for the others.
QString keyText(Qt::Key key);

}  // namespace quorvale
