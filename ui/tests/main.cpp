// SPDX-License-Identifier: GPL-3.0-or-later
// One executable for the tests of what the windows share; each class runs in turn.
#include "ui/Fonts.h"

#include <QApplication>

int runPlatformTests(int argc, char** argv);
int runKitTests(int argc, char** argv);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    quorvale::useWindowsFace();  // as the program does
    int failures = 0;
    for (auto run : {runPlatformTests, runKitTests}) failures += run(argc, argv);
    return failures == 0 ? 0 : 1;
}
