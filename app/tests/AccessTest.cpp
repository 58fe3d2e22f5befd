// SPDX-License-Identifier: GPL-3.0-or-later
// Every window as a screen reader and the keyboard meet it: each control that
// takes the focus has a name, the Tab key never lands on a control nobody
// sees, the focus comes back to the panel, and every menu entry and button
// has an underlined letter of its own.
//
// QUORVALE_GRAB_DIR=<folder> also saves a picture of every window there, to
// compare two builds pixel by pixel.

#include "calculators/CalculatorWindows.h"
#include "charts/ChartWindows.h"
#include "engine/DisplaySettings.h"
#include "help/HelpCommands.h"
#include "report/ReportWindows.h"
#include "ui/Colours.h"
#include "yearview/CompareOptions.h"
#include "yearview/ExtraPaymentPlan.h"
#include "yearview/tests/ProgramFixture.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QTextStream>
#include <QTimer>

#include <functional>
#include <optional>

namespace quorvale::testing {

namespace {

// A control as the accessibility layer shows it.
struct AccessibleControl {
    QString window;
    QString objectName;
    QAccessible::Role role;
    QString name;
    bool labelled = false;
    bool editable = false;
};

// On Linux a list box's name is its current text: only a label tied to it names it.
bool hasName(const AccessibleControl& c) {
    if (c.role == QAccessible::ComboBox && !c.editable) return c.labelled;
    return !c.name.trimmed().isEmpty() || c.labelled;
}

QString describe(const AccessibleControl& c) {
    return QStringLiteral("%1: %2 (role %3)").arg(c.window, c.objectName).arg(static_cast<int>(c.role));
}

// The focusable controls under `iface` that are shown.
void collectFocusable(QAccessibleInterface* iface, const QString& window, QList<AccessibleControl>& out) {
    if (iface == nullptr || iface->state().invisible) return;
    if (iface->state().focusable && iface->object() != nullptr && iface->object()->isWidgetType()) {
        const bool labelled = !iface->relations(QAccessible::Label).isEmpty();
        const QObject* object = iface->object();
        const auto* combo = qobject_cast<const QComboBox*>(object);
        out.append({window,
                    object->objectName() + QLatin1Char(':') + QString::fromLatin1(object->metaObject()->className()),
                    iface->role(), iface->text(QAccessible::Name), labelled, combo != nullptr && combo->isEditable()});
    }
    for (int i = 0; i < iface->childCount(); ++i) collectFocusable(iface->child(i), window, out);
}

QString windowLabel(const QWidget* w) { return QStringLiteral("%1 \"%2\"").arg(w->objectName(), w->windowTitle()); }

QList<QWidget*> shownWindows() {
    QList<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<QMenu*>(w) == nullptr) windows.append(w);
    return windows;
}

// The letter after the single '&' of a caption, lower case; 0 without one.
QChar accessLetter(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&')) continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text.at(i + 1).toLower();
    }
    return {};
}

// The clashes and the missing letters among `captions` (by what they are called).
QStringList letterProblems(const QString& where, const QList<QPair<QString, QString>>& captions) {
    QStringList problems;
    QHash<QChar, QString> taken;
    for (const auto& [what, text] : captions) {
        const QChar letter = accessLetter(text);
        if (letter.isNull()) {
            problems << QStringLiteral("%1: no underlined letter on %2 \"%3\"").arg(where, what, text);
            continue;
        }
        if (taken.contains(letter))
            problems
                << QStringLiteral("%1: '%2' on both \"%3\" and \"%4\"").arg(where, letter, taken.value(letter), text);
        taken.insert(letter, text);
    }
    return problems;
}

// The buttons of a window that show a caption of words (the year buttons
// show numbers, the toolbar pictures).
// A caption that several buttons of a window show alike (one in each column
// of a table) has no letter that could pick one of them: it goes without.
QList<QPair<QString, QString>> buttonCaptions(const QWidget* window) {
    QList<QPair<QString, QString>> captions;
    QHash<QString, int> shown;
    const QList<QAbstractButton*> buttons = window->findChildren<QAbstractButton*>();
    for (const QAbstractButton* b : buttons) ++shown[b->text()];
    for (QAbstractButton* b : buttons) {
        if (!b->isVisibleTo(const_cast<QWidget*>(window)) || b->focusPolicy() == Qt::NoFocus) continue;
        const QString plain = QString(b->text()).remove(QLatin1Char('&'));
        if (plain.size() < 2 || !plain.at(0).isLetter()) continue;  // a number, or a sign such as "X"
        if (shown.value(b->text()) > 1 && !b->text().contains(QLatin1Char('&'))) continue;
        captions.append({b->objectName(), b->text()});
    }
    return captions;
}

QList<QPair<QString, QString>> menuBarCaptions(const QMenuBar* bar) {
    QList<QPair<QString, QString>> captions;
    for (QAction* a : bar->actions())
        if (!a->isSeparator()) captions.append({a->objectName(), a->text()});
    return captions;
}

// The text and background colours a control shows its text in.
struct TextColours {
    QColor text;
    QColor background;
};

QColor filledBackground(const QWidget* w) {
    for (const QWidget* up = w; up != nullptr; up = up->parentWidget())
        if (up->autoFillBackground() || up->isWindow()) return up->palette().color(QPalette::Window);
    return w->palette().color(QPalette::Window);
}

std::optional<TextColours> textColours(const QWidget* w) {
    const QPalette& p = w->palette();
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
        return TextColours{p.color(QPalette::Text), p.color(QPalette::Base)};
    if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QComboBox*>(w))
        return TextColours{p.color(QPalette::ButtonText), p.color(QPalette::Button)};
    const auto* label = qobject_cast<const QLabel*>(w);
    if ((label != nullptr && !label->text().isEmpty()) || qobject_cast<const QRadioButton*>(w) ||
        qobject_cast<const QCheckBox*>(w))
        return TextColours{p.color(QPalette::WindowText), filledBackground(w)};
    return std::nullopt;
}

// The shown, enabled controls whose text stands out less than 4.5:1 (WCAG 2.1 AA).
QStringList lowContrastTexts(const QString& where) {
    QStringList low;
    for (QWidget* window : shownWindows())
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisible() || !w->isEnabled() || !w->styleSheet().isEmpty()) continue;
            const auto colours = textColours(w);
            if (!colours) continue;
            const double ratio = contrastRatio(colours->text, colours->background);
            if (ratio < 4.5)
                low << QStringLiteral("%1: %2 %3 on %4 (%5:1)")
                           .arg(where, w->objectName().isEmpty() ? w->property("text").toString() : w->objectName(),
                                colours->text.name(), colours->background.name())
                           .arg(ratio, 0, 'f', 2);
        }
    return low;
}

}  // namespace

class AccessTest : public QObject {
    Q_OBJECT

    // Opens every window of the program on `p` in turn; `inspect` sees them
    // all while the newest is open (a modal one included), which is then closed.
    struct Opener {
        QString what;
        std::function<void(Program&)> open;
    };

    static QList<Opener> openers() {
        auto action = [](const char* name) { return [name](Program& p) { p.menu(name)->trigger(); }; };
        return {
            {QStringLiteral("main window"), [](Program&) {}},
            {QStringLiteral("yearly window"), action("MThisYear")},
            {QStringLiteral("loan calculator"), action("MLoanCal")},
            {QStringLiteral("prequalifier"), action("CML")},
            {QStringLiteral("extra payment plan"), action("MExtraPlan")},
            {QStringLiteral("yearly totals"), action("MYearlyTotals")},
            {QStringLiteral("compare options"), action("MCompare")},
            {QStringLiteral("print dialog"), action("MPrint")},
            {QStringLiteral("mortgage chart"), action("Loanchart")},
            {QStringLiteral("summary chart"), action("SumChart1")},
            {QStringLiteral("instructions"), action("MInstruction")},
            {QStringLiteral("about"), action("MAbout")},
            {QStringLiteral("disclaimer"), action("MDisclaimer")},
        };
    }

    static void installAll(Program& p) {
        MDIForm1& w = p.window();
        installCalculatorWindows(w, w.openers());
        installHelpWindows(w, w.openers());
        installReportWindows(w, w.openers());
        installChartWindows(w, w.openers());
        installPlanWindows(w, w.openers());
        installCompareWindow(w, w.openers());
    }

    // Runs `inspect` with the window `opener` opened, then closes what it opened.
    static bool withOpened(Program& p, const Opener& opener, const std::function<void()>& inspect) {
        const QList<QWidget*> before = shownWindows();
        bool done = false;
        auto look = [&] {
            if (done) return;
            done = true;
            inspect();
        };
        // A modal window runs its own loop: it is looked at from there.
        QTimer::singleShot(0, [&] {
            if (QPointer<QWidget> modal = QApplication::activeModalWidget()) {
                look();
                if (modal) modal->close();
            }
        });
        opener.open(p);
        Program::settle();
        look();
        for (QWidget* w : shownWindows())
            if (!before.contains(w)) w->close();
        if (opener.what != QStringLiteral("main window"))
            if (QMdiSubWindow* sub = p.window().childArea()->activeSubWindow()) sub->close();
        Program::settle();
        return done;
    }

    // The window the keyboard is in: a window of its own, or the main window with its children.
    static QWidget* keyboardWindow() {
        if (QWidget* modal = QApplication::activeModalWidget()) return modal;
        return QApplication::activeWindow();
    }

    // Whether the focus is on a control the user sees: shown, and inside its window.
    static QString focusProblem(const QString& where) {
        QWidget* focused = QApplication::focusWidget();
        if (focused == nullptr) return where + QStringLiteral(": no control has the focus");
        const QString name =
            QStringLiteral("%1 %2").arg(focused->objectName(), QString::fromLatin1(focused->metaObject()->className()));
        if (!focused->isVisible()) return where + QStringLiteral(": the focus is on the hidden ") + name;
        const QRect inWindow(focused->mapTo(focused->window(), QPoint(0, 0)), focused->size());
        if (!focused->window()->rect().intersects(inWindow))
            return where + QStringLiteral(": the focus is on ") + name + QStringLiteral(" outside the window");
        // A bare container shows no focus: an invisible tab stop.
        const QAccessible::Role role = QAccessible::queryAccessibleInterface(focused)->role();
        if (role == QAccessible::Client || role == QAccessible::Pane || role == QAccessible::Grouping)
            return where + QStringLiteral(": the focus is on the bare container ") + name;
        return {};
    }

    // Tab through every control of the open window and once more round.
    static QStringList tabWalk(const QString& where) {
        QStringList problems;
        QWidget* window = keyboardWindow();
        if (window == nullptr) return {where + QStringLiteral(": no window is active")};
        const int stops = static_cast<int>(window->findChildren<QWidget*>().size());
        for (int i = 0; i < stops + 2 && problems.isEmpty(); ++i) {
            QWidget* focused = QApplication::focusWidget();
            QTest::keyClick(focused != nullptr ? focused : window, Qt::Key_Tab);
            Program::settle();
            const QString problem = focusProblem(QStringLiteral("%1, Tab %2").arg(where).arg(i + 1));
            if (!problem.isEmpty()) problems << problem;
        }
        return problems;
    }

    static void grabIfAsked(const QString& what) {
        const QString folder = qEnvironmentVariable("QUORVALE_GRAB_DIR");
        if (folder.isEmpty()) return;
        for (QWidget* w : shownWindows()) {
            const QString stem =
                QStringLiteral("%1/%2-%3").arg(folder, QString(what).replace(' ', '-'), w->objectName());
            w->grab().save(stem + QStringLiteral(".png"));
            // The place of every control, to tell a moved one from a repainted one.
            QFile places(stem + QStringLiteral(".txt"));
            if (!places.open(QIODevice::WriteOnly)) continue;
            QTextStream out(&places);
            for (const QWidget* c : w->findChildren<QWidget*>()) {
                const QRect r(c->mapTo(w, QPoint(0, 0)), c->size());
                out << c->metaObject()->className() << ' ' << c->objectName() << ' ' << r.x() << ',' << r.y() << ' '
                    << r.width() << 'x' << r.height() << '\n';
            }
        }
    }

private slots:
    void everyFocusableControlHasAName_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("Fixed Rate") << QStringLiteral("Fixed Rate");
        QTest::newRow("Biweekly") << QStringLiteral("Biweekly");
    }

    void everyFocusableControlHasAName() {
        QFETCH(QString, kind);
        LoanSetup setup;
        setup.kind = kind;
        Program p(setup);
        QVERIFY(p.started());
        installAll(p);
        QStringList unnamed;
        int shown = 0;
        for (const Opener& opener : openers()) {
            const bool looked = withOpened(p, opener, [&] {
                QList<AccessibleControl> controls;
                for (QWidget* w : shownWindows())
                    collectFocusable(QAccessible::queryAccessibleInterface(w), windowLabel(w), controls);
                shown += static_cast<int>(controls.size());
                for (const AccessibleControl& c : controls)
                    if (!hasName(c)) unnamed << opener.what + QStringLiteral(" / ") + describe(c);
                grabIfAsked(kind + QLatin1Char('-') + opener.what);
            });
            QVERIFY2(looked, qPrintable(opener.what));
        }
        unnamed.removeDuplicates();
        for (const QString& control : unnamed) qInfo().noquote() << "without a name:" << control;
        QCOMPARE(unnamed.size(), 0);
        QVERIFY(shown > 100);
    }

    // Every window: Tab never rests on a control nobody sees; F6 goes to the
    // panel and back; a window closed from the keyboard leaves the focus in the panel.
    void keyboardWalksEveryWindowAndBackToThePanel_data() { everyFocusableControlHasAName_data(); }

    void keyboardWalksEveryWindowAndBackToThePanel() {
        QFETCH(QString, kind);
        LoanSetup setup;
        setup.kind = kind;
        Program p(setup);
        QVERIFY(p.started());
        installAll(p);
        InputPanel* panel = p.window().panel();
        QStringList problems;
        for (const Opener& opener : openers()) {
            const bool looked = withOpened(p, opener, [&] {
                problems << tabWalk(opener.what);
                QWidget* window = keyboardWindow();
                if (window != &p.window()) {
                    // A window of its own: Escape closes it, and the main window has the focus again.
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Escape);
                    return;
                }
                if (p.window().childArea()->subWindowList().isEmpty()) return;
                // F6 goes to the panel, and again back into the child window.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
                Program::settle();
                if (!panel->isAncestorOf(QApplication::focusWidget()))
                    problems << opener.what + QStringLiteral(": F6 did not reach the panel");
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
                Program::settle();
                if (!p.window().childArea()->isAncestorOf(QApplication::focusWidget()))
                    problems << opener.what + QStringLiteral(": F6 did not go back to the child window");
            });
            QVERIFY2(looked, qPrintable(opener.what));
            Program::settle();
            // The desktop gives the main window back its activation (the offscreen platform does not).
            if (QApplication::activeWindow() == nullptr) {
                p.window().activateWindow();
                Program::settle();
            }
            const QString problem = focusProblem(opener.what + QStringLiteral(" closed"));
            if (!problem.isEmpty()) problems << problem;
        }
        // The yearly window closed by its button: the focus lands in the panel.
        p.window().panel()->yearButton(1)->click();
        Program::settle();
        QVERIFY(p.view() != nullptr);
        p.view()->findChild<QLineEdit*>(QStringLiteral("e1(0)"))->setFocus();
        p.view()->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
        Program::settle();
        QCOMPARE(p.openChildren(), 0);
        QVERIFY(QApplication::focusWidget() != nullptr);
        QVERIFY(panel->isAncestorOf(QApplication::focusWidget()));
        for (const QString& problem : problems) qInfo().noquote() << problem;
        QCOMPARE(problems.size(), 0);
    }

    // An extra payment box is named by its row, so a change of year is heard;
    // Ctrl+D carries its payment forward as a double-click does.
    void extraPaymentBoxesAreNamedByTheirRow() {
        Program p;
        QVERIFY(p.started());
        p.clickYear(1);
        auto nameOf = [&p](int row) {
            return QAccessible::queryAccessibleInterface(p.box(QStringLiteral("e1(%1)").arg(row)))
                ->text(QAccessible::Name);
        };
        // The first payment of the example loan (11/10/1997) is due a month after its start.
        QCOMPARE(nameOf(0), QStringLiteral("Extra payment, payment 1, 12/10/1997"));
        QCOMPARE(nameOf(11), QStringLiteral("Extra payment, payment 12, 11/10/1998"));
        p.box(QStringLiteral("e1(0)"))->setFocus();
        p.key(Qt::Key_PageDown);
        QCOMPARE(nameOf(0), QStringLiteral("Extra payment, payment 13, 12/10/1998"));

        p.box(QStringLiteral("e1(2)"))->setFocus();
        p.box(QStringLiteral("e1(2)"))->setText(QStringLiteral("100"));
        p.key(Qt::Key_D, Qt::ControlModifier);
        for (int row = 2; row < 12; ++row)
            QVERIFY2(p.box(QStringLiteral("e1(%1)").arg(row))->text().contains(QStringLiteral("100")),
                     qPrintable(QString::number(row)));
        QVERIFY(!p.box(QStringLiteral("e1(1)"))->text().contains(QStringLiteral("100")));
    }

    // Ctrl+; in the date box gives today's date, as a double-click does.
    void todayByKeyInTheDateBox() {
        Program p({}, QDate(2026, 3, 5));
        QVERIFY(p.started());
        QLineEdit* date = p.window().panel()->startDate();
        date->setFocus();
        p.key(Qt::Key_Semicolon, Qt::ControlModifier);
        const QString byKey = date->text();
        QVERIFY2(byKey.contains(QStringLiteral("2026")), qPrintable(byKey));
        date->clear();
        QTest::mouseDClick(date, Qt::LeftButton);
        QCOMPARE(byKey, date->text());
    }

    // Under the desktop's colours every text of every window stands out 4.5:1;
    // the fixed colours, which stay the default, have texts that do not.
    void systemColoursGiveEveryText45To1() {
        QStringList withFixed;
        QStringList withSystem;
        for (const bool system : {false, true}) {
            useSystemColours(system);
            Program p;
            QVERIFY(p.started());
            installAll(p);
            for (const Opener& opener : openers())
                withOpened(p, opener, [&] { (system ? withSystem : withFixed) << lowContrastTexts(opener.what); });
        }
        useSystemColours(false);
        withSystem.removeDuplicates();
        for (const QString& text : withSystem) qInfo().noquote() << "below 4.5:1:" << text;
        QCOMPARE(withSystem.size(), 0);
        // The red on green captions of the Entire Loan box, "Interest Saved" among them (2.91:1).
        QVERIFY(withFixed.join(QLatin1Char('\n')).contains(QStringLiteral("#ff0000 on #00ff00 (2.91:1)")));
    }

    // The choice in the Help menu switches the open windows and is kept beside the list file.
    void theSystemColoursChoiceIsRemembered() {
        Program p;
        QVERIFY(p.started());
        QAction* choice = p.menu("MSystemColours");
        QVERIFY(choice->isCheckable());
        QVERIFY(!choice->isChecked());
        QLabel* saved = nullptr;
        for (QLabel* l : p.view()->findChildren<QLabel*>())
            if (l->text() == QStringLiteral("Interest Saved")) saved = l;
        QVERIFY(saved != nullptr);
        const QColor fixedRed = saved->palette().color(QPalette::WindowText);
        choice->trigger();
        QVERIFY(systemColoursInUse());
        QVERIFY(loadDisplaySettings(p.folder()).systemColours);
        QCOMPARE(saved->palette().color(QPalette::WindowText), QApplication::palette().color(QPalette::WindowText));
        choice->trigger();
        QVERIFY(!systemColoursInUse());
        QVERIFY(!loadDisplaySettings(p.folder()).systemColours);
        QCOMPARE(saved->palette().color(QPalette::WindowText), fixedRed);
    }

    // An underlined letter on every menu entry and button, none twice in a
    // menu or a window (a child window shares the main window's menu bar).
    // Whatever entries exist when the test runs are checked.
    void everyMenuEntryAndButtonHasItsOwnLetter() {
        Program p;
        QVERIFY(p.started());
        installAll(p);
        QMenuBar* bar = p.window().menuBar();
        QStringList problems = letterProblems(QStringLiteral("menu bar"), menuBarCaptions(bar));
        for (QMenu* menu : bar->findChildren<QMenu*>()) {
            QList<QPair<QString, QString>> entries;
            for (QAction* a : menu->actions())
                if (!a->isSeparator() && a->isVisible()) entries.append({a->objectName(), a->text()});
            problems << letterProblems(menu->objectName(), entries);
        }
        int windows = 0;
        for (const Opener& opener : openers()) {
            withOpened(p, opener, [&] {
                QWidget* window = keyboardWindow();
                if (window == nullptr) return;
                ++windows;
                QList<QPair<QString, QString>> captions = buttonCaptions(window);
                if (window == &p.window()) captions << menuBarCaptions(bar);
                problems << letterProblems(opener.what, captions);
                for (QMenu* menu : window->findChildren<QMenu*>()) {
                    if (menu->parentWidget() == bar) continue;
                    QList<QPair<QString, QString>> entries;
                    for (QAction* a : menu->actions())
                        if (!a->isSeparator()) entries.append({a->objectName(), a->text()});
                    problems << letterProblems(opener.what + QLatin1Char(' ') + menu->objectName(), entries);
                }
            });
        }
        problems.removeDuplicates();
        for (const QString& problem : problems) qInfo().noquote() << problem;
        QCOMPARE(problems.size(), 0);
        QVERIFY(windows >= 12);
    }
};

}  // namespace quorvale::testing

QTEST_MAIN(quorvale::testing::AccessTest)
#include "AccessTest.moc"
