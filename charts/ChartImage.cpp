#include "charts/ChartImage.h"

#include "mainwindow/MainWindowAccess.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace quorvale {

namespace {

// The picture is what is in view: the white margin beyond it is left out.
QRect pictureRect(const QWidget* canvas) {
    return QRect(0, 0, std::min(canvas->width(), kVisibleRight + 8), canvas->height());
}

QByteArray pngBytes(QWidget* canvas) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    canvas->grab(pictureRect(canvas)).toImage().save(&buffer, "PNG");
    return bytes;
}

QByteArray svgBytes(QWidget* canvas) {
    const QRect area = pictureRect(canvas);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setResolution(canvas->logicalDpiX());
    svg.setSize(area.size());
    svg.setViewBox(area);
    svg.setTitle(canvas->window()->windowTitle());
    QPainter painter(&svg);
    canvas->render(&painter, QPoint(), QRegion(area));
    painter.end();
    return bytes;
}

void saveImage(MainWindowAccess& main, QWidget* canvas, const QString& defaultName, ImageFormat format) {
    const bool png = format == ImageFormat::Png;
    FileDialogRequest request;
    request.title = png ? QStringLiteral("Save Chart as PNG Image") : QStringLiteral("Save Chart as SVG Image");
    request.filter = png ? QStringLiteral("PNG Image (*.png)") : QStringLiteral("SVG Image (*.svg)");
    request.defaultSuffix = png ? QStringLiteral("png") : QStringLiteral("svg");
    request.directory = QDir::homePath();
    request.selectedFile = defaultName + QLatin1Char('.') + request.defaultSuffix;
    QString path = main.platform().saveFileName(canvas, request);
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + request.defaultSuffix;
    const QString error = writeWidgetImage(canvas, path, format);
    if (!error.isEmpty()) {
        main.platform().message(canvas, QStringLiteral("The chart could not be saved to '%1': %2").arg(path, error),
                                MessageButtons::Ok);
    }
}

}  // namespace

QString writeWidgetImage(QWidget* canvas, const QString& path, ImageFormat format) {
    const QByteArray bytes = format == ImageFormat::Png ? pngBytes(canvas) : svgBytes(canvas);
    if (bytes.isEmpty()) return QStringLiteral("the picture could not be made.");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    if (file.write(bytes) != bytes.size() || !file.commit()) return file.errorString();
    return {};
}

void addImageSaveActions(MainWindowAccess& main, QWidget* canvas, const QString& defaultName) {
    auto* png = new QAction(QStringLiteral("Save as PNG Image..."), canvas);
    png->setObjectName(QStringLiteral("SaveAsPng"));
    auto* svg = new QAction(QStringLiteral("Save as SVG Image..."), canvas);
    svg->setObjectName(QStringLiteral("SaveAsSvg"));
    QObject::connect(png, &QAction::triggered, canvas,
                     [&main, canvas, defaultName] { saveImage(main, canvas, defaultName, ImageFormat::Png); });
    QObject::connect(svg, &QAction::triggered, canvas,
                     [&main, canvas, defaultName] { saveImage(main, canvas, defaultName, ImageFormat::Svg); });
    canvas->addAction(png);
    canvas->addAction(svg);
    canvas->setContextMenuPolicy(Qt::ActionsContextMenu);
}

ChartTip::ChartTip(QWidget* canvas) : QLabel(canvas) {
    setObjectName(QStringLiteral("HoverTip"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(QStringLiteral("QLabel { background: #ffffe1; color: black; border: 1px solid #767676; padding: 3px; }"));
    hide();
}

void ChartTip::showNear(const QPoint& pointer, const QString& text) {
    setText(text);
    adjustSize();
    QWidget* canvas = parentWidget();
    QPoint at = pointer + QPoint(14, 14);
    if (at.x() + width() > std::min(canvas->width(), kVisibleRight)) at.setX(pointer.x() - 14 - width());
    if (at.y() + height() > canvas->height()) at.setY(pointer.y() - 14 - height());
    move(at);
    raise();
    show();
}

QFont chartFont(const QString& family, qreal points, bool bold) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

double niceAxisStep(double top) {
    if (!(top > 0) || !std::isfinite(top)) return 1;
    const double raw = top / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (factor * magnitude >= raw * (1 - 1e-9)) return factor * magnitude;
    }
    return 10 * magnitude;
}

}  // namespace quorvale
