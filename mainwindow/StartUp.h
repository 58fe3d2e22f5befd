// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Start-up: where the main window is placed, and the steps that load the
// current loan into it.

#include "engine/LoanFile.h"
#include "engine/ProgramFolder.h"

#include <QString>
#include <memory>
#include <optional>

namespace quorvale {

class DocumentCommands;
class MDIForm1;

// One axis: the stored position in twips, or the centre of the screen when
// it is missing, below 0 or beyond the screen size minus the window size.
int placeAxis(std::optional<double> stored, int screenTwips, int windowTwips);

// The bytes of the work file that start-up reads first: room for the header
// and This Year's records at their latest (payment 806), and for the last
// record and the summary.
inline constexpr std::size_t kOpeningHeadBytes = std::size_t{128} * 1024;
inline constexpr std::size_t kOpeningTailBytes = std::size_t{4} * 1024;

// The list file, the window's place, a loan file named on the command line,
// the inputs, the year buttons and This Year, in that order; the whole work
// file is checked after the first paint when This Year could be shown without it.
class StartUp {
public:
    explicit StartUp(MDIForm1& window) : window_(window) {}

    // `loanFileArgument` is the whole argument (empty when there is none).
    void run(const QString& loanFileArgument);

private:
    void placeWindow(const ListFileContent& list);
    // What This Year shows of the work file, from its two ends; null when that does not read.
    std::shared_ptr<const LoanFile> readOpening(const FileSystem::Ends& ends) const;

    MDIForm1& window_;
};

}  // namespace quorvale
