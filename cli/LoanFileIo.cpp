/*
 * Reads a file's bytes and parses them as a loan, adding the file name to a parse error and
 * sending the reader's notes to standard error, apart from the subcommand's own output.
 */
#include "cli/LoanFileIo.h"

#include "cli/CliSupport.h"

#include <iostream>

namespace quorvale::cli {

LoanFile readLoanOrFail(const std::filesystem::path& file) {
    auto read = readLoanFile(readFileOrFail(file));
    if (!read) badInput(file.string() + ": " + read.error().message);
    LoanFile& loan = read.value();
    for (const std::string& note : loan.notes) std::cerr << "quorvale-cli: " << file.string() << ": " << note << "\n";
    return std::move(loan);
}

}  // namespace quorvale::cli
