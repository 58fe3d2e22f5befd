// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared pieces of the command-line subcommands.

#include "engine/LocaleRules.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvale::cli {

// Exit codes: 0 success, 1 a usage error, 2 bad input or a bad file.
inline constexpr int kExitUsage = 1;
inline constexpr int kExitBadInput = 2;

// Thrown by a subcommand to end with one line on standard error.
struct Failure : std::runtime_error {
    Failure(int exitCode, const std::string& message) : std::runtime_error(message), code(exitCode) {}
    int code;
};

[[noreturn]] inline void badInput(const std::string& message) { throw Failure(kExitBadInput, message); }
[[noreturn]] inline void usage(const std::string& message) { throw Failure(kExitUsage, message); }

// The whole file, or a bad-input failure naming it.
std::string readFileOrFail(const std::filesystem::path& file);
// Writes the bytes to the file atomically (never a half-written output), or to
// standard output when the path is empty or "-". Only a regular file (or a
// link to one) the user may write is replaced.
void writeOutput(const std::filesystem::path& file, const std::string& bytes);

// `--wait SECONDS`: how long a subcommand that replaces its loan file waits
// for another program changing the same file before it refuses.
void addWaitOption(CLI::App& sub, double& seconds);

// The text with every control character (U+0000 to U+001F, U+007F to U+009F)
// and every byte that is not UTF-8 replaced by a visible escape (\n, \t, \r,
// \x1b, \u009b), so that a text from a file or an argument can neither
// steer the terminal nor break a line of output.
std::string visibleText(std::string_view text);

// The locale rules and today's date the subcommands read input with.
const LocaleRules& cliLocale();
// `--locale NAME`: the subcommands read and show with that locale's settings
// (en_US, the default, keeps scripts' output as it always was).
void useLocaleNamed(const std::string& name);
Date today();

// An option's number as its window's box holds it once typed key by key (a
// "." that cannot group thousands is the locale's decimal separator; rates
// and terms are never grouped). Misplaced groups ("99.5" under de_DE) are
// refused with one line naming the option, never read as another number.
std::string numberOption(const std::string& option, const std::string& text, bool grouping);

}  // namespace quorvale::cli

// Each subcommand registers itself on the application.
void addNewCommand(CLI::App& app);
void addUpdateCommand(CLI::App& app);
void addShowCommand(CLI::App& app);
void addConvertCommand(CLI::App& app);
void addReportCommand(CLI::App& app);
void addCalcCommand(CLI::App& app);
void addPrequalCommand(CLI::App& app);
void addPlanCommand(CLI::App& app);
void addSummaryCommand(CLI::App& app);
void addCompareCommand(CLI::App& app);
void addCheckCommand(CLI::App& app);
