// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the desktop program's start: a bare Qt Widgets main window
// (menu bar, toolbar, child area, status bar), linked with the Qt libraries
// that `quorvale` loads at start (Widgets and PrintSupport; Charts comes with
// the charts module when a chart is first shown), shown and run. bench/startup.py
// times it with the same probe (it answers to the main window's name) beside
// the real program.

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QPrinter>
#include <QStatusBar>
#include <QToolBar>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setObjectName(QStringLiteral("MDIForm1"));
    window.setCentralWidget(new QMdiArea(&window));
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.addToolBar(QStringLiteral("Tools"))->addAction(QStringLiteral("New"));
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.resize(800, 600);
    window.show();
    // Never called: keeps Qt PrintSupport linked, as the program has it.
    if (argc < 0) {
        QPrinter printer;
    }
    return QApplication::exec();
}
