#include "cli/CliSupport.h"

void addNewCommand(CLI::App& app) {
    auto* sub = app.add_subcommand("new", "(being built)");
    sub->callback([] { quorvale::cli::usage("the new command is not available yet"); });
}
