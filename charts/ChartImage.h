// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Saving what a chart window shows as a PNG or SVG picture.

#include "engine/Result.h"

#include <QString>

class QAction;
class QWidget;

namespace quorvale {

class MainWindowAccess;

enum class ImageFormat { Png, Svg };

// A PNG picture has this many pixels for each pixel on the screen.
inline constexpr int kPictureScale = 3;

// The title of a chart's picture: the window's caption and the loan's
// description (or, without one, the loan file's name).
QString pictureTitle(MainWindowAccess& main, const QString& caption);

// Writes the picture of `canvas` (with its children) under a band with
// `title` (the window's caption when empty) to `path` in one step: the file is
// either complete or untouched; a failure says why.
Result<void> writeWidgetImage(QWidget* canvas, const QString& path, ImageFormat format, const QString& title = {});

// The two "Save as ... Image" actions of a chart, shown by a right click on
// `canvas`. They ask for a file through the platform and report a failure in
// a message box.
void addImageSaveActions(MainWindowAccess& main, QWidget* canvas, const QString& defaultName);

}  // namespace quorvale
