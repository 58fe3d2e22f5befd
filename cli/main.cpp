// SPDX-License-Identifier: GPL-3.0-or-later
// quorvale-cli: the schedule engine from the command line.

#include "cli/CliSupport.h"

#include "QuorvaleVersion.h"

#include <iostream>
#include <string>

namespace {

// One line on standard error: what was typed is quoted in the message, and
// a line break or terminal control inside it is shown as an escape.
int fail(const char* message, int code) {
    std::cerr << "quorvale-cli: " << quorvale::cli::visibleText(message) << "\n";
    return code;
}

constexpr const char* kFooter =
    "quorvale-cli works only on the files named on its command line: it never reads or writes the desktop "
    "program's folder (the work file, its undo copy or the list file), so it runs beside a running quorvale. "
    "A subcommand that replaces a loan file holds a lock on it (the hidden file \".NAME.lock\" beside it) "
    "from the read to the write, so that two programs changing one file at once never lose a change: the "
    "later one waits (--wait), then gives up and writes nothing.\n";

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Quorvale loan schedules from the command line", "quorvale-cli"};
    app.set_version_flag("--version", std::string("quorvale-cli ") + quorvale::kVersion);
    app.require_subcommand(1);
    app.footer(kFooter);
    app.add_option_function<std::string>(
           "--locale", quorvale::cli::useLocaleNamed,
           "Regional settings for reading and showing amounts and dates "
           "(en_US by default; de_DE, fr_FR, ...), before the subcommand; "
           "show FILE --csv and summary --csv keep ISO dates (yyyy-mm-dd) and plain numbers in "
           "every locale; show --year N shows the yearly window's texts")
        ->trigger_on_parse();
    addNewCommand(app);
    addUpdateCommand(app);
    addShowCommand(app);
    addConvertCommand(app);
    addReportCommand(app);
    addCalcCommand(app);
    addPrequalCommand(app);
    addPlanCommand(app);
    addSummaryCommand(app);
    addCompareCommand(app);
    addCheckCommand(app);
    // Further subcommands register here.

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::RequiredError& e) {
        // A file whose name begins with "-" reads as options unless it comes after "--".
        const std::string message = e.what();
        if (message.find("FILE is required") == std::string::npos)
            return fail(message.c_str(), quorvale::cli::kExitUsage);
        return fail((message + " (a file whose name begins with \"-\" goes after \"--\": update --year 3 -- -home.qvr)")
                        .c_str(),
                    quorvale::cli::kExitUsage);
    } catch (const CLI::ParseError& e) {
        return fail(e.what(), quorvale::cli::kExitUsage);
    } catch (const quorvale::cli::Failure& e) {
        return fail(e.what(), e.code);
    } catch (const std::exception& e) {
        return fail(e.what(), quorvale::cli::kExitBadInput);
    }
    return 0;
}
