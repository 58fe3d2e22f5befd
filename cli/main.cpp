// quorvale-cli: the schedule engine from the command line.

#include "cli/CliSupport.h"

#include "QuorvaleVersion.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    CLI::App app{"Quorvale loan schedules from the command line", "quorvale-cli"};
    app.set_version_flag("--version", std::string("quorvale-cli ") + quorvale::kVersion);
    app.require_subcommand(1);
    addNewCommand(app);
    addUpdateCommand(app);
    addShowCommand(app);
    addConvertCommand(app);
    addReportCommand(app);
    addCalcCommand(app);
    addPrequalCommand(app);
    addPlanCommand(app);
    addSummaryCommand(app);
    // Further subcommands register here.

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "quorvale-cli: " << e.what() << "\n";
        return quorvale::cli::kExitUsage;
    } catch (const quorvale::cli::Failure& e) {
        std::cerr << "quorvale-cli: " << e.what() << "\n";
        return e.code;
    } catch (const std::exception& e) {
        std::cerr << "quorvale-cli: " << e.what() << "\n";
        return quorvale::cli::kExitBadInput;
    }
    return 0;
}
