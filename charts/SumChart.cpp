// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/SumChart.h"

#include "charts/ChartImage.h"
#include "charts/ChartParts.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/MainWindowAccess.h"
#include "ui/Twips.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QValueAxis>

#include <cmath>

namespace quorvale {

namespace {

// At 15 twips to the pixel this is 672 by 411 pixels; the margins below count on the 672.
constexpr int kSumChartWidthTwips = 10080, kSumChartHeightTwips = 6165;

struct LegendBox {
    const char* name;
    const char* caption;
    QColor background;
    QColor text;
    int left, top, width, height;  // twips
};

// The five values in drawing order; the first four have a legend box.
const LegendBox kBoxes[] = {
    {"Text6", "Principle", Qt::blue, Qt::white, 540, 800, 1755, 495},
    {"Text7", "Total Payment without Early Payment", Qt::red, Qt::white, 540, 1470, 3795, 495},
    {"Text8", "Total Payment with Early Payment", Qt::cyan, Qt::blue, 540, 2140, 3435, 495},
    {"Text9", "Interest Payment", Qt::magenta, Qt::white, 540, 2830, 1755, 495},
};
// The blank at the end stays, as the amount is appended directly.
const QString kSavedCaption = QStringLiteral("Interest Saved: ");
const QColor kSavedColour = Qt::green;

// The chart keeps clear of the button row above, the interest saved box below
// and, while shown, the legend on the left (pixels from the window's edges);
// it ends at the "X" button's right edge, as the main window's child area is
// narrower than this window.
const QMargins kBesideLegend(292, 52, 672 - kVisibleRight, 182);
// The right margin is 672 - 627 = 45 pixels in both cases. Hiding the legend moves the left edge
// from 292 to 18 and so gives the bars 274 pixels more.
const QMargins kWithoutLegend(18, 52, 672 - kVisibleRight, 182);

QLabel* textBox(QWidget* parent, const char* name, const QString& text, const QColor& background, const QColor& colour,
                const QFont& font) {
    auto* box = new QLabel(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFont(font);
    box->setWordWrap(true);
    box->setMargin(2);
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, colour);
    box->setPalette(palette);
    keepColourUnderSystemColours(box);  // the bars' colour
    return box;
}

}  // namespace

SumChart::SumChart(MainWindowAccess& main, QWidget* parent) : QWidget(parent), main_(main) {
    setObjectName(QStringLiteral("SumChart"));
    setWindowTitle(QStringLiteral("Mortgage Summary"));
    resize(twips(kSumChartWidthTwips), twips(kSumChartHeightTwips));
    values_ = summaryChartValues(main_.programFolder().readWorkFile());

    canvas_ = addWhiteCanvas(this, "SumChartCanvas");

    buildChart();
    buildLegend();
    tip_ = new ChartTip(canvas_);
    fill();
    placeChart();
    addImageSaveActions(main_, canvas_, windowTitle());

    toggle_ = new QPushButton(QStringLiteral("Hide &Legend"), this);
    toggle_->setObjectName(QStringLiteral("Command2"));
    toggle_->setFont(msSansSerif(8.25, true));
    toggle_->setDefault(true);
    placeTwips(toggle_, 7560, 360, 1455, 400);
    connect(toggle_, &QPushButton::clicked, this, &SumChart::toggleLegend);
    // The legend button is the window's default button: Enter presses it.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* enter = new QShortcut(QKeySequence(key), this);
        enter->setContext(Qt::WidgetWithChildrenShortcut);
        connect(enter, &QShortcut::activated, toggle_, &QPushButton::click);
    }

    close_ = addCloseButton(this);
}

void SumChart::buildChart() {
    chart_ = newChart(main_.locale());

    bars_ = new QBarSeries(chart_);
    bars_->setBarWidth(0.8);
    const QColor colours[] = {Qt::blue, Qt::red, Qt::cyan, Qt::magenta, kSavedColour};
    const QString names[] = {QString::fromLatin1(kBoxes[0].caption), QString::fromLatin1(kBoxes[1].caption),
                             QString::fromLatin1(kBoxes[2].caption), QString::fromLatin1(kBoxes[3].caption),
                             QStringLiteral("Interest Saved")};
    for (int i = 0; i < 5; ++i) {
        auto* set = new QBarSet(names[i], bars_);
        set->setColor(colours[i]);
        set->setBorderColor(colours[i].darker(130));
        bars_->append(set);
    }
    chart_->addSeries(bars_);
    connect(bars_, &QBarSeries::hovered, this, [this](bool over, int index, QBarSet* set) {
        if (over && index >= 0 && index < set->count()) {
            const auto amount = Money::fromDouble(set->at(index)).value_or(Money{});
            tip_->showNear(canvas_->mapFromGlobal(QCursor::pos()),
                           set->label() + QStringLiteral(": ") + currency(amount));
        } else {
            tip_->hide();
        }
    });

    auto* categories = new QBarCategoryAxis(chart_);
    categories->append(QStringLiteral(" "));
    categories->setLabelsVisible(false);
    categories->setGridLineVisible(false);
    auto* amounts = new QValueAxis(chart_);
    chart_->addAxis(categories, Qt::AlignBottom);
    chart_->addAxis(amounts, Qt::AlignLeft);
    bars_->attachAxis(categories);
    bars_->attachAxis(amounts);

    view_ = addChartView(chart_, canvas_, "SumChart1");
}

void SumChart::buildLegend() {
    const QFont legendFont = arialFont(9.75, true);
    for (const LegendBox& b : kBoxes) {
        // The line break stays while there is no loan; fill() replaces the whole text once there
        // are amounts.
        QLabel* box = textBox(canvas_, b.name, QString::fromLatin1(b.caption) + QLatin1Char('\n'), b.background, b.text,
                              legendFont);
        placeTwips(box, b.left, b.top, b.width, b.height);
        legend_.append(box);
    }
    // The frame is made before the text box inside it, which would otherwise be covered.
    QLabel* frame = textBox(canvas_, "Text2", {}, kSavedColour, Qt::blue, legendFont);
    placeTwips(frame, 5280, 3480, 3825, 540);
    saved_ = textBox(canvas_, "Text1", kSavedCaption, kSavedColour, Qt::blue, arialFont(12, true));
    saved_->setAlignment(Qt::AlignCenter);
    placeTwips(saved_, 5300, 3585, 3750, 375);
}

QString SumChart::currency(Money value) const { return QString::fromStdString(main_.locale().currency(value)); }

void SumChart::fill() {
    auto* amounts = qobject_cast<QValueAxis*>(chart_->axes(Qt::Vertical).value(0));
    // Without values the bar sets stay empty and the captions bare. The axis still gets a scale,
    // with its labels made invisible.
    if (!values_) {
        setAmountAxis(amounts, roundStepAxis(0), main_.locale());
        amounts->setLabelsBrush(Qt::transparent);
        return;
    }
    const std::vector<Money> v = values_->values();
    const QList<QBarSet*> sets = bars_->barSets();
    double largest = 0;
    for (std::size_t i = 0; i < v.size() && i < static_cast<std::size_t>(sets.size()); ++i) {
        sets[static_cast<qsizetype>(i)]->append(v[i].toDouble());
        largest = std::max(largest, v[i].toDouble());
    }
    legend_[0]->setText(QString::fromLatin1(kBoxes[0].caption) + QLatin1Char(' ') + currency(v[0]));
    // The principal is known without a summary; the other boxes keep their bare captions when
    // there is none.
    if (values_->summary) {
        const LoanSummary& s = *values_->summary;
        legend_[1]->setText(QString::fromLatin1(kBoxes[1].caption) + QLatin1Char(' ') + currency(s.withoutPrepayments));
        legend_[2]->setText(QString::fromLatin1(kBoxes[2].caption) + QLatin1Char(' ') + currency(s.totalPayment));
        legend_[3]->setText(QString::fromLatin1(kBoxes[3].caption) + QLatin1Char(' ') + currency(s.totalInterest));
        saved_->setText(kSavedCaption + currency(s.interestSaved));
    }
    setAmountAxis(amounts, roundStepAxis(largest), main_.locale());
}

// isHidden() tells the box's own state, which is right even before the window is shown, when
// isVisible() would be false. The first box speaks for all four, as they are switched together.
bool SumChart::legendVisible() const { return !legend_.first()->isHidden(); }

void SumChart::toggleLegend() {
    const bool show = !legendVisible();
    for (QLabel* box : legend_) box->setVisible(show);
    toggle_->setText(show ? QStringLiteral("Hide &Legend") : QStringLiteral("Show &Legend"));
    placeChart();
}

void SumChart::placeChart() {
    chart_->setMargins(legendVisible() ? kBesideLegend : kWithoutLegend);
    if (view_ != nullptr) view_->viewport()->update();
}

}  // namespace quorvale
