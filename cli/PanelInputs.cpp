// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PanelInputs.h"

#include "cli/CliSupport.h"
#include "engine/Convert.h"
#include "engine/HeaderInputs.h"

namespace quorvale::cli {

LoanFile inCurrentLayout(LoanFile loan) {
    if (!loan.header.isOldLayout()) return loan;
    auto converted = convertOldLayout(loan);
    if (!converted) badInput(converted.error().message);
    return std::move(converted.value().file);
}

MainInputs panelFor(const LoanFile& loan) {
    MainInputs main;
    // The header's items are all the panel reads: the records are not written for it.
    applyHeaderInputs(readHeaderInputs(headerLines(loan.header), cliLocale()), main);
    main.kind = loan.header.kind;
    return main;
}

}  // namespace quorvale::cli
