// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ReportWindows.h"

#include "report/frmPrint.h"
#include "ui/ChildWindows.h"
#include "ui/MainWindowAccess.h"
#include "ui/WindowOpeners.h"

#include <QPointer>
#include <memory>

namespace quorvale {

void installReportWindows(MainWindowAccess& main, WindowOpeners& openers) {
    // The one dialog, while it is open; it fills its lists when it opens.
    auto open = std::make_shared<QPointer<frmPrint>>();
    openers.add(WindowCommand::Print, [&main, open] {
        showOrRaise(*open, [&main] {
            auto* dialog = new frmPrint(main, main.mainWidget());
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            return dialog;
        });
    });
    openers.add(WindowCommand::PrinterSetup,
                [&main] { main.platform().printerSetup(main.mainWidget(), main.printer()); });
}

}  // namespace quorvale
