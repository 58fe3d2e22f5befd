// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list file "quorva.lst": what the program remembers between starts.

#include "engine/FileIdentity.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorvale {

// The list file: the current loan file's path, and the main window's position.
// A path that Windows-1252 holds is written as a quoted item ("C:\Loans\Home.qvr",
// a double quote inside it included: the path runs to the line's last quote);
// any other path (other scripts, line breaks) as the bare item "utf8:" and its
// UTF-8 bytes percent-encoded, so that every path comes back exactly. The
// loan file's stamp (size, time in nanoseconds, hash) follows the position as
// three more items (after ",," where no position is kept), which an older
// program reads past.
struct ListFileContent {
    std::string loanFilePath;         // UTF-8
    std::optional<double> left, top;  // twips
    // The loan file as the work file was last copied from or to it.
    std::optional<FileStamp> loanFileStamp = std::nullopt;
};
std::string writeListFile(const ListFileContent& content);
ListFileContent readListFile(std::string_view bytes);

}  // namespace quorvale
