// SPDX-License-Identifier: GPL-3.0-or-later
// One executable for the main window's tests; each class runs in turn.
#include "ui/Fonts.h"

#include <QApplication>

int runInputPanelTests(int argc, char** argv);
int runCommandsTests(int argc, char** argv);
int runDocumentsTests(int argc, char** argv);
int runStartUpTests(int argc, char** argv);
int runLoanFileTests(int argc, char** argv);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    quorvale::useWindowsFace();  // as the program does
    int failures = 0;
    for (auto run : {runInputPanelTests, runCommandsTests, runDocumentsTests, runStartUpTests, runLoanFileTests})
        failures += run(argc, argv);
    return failures == 0 ? 0 : 1;
}
