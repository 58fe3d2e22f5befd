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
    double wait = 3;
};

void runConvert(const ConvertOptions& o) {
    // In place, the file stays locked from the read to the rename.
    LoanFileChange change(o.file, o.output, true, o.wait, "quorvale-cli convert");
    const LoanFile& old = change.loan();
    if (!old.header.isOldLayout()) badInput(o.file + " already has the current layout; nothing to convert.");
    auto converted = convertOldLayout(old);
    if (!converted) badInput(converted.error().message);
    const auto& result = converted.value();
    change.write(writeLoanFile(result.file));
    std::cerr << "converted as " << loanKindText(result.kind) << "\n";
}

}  // namespace
}  // namespace quorvale::cli

void addConvertCommand(CLI::App& app) {
    auto o = std::make_shared<quorvale::cli::ConvertOptions>();
    auto* sub = app.add_subcommand("convert", "Convert a loan file of the older layout (in place by default)");
    sub->add_option("FILE", o->file, "Loan file of the older layout")->required();
    sub->add_option("-o,--output", o->output, "Write the converted file here instead (- for standard output)");
    quorvale::cli::addWaitOption(*sub, o->wait);
    sub->callback([o] { quorvale::cli::runConvert(*o); });
}
