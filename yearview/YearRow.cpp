// SPDX-License-Identifier: GPL-3.0-or-later
#include "yearview/YearRow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFrame>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>

#include <vector>

namespace quorvale {

namespace {

// A right-aligned cell keeps its text this far from its frame, as the labels did.
constexpr int kRightIndent = 3;

std::size_t at(int cell) { return static_cast<std::size_t>(cell); }

// One cell to a screen reader: static text named by what it shows.
class CellAccessible : public QAccessibleInterface {
public:
    CellAccessible(YearRow* row, int cell) : row_(row), cell_(cell) {}

    bool isValid() const override { return !row_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return row_ ? row_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(row_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && row_ ? row_->text(static_cast<YearRow::Cell>(cell_)) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!row_) return {};
        const QRect r = row_->place(cell_).rect;
        return {row_->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = !row_ || !row_->isVisible();
        s.disabled = row_ && !row_->isEnabled();
        return s;
    }

private:
    QPointer<YearRow> row_;
    int cell_;
};

// The row: its cells and, in its place among them, the extra payment box.
class YearRowAccessible : public QAccessibleWidget {
public:
    explicit YearRowAccessible(YearRow* row) : QAccessibleWidget(row, QAccessible::Row) {
        for (int cell = 0; cell < YearRow::kCells; ++cell)
            cells_.push_back(QAccessible::registerAccessibleInterface(new CellAccessible(row, cell)));
    }
    ~YearRowAccessible() override {
        for (const QAccessible::Id id : cells_) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return YearRow::kCells + (box() ? 1 : 0); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        if (box() && index == YearRow::kBoxIndex) return QAccessible::queryAccessibleInterface(box());
        const int cell = box() && index > YearRow::kBoxIndex ? index - 1 : index;
        return QAccessible::accessibleInterface(cells_[at(cell)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child) return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* c = child(i); c != nullptr && c->rect().contains(x, y)) return c;
        return nullptr;
    }

private:
    QLineEdit* box() const { return static_cast<YearRow*>(widget())->box(); }

    std::vector<QAccessible::Id> cells_;
};

QAccessibleInterface* rowAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("quorvale::YearRow") && object != nullptr && object->isWidgetType())
        return new YearRowAccessible(static_cast<YearRow*>(object));
    return nullptr;
}

}  // namespace

YearRow::YearRow(QWidget* parent, int index, const std::array<Place, kCells>& places)
    : QWidget(parent), index_(index), places_(places) {
    static const bool accessible = [] {
        QAccessible::installFactory(rowAccessible);
        return true;
    }();
    (void)accessible;
}

void YearRow::setTexts(const std::array<QString, kCells>& texts) {
    for (int cell = 0; cell < kCells; ++cell) {
        if (texts_[at(cell)] == texts[at(cell)]) continue;
        texts_[at(cell)] = texts[at(cell)];
        update(places_[at(cell)].rect);
        if (!QAccessible::isActive()) continue;
        QAccessibleInterface* row = QAccessible::queryAccessibleInterface(this);
        const int index = box_ != nullptr && cell >= kBoxIndex ? cell + 1 : cell;
        if (QAccessibleInterface* shown = row != nullptr ? row->child(index) : nullptr) {
            QAccessibleEvent changed(shown, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&changed);
        }
    }
}

std::optional<QString> YearRow::textOf(const QString& name) const {
    for (int cell = 0; cell < kCells; ++cell)
        if (cellName(cell) == name) return texts_[at(cell)];
    return std::nullopt;
}

QString YearRow::controlName(int column, int index) {
    static const char* const columns[6] = {"n1", "d1", "t1", "p1", "e1", "r1"};
    return QLatin1String(columns[column]) + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

QString YearRow::cellName(int cell) const { return controlName(cell < kBoxIndex ? cell : cell + 1, index_); }

// Each cell as a sunken panel label draws itself: the filled background, the
// frame, and the text within the frame (right-aligned ones indented).
void YearRow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.frameShape = QFrame::Panel;
    frame.lineWidth = 1;
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    const QBrush background = palette().brush(backgroundRole());
    for (int cell = 0; cell < kCells; ++cell) {
        const Place& p = places_[at(cell)];
        if (!event->region().intersects(p.rect)) continue;
        painter.fillRect(p.rect, background);
        frame.rect = p.rect;
        style()->drawControl(QStyle::CE_ShapedFrame, &frame, &painter, this);
        QRect text = p.rect.adjusted(1, 1, -1, -1);
        if (p.align & Qt::AlignRight) text.setRight(text.right() - kRightIndent);
        style()->drawItemText(&painter, text, static_cast<int>(p.align) | Qt::TextForceLeftToRight, frame.palette,
                              isEnabled(), texts_[at(cell)], foregroundRole());
    }
}

}  // namespace quorvale
