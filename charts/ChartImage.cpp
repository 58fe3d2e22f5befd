// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/ChartImage.h"

#include "charts/ChartParts.h"
#include "engine/HeaderInputs.h"
#include "ui/Fonts.h"
#include "ui/MainWindowAccess.h"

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

namespace quorvale {

namespace {

// The picture is what is in view: the white margin beyond it is left out.
QRect pictureRect(const QWidget* canvas) {
    // A canvas narrower than the limit is taken at its full width, so the picture does not reach
    // past the widget.
    return QRect(0, 0, std::min(canvas->width(), kVisibleRight + 8), canvas->height());
}

// The figures under the pointer are not part of the chart: while the picture
// is taken, the tip is hidden.
class TipsHidden {
public:
    // Only tips that are visible now are remembered, so the destructor does not bring up one that
    // was already hidden.
    explicit TipsHidden(QWidget* canvas) {
        for (QWidget* tip : canvas->findChildren<QWidget*>(QString::fromLatin1(kChartTipName))) {
            if (tip->isVisible()) {
                tip->hide();
                hidden_.append(tip);
            }
        }
    }
    ~TipsHidden() {
        for (QWidget* tip : hidden_) tip->show();
    }
    TipsHidden(const TipsHidden&) = delete;
    TipsHidden& operator=(const TipsHidden&) = delete;

private:
    // Not owned: the tips must outlive this object, which is meant to span a single rendering.
    QList<QWidget*> hidden_;
};

// The title band above the chart in a saved picture (pixels on the screen).
constexpr int kTitleBandHeight = 30;

// The width is in the painter's logical units, so the same code serves both formats. A width of
// 700 leaves 684 for the text, with 8 free on each side.
void paintTitleBand(QPainter& painter, int width, const QString& title) {
    painter.fillRect(QRect(0, 0, width, kTitleBandHeight), Qt::white);
    painter.setPen(Qt::black);
    // The font has to be set before the text is shortened, because fontMetrics() measures with the
    // painter's current font.
    painter.setFont(arialFont(12, true));
    painter.drawText(QRect(8, 0, width - 16, kTitleBandHeight), Qt::AlignCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(title, Qt::ElideMiddle, width - 16));
}

QByteArray pngBytes(QWidget* canvas, const QString& title) {
    const QRect area = pictureRect(canvas);
    // Drawn afresh at kPictureScale times the screen's pixels, so that the
    // picture prints sharply; the chart and its texts are drawn, not scaled up.
    QImage image(QSize(area.width(), area.height() + kTitleBandHeight) * kPictureScale, QImage::Format_ARGB32);
    // With this ratio the painter works in screen pixels while the image holds more. At a scale of
    // 3, an area of 700 by 342 plus the band becomes 2100 by 1116 image pixels.
    image.setDevicePixelRatio(kPictureScale);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is changed and saved below.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        paintTitleBand(painter, area.width(), title);
        // The canvas is moved down by the height of the band, and the region cuts off what lies
        // right of the picture.
        canvas->render(&painter, QPoint(0, kTitleBandHeight), QRegion(area));
    }
    // Stored inside the PNG as a text entry, apart from the title that is painted.
    image.setText(QStringLiteral("Title"), title);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A null image, as after a failed allocation, writes nothing; writeWidgetImage reports the
    // empty result.
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray svgBytes(QWidget* canvas, const QString& title) {
    const QRect area = pictureRect(canvas);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    // Point sizes become pixels through this value, so it has to match the canvas for the texts to
    // keep their size in the layout.
    svg.setResolution(canvas->logicalDpiX());
    svg.setSize(QSize(area.width(), area.height() + kTitleBandHeight));
    // The same measures as the size, so one drawing unit is one pixel.
    svg.setViewBox(QRect(0, 0, area.width(), area.height() + kTitleBandHeight));
    svg.setTitle(title);
    QPainter painter(&svg);
    paintTitleBand(painter, area.width(), title);
    canvas->render(&painter, QPoint(0, kTitleBandHeight), QRegion(area));
    // The generator writes the document to the buffer when painting ends, so this must come before
    // the bytes are returned.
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
    const Result<void> written = writeWidgetImage(canvas, path, format, pictureTitle(main, defaultName));
    if (!written) {
        main.platform().message(canvas,
                                QStringLiteral("The chart could not be saved to '%1': %2")
                                    .arg(path, QString::fromStdString(written.error().message)),
                                MessageButtons::Ok);
    }
}

}  // namespace

QString pictureTitle(MainWindowAccess& main, const QString& caption) {
    // The loan the chart shows: the description in the work file, else the loan file's name.
    const HeaderInputs header = readHeaderInputs(main.programFolder().readWorkFile(), main.locale());
    // A description of blanks alone counts as none, and the file name is used instead.
    QString loan = header.loanName ? QString::fromStdString(*header.loanName).trimmed() : QString();
    if (loan.isEmpty()) loan = QFileInfo(QString::fromStdString(main.inputs().loanFileName)).fileName();
    // The caption "Mortgage Chart" and the loan "Cottage" give "Mortgage Chart - Cottage".
    return loan.isEmpty() ? caption : caption + QStringLiteral(" - ") + loan;
}

Result<void> writeWidgetImage(QWidget* canvas, const QString& path, ImageFormat format, const QString& title) {
    // The chart window's own caption: inside the main window, window() is the main window.
    QString shownTitle = title;
    if (shownTitle.isEmpty() && canvas->parentWidget() != nullptr) shownTitle = canvas->parentWidget()->windowTitle();
    const QByteArray bytes = [&] {
        const TipsHidden tips(canvas);
        return format == ImageFormat::Png ? pngBytes(canvas, shownTitle) : svgBytes(canvas, shownTitle);
    }();
    if (bytes.isEmpty()) return failure("the picture could not be made.");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return failure(file.errorString().toStdString());
    return {};
}

void addImageSaveActions(MainWindowAccess& main, QWidget* canvas, const QString& defaultName) {
    auto* png = new QAction(QStringLiteral("Save as PNG Image..."), canvas);
    png->setObjectName(QStringLiteral("SaveAsPng"));
    auto* svg = new QAction(QStringLiteral("Save as SVG Image..."), canvas);
    svg->setObjectName(QStringLiteral("SaveAsSvg"));
    // With the canvas as context the connection ends when it is destroyed. The name is copied, but
    // main is held by reference and must outlive the canvas.
    QObject::connect(png, &QAction::triggered, canvas,
                     [&main, canvas, defaultName] { saveImage(main, canvas, defaultName, ImageFormat::Png); });
    QObject::connect(svg, &QAction::triggered, canvas,
                     [&main, canvas, defaultName] { saveImage(main, canvas, defaultName, ImageFormat::Svg); });
    canvas->addAction(png);
    canvas->addAction(svg);
    // This policy makes a right click list the widget's own actions, so no menu has to be built.
    canvas->setContextMenuPolicy(Qt::ActionsContextMenu);
}

}  // namespace quorvale
