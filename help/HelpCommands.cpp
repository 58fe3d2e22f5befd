// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/HelpCommands.h"

#include "engine/ProgramFolder.h"
#include "help/Instruction.h"
#include "help/frmInfo.h"
#include "ui/ChildWindows.h"
#include "ui/Conversions.h"
#include "ui/MainWindowAccess.h"
#include "ui/WebSite.h"
#include "ui/WindowOpeners.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QUrl>

#include <memory>

// Stays outside the namespace: Q_INIT_RESOURCE declares an external function, which inside
// quorvale would get the wrong name and fail to link.
static void initHelpResources() { Q_INIT_RESOURCE(help); }

namespace quorvale {

namespace {

// A new About window: a child of the main window's area ("frmInfoWindow"),
// or, without an area, a window of its own over the main window.
QWidget* openAbout(MainWindowAccess& access) {
    auto* about = new frmInfo(access);
    if (QMdiArea* area = access.childArea()) {
        // No larger than the area shows (the gap above the web button gives way), so that no scroll bars come.
        const QSize room = area->viewport()->size();
        if (!room.isEmpty() && area->isVisible())
            about->setFixedSize(about->size().boundedTo(room).expandedTo(about->minimumSizeHint()));
        QMdiSubWindow* sub = addFramelessChild(*area, about, QStringLiteral("Window"));
        sub->setFixedSize(about->size());
        return sub;
    }
    about->setParent(access.mainWidget(), Qt::Window | Qt::FramelessWindowHint);
    about->setAttribute(Qt::WA_DeleteOnClose);
    return about;
}

}  // namespace

QString disclaimerText() {
    return QStringLiteral(
        "The figures this program shows are estimates for planning only. They are not financial advice and not "
        "an offer of credit. Lenders round, charge fees and count interest in their own ways, so your actual "
        "figures may differ. Check every figure with your lender before you rely on it.");
}

void showDisclaimer(MainWindowAccess& access) {
    access.platform().message(access.mainWidget(), disclaimerText(), MessageButtons::Ok);
}

QByteArray builtInReadme() {
    initHelpResources();
    QFile file(QStringLiteral(":/help/readme.txt"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

bool ensureReadme(MainWindowAccess& access) {
    ProgramFolder& folder = access.programFolder();
    const std::filesystem::path readme = folder.readmeFile();
    if (folder.fs().exists(readme)) return true;
    const QByteArray text = builtInReadme();
    return replaceAtomically(folder.fs(), readme,
                             std::string_view(text.constData(), static_cast<std::size_t>(text.size())))
        .ok();
}

void openReadme(MainWindowAccess& access) {
    ensureReadme(access);  // when it cannot be written the shell finds nothing, silently
    access.platform().openWithShell(QUrl::fromLocalFile(fromPath(access.programFolder().readmeFile())));
}

void openWebSite(MainWindowAccess& access) { access.platform().openWithShell(QUrl::fromUserInput(webSiteAddress())); }

QString webSiteButtonText() { return QStringLiteral("Visit Our Web Site: ") + webSiteAddress(); }

void installHelpWindows(MainWindowAccess& access, WindowOpeners& openers) {
    openers.add(WindowCommand::Instruction, [&access] {
        Instruction window(access, access.mainWidget());
        window.exec();
    });
    openers.add(WindowCommand::Disclaimer, [&access] { showDisclaimer(access); });
    openers.add(WindowCommand::Readme, [&access] { openReadme(access); });
    openers.add(WindowCommand::WebSite, [&access] { openWebSite(access); });
    auto about = std::make_shared<QPointer<QWidget>>();
    openers.add(WindowCommand::About,
                [&access, about] { showOrRaise(*about, [&access] { return openAbout(access); }); });
}

}  // namespace quorvale
