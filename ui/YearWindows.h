// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the windows and the start-up ask of the yearly windows beyond the
// plain commands of WindowOpeners (yearview/YearViews implements it).

#include "engine/LoanFile.h"

#include <memory>

namespace quorvale {

class YearWindows {
public:
    // A year button (1 to 30), also the year a plan, an option or a
    // statement balance just applied begins in.
    virtual void showYear(int year) = 0;
    // This Year from the opening of the work file that the start-up read
    // for it (it reads only what it shows).
    virtual void showThisYearFrom(std::shared_ptr<const LoanFile> opening) = 0;

protected:
    ~YearWindows() = default;
};

}  // namespace quorvale
