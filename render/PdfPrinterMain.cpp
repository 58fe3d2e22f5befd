// SPDX-License-Identifier: GPL-3.0-or-later
// quorvale-pdf: prints a report, given as the text of its printer operations on
// standard input, to a PDF file, as the program prints it. quorvale-cli runs it
// for `report --pdf`, so that the command line itself never loads Qt.
//
//   quorvale-pdf --paper letter|a4|legal OUTPUT < operations

#include "engine/Paper.h"
#include "engine/ReportStreamText.h"
#include "render/ReportPdf.h"

#include <sys/prctl.h>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

namespace {

constexpr int kExitUsage = 1;
constexpr int kExitBadInput = 2;
// Well above the operations of the longest loan's report (32,767 rows).
constexpr std::size_t kLongestStream = std::size_t{32} * 1024 * 1024;

// The whole input, or nothing when it runs past `limit` bytes.
std::optional<std::string> readAtMost(std::istream& in, std::size_t limit) {
    std::string text;
    char block[65536];
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        text.append(block, static_cast<std::size_t>(in.gcount()));
        if (text.size() > limit) return std::nullopt;
    }
    return text;
}

int fail(int code, const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quorvale;
    // The command line that runs the printer waits for it: should the command
    // line end (Ctrl+C, a kill), so does the printer, leaving no file.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (argc != 4 || std::string(argv[1]) != "--paper")
        return fail(kExitUsage, "usage: quorvale-pdf --paper letter|a4|legal OUTPUT < report operations");
    const std::optional<Paper> paper = paperFromName(argv[2]);
    if (!paper) return fail(kExitUsage, std::string("quorvale-pdf: no such paper: ") + argv[2]);
    const std::optional<std::string> text = readAtMost(std::cin, kLongestStream);
    if (!text)
        return fail(kExitBadInput, "quorvale-pdf: the report operations are longer than a report's " +
                                       std::to_string(kLongestStream / (std::size_t{1024} * 1024)) + " MB.");
    const Result<ReportStream> stream = readReportStreamText(*text);
    if (!stream)
        return fail(kExitBadInput, "quorvale-pdf: the report operations do not read: " + stream.error().message);
    if (const Result<void> written = writeReportPdf(*stream, argv[3], *paper); !written)
        return fail(kExitBadInput, written.error().message);
    return 0;
}
