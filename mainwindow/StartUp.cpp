// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/StartUp.h"

#include "engine/YearPage.h"
#include "mainwindow/DocumentCommands.h"
#include "mainwindow/InputPanel.h"
#include "mainwindow/MDIForm1.h"
#include "ui/Conversions.h"
#include "ui/FirstPaint.h"
#include "ui/Twips.h"
#include "ui/YearWindows.h"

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

    DocumentCommands documents(window_);
    const bool tookOver = !loanFileArgument.isEmpty() && documents.takeOver(loanFileArgument);
    QString loanFile = tookOver ? loanFileArgument : fromUtf8(list.loanFilePath);
    if (!tookOver) window_.setLoanFileStamp(list.loanFileStamp);
    // The work file's header fills the inputs. A damaged work file is kept
    // aside and the program starts without a loan. The first picture needs
    // only the year This Year shows and the summary: when those read from the
    // ends of the file, the whole of it is checked once the window is on the
    // screen; otherwise it is read and checked whole now.
    std::optional<FileSystem::Ends> ends =
        window_.programFolder().readWorkFileEnds(kOpeningHeadBytes, kOpeningTailBytes);
    std::shared_ptr<const LoanFile> opening = ends ? readOpening(*ends) : nullptr;
    const std::optional<std::string> workFile =
        opening ? std::optional(std::move(ends->head)) : window_.programFolder().readWorkFile();
    const HeaderInputs header = readHeaderInputs(workFile, window_.locale());
    const bool checkedWhole = opening == nullptr;
    if (checkedWhole && documents.setDamagedWorkFileAside(workFile, header.state)) return;
    // Whether the loan is still the listed file's takes a hash of the whole
    // work file: with This Year read from its ends, that waits for the first
    // paint as well.
    const bool checkOwnerLater = !tookOver && !checkedWhole;
    if (!tookOver && checkedWhole && documents.workFileDisowns(list, workFile)) {
        loanFile.clear();
        window_.setLoanFileStamp(std::nullopt);
    }

    switch (window_.fillInputsFromHeader(header)) {
    case HeaderState::Empty: return;
    case HeaderState::Invalid: documents.refuseInvalidWorkFile(); return;
    case HeaderState::Valid: break;
    }
    window_.panel()->loanFileName()->setText(loanFile);
    documents.rememberRecent(loanFile);
    // Named in the list file as Open names it, with the position kept.
    if (tookOver) documents.rememberInListFile({toUtf8(loanFile), list.left, list.top, window_.loanFileStamp()});
    window_.enableYearButtons();
    const WindowOpeners& openers = window_.openers();
    if (YearWindows* years = openers.yearWindows(); opening && years) years->showThisYearFrom(opening);
    else openers.run(WindowCommand::ThisYear);
    if (checkedWhole) return;
    MDIForm1& window = window_;
    runAfterFirstPaint(&window_, [&window, shown = std::move(opening), list, checkOwnerLater] {
        DocumentCommands documents(window);
        // One read for both checks, unless the message of a disowned loan ran
        // the event loop: a file handed over meanwhile is read anew.
        std::optional<std::string> bytes = window.programFolder().readWorkFile();
        if (checkOwnerLater && documents.workFileDisowns(list, bytes)) {
            documents.forgetLoanFile();
            bytes = window.programFolder().readWorkFile();
        }
        documents.checkWorkFileShownAtStart(*shown, bytes);
    });
}

std::shared_ptr<const LoanFile> StartUp::readOpening(const FileSystem::Ends& ends) const {
    const std::optional<std::string_view> tail = ends.tail ? std::optional<std::string_view>(*ends.tail) : std::nullopt;
    auto read = readThisYearOpening(ends.head, tail, toEngineDate(window_.platform().today()));
    return read ? std::make_shared<const LoanFile>(std::move(read).value()) : nullptr;
}

void StartUp::placeWindow(const ListFileContent& list) {
    const QSize screen = window_.platform().screenSizeTwips();
    window_.move(twips(placeAxis(list.left, screen.width(), kMainWindowWidthTwips)),
                 twips(placeAxis(list.top, screen.height(), kMainWindowHeightTwips)));
}

}  // namespace quorvale
