// SPDX-License-Identifier: GPL-3.0-or-later
// The mortgage chart and the summary chart as the user opens and sees them.
#include "charts/Chart.h"
#include "charts/ChartImage.h"
#include "charts/ChartParts.h"
#include "charts/ChartWindows.h"
#include "charts/SumChart.h"
#include "engine/AxisScale.h"
#include "engine/testing/TestLoans.h"
#include "ui/ChartModule.h"
#include "ui/Fonts.h"
#include "ui/testing/FakeMainWindow.h"
#include "ui/testing/TestChecks.h"

#include <QAbstractBarSeries>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QValueAxis>
#include <QWindow>
#include <QtTest>

#include <algorithm>

using namespace quorvale;

namespace {

// The main window with its child area in view, as large as at start.
class ChartsMainWindow : public FakeMainWindow {
public:
    // This is larger than either chart window (700 by 342 and 672 by 411), so that opened charts
    // keep their full size unless a test makes the area smaller.
    ChartsMainWindow() { showChildArea({1000, 700}); }
};

// The example loan: 100,000 dollars at 7.5 percent for 30 years, fixed.
void openExampleLoan(FakeMainWindow& main) {
    // The loan has to be put in both places: the work file holds the schedule that the charts
    // read, and the inputs stand for what the user entered. Tests that change the amount, kind or
    // term change both together.
    main.writeWorkFile(test_loans::workFileBytes({}));
    main.in = test_loans::panelInputs(LoanKind::Fixed);
}

// The main window on the example loan.
struct ExampleLoanWindow : ChartsMainWindow {
    ExampleLoanWindow() { openExampleLoan(*this); }
};

// The mortgage chart and the summary chart of the example loan, both shown.
struct BothCharts {
    BothCharts() {
        chart.show();
        sum.show();
    }
    [[nodiscard]] bool exposed() {
        return QTest::qWaitForWindowExposed(&chart, kEventPatienceMs) &&
               QTest::qWaitForWindowExposed(&sum, kEventPatienceMs);
    }
    ExampleLoanWindow main;
    Chart chart{main};
    SumChart sum{main};
};

// Finds the windows by their class as built into this test. Charts made by the loaded module are
// not found this way; openModuleWindows() compares class names for those.
template <class Window>
QList<QMdiSubWindow*> openWindows(FakeMainWindow& main) {
    QList<QMdiSubWindow*> open;
    for (QMdiSubWindow* sub : main.childArea()->subWindowList()) {
        if (qobject_cast<Window*>(sub->widget())) open.append(sub);
    }
    return open;
}

// Gives null for two windows as well as for none, so a rebuild that left the old chart open fails
// just as a missing chart does.
template <class Window>
Window* openWindow(FakeMainWindow& main) {
    const auto open = openWindows<Window>(main);
    return open.size() == 1 ? qobject_cast<Window*>(open.first()->widget()) : nullptr;
}

// Both helpers read the palette, which is where the legend boxes get their colours; a colour set
// by a style sheet would not show up here.
QColor textColour(const QWidget* w) { return w->palette().color(QPalette::WindowText); }
QColor background(const QWidget* w) { return w->palette().color(QPalette::Window); }

// Takes the first axis in that direction. The result is null when there is none or when it is of
// another type, such as the category axis under the summary chart's bars.
QValueAxis* valueAxis(QChart* chart, Qt::Orientation orientation) {
    return qobject_cast<QValueAxis*>(chart->axes(orientation).value(0));
}

// Lets queued repaints of the chart and its view reach the window.
void settlePainting() {
    // Handling one event can post others, as a new layout asks for a repaint, so a single round
    // would not be enough to reach a settled picture.
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// What the window shows on the screen (its backing store), not a fresh drawing of it.
QImage onScreen(QWidget* widget) {
    QWidget* top = widget->window();
    const QPoint at = widget->mapTo(top, QPoint(0, 0));
    return top->windowHandle()
        ->screen()
        ->grabWindow(top->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The number of decimals in a "$%.Nf" label format.
int formatDecimals(const QString& format) {
    // In "$%.2f" the mark is found at 1 and the digit is read at 3, which gives 2. A format
    // without the mark gives -1, which equals no expected count. One digit is read, enough for the
    // decimals used here.
    const qsizetype dot = format.indexOf(QLatin1String("%."));
    return dot < 0 ? -1 : format.mid(dot + 2, 1).toInt();
}

}  // namespace

class ChartsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { useWindowsFace(); }  // the faces the program uses
    void mortgageChartDrawsBothLinesWithTheirLegend();
    void mortgageChartAxesFollowThePointCount_data();
    void mortgageChartAxesFollowThePointCount();
    void mortgageChartWithoutLoanIsEmpty();
    void hoverShowsThePaymentAndBothPrincipals();
    void summaryChartLegendOfTheExampleLoan();
    void summaryChartWithoutLoanKeepsTheBareCaptions();
    void legendButtonHidesAndShowsTheLegend();
    void legendTogglesRepaintTheWholeWindow();
    void hoverLabelGoesWhenTheMenuOpens();
    void amountAxesLabelTheirStepsAndTheTop_data();
    void amountAxesLabelTheirStepsAndTheTop();
    void pngPictureIsPrintSizedAndNamesTheLoan();
    void menuBringsToTheFrontAndToolbarRebuilds();
    void closeButtonsAndCloseChartsCloseTheWindows();
    void chartsFitTheMainWindowsChildArea();
    void chartsSaveAsPngAndSvg();
    void failedSaveSaysWhy();
    void savedPictureLeavesOutTheHoverTip();
    void biweeklyChartDrawsEveryPayment();
    void chartModuleLoadsWithTheFirstChart();
    void chartModuleThatDoesNotLoadIsReported_data();
    void chartModuleThatDoesNotLoadIsReported();
    void benchmarkBiweeklyChart();
};

void ChartsTest::mortgageChartDrawsBothLinesWithTheirLegend() {
    ChartsMainWindow main;
    test_loans::TestLoan early;
    early.extras[133] = Money::fromWhole(80000);  // paid off in year 12
    main.writeWorkFile(test_loans::workFileBytes(early));
    main.in = test_loans::panelInputs(LoanKind::Fixed);
    Chart chart(main);

    QCOMPARE(chart.windowTitle(), QStringLiteral("Mortgage Chart"));
    QCOMPARE(chart.size(), QSize(700, 342));
    QLineSeries* actual = chart.actualLine();
    QLineSeries* without = chart.withoutEarlyLine();
    QCOMPARE(without->count(), 361);
    QVERIFY(actual->count() < 145);
    QCOMPARE(actual->at(actual->count() - 1).y(), 0.0);
    QCOMPARE(actual->at(0), QPointF(0, 100000));
    QCOMPARE(without->at(360).y(), 0.0083);

    // Each line in the colour of its legend entry.
    auto* line1 = chart.findChild<QWidget*>("Line1");
    auto* line2 = chart.findChild<QWidget*>("Line2");
    auto* label1 = chart.findChild<QLabel*>("Label1");
    auto* label2 = chart.findChild<QLabel*>("Label2");
    QVERIFY(line1 && line2 && label1 && label2);
    QCOMPARE(label1->text(), QStringLiteral("Without Any Early Payment"));
    QCOMPARE(label2->text(), QStringLiteral("Actural Remaining Principle"));
    QCOMPARE(without->pen().color(), QColor(Qt::red));
    QCOMPARE(background(line1), QColor(Qt::red));
    QCOMPARE(textColour(label1), QColor(Qt::red));
    QCOMPARE(actual->pen().color(), QColor(0, 128, 0));
    QCOMPARE(background(line2), QColor(0, 128, 0));
    QCOMPARE(textColour(label2), QColor(0, 128, 0));
    QCOMPARE(without->name(), label1->text());
    QCOMPARE(actual->name(), label2->text());

    auto* text1 = chart.findChild<QLabel*>("Text1");
    auto* text2 = chart.findChild<QLabel*>("Text2");
    QCOMPARE(text1->text(), QStringLiteral("Remaining Principle"));
    QCOMPARE(textColour(text1), QColor(0, 128, 0));
    QCOMPARE(text2->text(), QStringLiteral("Payment Number"));
    QCOMPARE(textColour(text2), QColor(Qt::blue));
    QVERIFY(text1->font().bold());
    QCOMPARE(chart.findChild<QPushButton*>("Command1")->text(), QStringLiteral("X"));
}

void ChartsTest::mortgageChartAxesFollowThePointCount_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("term");
    QTest::addColumn<int>("payments");
    QTest::addColumn<int>("labelEvery");
    QTest::addColumn<int>("minorTicks");
    // 30 years monthly: a tick every year, a label every two years.
    QTest::addRow("30 years monthly") << "Fixed Rate"
                                      << "30" << 360 << 24 << 1;
    QTest::addRow("30 years biweekly") << "Biweekly"
                                       << "30" << 780 << 52 << 1;
    QTest::addRow("15 years monthly") << "Fixed Rate"
                                      << "15" << 180 << 12 << 1;
    QTest::addRow("4 years: ticks every point, labels every third") << "Fixed Rate"
                                                                    << "4" << 48 << 3 << 2;
}

void ChartsTest::mortgageChartAxesFollowThePointCount() {
    QFETCH(QString, kind);
    QFETCH(QString, term);
    QFETCH(int, payments);
    QFETCH(int, labelEvery);
    QFETCH(int, minorTicks);
    ChartsMainWindow main;
    test_loans::TestLoan loan;
    loan.kind = StatedKind::fromText(kind.toStdString());
    loan.payments = payments;
    main.writeWorkFile(test_loans::workFileBytes(loan));
    // Kind and term have to describe the same loan as the work file written above; both come from
    // the same row.
    main.in = test_loans::panelInputs(loan.kind, term.toStdString());
    Chart chart(main);
    QValueAxis* x = valueAxis(chart.chart(), Qt::Horizontal);
    QValueAxis* y = valueAxis(chart.chart(), Qt::Vertical);
    QCOMPARE(x->min(), 0.0);
    // The axis ends exactly at the last payment and is not rounded up to a further label.
    QCOMPARE(x->max(), double(payments));
    QCOMPARE(x->tickInterval(), double(labelEvery));
    QCOMPARE(x->minorTickCount(), minorTicks);
    QCOMPARE(y->min(), 0.0);
    QCOMPARE(y->max(), 100000.0);
    QCOMPARE(chart.withoutEarlyLine()->count(), payments + 1);
    // The actual line stops one point earlier where the residue is negative.
    QVERIFY(chart.actualLine()->count() == payments + 1 || chart.actualLine()->count() == payments);
}

void ChartsTest::mortgageChartWithoutLoanIsEmpty() {
    ChartsMainWindow main;
    // The inputs describe a loan, but no work file is written, so there is no schedule to draw.
    main.in = test_loans::panelInputs(LoanKind::Fixed);
    Chart chart(main);
    chart.show();
    QCOMPARE(chart.actualLine()->count(), 0);
    QCOMPARE(chart.withoutEarlyLine()->count(), 0);
    QVERIFY(chart.hoverText(1).isEmpty());
    // A missing loan is an ordinary state for the chart: it stays empty and does not report an
    // error.
    QVERIFY(main.testPlatform.messages().isEmpty());
    // The window itself is all there.
    QCOMPARE(chart.findChild<QLabel*>("Label1")->text(), QStringLiteral("Without Any Early Payment"));
}

void ChartsTest::hoverShowsThePaymentAndBothPrincipals() {
    ChartsMainWindow main;
    test_loans::TestLoan early;
    early.extras[133] = Money::fromWhole(80000);
    main.writeWorkFile(test_loans::workFileBytes(early));
    main.in = test_loans::panelInputs(LoanKind::Fixed);
    Chart chart(main);
    QCOMPARE(chart.hoverText(1), QStringLiteral("Payment 1\nActural Remaining Principle: $99,925.79\n"
                                                "Without Any Early Payment: $99,925.79"));
    QVERIFY(chart.hoverText(0).startsWith(QStringLiteral("Before the first payment\n")));
    // After the payoff the actual principal is 0.
    QVERIFY(
        chart.hoverText(200).startsWith(QStringLiteral("Payment 200\nActural Remaining Principle: $0.00\n"
                                                       "Without Any Early Payment: $")));
    QVERIFY(chart.hoverText(361).isEmpty());

    // Moving the pointer over the plot shows the tip of the payment under it.
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart, kEventPatienceMs));
    auto* view = chart.findChild<QChartView*>("Graph1");
    const QPointF at = chart.chart()->mapToPosition(QPointF(120, 50000), chart.actualLine());
    const QPoint target = view->mapFromScene(chart.chart()->mapToScene(at));
    // The offscreen platform moves no pointer: the event comes as the window system would send it.
    QMouseEvent move(QEvent::MouseMove, QPointF(target), QPointF(view->viewport()->mapToGlobal(target)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    auto* tip = chart.findChild<QLabel*>("HoverTip");
    QVERIFY(tip->isVisible());
    QVERIFY2(tip->text().startsWith(QStringLiteral("Payment 120\n")), qPrintable(tip->text()));
    QVERIFY(tip->geometry().right() <= 627);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view->viewport(), &leave);
    QVERIFY(!tip->isVisible());
}

void ChartsTest::summaryChartLegendOfTheExampleLoan() {
    ExampleLoanWindow main;
    SumChart sum(main);
    QCOMPARE(sum.windowTitle(), QStringLiteral("Mortgage Summary"));
    QCOMPARE(sum.size(), QSize(672, 411));
    QCOMPARE(sum.findChild<QLabel*>("Text6")->text(), QStringLiteral("Principle $100,000.00"));
    QCOMPARE(sum.findChild<QLabel*>("Text7")->text(),
             QStringLiteral("Total Payment without Early Payment $251,715.60"));
    QCOMPARE(sum.findChild<QLabel*>("Text8")->text(), QStringLiteral("Total Payment with Early Payment $251,715.60"));
    QCOMPARE(sum.findChild<QLabel*>("Text9")->text(), QStringLiteral("Interest Payment $151,715.60"));
    QCOMPARE(sum.findChild<QLabel*>("Text1")->text(), QStringLiteral("Interest Saved: $0.00"));

    // One bar per value, in the colour of its legend box.
    const QList<QBarSet*> sets = sum.bars()->barSets();
    QCOMPARE(sets.size(), 5);
    const double values[] = {100000, 251715.6, 251715.6, 151715.6, 0};
    const QString boxes[] = {"Text6", "Text7", "Text8", "Text9", "Text1"};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(sets[i]->count(), 1);
        QCOMPARE(sets[i]->at(0), values[i]);
        QCOMPARE(sets[i]->color(), background(sum.findChild<QLabel*>(boxes[i])));
    }
    QCOMPARE(background(sum.findChild<QLabel*>("Text6")), QColor(Qt::blue));
    QCOMPARE(background(sum.findChild<QLabel*>("Text7")), QColor(Qt::red));
    QCOMPARE(background(sum.findChild<QLabel*>("Text8")), QColor(Qt::cyan));
    QCOMPARE(textColour(sum.findChild<QLabel*>("Text8")), QColor(Qt::blue));
    QCOMPARE(background(sum.findChild<QLabel*>("Text9")), QColor(Qt::magenta));
    QCOMPARE(background(sum.findChild<QLabel*>("Text1")), QColor(Qt::green));
    QVERIFY(valueAxis(sum.chart(), Qt::Vertical)->max() >= 251715.6);
    // Pointing at a bar names it with its amount.
    emit sum.bars()->hovered(true, 0, sets[3]);
    QCOMPARE(sum.findChild<QLabel*>("HoverTip")->text(), QStringLiteral("Interest Payment: $151,715.60"));
    emit sum.bars()->hovered(false, 0, sets[3]);
    QVERIFY(sum.findChild<QLabel*>("HoverTip")->isHidden());

    // A loan with early payments states what they saved.
    test_loans::TestLoan early;
    early.extras[25] = Money::fromWhole(10000);
    main.writeWorkFile(test_loans::workFileBytes(early));
    SumChart saved(main);
    QVERIFY(saved.findChild<QLabel*>("Text1")->text() != QStringLiteral("Interest Saved: $0.00"));
    QVERIFY(saved.bars()->barSets()[4]->at(0) > 40000);
}

void ChartsTest::summaryChartWithoutLoanKeepsTheBareCaptions() {
    ChartsMainWindow main;
    SumChart sum(main);
    // The line break at the end is what buildLegend() puts after each caption; it is replaced when
    // an amount is filled in.
    QCOMPARE(sum.findChild<QLabel*>("Text6")->text(), QStringLiteral("Principle\n"));
    QCOMPARE(sum.findChild<QLabel*>("Text7")->text(), QStringLiteral("Total Payment without Early Payment\n"));
    QCOMPARE(sum.findChild<QLabel*>("Text8")->text(), QStringLiteral("Total Payment with Early Payment\n"));
    QCOMPARE(sum.findChild<QLabel*>("Text9")->text(), QStringLiteral("Interest Payment\n"));
    QCOMPARE(sum.findChild<QLabel*>("Text1")->text(), QStringLiteral("Interest Saved: "));
    // The five sets exist without a loan too, but hold no value, so no bar of height 0 stands for
    // a missing total.
    for (QBarSet* set : sum.bars()->barSets()) QCOMPARE(set->count(), 0);
    QVERIFY(main.testPlatform.messages().isEmpty());
}

void ChartsTest::legendButtonHidesAndShowsTheLegend() {
    ExampleLoanWindow main;
    SumChart sum(main);
    sum.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sum, kEventPatienceMs));
    auto* button = sum.findChild<QPushButton*>("Command2");
    const QStringList boxes{"Text6", "Text7", "Text8", "Text9"};
    auto legendShown = [&] {
        return std::all_of(boxes.begin(), boxes.end(),
                           [&](const QString& b) { return sum.findChild<QLabel*>(b)->isVisible(); });
    };
    auto legendHidden = [&] {
        return std::none_of(boxes.begin(), boxes.end(),
                            [&](const QString& b) { return sum.findChild<QLabel*>(b)->isVisible(); });
    };
    QCOMPARE(button->text(), QStringLiteral("Hide &Legend"));
    QVERIFY(legendShown());
    const QRectF besideLegend = sum.chart()->plotArea();

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(legendHidden());
    QCOMPARE(button->text(), QStringLiteral("Show &Legend"));
    QVERIFY(sum.findChild<QLabel*>("Text1")->isVisible());
    QVERIFY(sum.findChild<QLabel*>("Text2")->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(sum.chart()->plotArea().width() > besideLegend.width(),
                             kEventPatienceMs);  // the chart takes the room

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(legendShown());
    QCOMPARE(button->text(), QStringLiteral("Hide &Legend"));

    // Enter presses the default button.
    sum.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&sum, kEventPatienceMs));
    QTest::keyClick(&sum, Qt::Key_Return);
    QVERIFY(legendHidden());
    QCOMPARE(button->text(), QStringLiteral("Show &Legend"));
}

void ChartsTest::legendTogglesRepaintTheWholeWindow() {
    ExampleLoanWindow main;
    SumChart sum(main);
    sum.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sum, kEventPatienceMs));
    settlePainting();
    auto* button = sum.findChild<QPushButton*>("Command2");
    for (const bool legendShown : {false, true, false, true}) {
        QTest::mouseClick(button, Qt::LeftButton);
        settlePainting();
        QCOMPARE(sum.legendVisible(), legendShown);
        // A fresh window in the same state, drawn once.
        SumChart fresh(main);
        if (!legendShown) fresh.toggleLegend();
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh, kEventPatienceMs));
        settlePainting();
        const QImage shown = onScreen(&sum);
        QVERIFY(!shown.isNull());
        const QImage redrawn = sum.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY2(shown == onScreen(&fresh),
                 qPrintable(QString("legend %1: old drawing left behind").arg(legendShown ? "shown" : "hidden")));
        QVERIFY(shown == redrawn);
    }
}

void ChartsTest::hoverLabelGoesWhenTheMenuOpens() {
    BothCharts charts;
    Chart& chart = charts.chart;
    SumChart& sum = charts.sum;
    QVERIFY(charts.exposed());
    for (QWidget* canvas : {chart.canvas(), sum.canvas()}) {
        // ChartTip has no Q_OBJECT of its own, so Qt cannot look it up by class. It is found as a
        // QLabel by its object name and then cast.
        auto* tip = static_cast<ChartTip*>(canvas->findChild<QLabel*>("HoverTip"));
        tip->showNear(QPoint(300, 150), QStringLiteral("Payment 120"));
        QVERIFY(tip->isVisible());
        // The right button on the chart: the menu opens, and while it is open the label is gone.
        bool hiddenWhileOpen = false;
        bool menuOpened = false;
        // The menu runs its own event loop, and sendEvent() below returns only when it has closed.
        // The timer fires inside that loop, which makes it the place to look at the label, and
        // closing the menu there lets the test go on.
        QTimer::singleShot(0, canvas, [&] {
            QWidget* menu = QApplication::activePopupWidget();
            menuOpened = menu != nullptr;
            hiddenWhileOpen = !tip->isVisible();
            if (menu) menu->close();
        });
        // The label stands 14 pixels right of and below this point, so the child found here
        // belongs to the chart. The event starts there and travels up to the canvas, as a real
        // right click does.
        QWidget* target = canvas->childAt(300, 150);
        QVERIFY(target != nullptr);
        const QPoint local = target->mapFrom(canvas, QPoint(300, 150));
        QContextMenuEvent event(QContextMenuEvent::Mouse, local, target->mapToGlobal(local));
        QCoreApplication::sendEvent(target, &event);
        QVERIFY2(menuOpened, qPrintable(canvas->objectName()));
        QVERIFY2(hiddenWhileOpen, qPrintable(canvas->objectName()));
    }
}

void ChartsTest::amountAxesLabelTheirStepsAndTheTop_data() {
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<int>("chartDecimals");
    QTest::addRow("275,000: five steps of 55,000 up to the amount") << qint64(275000) << 0;
    QTest::addRow("12 dollars: quarters of 3") << qint64(12) << 0;
    // A step of 1.40 needs one decimal, as 1.4, 2.8 and so on up to 7.0 are exact with it.
    QTest::addRow("7 dollars: fifths of 1.40") << qint64(7) << 1;
}

void ChartsTest::amountAxesLabelTheirStepsAndTheTop() {
    QFETCH(qint64, amount);
    QFETCH(int, chartDecimals);
    ChartsMainWindow main;
    test_loans::TestLoan loan;
    loan.amount = Money::fromWhole(amount);
    main.writeWorkFile(test_loans::workFileBytes(loan));
    main.in = test_loans::panelInputs(LoanKind::Fixed);
    main.in.amount = std::to_string(amount);
    Chart chart(main);
    QValueAxis* y = valueAxis(chart.chart(), Qt::Vertical);
    QCOMPARE(y->max(), double(amount));  // the top is the amount, and a labelled tick
    QCOMPARE(y->tickType(), QValueAxis::TicksFixed);
    const double step = y->max() / (y->tickCount() - 1);
    QCOMPARE(formatDecimals(y->labelFormat()), chartDecimals);
    QVERIFY(decimalsNeeded(step) <= formatDecimals(y->labelFormat()));
    QVERIFY(y->tickCount() >= 4 && y->tickCount() <= 7);

    // The summary chart: round steps, shown with the decimals they need.
    SumChart sum(main);
    QValueAxis* amounts = valueAxis(sum.chart(), Qt::Vertical);
    const double sumStep = amounts->max() / (amounts->tickCount() - 1);
    QVERIFY(amounts->max() >= sum.values()->values()[1].toDouble());
    QCOMPARE(formatDecimals(amounts->labelFormat()), decimalsNeeded(sumStep));
}

void ChartsTest::pngPictureIsPrintSizedAndNamesTheLoan() {
    ExampleLoanWindow main;
    main.in.loanFileName = "/loans/home.qvr";
    // Inside the main window's child area, as the program opens it.
    installChartWindows(main, main.openers);
    main.openers.run(WindowCommand::RebuildMortgageChart);
    Chart* chart = openWindow<Chart>(main);
    QVERIFY(chart != nullptr);
    const QString png = main.folderPath() + "/chart.png";
    main.testPlatform.queueSaveFile(png);
    chart->canvas()->findChild<QAction*>("SaveAsPng")->trigger();
    QVERIFY(main.testPlatform.messages().isEmpty());
    const QImage image(png);
    QVERIFY2(image.width() >= 2 * 635 && image.height() >= 2 * chart->height(),
             qPrintable(QString("%1 x %2").arg(image.width()).arg(image.height())));
    QCOMPARE(image.text("Title"), QStringLiteral("Mortgage Chart - Home"));

    // Without a description, the loan file's name.
    LoanFile file = test_loans::workFile({});
    file.header.name.clear();
    main.writeWorkFile(writeLoanFile(file));
    main.testPlatform.queueSaveFile(png);
    chart->canvas()->findChild<QAction*>("SaveAsPng")->trigger();
    QCOMPARE(QImage(png).text("Title"), QStringLiteral("Mortgage Chart - home.qvr"));
}

void ChartsTest::menuBringsToTheFrontAndToolbarRebuilds() {
    ChartsMainWindow main;
    installChartWindows(main, main.openers);
    QVERIFY(main.openers.has(WindowCommand::MortgageChart) && main.openers.has(WindowCommand::SummaryChart));
    openExampleLoan(main);

    main.openers.run(WindowCommand::MortgageChart);
    QPointer<Chart> first = openWindow<Chart>(main);
    QVERIFY(first);
    QMdiSubWindow* sub = openWindows<Chart>(main).first();
    QCOMPARE(sub->pos(), QPoint(0, 0));
    QCOMPARE(sub->size(), QSize(700, 342));
    QVERIFY(sub->windowFlags() & Qt::FramelessWindowHint);

    main.openers.run(WindowCommand::SummaryChart);
    QCOMPARE(main.childArea()->activeSubWindow()->widget()->objectName(), QStringLiteral("SumChart"));

    // The schedule changes behind the charts' back (as no command does without closing them).
    test_loans::TestLoan early;
    early.extras[25] = Money::fromWhole(10000);
    main.writeWorkFile(test_loans::workFileBytes(early));

    // Menu: the open chart comes to the front as it was.
    main.openers.run(WindowCommand::MortgageChart);
    QCOMPARE(openWindows<Chart>(main).size(), 1);
    QCOMPARE(openWindow<Chart>(main), first.data());
    QCOMPARE(main.childArea()->activeSubWindow()->widget(), first.data());
    QCOMPARE(first->actualLine()->count(), 361);

    // Toolbar: closed and drawn afresh.
    main.openers.run(WindowCommand::RebuildMortgageChart);
    QVERIFY(!first);
    QCOMPARE(openWindows<Chart>(main).size(), 1);
    Chart* rebuilt = openWindow<Chart>(main);
    QVERIFY(rebuilt->actualLine()->count() < 361);
    QCOMPARE(openWindows<Chart>(main).first()->pos(), QPoint(0, 0));

    // The same for the summary chart.
    QPointer<SumChart> sum = openWindow<SumChart>(main);
    sum->toggleLegend();
    main.openers.run(WindowCommand::SummaryChart);
    QCOMPARE(openWindow<SumChart>(main), sum.data());
    QVERIFY(!sum->legendVisible());
    main.openers.run(WindowCommand::RebuildSummaryChart);
    QVERIFY(!sum);
    SumChart* fresh = openWindow<SumChart>(main);
    QVERIFY(fresh->legendVisible());
    QVERIFY(fresh->findChild<QLabel*>("Text1")->text() != QStringLiteral("Interest Saved: $0.00"));
}

void ChartsTest::closeButtonsAndCloseChartsCloseTheWindows() {
    ChartsMainWindow main;
    installChartWindows(main, main.openers);
    openExampleLoan(main);
    main.openers.run(WindowCommand::MortgageChart);
    main.openers.run(WindowCommand::SummaryChart);
    QTest::mouseClick(openWindow<Chart>(main)->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    deleteClosedWindows();
    QCOMPARE(openWindows<Chart>(main).size(), 0);
    QCOMPARE(openWindows<SumChart>(main).size(), 1);
    QTest::mouseClick(openWindow<SumChart>(main)->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    deleteClosedWindows();
    QCOMPARE(openWindows<SumChart>(main).size(), 0);

    main.openers.run(WindowCommand::MortgageChart);
    main.openers.run(WindowCommand::RebuildSummaryChart);
    emit main.session().aboutToChange(WorkFileChange::Update);
    QCOMPARE(main.childArea()->subWindowList().size(), 0);
    emit main.session().aboutToChange(WorkFileChange::Update);  // nothing open: nothing happens
}

void ChartsTest::chartsFitTheMainWindowsChildArea() {
    ChartsMainWindow main;
    main.area().resize(QSize(640, 352));  // the child area of the main window's fixed size
    installChartWindows(main, main.openers);
    openExampleLoan(main);
    main.openers.run(WindowCommand::MortgageChart);
    main.openers.run(WindowCommand::SummaryChart);
    const QSize room = main.childArea()->viewport()->size();
    for (QMdiSubWindow* sub : main.childArea()->subWindowList()) {
        QVERIFY(room.width() >= sub->width() && room.height() >= sub->height());
        QCOMPARE(sub->pos(), QPoint(0, 0));
    }
    // Nothing that matters lies beyond the "X" button, which is in view.
    Chart* chart = openWindow<Chart>(main);
    SumChart* sum = openWindow<SumChart>(main);
    for (QWidget* w : {static_cast<QWidget*>(chart), static_cast<QWidget*>(sum)}) {
        QVERIFY(w->findChild<QPushButton*>("Command1")->geometry().right() < room.width());
    }
    QTRY_VERIFY_WITH_TIMEOUT(chart->chart()->plotArea().right() <= 627, kEventPatienceMs);
    QVERIFY(chart->chart()->plotArea().width() > 500);
    QTRY_VERIFY_WITH_TIMEOUT(sum->chart()->plotArea().right() <= 627, kEventPatienceMs);
    QVERIFY(sum->findChild<QLabel*>("Text1")->geometry().bottom() < room.height());
}

void ChartsTest::chartsSaveAsPngAndSvg() {
    BothCharts charts;
    FakeMainWindow& main = charts.main;
    Chart& chart = charts.chart;
    SumChart& sum = charts.sum;
    const QString png = main.folderPath() + "/chart";  // the suffix is added
    const QString svg = main.folderPath() + "/summary.svg";
    main.testPlatform.queueSaveFile(png);
    main.testPlatform.queueSaveFile(svg);
    chart.canvas()->findChild<QAction*>("SaveAsPng")->trigger();
    sum.canvas()->findChild<QAction*>("SaveAsSvg")->trigger();
    QVERIFY(main.testPlatform.messages().isEmpty());

    QCOMPARE(main.testPlatform.fileDialogs().size(), 2);
    QCOMPARE(main.testPlatform.fileDialogs()[0].request.defaultSuffix, QStringLiteral("png"));
    const QImage image(png + ".png");
    // What is in view of the main window under the title band, drawn at print scale.
    const int band = image.height() / kPictureScale - chart.height();
    QCOMPARE(image.size(), QSize(635, chart.height() + band) * kPictureScale);
    QVERIFY(band > 0);
    QCOMPARE(image.pixelColor(5, 5), QColor(Qt::white));
    // The legend's red line is in the picture.
    const QRect line1 = chart.findChild<QWidget*>("Line1")->geometry().translated(
        chart.findChild<QWidget*>("Picture1")->pos() + QPoint(0, band));
    QCOMPARE(image.pixelColor(line1.center() * kPictureScale), QColor(Qt::red));

    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.contains("<svg"));
    QVERIFY(bytes.contains("Interest Saved: $0.00"));
    QVERIFY(bytes.contains("Mortgage Summary"));

    // The right button on the chart offers both.
    QCOMPARE(chart.canvas()->contextMenuPolicy(), Qt::ActionsContextMenu);
    QCOMPARE(chart.canvas()->actions().size(), 2);
}

void ChartsTest::failedSaveSaysWhy() {
    ExampleLoanWindow main;
    Chart chart(main);
    main.testPlatform.queueSaveFile(main.folderPath() + "/no such folder/chart.png");
    chart.canvas()->findChild<QAction*>("SaveAsPng")->trigger();
    const QStringList texts = main.testPlatform.messageTexts();
    QCOMPARE(texts.size(), 1);
    QVERIFY2(
        texts[0].startsWith("The chart could not be saved to '" + main.folderPath() + "/no such folder/chart.png'"),
        qPrintable(texts[0]));
    // Cancelling the dialog saves nothing and says nothing.
    chart.canvas()->findChild<QAction*>("SaveAsSvg")->trigger();
    QCOMPARE(main.testPlatform.messages().size(), 1);
}

void ChartsTest::savedPictureLeavesOutTheHoverTip() {
    BothCharts charts;
    FakeMainWindow& main = charts.main;
    Chart& chart = charts.chart;
    SumChart& sum = charts.sum;
    QVERIFY(charts.exposed());
    for (QWidget* canvas : {chart.canvas(), sum.canvas()}) {
        const QString name = canvas->objectName();
        const QString clean = main.folderPath() + "/" + name + "-clean.png";
        const QString hovered = main.folderPath() + "/" + name + "-hovered.png";
        QVERIFY(writeWidgetImage(canvas, clean, ImageFormat::Png, pictureTitle(main, canvas->window()->windowTitle()))
                    .ok());

        // The pointer rests over the chart, then the right button saves it.
        auto* tip = static_cast<ChartTip*>(canvas->findChild<QLabel*>("HoverTip"));
        tip->showNear(QPoint(300, 150), QStringLiteral("Payment 120\nActural Remaining Principle: $1.00"));
        main.testPlatform.queueSaveFile(hovered);
        canvas->findChild<QAction*>("SaveAsPng")->trigger();
        QVERIFY(main.testPlatform.messages().isEmpty());
        QVERIFY2(QImage(hovered) == QImage(clean), qPrintable(name));
        QVERIFY(tip->isVisible());  // still there while the pointer is
    }
}

namespace {

// A 30-year biweekly loan (780 payments) in the work file and the inputs.
void openBiweeklyLoan(FakeMainWindow& main) {
    test_loans::TestLoan loan;
    loan.kind = LoanKind::Biweekly;
    loan.payments = 780;
    main.writeWorkFile(test_loans::workFileBytes(loan));
    main.in = test_loans::panelInputs(LoanKind::Biweekly);
    installChartWindows(main, main.openers);
}

// Opening as the toolbar does: reading the work file, computing both lines,
// building the window and drawing it for the first time.
void openAndDraw(FakeMainWindow& main) {
    main.openers.run(WindowCommand::RebuildMortgageChart);
    openWindow<Chart>(main)->grab();
}

}  // namespace

void ChartsTest::biweeklyChartDrawsEveryPayment() {
    ChartsMainWindow main;
    openBiweeklyLoan(main);
    openAndDraw(main);
    // 780 payments and the starting point: long schedules are drawn in full and not thinned out.
    QCOMPARE(openWindow<Chart>(main)->withoutEarlyLine()->count(), 781);
    // Opened again, as a second click of the toolbar button does.
    openAndDraw(main);
    QCOMPARE(openWindow<Chart>(main)->withoutEarlyLine()->count(), 781);
}

// The time to open and draw the 780-payment chart (make bench-gui).
void ChartsTest::benchmarkBiweeklyChart() {
    QUORVALE_SKIP_UNLESS_BENCHMARKING();
    ChartsMainWindow main;
    openBiweeklyLoan(main);
    openAndDraw(main);
    QBENCHMARK { openAndDraw(main); }
}

// The sub-windows whose window is of the module's class of that name (the
// module has its own copy of the classes, so qobject_cast does not see them).
QList<QMdiSubWindow*> openModuleWindows(FakeMainWindow& main, const char* className) {
    QList<QMdiSubWindow*> open;
    for (QMdiSubWindow* sub : main.childArea()->subWindowList()) {
        // The name is compared with its namespace, as in "quorvale::Chart".
        if (qstrcmp(sub->widget()->metaObject()->className(), className) == 0) open.append(sub);
    }
    return open;
}

void ChartsTest::chartModuleLoadsWithTheFirstChart() {
    ChartsMainWindow main;
    installChartWindowsOnDemand(
        main, main.openers,
        {QStringLiteral("/nonexistent/libquorvale-charts.so"), QStringLiteral(QUORVALE_CHART_MODULE_PATH)});
    openExampleLoan(main);
    emit main.session().aboutToChange(WorkFileChange::Update);  // nothing open, nothing loaded
    QVERIFY(main.testPlatform.messages().isEmpty());

    main.openers.run(WindowCommand::MortgageChart);
    main.openers.run(WindowCommand::SummaryChart);
    const auto charts = openModuleWindows(main, "quorvale::Chart");
    QCOMPARE(charts.size(), 1);
    QCOMPARE(openModuleWindows(main, "quorvale::SumChart").size(), 1);
    QCOMPARE(main.childArea()->activeSubWindow()->widget()->objectName(), QStringLiteral("SumChart"));
    QCOMPARE(charts.first()->size(), QSize(700, 342));  // as the windows built into the test show it
    // The module draws the same loan as the program would.
    auto* view = charts.first()->widget()->findChild<QChartView*>();
    QVERIFY(view);
    const auto lines = view->chart()->series();
    QCOMPARE(lines.size(), 2);
    for (QAbstractSeries* line : lines) QCOMPARE(qobject_cast<QLineSeries*>(line)->count(), 361);
    QVERIFY(!main.testPlatform.isBusy());

    main.openers.run(WindowCommand::RebuildMortgageChart);  // rebuilt: still one
    QCOMPARE(openModuleWindows(main, "quorvale::Chart").size(), 1);
    emit main.session().aboutToChange(WorkFileChange::Update);
    QCOMPARE(main.childArea()->subWindowList().size(), 0);
    QVERIFY(main.testPlatform.messages().isEmpty());
}

// The bytes of a module built beside the test.
QByteArray builtModule(const char* path) {
    QFile file(QString::fromUtf8(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void ChartsTest::chartModuleThatDoesNotLoadIsReported_data() {
    QTest::addColumn<QByteArray>("contents");  // empty: no file at all
    QTest::addColumn<QString>("says");
    QTest::newRow("missing") << QByteArray() << QStringLiteral("the charts module was not found");
    QTest::newRow("not a library") << QByteArray("not a library\n") << QStringLiteral("libquorvale-charts.so");
    // A stale module: a library of the old shape, or a plugin of the interface's previous version.
    QTest::newRow("not a plugin") << builtModule(QUORVALE_NOT_PLUGIN_PATH) << QStringLiteral("is not a Qt plugin");
    QTest::newRow("another version") << builtModule(QUORVALE_STALE_PLUGIN_PATH)
                                     << QStringLiteral("belongs to another version of the program");
}

void ChartsTest::chartModuleThatDoesNotLoadIsReported() {
    QFETCH(QByteArray, contents);
    QFETCH(QString, says);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("libquorvale-charts.so"));
    if (!contents.isEmpty()) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(contents);
    }
    ChartsMainWindow main;
    installChartWindowsOnDemand(main, main.openers, {file});
    openExampleLoan(main);

    main.openers.run(WindowCommand::MortgageChart);
    main.openers.run(WindowCommand::RebuildSummaryChart);
    emit main.session().aboutToChange(WorkFileChange::Update);
    QCOMPARE(main.childArea()->subWindowList().size(), 0);
    const QStringList texts = main.testPlatform.messageTexts();
    QCOMPARE(texts.size(), 2);  // each try says why
    QVERIFY2(texts.first().startsWith(QStringLiteral("The charts cannot be shown: ")), qPrintable(texts.first()));
    QVERIFY2(texts.first().contains(says), qPrintable(texts.first()));
    QVERIFY(!main.testPlatform.isBusy());
}

QTEST_MAIN(ChartsTest)
#include "ChartsTest.moc"
