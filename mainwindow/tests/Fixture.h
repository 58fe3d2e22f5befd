// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh main window on the scripted platform in a temporary program folder.

#include "engine/ProgramFolder.h"
#include "mainwindow/DocumentCommands.h"
#include "mainwindow/InputPanel.h"
#include "mainwindow/MDIForm1.h"
#include "ui/Conversions.h"
#include "ui/testing/TestChecks.h"
#include "ui/testing/TestPlatform.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace quorvale::testing {

inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

[[nodiscard]] inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QUORVALE_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QUORVALE_CHECK(file.write(bytes) == bytes.size());
    return true;
}

// The example loan of 100,000 at 7.5 percent for 30 years from 11/10/1997.
inline QByteArray goldenLoanFile() { return readBytes(QStringLiteral(QUORVALE_TEST_DATA "/home-100000-7.5-30y.qvr")); }

// The same loan in the older layout: no "Loan Type: " line and no summary.
inline QByteArray oldLayoutLoanFile() {
    QList<QByteArray> lines = goldenLoanFile().split('\n');
    QByteArray old;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        if (line.isEmpty() || line.startsWith("\"Loan Type: \"")) continue;
        if (line.startsWith("\"*****\"")) break;
        old += line + '\n';
    }
    return old;
}

// Lets posted keys (the filter's Backspace, Enter's Tab) take effect.
inline void settle() {
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

class MainWindowFixture {
    QTemporaryDir dir_;
    ProgramFolder folder_;

public:
    MainWindowFixture() : folder_(toPath(dir_.path())) { window = std::make_unique<MDIForm1>(platform, folder_); }

    QString path(const QString& name) const { return dir_.filePath(name); }
    ProgramFolder& folder() { return folder_; }
    QString workFile() const { return path(QStringLiteral("workfile.dat")); }
    QString listFile() const { return path(QStringLiteral("quorva.lst")); }

    [[nodiscard]] bool showActive() {
        window->show();
        window->activateWindow();
        QUORVALE_CHECK(QTest::qWaitForWindowActive(window.get(), kEventPatienceMs));
        return true;
    }

    template <typename T>
    T* child(const QString& name) const {
        T* found = window->findChild<T*>(name);
        if (found == nullptr) qFatal("no child %s", qPrintable(name));
        return found;
    }
    QLineEdit* edit(const QString& name) const { return child<QLineEdit>(name); }
    InputPanel& panel() const { return *window->panel(); }

    // Typed one character at a time, as a person types.
    void type(QLineEdit* box, const QString& text) {
        box->setFocus();
        settle();
        for (const QChar c : text) {
            QTest::keyClicks(box, QString(c));
            settle();
        }
    }

    // The inputs of the example loan, as a user types them.
    void enterHomeLoan(LoanKind kind = LoanKind::Fixed) {
        panel().selectLoanType(kind);
        panel().loanName()->setText(QStringLiteral("Home"));
        panel().amount()->setText(QStringLiteral("100000"));
        panel().rate()->setText(QStringLiteral("7.5"));
        panel().term()->setText(QStringLiteral("30"));
        panel().startDate()->setText(QStringLiteral("11/10/1997"));
        panel().setUnitYears(true);
    }

    // A stand-in for a yearly window in the child area, as the command states see one.
    // It closes when the loan is replaced, as the yearly windows do.
    QWidget* openYearWindow() {
        auto* view = new QWidget;
        view->setProperty(kShowsLoanYearProperty, true);
        QMdiSubWindow* sub = window->childArea()->addSubWindow(view);
        sub->show();
        QObject::connect(&window->session(), &LoanSession::aboutToChange, sub, [this, sub](WorkFileChange change) {
            if (showsItsOwnYear(change)) return;
            window->childArea()->removeSubWindow(sub);
            sub->deleteLater();
            window->updateActions();
        });
        window->updateActions();
        return view;
    }
    void markEdited(QWidget* view, bool edited) {
        view->setProperty(kEditedProperty, edited);
        window->updateActions();
    }
    // An update through the session: the loan before it is the undo copy.
    [[nodiscard]] bool makeUndoCopy() {
        QUORVALE_CHECK(folder_.replaceWorkFile(goldenLoanFile().toStdString()));
        const auto written = window->session().change(WorkFileChange::Update, [](ProgramFolder& folder) {
            return folder.replaceWorkFileKeepingUndo(goldenLoanFile().toStdString());
        });
        QUORVALE_CHECK(written && window->session().undoAvailable());
        return true;
    }

    TestPlatform platform;
    std::unique_ptr<MDIForm1> window;
};

}  // namespace quorvale::testing
