#pragma once
// Commands whose windows are not part of the program yet say so instead of
// doing nothing. app/main.cpp fills the hooks that no layer has registered.

#include "mainwindow/MainWindowAccess.h"

namespace quorvale {

inline const QString kNotAvailableYet = QStringLiteral("This feature is not available yet.");

// Every empty hook that opens a window shows kNotAvailableYet. The hooks that
// only close windows, and This Year (run at every start-up), stay empty.
void fillEmptyHooksWithPlaceholders(WindowHooks& hooks, MainWindowAccess& window);

}  // namespace quorvale
