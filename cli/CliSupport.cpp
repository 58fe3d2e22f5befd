#include "cli/CliSupport.h"

#include "engine/FileSet.h"

#include <chrono>
#include <iostream>

namespace quorvale::cli {

std::string readFileOrFail(const std::filesystem::path& file) {
    FileRead read = realFileSystem().readFile(file);
    if (!read.bytes) badInput(read.error);
    return std::move(*read.bytes);
}

void writeOutput(const std::filesystem::path& file, const std::string& bytes) {
    if (file.empty() || file == "-") {
        std::cout << bytes << std::flush;
        if (!std::cout) badInput("Cannot write to standard output.");
        return;
    }
    const std::filesystem::path target = file.has_parent_path() ? file : std::filesystem::path(".") / file;
    if (Status st = replaceAtomically(realFileSystem(), target, bytes); !st) badInput(st.error);
}

const LocaleRules& cliLocale() {
    static const LocaleRules rules;   // United States settings, immutable
    return rules;
}

Date today() {
    const auto now = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    return Date(now);
}

}  // namespace quorvale::cli
