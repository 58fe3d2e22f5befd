#pragma once
// Saving what a chart window shows as a PNG or SVG picture, and the pieces
// both chart windows share.

#include <QColor>
#include <QFont>
#include <QLabel>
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

QFont chartFont(const QString& family, qreal points, bool bold = true);

inline const QColor kDarkGreen{0, 128, 0};

// The right edge of what is in view: the main window's child area ends near
// the "X" button (9400 twips), short of the windows' own width.
inline constexpr int kVisibleRight = 627;

// The figures under the pointer: a label inside the window rather than a tool
// tip, whose own window would take the pointer from the chart and hide it again.
class ChartTip : public QLabel {
public:
    explicit ChartTip(QWidget* canvas);
    // Shows the text beside `pointer` (canvas coordinates), inside the part in view.
    void showNear(const QPoint& pointer, const QString& text);
};

// A step of 1, 2, 2.5 or 5 times a power of ten that splits 0..top into at most five parts.
double niceAxisStep(double top);

}  // namespace quorvale
