#pragma once
// Saving what a chart window shows as a PNG or SVG picture.

#include <QString>

class QAction;
class QWidget;

namespace quorvale {

class MainWindowAccess;

enum class ImageFormat { Png, Svg };

// Writes the picture of `canvas` (with its children) to `path` in one step:
// the file is either complete or untouched. Empty on success, else the reason.
QString writeWidgetImage(QWidget* canvas, const QString& path, ImageFormat format);

// The two "Save as ... Image" actions of a chart, shown by a right click on
// `canvas`. They ask for a file through the platform and report a failure in
// a message box.
void addImageSaveActions(MainWindowAccess& main, QWidget* canvas, const QString& defaultName);

}  // namespace quorvale
