// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ScheduleCsv.h"

#include "engine/Date.h"
#include "engine/Rounding.h"

namespace quorvale {

std::string exactAmountText(Money value) {
    std::string text = value.fileText();
    // Fills in the zero before a leading point: ".0083" becomes "0.0083" and "-.5" becomes "-0.5".
    if (text.front() == '.') text.insert(0, "0");
    if (text.rfind("-.", 0) == 0) text.insert(1, "0");
    return text;
}

std::string scheduleCsv(const LoanFile& loan) {
    std::string out = "year,number,date,rate,payment,interest,principal,extra,balance\r\n";
    for (const PaymentRecord& r : loan.records) {
        out += std::to_string(r.year()) + ',' + std::to_string(r.number()) + ',' + isoDateText(r.date) + ',' +
               rateDisplayText(r.rate);
        for (const Money m : {r.payment, r.interest, r.principal, r.extra, r.balance}) out += ',' + exactAmountText(m);
        out += "\r\n";
    }
    return out;
}

}  // namespace quorvale
