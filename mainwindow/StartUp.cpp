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
    const bool tookOver = !loanFileArgument.isEmpty() && documents.takeOver(loanFileArgument);
    QString loanFile = tookOver ? loanFileArgument : fromUtf8(list.loanFilePath);
    if (!tookOver) window_.setLoanFileStamp(list.loanFileStamp);
    if (!tookOver && documents.workFileDisowns(list)) {
        loanFile.clear();
        window_.setLoanFileStamp(std::nullopt);
    }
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
    // Named in the list file as Open names it, with the position kept.
    if (tookOver) documents.rememberInListFile({toUtf8(loanFile), list.left, list.top, window_.loanFileStamp()});
    window_.enableYearButtons();
    callHook(window_.hooks().showThisYear);
}

void StartUp::placeWindow(const ListFileContent& list) {
    const QSize screen = window_.platform().screenSizeTwips();
    window_.move(twips(placeAxis(list.left, screen.width(), kMainWindowWidthTwips)),
                 twips(placeAxis(list.top, screen.height(), kMainWindowHeightTwips)));
}

}  // namespace quorvale
