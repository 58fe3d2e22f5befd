// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/testing/TestPlatform.h"

#include "ui/QtPlatform.h"

#include <QApplication>
#include <QKeyEvent>

namespace quorvale {

QStringList TestPlatform::messageTexts() const {
    QStringList texts;
    for (const MessageCall& call : messages_) texts.append(call.text);
    return texts;
}

// Queued answers, the busy flag and the fixed date and time stay as they are, so a script carries
// on across a clear.
void TestPlatform::clearRecords() {
    messages_.clear();
    fileDialogs_.clear();
    printDialogs_ = printerSetups_ = unanswered_ = beeps_ = 0;
    busyHistory_.clear();
    shellOpens_.clear();
    sentKeys_.clear();
}

MessageAnswer TestPlatform::message(QWidget*, const QString& text, MessageButtons buttons, const QString& title) {
    messages_.append({text, buttons, title.isEmpty() ? kApplicationTitle : title});
    // Returns before the queue is touched, so an OK box between two questions uses up no answer.
    if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    if (answers_.isEmpty()) {
        ++unanswered_;
        return MessageAnswer::Cancel;
    }
    return answers_.dequeue();
}

QString TestPlatform::openFileName(QWidget*, const FileDialogRequest& request, QString* chosenFilter) {
    fileDialogs_.append({false, request});
    if (openFiles_.isEmpty()) return {};
    const OpenAnswer answer = openFiles_.dequeue();
    if (chosenFilter != nullptr) *chosenFilter = answer.filter;
    return answer.path;
}

QString TestPlatform::saveFileName(QWidget*, const FileDialogRequest& request) {
    fileDialogs_.append({true, request});
    return saveFiles_.isEmpty() ? QString() : saveFiles_.dequeue();
}

bool TestPlatform::printDialog(QWidget*, QPrinter&) {
    ++printDialogs_;
    // The emptiness test comes first because dequeue needs an entry to take.
    return !printAnswers_.isEmpty() && printAnswers_.dequeue();
}

bool TestPlatform::printerSetup(QWidget*, QPrinter&) {
    ++printerSetups_;
    return !setupAnswers_.isEmpty() && setupAnswers_.dequeue();
}

void TestPlatform::setBusyPointer(bool busy) {
    busy_ = busy;
    busyHistory_.append(busy);
    if (busy && onBusy_) onBusy_();
}

void TestPlatform::sendKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = QApplication::focusWidget();
    // Recorded even when nothing has the focus, so a test can see a key that went nowhere.
    sentKeys_.append({key, modifiers, target});
    if (target == nullptr) return;
    if (delivery_ == KeyDelivery::Posted) {
        postKeyStroke(target, key, modifiers);
        return;
    }
    QKeyEvent press(QEvent::KeyPress, key, modifiers, keyText(key));
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, keyText(key));
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}

}  // namespace quorvale
