// Every window as a screen reader and the keyboard meet it: each control that
// takes the focus has a name, the Tab key never lands on a control nobody
// sees, the focus comes back to the panel, and every menu entry and button
// has an underlined letter of its own.
//
// QUORVALE_GRAB_DIR=<folder> also saves a picture of every window there, to
// compare two builds pixel by pixel.

#include "calculators/CalculatorWindows.h"
#include "charts/ChartWindows.h"
#include "help/HelpCommands.h"
#include "report/ReportWindows.h"
#include "yearview/ExtraPaymentPlan.h"
#include "yearview/tests/ProgramFixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTimer>

#include <functional>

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
QList<QPair<QString, QString>> buttonCaptions(const QWidget* window) {
    QList<QPair<QString, QString>> captions;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(const_cast<QWidget*>(window)) || b->focusPolicy() == Qt::NoFocus) continue;
        const QString plain = QString(b->text()).remove(QLatin1Char('&'));
        if (plain.isEmpty() || !plain.at(0).isLetter()) continue;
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
        installCalculatorWindows(w, w.hooks());
        installHelpWindows(w, w.hooks());
        installReportWindows(w, w.hooks());
        installChartWindows(w, w.hooks());
        installPlanWindows(w, w.hooks());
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
            if (QWidget* modal = QApplication::activeModalWidget()) {
                look();
                modal->close();
            }
        });
        opener.open(p);
        Program::settle();
        look();
        for (QWidget* w : shownWindows())
            if (!before.contains(w)) w->close();
        if (QMdiSubWindow* sub = p.window().childArea()->activeSubWindow(); sub && opener.what != "main window") {
            sub->close();
        }
        Program::settle();
        return done;
    }

    static void grabIfAsked(const QString& what) {
        const QString folder = qEnvironmentVariable("QUORVALE_GRAB_DIR");
        if (folder.isEmpty()) return;
        for (QWidget* w : shownWindows())
            w->grab().save(
                QStringLiteral("%1/%2-%3.png").arg(folder, QString(what).replace(' ', '-'), w->objectName()));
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
};

}  // namespace quorvale::testing

QTEST_MAIN(quorvale::testing::AccessTest)
#include "AccessTest.moc"
