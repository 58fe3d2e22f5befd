// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Message texts that more than one window shows.

#include <QString>

#include <string>

namespace quorvale {

inline const QString kNotALoanFileText = QStringLiteral("The file is not a valid Loan File.");

// "The file is not a valid Loan File." with the reader's reason on a second line.
QString notALoanFileText(const std::string& readerMessage);

}  // namespace quorvale
