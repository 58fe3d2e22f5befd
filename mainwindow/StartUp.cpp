// Start-up: the list file, the window's place, a loan file named on the
// command line, the inputs, the year buttons and This Year.

#include "mainwindow/StartUp.h"

#include "mainwindow/Conversions.h"
#include "mainwindow/DocumentCommands.h"
#include "mainwindow/InputPanel.h"
#include "mainwindow/MDIForm1.h"

#include <QLineEdit>
#include <cmath>

namespace quorvale {

int placeAxis(std::optional<double> stored, int screenTwips, int windowTwips) {
    const int centred = (screenTwips - windowTwips) / 2;
    if (!stored || !std::isfinite(*stored) || *stored < 0 || *stored > screenTwips - windowTwips) return centred;
    return static_cast<int>(std::lround(*stored));
}

void MDIForm1::runStartUp(const QString& loanFileArgument) {
    const ListFileContent list = folder_.readList();
    const QSize screen = platform_.screenSizeTwips();
    move(twips(placeAxis(list.left, screen.width(), kMainWindowWidthTwips)),
         twips(placeAxis(list.top, screen.height(), kMainWindowHeightTwips)));
    setUndoAvailable(false);
    setUpdatePending(false);

    // A loan file on the command line replaces the work file once it has been
    // read to its end; otherwise the current loan stays. Taking it over ends
    // the undo history of the loan it replaced.
    DocumentCommands documents(*this);
    QString loanFile = fromUtf8(list.loanFilePath);
    if (!loanFileArgument.isEmpty() && documents.checkLoanFile(loanFileArgument) &&
        documents.copyIntoWorkFile(loanFileArgument)) {
        documents.endUndoHistory();
        loanFile = loanFileArgument;
    }
    // A damaged work file is kept aside and the program starts without a loan.
    if (documents.setDamagedWorkFileAside()) return;

    switch (fillInputsFromHeader()) {
    case HeaderState::Empty:
        return;
    case HeaderState::Invalid:
        documents.refuseInvalidWorkFile();
        return;
    case HeaderState::Valid:
        break;
    }
    panel_->loanFileName()->setText(loanFile);
    enableYearButtons();
    if (hooks_.showThisYear) hooks_.showThisYear();
}

}  // namespace quorvale
