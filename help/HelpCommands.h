// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Help and information: the instructions, the disclaimer, the readme file,
// the maker's web site and the About window.

#include <QString>

namespace quorvale {

class MainWindowAccess;
class WindowOpeners;

// The disclaimer message, shown in a plain OK box with the application title.
QString disclaimerText();
void showDisclaimer(MainWindowAccess& access);

// "readme.txt" of the program folder, written there from the program's own
// copy when it is missing, opened through the desktop shell. Failures are silent.
void openReadme(MainWindowAccess& access);
// Writes the readme into the program folder unless one is there; false when it cannot.
bool ensureReadme(MainWindowAccess& access);
// The program's own copy of the readme.
QByteArray builtInReadme();

// The maker's web site through the desktop shell. Failures are silent.
void openWebSite(MainWindowAccess& access);
// The About window's web button: "Visit Our Web Site: " and the address.
QString webSiteButtonText();

// Registers the openers of the help windows and commands (Instruction, Disclaimer, Readme, WebSite, About).
void installHelpWindows(MainWindowAccess& access, WindowOpeners& openers);

}  // namespace quorvale
