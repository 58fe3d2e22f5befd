// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PdfPrinter.h"

#include "engine/ReportStreamText.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <vector>

extern char** environ;

namespace quorvale::cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = "quorvale-pdf";

std::optional<fs::path> pdfPrinterProgram() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    for (const fs::path& candidate :
         {self.parent_path() / kProgram, self.parent_path() / QUORVALE_PDF_PRINTER_DIR_FROM_BIN / kProgram})
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    return std::nullopt;
}

// A pipe whose ends are closed on destruction; the child gets copies of its own.
struct Pipe {
    int read = -1, write = -1;
    Pipe() {
        int ends[2];
        // Close-on-exec keeps the original descriptors out of the child. Otherwise it would hold a
        // writing end of its own input and never see that input end. On failure both stay -1 and
        // ok() is false.
        if (::pipe2(ends, O_CLOEXEC) == 0) read = ends[0], write = ends[1];
    }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    bool ok() const { return read >= 0; }
    void closeRead() {
        if (read >= 0) ::close(read);
        // Marks the end as closed, so the destructor does not close the same number again after
        // the system may have reused it.
        read = -1;
    }
    void closeWrite() {
        if (write >= 0) ::close(write);
        write = -1;
    }
};

// Writes everything; a printer that ended early gives EPIPE, not a SIGPIPE that
// would end the command line without a word.
bool writeAll(int fd, const std::string& bytes) {
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    bool ok = true;
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (!ok && errno == EPIPE) {
        const timespec none{0, 0};
        sigtimedwait(&pipeSignal, nullptr, &none);  // the pending SIGPIPE, taken
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return ok;
}

std::string readAll(int fd) {
    std::string out;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // Zero is the end of the messages; a read error also ends here, keeping what has arrived.
        if (n <= 0) return out;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

std::string withoutTrailingLineEnds(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

}  // namespace

Result<void> printPdf(const ReportStream& stream, const fs::path& file, Paper paper) {
    const std::optional<fs::path> program = pdfPrinterProgram();
    if (!program)
        return failure(std::string("--pdf needs the PDF printer ") + kProgram +
                       ", which is not installed with this quorvale-cli.");
    Pipe input, errors;
    if (!input.ok() || !errors.ok())
        return failure(std::string("Cannot start ") + kProgram + ": " + std::strerror(errno) + ".");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input.read, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors.write, STDERR_FILENO);
    const char* paperName = paper == Paper::Letter ? "letter" : paper == Paper::Legal ? "legal" : "a4";
    const std::string programPath = program->string(), output = file.string();
    std::vector<char*> argv = {const_cast<char*>(programPath.c_str()), const_cast<char*>("--paper"),
                               const_cast<char*>(paperName), const_cast<char*>(output.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, programPath.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return failure(std::string("Cannot start ") + kProgram + ": " + std::strerror(spawned) + ".");

    input.closeRead();
    errors.closeWrite();
    const bool sent = writeAll(input.write, reportStreamText(stream));
    input.closeWrite();
    std::string message = withoutTrailingLineEnds(readAll(errors.read));
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && sent) return {};
    if (!message.empty()) return failure(message);
    return failure(std::string("The PDF printer ") + kProgram + " ended without printing \"" + output + "\".");
}

}  // namespace quorvale::cli
