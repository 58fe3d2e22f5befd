// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/ReportPdf.h"

#include "render/PageSize.h"
#include "render/ReportPrinter.h"

#include "engine/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPdfWriter>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <memory>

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

// The PDF is written to a file without a name (O_TMPFILE) and named only
// once whole, so that a printer killed or crashed halfway leaves nothing;
// where the file system has no such files, to a scratch name that the next
// report to the same folder removes should the printer die before the rename.
class PdfScratch {
public:
    explicit PdfScratch(const std::filesystem::path& target) : target_(target) {
        const std::filesystem::path folder = target.parent_path();
        fd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            named_ = scratchNameFor(target);
            fd_ = ::open(named_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd_ < 0) named_.clear();
        }
        error_ = errno;
    }
    ~PdfScratch() {
        if (!named_.empty()) ::unlink(named_.c_str());
        if (fd_ >= 0) ::close(fd_);
    }
    PdfScratch(const PdfScratch&) = delete;
    PdfScratch& operator=(const PdfScratch&) = delete;

    bool ok() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    int error() const { return error_; }

    // Flushes the bytes and puts the file in the target's place: 0, or the
    // error number of the step that failed.
    int publish() {
        // A report is an ordinary file, readable as the user's files are.
        const ::mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(fd_, 0666 & ~mask) != 0 || ::fsync(fd_) != 0) return errno;
        const TerminationHeld held;  // from the name to the rename, a signal waits
        if (named_.empty()) {
            named_ = scratchNameFor(target_);
            const std::string self = "/proc/self/fd/" + std::to_string(fd_);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, named_.c_str(), AT_SYMLINK_FOLLOW) != 0) {
                const int failed = errno;
                named_.clear();
                return failed;
            }
        }
        if (::rename(named_.c_str(), target_.c_str()) != 0) return errno;
        named_.clear();
        return 0;
    }

private:
    std::filesystem::path target_;
    std::filesystem::path named_;  // the scratch file's name while it has one
    int fd_ = -1;
    int error_ = 0;
};

std::string reasonOf(int error) { return std::strerror(error); }

Error writeFailure(const std::filesystem::path& target, const QFile& out) {
    return failure("Cannot write the PDF file \"" + target.string() + "\": " + out.errorString().toStdString() + ".");
}

}  // namespace

Result<void> writeReportPdf(const ReportStream& stream, const std::filesystem::path& file, Paper paper) {
    const auto app = startWindowlessApplication();
    const std::filesystem::path given = file.has_parent_path() ? file : std::filesystem::path(".") / file;
    // Only a regular file is replaced; a link is followed to the file it names.
    const auto replaced = fileToReplace(given);
    if (!replaced) return replaced.error();
    const std::filesystem::path& target = *replaced;
    const std::filesystem::path folder = target.parent_path();
    (void)removeStaleScratchFilesOf(target);  // of a printer that died before its rename

    PdfScratch scratch(target);
    if (!scratch.ok())
        return failure("Cannot write in the folder \"" + folder.string() + "\": " + reasonOf(scratch.error()) + ".");
    QFile out;
    if (!out.open(scratch.fd(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) return writeFailure(target, out);
    bool painted = false;
    {
        QPdfWriter writer(&out);
        writer.setResolution(kPdfResolution);
        writer.setPageSize(toPageSize(paper));
        writer.setCreator(QStringLiteral("Quorvale"));
        writer.setTitle(QStringLiteral("Loan Amortization"));
        painted = paintReport(writer, stream);
    }
    // A full disk shows at the write or the flush: its reason is the message.
    const bool written = out.flush() && out.error() == QFileDevice::NoError;
    if (!written) return writeFailure(target, out);
    out.close();
    if (!painted) return failure("Cannot write the PDF file \"" + target.string() + "\".");
    if (const int failed = scratch.publish(); failed != 0)
        return failure("Cannot write \"" + target.string() + "\": " + reasonOf(failed) + ".");
    return {};
}

}  // namespace quorvale
