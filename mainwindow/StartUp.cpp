#include "mainwindow/StartUp.h"

#include "mainwindow/DocumentCommands.h"
#include "mainwindow/InputPanel.h"
#include "mainwindow/MDIForm1.h"
#include "ui/Conversions.h"
#include "ui/Twips.h"

#include <QLineEdit>
#include <cmath>

namespace quorvale {

int placeAxis(std::optional<double> stored, int screenTwips, int windowTwips) {
    const int centred = (screenTwips - windowTwips) / 2;
    if (!stored || !std::isfinite(*stored) || *stored < 0 || *stored > screenTwips - windowTwips) return centred;
    return static_cast<int>(std::lround(*stored));
}

void StartUp::run(const QString& loanFileArgument) {
    const ListFileContent list = window_.programFolder().readList();
    placeWindow(list);
    window_.setUndoAvailable(false);
    window_.setUpdatePending(false);

    DocumentCommands documents(window_);
    const QString loanFile = takeOverArgument(documents, loanFileArgument, fromUtf8(list.loanFilePath));
    // The work file is read once: its header fills the inputs, and the whole of
    // it is checked first. A damaged work file is kept aside and the program
    // starts without a loan.
    const std::optional<std::string> workFile = window_.programFolder().readWorkFile();
    const HeaderInputs header = readHeaderInputs(workFile, window_.locale());
    if (documents.setDamagedWorkFileAside(workFile, header.state)) return;

    switch (window_.fillInputsFromHeader(header)) {
    case HeaderState::Empty:
        return;
    case HeaderState::Invalid:
        documents.refuseInvalidWorkFile();
        return;
    case HeaderState::Valid:
        break;
    }
    window_.panel()->loanFileName()->setText(loanFile);
    documents.rememberRecent(loanFile);
    window_.enableYearButtons();
    callHook(window_.hooks().showThisYear);
}

void StartUp::placeWindow(const ListFileContent& list) {
    const QSize screen = window_.platform().screenSizeTwips();
    window_.move(twips(placeAxis(list.left, screen.width(), kMainWindowWidthTwips)),
                 twips(placeAxis(list.top, screen.height(), kMainWindowHeightTwips)));
}

// A loan file on the command line replaces the work file once it has been
// read to its end; otherwise the current loan stays. Taking it over ends the
// undo history of the loan it replaced.
QString StartUp::takeOverArgument(DocumentCommands& documents, const QString& loanFileArgument,
                                  const QString& listed) {
    if (loanFileArgument.isEmpty() || !documents.checkLoanFile(loanFileArgument) ||
        !documents.copyIntoWorkFile(loanFileArgument))
        return listed;
    documents.endUndoHistory();
    return loanFileArgument;
}

}  // namespace quorvale
