#include "cli/CliSupport.h"

void addShowCommand(CLI::App& app) {
    auto* sub = app.add_subcommand("show", "(being built)");
    sub->callback([] { quorvale::cli::usage("the show command is not available yet"); });
}
