// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way a control runs its command: a menu entry, a toolbar button, a
// window's own button, a double-click or a key. A failure the command throws
// ends the command, not the program, and is said in one message (an
// exception must not pass through Qt's event loop).

#include <QString>

#include <exception>
#include <functional>

class QAbstractButton;
class QWidget;

namespace quorvale {

class Platform;

// "The command could not be completed: …"
QString commandFailedText(const std::exception& failure);

// Runs `command`; what it throws is shown on `platform` over `parent`.
void runCommand(Platform& platform, QWidget* parent, const std::function<void()>& command);

// `button`'s clicks run `command` through runCommand.
void connectCommand(QAbstractButton* button, Platform& platform, std::function<void()> command);

}  // namespace quorvale
