// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MessageTexts.h"

namespace quorvale {

QString notALoanFileText(const std::string& readerMessage) {
    // The reader's message starts with the same sentence; the reason goes on a line of its own.
    QString reason = QString::fromStdString(readerMessage).trimmed();
    if (reason.startsWith(kNotALoanFileText)) reason = reason.mid(kNotALoanFileText.size()).trimmed();
    return reason.isEmpty() ? kNotALoanFileText : kNotALoanFileText + QLatin1Char('\n') + reason;
}

}  // namespace quorvale
