// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliSupport.h"

#include "engine/NamedLocales.h"
#include "engine/ProgramFolder.h"

#include <iostream>

namespace quorvale::cli {

std::string readFileOrFail(const std::filesystem::path& file) {
    Result<std::string> read = realFileSystem().readFile(file);
    if (!read) badInput(read.error().message);
    return std::move(read).value();
}

void writeOutput(const std::filesystem::path& file, const std::string& bytes) {
    if (file.empty() || file == "-") {
        std::cout << bytes << std::flush;
        if (!std::cout) badInput("Cannot write to standard output.");
        return;
    }
    const std::filesystem::path target = file.has_parent_path() ? file : std::filesystem::path(".") / file;
    (void)removeStaleScratchFilesOf(target);  // left by an earlier command that was killed halfway
    if (Result<void> st = replaceAtomically(realFileSystem(), target, bytes); !st) badInput(st.error().message);
}

void addWaitOption(CLI::App& sub, double& seconds) {
    sub.add_option("--wait", seconds, "Seconds to wait while another program changes FILE before giving up (default 3)")
        ->check(CLI::Range(0.0, 3600.0));
}

namespace {

std::string hexEscape(const char* prefix, unsigned value, int digits) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(prefix);
    // Takes four bits at a time, highest first: 0x1b with 2 digits gives 1 at shift 4, then b at
    // shift 0.
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xFu];
    return out;
}

// The length of the UTF-8 sequence at the start of `rest`, or 0 when it is not one.
std::size_t sequenceLength(std::string_view rest) {
    const auto lead = static_cast<unsigned char>(rest[0]);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    if (length == 0 || length > rest.size() || (length == 2 && lead < 0xC2)) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(rest[i]) & 0xC0) != 0x80) return 0;
    return length;
}

}  // namespace

std::string visibleText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t length = sequenceLength(text.substr(i));
        if (length == 0) {
            out += hexEscape("\\x", byte, 2);
            ++i;
            continue;
        }
        if (length == 1 && (byte < 0x20 || byte == 0x7F)) {
            out += byte == '\n'   ? std::string("\\n")
                   : byte == '\t' ? std::string("\\t")
                   : byte == '\r' ? std::string("\\r")
                                  : hexEscape("\\x", byte, 2);
        } else if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            out += hexEscape("\\u00", static_cast<unsigned char>(text[i + 1]), 2);  // C1 controls
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

namespace {

// United States settings unless `--locale` chose others before any subcommand ran.
LocaleRules& chosenLocale() {
    static LocaleRules rules;
    return rules;
}

}  // namespace

const LocaleRules& cliLocale() { return chosenLocale(); }

void useLocaleNamed(const std::string& name) {
    const auto settings = namedLocaleSettings(name);
    if (!settings) {
        std::string known;
        for (const std::string& n : namedLocales()) known += (known.empty() ? "" : ", ") + n;
        usage("Unknown locale \"" + name + "\" (known: " + known + ").");
    }
    // Assigns into the existing object, so references already handed out by cliLocale stay valid
    // and see the new settings.
    chosenLocale() = LocaleRules(*settings);
}

Date today() { return localToday(); }

std::string numberOption(const std::string& option, const std::string& text, bool grouping) {
    const LocaleRules& rules = cliLocale();
    std::string typed = rules.typedKeys(text, grouping);
    if (!rules.isNumber(typed) && (rules.isMisgrouped(typed) || rules.isMisgrouped(text)))
        badInput(option + ": \"" + visibleText(text) + "\" is not a number. " + rules.numberHint() + ".");
    return typed;
}

}  // namespace quorvale::cli
