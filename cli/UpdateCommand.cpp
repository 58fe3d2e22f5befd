#include "cli/CliSupport.h"

void addUpdateCommand(CLI::App& app) {
    auto* sub = app.add_subcommand("update", "(being built)");
    sub->callback([] { quorvale::cli::usage("the update command is not available yet"); });
}
