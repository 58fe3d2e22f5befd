// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Convert.h"

#include "engine/LoanLimits.h"
#include "engine/Rounding.h"
#include "engine/ScheduleMath.h"

#include <cmath>

namespace quorvale {

namespace {

Error workFileError(std::string message) { return fieldError(fields::kWorkFile, std::move(message)); }

// Adjustable as soon as a record's rate differs from the header's.
LoanKind kindOf(const LoanFile& old) {
    // The rates are compared for exact equality, and one differing record is enough.
    for (const auto& r : old.records)
        if (r.rate != old.header.rate) return LoanKind::Adjustable;
    return LoanKind::Fixed;
}

// The first payment of the last loan year times n'; exact when n' is whole.
Money fixedRateWithoutPrepayments(const std::vector<PaymentRecord>& records, double payments) {
    // Integer division rounds down to the start of a year: 360 records give index 348, payment
    // 349. The list must not be empty, or the unsigned subtraction would wrap; convertOldLayout
    // refuses that case first.
    const std::size_t lastYearStart = (records.size() - 1) / 12 * 12;
    const Money first = records[lastYearStart].payment;
    // A whole count within the limit is multiplied in Money, without a detour through double. The
    // range test also keeps the cast to an integer valid.
    if (std::floor(payments) == payments && std::fabs(payments) <= kMaxPayments)
        return first.times(static_cast<std::int64_t>(payments));
    return schedule::toMoney(first.toDouble() * payments);
}

}  // namespace

Result<ConvertedLoan> convertOldLayout(const LoanFile& old) {
    if (old.records.empty())
        return workFileError(
            "The old loan file holds no payments, so neither its loan type nor its summary "
            "can be worked out; it has not been converted.");
    ConvertedLoan converted;
    converted.kind = kindOf(old);
    LoanFile& file = converted.file;
    file.header = old.header;
    file.header.typeLabel = std::string(labels::kType);
    file.header.kind = converted.kind;
    file.records = old.records;
    try {
        const schedule::HeaderTerm counts = schedule::headerTerm(old.header);
        const auto totals = schedule::groupedTotals(old.records, old.header.amount, counts.payments, counts.years,
                                                    schedule::GroupRate::EachRecord);
        Money without = totals.withoutPrepayments;
        if (converted.kind == LoanKind::Fixed) without = fixedRateWithoutPrepayments(old.records, counts.payments);
        file.summary = schedule::summaryOf(totals.totalInterest, old.header.amount, without);
    } catch (const AmountOverflow&) {
        return workFileError(
            "The old loan file holds amounts too large to be summed exactly; it has not been "
            "converted.");
    }
    if (const Result<void> limit = checkLoanLimits(file); !limit)
        return workFileError("The converted loan file would not be valid (" + limit.error().message +
                             "); it has not been converted.");
    return converted;
}

Result<ConversionRun> runConversion(ProgramFolder& folder, std::string_view loanFileName) {
    const auto bytes = folder.readWorkFile();
    if (!bytes) return workFileError("The work file \"" + folder.workFile().string() + "\" cannot be read.");
    auto read = readLoanFile(*bytes);
    if (!read) return workFileError(read.error().message);
    const LoanFile& old = *read;
    if (!old.header.isOldLayout()) return workFileError("The work file is already in the current layout.");

    auto converted = convertOldLayout(old);
    if (!converted) return converted.error();
    ConversionRun run{std::move(*converted), {}};
    if (Result<void> st = folder.replaceWorkFile(writeLoanFile(run.converted.file)); !st)
        return workFileError(st.error().message);
    if (!loanFileName.empty())
        run.loanFileCopy = folder.saveWorkFileTo(std::filesystem::path(std::string(loanFileName)));
    return run;
}

}  // namespace quorvale
