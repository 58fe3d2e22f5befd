#include "cli/LoanFileIo.h"

#include "cli/CliSupport.h"

namespace quorvale::cli {

LoanFile readLoanOrFail(const std::filesystem::path& file) {
    auto read = readLoanFile(readFileOrFail(file));
    if (auto* error = std::get_if<ReadError>(&read)) badInput(file.string() + ": " + error->message);
    return std::move(std::get<LoanFile>(read));
}

}  // namespace quorvale::cli
