// quorvale-pdf: prints a report, given as the text of its printer operations on
// standard input, to a PDF file, as the program prints it. quorvale-cli runs it
// for `report --pdf`, so that the command line itself never loads Qt.
//
//   quorvale-pdf --paper letter|a4|legal OUTPUT < operations

#include "engine/Paper.h"
#include "engine/ReportStreamText.h"
#include "report/renderer/ReportPdf.h"

#include <cstdio>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

namespace {

constexpr int kExitUsage = 1;
constexpr int kExitBadInput = 2;

int fail(int code, const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quorvale;
    if (argc != 4 || std::string(argv[1]) != "--paper")
        return fail(kExitUsage, "usage: quorvale-pdf --paper letter|a4|legal OUTPUT < report operations");
    const std::optional<Paper> paper = paperFromName(argv[2]);
    if (!paper) return fail(kExitUsage, std::string("quorvale-pdf: no such paper: ") + argv[2]);
    const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    const std::optional<ReportStream> stream = readReportStreamText(text);
    if (!stream) return fail(kExitBadInput, "quorvale-pdf: the report operations do not read.");
    if (const std::string error = writeReportPdf(*stream, argv[3], *paper); !error.empty())
        return fail(kExitBadInput, error);
    return 0;
}
