// SPDX-License-Identifier: GPL-3.0-or-later
// The PDF printer's input on arbitrary bytes: the stream reader, then the
// layout of whatever it accepts on a letter page at the printer's resolution.
// Nothing may crash, and the layout stays within a bound of the stream's size.
#include "engine/ReportStreamText.h"
#include "render/ReportPrinter.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>

#include <cstdio>
#include <cstdlib>

namespace {

struct Printer {
    QBuffer sink;
    QPdfWriter writer{&sink};
    qreal pageHeight = 0;
    Printer() {
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        pageHeight = writer.pageLayout().paintRectPixels(writer.resolution()).height();
    }
};

// Both live to the end of the process: destroyed among the exit handlers,
// the application would find Qt's own statics gone.
QGuiApplication* application = nullptr;
Printer* printer = nullptr;

void broken(const char* what) {
    std::fprintf(stderr, "broken property: %s\n", what);
    __builtin_trap();
}

}  // namespace

// Font caches that fontconfig and Qt keep for the process are not leaks of
// the code under test. The sanitizer runtime looks the hook up by this name.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
    return "leak:libfontconfig.so\nleak:libQt6Gui.so\nleak:libQt6Core.so\nleak:libfreetype.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    application = new QGuiApplication(*argc, *argv);
    printer = new Printer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvale;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Result<ReportStream> stream = readReportStreamText(text);
    if (!stream) {
        if (stream.error().message.rfind("line ", 0) != 0) broken("a refusal names no line");
        return 0;
    }
    if (readReportStreamText(reportStreamText(*stream)).ok() == false) broken("a stream read does not read back");
    const PlacedReport placed = layoutReport(*stream, printer->writer, printer->pageHeight);
    std::size_t items = 0;
    for (const auto& page : placed.pages) items += page.size();
    // A page comes of an operation of the stream's own, and its running head
    // has a bounded number of items.
    const std::size_t pages = 2 * stream->size() + 1;
    if (placed.pages.size() > pages || items > stream->size() + pages * kMostBlockOperations)
        broken("the layout outgrows the stream");
    return 0;
}
