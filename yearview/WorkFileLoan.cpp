// SPDX-License-Identifier: GPL-3.0-or-later
#include "yearview/WorkFileLoan.h"

#include "ui/MainWindowAccess.h"
#include "ui/Platform.h"

namespace quorvale {

std::optional<LoanFile> readWorkFileLoan(MainWindowAccess& access) {
    const auto bytes = access.programFolder().readWorkFile();
    if (!bytes) return std::nullopt;
    auto read = readLoanFile(*bytes);
    if (!read) return std::nullopt;
    return std::move(*read);
}

void sayNoLoanSchedule(MainWindowAccess& access, const char* toDo) {
    access.platform().message(
        access.mainWidget(),
        QStringLiteral("There is no loan schedule to %1: compute a new loan or open a loan file first.")
            .arg(QLatin1String(toDo)),
        MessageButtons::Ok);
}

bool unappliedEditsMayGo(MainWindowAccess& access, QWidget* parent, const QString& question) {
    return !access.commandState().updatePending ||
           access.platform().message(parent, question, MessageButtons::YesNo) == MessageAnswer::Yes;
}

}  // namespace quorvale
