// SPDX-License-Identifier: GPL-3.0-or-later
// quorvale-cli convert FILE [-o OUT]: a loan file of the older layout in the current one.

#include "cli/CliSupport.h"
#include "cli/LoanFileIo.h"
#include "engine/Convert.h"

#include <iostream>

namespace quorvale::cli {
namespace {

struct ConvertOptions {
    std::string file;
    std::string output;
};

void runConvert(const ConvertOptions& o) {
    const LoanFile old = readLoanOrFail(o.file);
    if (!old.header.isOldLayout()) badInput(o.file + " already has the current layout; nothing to convert.");
    auto converted = convertOldLayout(old);
    if (!converted) badInput(converted.error().message);
    const auto& result = converted.value();
    writeOutput(o.output.empty() ? o.file : o.output, writeLoanFile(result.file));
    std::cerr << "converted as " << loanKindText(result.kind) << "\n";
}

}  // namespace
}  // namespace quorvale::cli

void addConvertCommand(CLI::App& app) {
    auto o = std::make_shared<quorvale::cli::ConvertOptions>();
    auto* sub = app.add_subcommand("convert", "Convert a loan file of the older layout (in place by default)");
    sub->add_option("FILE", o->file, "Loan file of the older layout")->required();
    sub->add_option("-o,--output", o->output, "Write the converted file here instead (- for standard output)");
    sub->callback([o] { quorvale::cli::runConvert(*o); });
}
