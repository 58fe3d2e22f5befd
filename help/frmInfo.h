// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "About": the program's name and version and four buttons, shown as a
// borderless child window at the top left of the main window's child area.

#include <QWidget>

class QLabel;
class QPushButton;

namespace quorvale {

class MainWindowAccess;

class frmInfo : public QWidget {
    Q_OBJECT

public:
    explicit frmInfo(MainWindowAccess& access, QWidget* parent = nullptr);

    // OK (Command1): closes the window, with its child-window frame when it has one.
    void closeWindow();

protected:
    // OK has the focus when the window opens.
    void showEvent(QShowEvent* event) override;

private:
    MainWindowAccess& access_;
    QLabel* Title = nullptr;
    QLabel* Version = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command1 = nullptr;
};

}  // namespace quorvale
