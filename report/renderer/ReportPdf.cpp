#include "report/renderer/ReportPdf.h"

#include "report/renderer/PageSize.h"
#include "report/renderer/ReportPrinter.h"

#include "engine/FileSet.h"

#include <QDir>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTemporaryFile>

#include <memory>
#include <system_error>

namespace quorvale {

namespace {

// The resolution of a high-resolution printer, which the report was first
// laid out for: the same positions as a PDF printed from the program.
constexpr int kPdfResolution = 1200;

// The command line has no windows: Qt runs without a display and keeps its
// start-up notices to itself.
std::unique_ptr<QGuiApplication> startWindowlessApplication() {
    if (QCoreApplication::instance()) return nullptr;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg) fprintf(stderr, "%s\n", qPrintable(message));
    });
    static int argc = 1;
    static char name[] = "quorvale-pdf";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

QString nativePath(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

}  // namespace

std::string writeReportPdf(const ReportStream& stream, const std::filesystem::path& file, Paper paper) {
    const auto app = startWindowlessApplication();
    const std::filesystem::path given = file.has_parent_path() ? file : std::filesystem::path(".") / file;
    // Only a regular file is replaced; a link is followed to the file it names.
    const auto replaced = fileToReplace(given);
    if (!replaced) return replaced.error().message;
    const std::filesystem::path& target = *replaced;
    const std::filesystem::path folder = target.parent_path();

    QTemporaryFile scratch(QDir(nativePath(folder)).filePath(QStringLiteral(".quorvale-report-XXXXXX.pdf")));
    scratch.setAutoRemove(false);
    if (!scratch.open()) return "Cannot write in the folder \"" + folder.string() + "\".";
    const QString scratchName = scratch.fileName();
    scratch.close();
    auto removeScratch = [&scratchName] { QFile::remove(scratchName); };

    QPdfWriter writer(scratchName);
    writer.setResolution(kPdfResolution);
    writer.setPageSize(toPageSize(paper));
    writer.setCreator(QStringLiteral("Quorvale"));
    writer.setTitle(QStringLiteral("Loan Amortization"));
    if (!paintReport(writer, stream)) {
        removeScratch();
        return "Cannot write the PDF file \"" + target.string() + "\".";
    }
    // A temporary file is private to its owner; the report is an ordinary file.
    QFile::setPermissions(scratchName, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    std::error_code ec;
    std::filesystem::rename(scratchName.toStdString(), target, ec);
    if (ec) {
        removeScratch();
        return "Cannot write \"" + target.string() + "\": " + ec.message() + ".";
    }
    return {};
}

}  // namespace quorvale
