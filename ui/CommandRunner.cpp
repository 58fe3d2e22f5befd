// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CommandRunner.h"

#include "ui/Platform.h"

#include <QAbstractButton>

#include <utility>

namespace quorvale {

QString commandFailedText(const std::exception& failure) {
    return QStringLiteral("The command could not be completed: %1").arg(QString::fromUtf8(failure.what()));
}

void runCommand(Platform& platform, QWidget* parent, const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& failure) {
        // The program goes on; the user learns that the command did not run to its end.
        platform.message(parent, commandFailedText(failure), MessageButtons::Ok);
    }
}

void connectCommand(QAbstractButton* button, Platform& platform, std::function<void()> command) {
    QObject::connect(button, &QAbstractButton::clicked, button, [button, &platform, command = std::move(command)] {
        runCommand(platform, button->window(), command);
    });
}

}  // namespace quorvale
