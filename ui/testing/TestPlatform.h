// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A scripted platform for tests: answers are queued in advance, every call is
// recorded, today and the time are fixed, and no window of the system opens.
//
// Keys (sendKey): by default they are posted to the widget that has the focus
// at the moment of the call, exactly as QtPlatform does, and take effect on
// the next QCoreApplication::processEvents() (QTest::keyClick followed by
// processEvents, or QTest::qWait). With KeyDelivery::Immediate the key is
// sent synchronously before sendKey returns. Every key is also recorded.

#include "ui/Platform.h"
#include "ui/Twips.h"

#include <QList>
#include <QPointer>
#include <QQueue>
#include <QWidget>

#include <functional>
#include <utility>

namespace quorvale {

class TestPlatform final : public Platform {
public:
    enum class KeyDelivery { Posted, Immediate };

    struct MessageCall {
        QString text;
        MessageButtons buttons;
        QString title;  // as shown: the application title when none was passed
    };
    struct FileDialogCall {
        bool save = false;
        FileDialogRequest request;
    };
    struct SentKey {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QPointer<QWidget> target;  // the focus widget when the key was sent
    };

    // --- script ---
    // Answers for Yes/No/Cancel boxes, in order. With none queued, Cancel is
    // returned and counted in unansweredQuestions(). OK boxes need no answer.
    void queueAnswer(MessageAnswer answer) { answers_.enqueue(answer); }
    // Paths for the open and the save dialog; an empty path is a cancel. With
    // none queued the dialog counts as cancelled.
    void queueOpenFile(const QString& path, const QString& chosenFilter = {}) {
        openFiles_.enqueue({path, chosenFilter});
    }
    void queueSaveFile(const QString& path) { saveFiles_.enqueue(path); }
    // Results of the print and printer setup dialogs; false (cancelled) when none queued.
    void queuePrintDialog(bool accepted) { printAnswers_.enqueue(accepted); }
    void queuePrinterSetup(bool accepted) { setupAnswers_.enqueue(accepted); }
    void setToday(const QDate& date) { today_ = date; }
    void setNow(const QTime& time) { now_ = time; }
    void setScreenSizeTwips(const QSize& size) { screen_ = size; }
    void setKeyDelivery(KeyDelivery delivery) { delivery_ = delivery; }
    // Run each time the busy pointer comes on: a moment inside a command,
    // after what it checks first, for a test to act in.
    void setOnBusy(std::function<void()> onBusy) { onBusy_ = std::move(onBusy); }

    // --- record ---
    const QList<MessageCall>& messages() const { return messages_; }
    QStringList messageTexts() const;
    const QList<FileDialogCall>& fileDialogs() const { return fileDialogs_; }
    int printDialogs() const { return printDialogs_; }
    int printerSetups() const { return printerSetups_; }
    int unansweredQuestions() const { return unanswered_; }
    int pendingAnswers() const { return answers_.size(); }
    bool isBusy() const { return busy_; }
    const QList<bool>& busyHistory() const { return busyHistory_; }
    int beeps() const { return beeps_; }
    const QList<QUrl>& shellOpens() const { return shellOpens_; }
    const QList<SentKey>& sentKeys() const { return sentKeys_; }
    void clearRecords();

    // --- Platform ---
    MessageAnswer message(QWidget* parent, const QString& text, MessageButtons buttons,
                          const QString& title = {}) override;
    QString openFileName(QWidget* parent, const FileDialogRequest& request, QString* chosenFilter = nullptr) override;
    QString saveFileName(QWidget* parent, const FileDialogRequest& request) override;
    bool printDialog(QWidget* parent, QPrinter& printer) override;
    bool printerSetup(QWidget* parent, QPrinter& printer) override;
    void setBusyPointer(bool busy) override;
    void beep() override { ++beeps_; }
    QDate today() const override { return today_; }
    QTime now() const override { return now_; }
    void openWithShell(const QUrl& target) override { shellOpens_.append(target); }
    void sendKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) override;
    QSize screenSizeTwips() const override { return screen_; }

private:
    struct OpenAnswer {
        QString path;
        QString filter;
    };
    QQueue<MessageAnswer> answers_;
    QQueue<OpenAnswer> openFiles_;
    QQueue<QString> saveFiles_;
    QQueue<bool> printAnswers_;
    QQueue<bool> setupAnswers_;
    QDate today_{1997, 11, 10};
    QTime now_{20, 23};
    QSize screen_{pixelsToTwips(1280), pixelsToTwips(1024)};
    KeyDelivery delivery_ = KeyDelivery::Posted;

    QList<MessageCall> messages_;
    QList<FileDialogCall> fileDialogs_;
    int printDialogs_ = 0;
    int printerSetups_ = 0;
    int unanswered_ = 0;
    bool busy_ = false;
    QList<bool> busyHistory_;
    std::function<void()> onBusy_;
    int beeps_ = 0;
    QList<QUrl> shellOpens_;
    QList<SentKey> sentKeys_;
};

}  // namespace quorvale
