// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The toolbar's pictures, drawn by the program itself (no icon theme, no
// image files): each shows what its command does, at 16 and 32 pixels.

#include <QIcon>
#include <QString>

namespace quorvale {

// The picture of a toolbar key ("New", "Open" ... "Help"); a blank icon for
// an unknown key.
QIcon toolbarIcon(const QString& key);

// The program's own icon (a house with a dollar sign).
QIcon applicationIcon();

// The icon drawn at one size, for tests and for installing.
QPixmap toolbarPixmap(const QString& key, int size);

}  // namespace quorvale
