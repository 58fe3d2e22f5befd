#include "cli/CliSupport.h"

void addConvertCommand(CLI::App& app) {
    auto* sub = app.add_subcommand("convert", "(being built)");
    sub->callback([] { quorvale::cli::usage("the convert command is not available yet"); });
}
