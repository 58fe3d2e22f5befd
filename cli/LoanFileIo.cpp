#include "cli/LoanFileIo.h"

#include "cli/CliSupport.h"

#include <iostream>

namespace quorvale::cli {

LoanFile readLoanOrFail(const std::filesystem::path& file) {
    auto read = readLoanFile(readFileOrFail(file));
    if (auto* error = std::get_if<ReadError>(&read)) badInput(file.string() + ": " + error->message);
    LoanFile& loan = std::get<LoanFile>(read);
    for (const std::string& note : loan.notes) std::cerr << "quorvale-cli: " << file.string() << ": " << note << "\n";
    return std::move(loan);
}

}  // namespace quorvale::cli
