// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The services of the windowing platform that the windows rely on, behind an
// interface: QtPlatform is the real one, TestPlatform a scripted double.

#include <QDate>
#include <QSize>
#include <QString>
#include <QTime>
#include <QUrl>
#include <Qt>

class QWidget;
class QPrinter;

namespace quorvale {

// YesNoCancel and YesNo carry the question icon; YesNo answers No when closed.
// OverwriteSaveAsCancel, the warning of a file changed by another program,
// answers Yes for "Overwrite", No for "Save As..." and Cancel (the default,
// also when closed).
enum class MessageButtons { Ok, YesNoCancel, YesNo, OverwriteSaveAsCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };  // closing the box counts as Cancel

inline const QString kApplicationTitle = QStringLiteral("Quorvale 98 32 - bit");

struct FileDialogRequest {
    QString title;
    QString filter;         // "Loan File (*.qvr);;Old Loan File (*.dat)"
    QString defaultSuffix;  // "qvr"
    QString directory;
    QString selectedFile;
};

class Platform {
public:
    virtual ~Platform() = default;

    // A modal message box; an empty title means the application title.
    virtual MessageAnswer message(QWidget* parent, const QString& text, MessageButtons buttons,
                                  const QString& title = {}) = 0;
    // Empty when the user cancels. `chosenFilter` receives the filter picked.
    virtual QString openFileName(QWidget* parent, const FileDialogRequest& request,
                                 QString* chosenFilter = nullptr) = 0;
    virtual QString saveFileName(QWidget* parent, const FileDialogRequest& request) = 0;
    // The system print dialog and printer setup; false when cancelled.
    virtual bool printDialog(QWidget* parent, QPrinter& printer) = 0;
    virtual bool printerSetup(QWidget* parent, QPrinter& printer) = 0;

    // The hourglass (busy) pointer or the normal one; the last setting stays.
    virtual void setBusyPointer(bool busy) = 0;
    virtual void beep() = 0;
    virtual QDate today() const = 0;
    virtual QTime now() const = 0;
    // The desktop shell's open operation for a file or a web address; failures are silent.
    virtual void openWithShell(const QUrl& target) = 0;
    // A keystroke queued to the focused control, taking effect after the
    // current handler returns (Tab, Backspace, Page Down, Page Up).
    virtual void sendKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) = 0;
    virtual QSize screenSizeTwips() const = 0;
};

}  // namespace quorvale
