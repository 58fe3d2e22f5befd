#pragma once
// Start-up: where the main window is placed, and the steps that load the
// current loan into it.

#include "engine/FileSet.h"

#include <QString>
#include <optional>

namespace quorvale {

class DocumentCommands;
class MDIForm1;

// One axis: the stored position in twips, or the centre of the screen when
// it is missing, below 0 or beyond the screen size minus the window size.
int placeAxis(std::optional<double> stored, int screenTwips, int windowTwips);

// The list file, the window's place, a loan file named on the command line,
// the inputs, the year buttons and This Year, in that order.
class StartUp {
public:
    explicit StartUp(MDIForm1& window) : window_(window) {}

    // `loanFileArgument` is the whole argument (empty when there is none).
    void run(const QString& loanFileArgument);

private:
    void placeWindow(const ListFileContent& list);

    MDIForm1& window_;
};

}  // namespace quorvale
