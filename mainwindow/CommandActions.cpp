// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/CommandActions.h"

#include "ui/Fonts.h"
#include "ui/Platform.h"
#include "ui/ToolbarIcons.h"
#include "ui/Twips.h"
#include "ui/WebSite.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <iterator>

namespace quorvale {

namespace {

// The owner deletes the action. An empty shortcut or tool tip is left unset, and Qt then uses the
// action's text as its tool tip.
QAction* makeAction(QObject* owner, const char* name, const QString& text, const QKeySequence& shortcut = {},
                    const QString& toolTip = {}) {
    auto* action = new QAction(text, owner);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    if (!toolTip.isEmpty()) action->setToolTip(toolTip);
    return action;
}

// `text` with its ampersands doubled and its first `letter` (in either case)
// underlined, or its first letter of all when it has no such letter.
QString withAccessKey(const QString& text, QChar letter) {
    qsizetype at = text.indexOf(letter, 0, Qt::CaseInsensitive);
    if (at < 0)
        at = std::distance(text.begin(), std::find_if(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }));
    QString caption;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i == at) caption += QLatin1Char('&');
        caption += text.at(i);
        if (text.at(i) == QLatin1Char('&')) caption += QLatin1Char('&');
    }
    return caption;
}

// A second, standard key beside the program's own, both shown in the menu.
void addStandardShortcut(QAction* action, const QKeySequence& standard) {
    action->setIconText(QString(action->text()).remove(QLatin1Char('&')));  // the toolbar button's text
    action->setShortcuts({action->shortcut(), standard});
    QStringList keys;
    for (const QKeySequence& key : action->shortcuts()) keys << key.toString(QKeySequence::NativeText);
    action->setText(action->text() + QLatin1Char('\t') + keys.join(QStringLiteral(", ")));
}

void setIconOf(QAction* action, const QString& key) { action->setIcon(toolbarIcon(key)); }

// Tight spacing, so that the eighteen buttons fit the toolbar's 7365 twips.
class CompactToolbarStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        switch (metric) {
        case PM_ToolBarItemSpacing:
        case PM_ToolBarItemMargin:
        case PM_ToolBarFrameWidth: return 0;
        case PM_ToolBarSeparatorExtent: return 4;
        default: return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};

}  // namespace

CommandActions createCommandActions(QObject* owner) {
    CommandActions a;
    const QString site = webSiteAddress();
    a.mNew = makeAction(owner, "MNew", QStringLiteral("&New"), {}, QStringLiteral("New"));
    a.mOpen =
        makeAction(owner, "MOpen", QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O), QStringLiteral("Open"));
    a.mSave =
        makeAction(owner, "MSave", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S), QStringLiteral("Save"));
    a.mSaveAs = makeAction(owner, "MSaveAS", QStringLiteral("Save &As"), QKeySequence(Qt::CTRL | Qt::Key_A),
                           QStringLiteral("Save As"));
    a.mExportSchedule = makeAction(owner, "MExportSchedule", QStringLiteral("&Export Schedule\u2026"), {},
                                   QStringLiteral("Export the schedule as a CSV file"));
    a.mPrintSetup =
        makeAction(owner, "MPrintSetup", QStringLiteral("Printer Set&up"), {}, QStringLiteral("Printer Setup"));
    a.mPrint = makeAction(owner, "MPrint", QStringLiteral("&Print"), QKeySequence(Qt::CTRL | Qt::Key_P),
                          QStringLiteral("Print Amortization Table"));
    for (std::size_t i = 0; i < a.mRecentFiles.size(); ++i) {
        const QByteArray name = "MRecent" + QByteArray::number(static_cast<int>(i + 1));
        a.mRecentFiles[i] = makeAction(owner, name.constData(), QString());
        a.mRecentFiles[i]->setVisible(false);
    }
    a.recentFilesSeparator = new QAction(owner);
    a.recentFilesSeparator->setSeparator(true);
    a.recentFilesSeparator->setVisible(false);
    a.mExit = makeAction(owner, "MExit", QStringLiteral("E&xit"));

    a.mNewLoan = makeAction(owner, "MNewLoan", QStringLiteral("&New Loan Calculation"),
                            QKeySequence(Qt::CTRL | Qt::Key_N), QStringLiteral("New Loan Calculation"));
    a.mUpdate = makeAction(owner, "MUpdate", QStringLiteral("&Update Amortization Table"),
                           QKeySequence(Qt::CTRL | Qt::Key_T), QStringLiteral("Update Amortization Table"));
    a.mUndo =
        makeAction(owner, "MUndo", QStringLiteral("Un&do"), QKeySequence(Qt::CTRL | Qt::Key_U), QStringLiteral("Undo"));
    a.mLoanCal = makeAction(owner, "MLoanCal", QStringLiteral("Loan &Calculator"), QKeySequence(Qt::CTRL | Qt::Key_L),
                            QStringLiteral("Loan Calculator"));
    a.mPrequalifier = makeAction(owner, "CML", QStringLiteral("Loan Pre&qualifier"), QKeySequence(Qt::CTRL | Qt::Key_M),
                                 QStringLiteral("Loan Prequalifier - Estimate Loan You May Qualify"));
    a.mMortgageChart = makeAction(owner, "Loanchart", QStringLiteral("Loan C&hart"));
    a.mSummaryChart = makeAction(owner, "SumChart1", QStringLiteral("&Summary Chart"));
    a.mLenderRules = makeAction(owner, "MLenderRules", QStringLiteral("Lender &Rules\u2026"));
    a.mCheckStatement = makeAction(owner, "MCheckStatement", QStringLiteral("Check &Against a Statement\u2026"));
    a.mExtraPlan = makeAction(owner, "MExtraPlan", QStringLiteral("&Extra Payment Plan\u2026"));
    a.mYearlyTotals = makeAction(owner, "MYearlyTotals", QStringLiteral("&Yearly Totals\u2026"));
    a.mCompare = makeAction(owner, "MCompare", QStringLiteral("Com&pare Options\u2026"));

    a.mThisYear = makeAction(owner, "MThisYear", QStringLiteral("&This-Year"), {},
                             QStringLiteral("This Year's Amortization Table"));

    a.mInstruction = makeAction(owner, "MInstruction", QStringLiteral("&Instruction"), QKeySequence(Qt::Key_F1),
                                QStringLiteral("Instruction"));
    a.mDisclaimer = makeAction(owner, "MDisclaimer", QStringLiteral("&Disclaimer"), {}, QStringLiteral("Disclaimer"));
    // The address is shown as it stands; its first "w" is the access key.
    a.mWebSite = makeAction(owner, "VWWW", withAccessKey(site, QLatin1Char('w')));
    a.mReadme = makeAction(owner, "Readme", QStringLiteral("&More Info (Readme.txt)"));
    a.mAbout = makeAction(owner, "MAbout", QStringLiteral("&About"), {}, QStringLiteral("About Quorvale"));

    a.mSystemColours = makeAction(owner, "MSystemColours", QStringLiteral("Use &System Colours"), {},
                                  QStringLiteral("Draw the windows in the desktop's colours (high contrast)"));
    a.mSystemColours->setCheckable(true);

    a.rebuildMortgageChart =
        makeAction(owner, "Chart", QStringLiteral("Mortgage Chart"), {}, QStringLiteral("Mortgage Chart"));
    a.rebuildSummaryChart =
        makeAction(owner, "SumChart", QStringLiteral("Summary Chart"), {}, QStringLiteral("Summary Chart"));
    a.thisYearButton = makeAction(owner, "ThisYear", QStringLiteral("This Year"), {},
                                  QStringLiteral("This Year's Amortization Table"));
    a.webSiteButton =
        makeAction(owner, "Upgrade", QStringLiteral("Upgrade"), {}, QStringLiteral("Visit Our Web Site: ") + site);

    addStandardShortcut(a.mSaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    addStandardShortcut(a.mUndo, QKeySequence(Qt::CTRL | Qt::Key_Z));

    for (const ToolbarButton& button : toolbarButtons(a)) setIconOf(button.action, button.key);
    return a;
}

QString recentFileCaption(std::size_t number, const QString& path) {
    // A long path keeps its start and its file name; a control character (a
    // tab would start the shortcut's column) shows as a blank.
    constexpr qsizetype kLongest = 64;
    QString shown = path.size() <= kLongest ? path : path.left(20) + QChar(0x2026) + path.right(kLongest - 21);
    for (QChar& c : shown)
        if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(number).arg(shown);
}

void buildMenus(QMenuBar* bar, const CommandActions& a) {
    auto menu = [bar](const char* name, const QString& title) {
        QMenu* m = bar->addMenu(title);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    QMenu* file = menu("MFile", QStringLiteral("&File"));
    file->addActions({a.mNew, a.mOpen, a.mSave, a.mSaveAs, a.mExportSchedule});
    file->addSeparator();
    file->addActions({a.mPrintSetup, a.mPrint});
    file->addSeparator();
    for (QAction* recent : a.mRecentFiles) file->addAction(recent);
    file->addAction(a.recentFilesSeparator);
    file->addAction(a.mExit);

    QMenu* calculate = menu("MCalculate", QStringLiteral("&Calculate"));
    calculate->addActions(
        {a.mNewLoan, a.mLenderRules, a.mUpdate, a.mUndo, a.mExtraPlan, a.mCompare, a.mCheckStatement});
    calculate->addSeparator();
    calculate->addActions({a.mLoanCal, a.mPrequalifier});
    calculate->addSeparator();
    calculate->addActions({a.mMortgageChart, a.mSummaryChart, a.mYearlyTotals});

    bar->addAction(a.mThisYear);  // runs at once; no menu opens

    QMenu* help = menu("MHelp", QStringLiteral("&Help"));
    help->addAction(a.mInstruction);
    help->addSeparator();
    help->addActions({a.mDisclaimer, a.mWebSite, a.mReadme, a.mAbout});
    help->addSeparator();
    help->addAction(a.mSystemColours);
    // Menus show captions only; the pictures are for the toolbar.
    for (QMenu* m : {file, calculate, help})
        for (QAction* action : m->actions()) action->setIconVisibleInMenu(false);
}

QList<ToolbarButton> toolbarButtons(const CommandActions& a) {
    return {
        {QStringLiteral("New"), a.mNew, QStringLiteral("NewLoan")},
        {QStringLiteral("Open"), a.mOpen, QStringLiteral("Open File")},
        {QStringLiteral("Save"), a.mSave, QStringLiteral("Save File")},
        {QStringLiteral("SaveAs"), a.mSaveAs, QStringLiteral("Save As")},
        {QStringLiteral("Print"), a.mPrint, QStringLiteral("Print")},
        {QStringLiteral("SetUp"), a.mPrintSetup, QStringLiteral("Set Up Printer")},
        {QStringLiteral("NewLoan"), a.mNewLoan, QStringLiteral("New Loan Calculation")},
        {QStringLiteral("UpdateTable"), a.mUpdate, QStringLiteral("Update Table")},
        {QStringLiteral("Undo1"), a.mUndo, QStringLiteral("Undo")},
        {QStringLiteral("Calculator"), a.mLoanCal, QStringLiteral("Loan Calculator")},
        {QStringLiteral("MaxLoan"), a.mPrequalifier, QStringLiteral("Calculate Maximum Loan")},
        {QStringLiteral("ThisYear"), a.thisYearButton, QStringLiteral("This Year's Amortization")},
        {QStringLiteral("Chart"), a.rebuildMortgageChart, QStringLiteral("Mortgage Chart")},
        {QStringLiteral("SumChart"), a.rebuildSummaryChart, QStringLiteral("Summary Chart")},
        {QStringLiteral("Upgrade"), a.webSiteButton, QStringLiteral("Upgrade Software")},
        {QStringLiteral("About"), a.mAbout, QStringLiteral("About")},
        {QStringLiteral("Disclaimer"), a.mDisclaimer, QStringLiteral("Disclaimer")},
        {QStringLiteral("Help"), a.mInstruction, QStringLiteral("Help")},
    };
}

QToolBar* buildToolbar(QWidget* parent, const CommandActions& actions) {
    auto* toolbar = new QToolBar(parent);
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setIconSize(QSize(16, 16));
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolbar->setContentsMargins(0, 0, 0, 0);
    auto* style = new CompactToolbarStyle;
    style->setParent(toolbar);
    toolbar->setStyle(style);
    // Separators after Save As, Printer Setup, Undo, the prequalifier and the summary chart.
    const QStringList separatorAfter{QStringLiteral("SaveAs"), QStringLiteral("SetUp"), QStringLiteral("Undo1"),
                                     QStringLiteral("MaxLoan"), QStringLiteral("SumChart")};
    for (const ToolbarButton& button : toolbarButtons(actions)) {
        toolbar->addAction(button.action);
        auto* tool = qobject_cast<QToolButton*>(toolbar->widgetForAction(button.action));
        tool->setObjectName(button.key);
        tool->setAccessibleDescription(button.description);
        tool->setToolTip(button.action->toolTip());
        tool->setFocusPolicy(Qt::NoFocus);
        if (button.key == QStringLiteral("Upgrade")) {
            tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            tool->setFont(msSansSerif(8.25, false));
            tool->setFixedSize(16 + tool->fontMetrics().horizontalAdvance(button.action->text()) + 10, twips(330));
        } else {
            tool->setFixedSize(twips(345), twips(330));  // 345 x 330 twips
        }
        if (separatorAfter.contains(button.key)) toolbar->addSeparator();
    }
    // Qt's own button for the buttons a narrow window cannot show: named for a screen reader too.
    if (auto* more = toolbar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(QStringLiteral("More Buttons"));
    return toolbar;
}

}  // namespace quorvale
