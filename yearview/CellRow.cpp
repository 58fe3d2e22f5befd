// SPDX-License-Identifier: GPL-3.0-or-later
#include "yearview/CellRow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFrame>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>

namespace quorvale {

namespace {

// A framed right-aligned cell keeps its text this far from its frame, as the labels did.
constexpr int kRightIndent = 3;

std::size_t at(int index) { return static_cast<std::size_t>(index); }

// One cell to a screen reader: static text named by what it shows.
class CellAccessible : public QAccessibleInterface {
public:
    CellAccessible(CellRow* row, int cell) : row_(row), cell_(cell) {}

    bool isValid() const override { return !row_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return row_ ? row_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(row_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && row_ ? row_->text(cell_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!row_) return {};
        const QRect r = row_->cell(cell_).rect;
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
    QPointer<CellRow> row_;
    int cell_;
};

// The row: its cells and, in its place among them, its box.
class CellRowAccessible : public QAccessibleWidget {
public:
    explicit CellRowAccessible(CellRow* row) : QAccessibleWidget(row, QAccessible::Row) {
        for (int cell = 0; cell < row->cellCount(); ++cell)
            cells_.push_back(QAccessible::registerAccessibleInterface(new CellAccessible(row, cell)));
    }
    ~CellRowAccessible() override {
        for (const QAccessible::Id id : cells_) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return static_cast<int>(cells_.size()) + (row()->box() ? 1 : 0); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        const int box = row()->box() ? row()->boxPlace() : childCount();
        if (index == box) return QAccessible::queryAccessibleInterface(row()->box());
        return QAccessible::accessibleInterface(cells_[at(index > box ? index - 1 : index)]);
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
    const CellRow* row() const { return static_cast<const CellRow*>(widget()); }

    std::vector<QAccessible::Id> cells_;
};

QAccessibleInterface* rowAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("quorvale::CellRow") && object != nullptr && object->isWidgetType())
        return new CellRowAccessible(static_cast<CellRow*>(object));
    return nullptr;
}

}  // namespace

CellRow::CellRow(QWidget* parent, std::vector<Cell> cells)
    : QWidget(parent), cells_(std::move(cells)), texts_(cells_.size()) {
    static const bool accessible = [] {
        QAccessible::installFactory(rowAccessible);
        return true;
    }();
    (void)accessible;
}

void CellRow::setBox(QLineEdit* box, int place) {
    box_ = box;
    boxPlace_ = place;
}

void CellRow::setTexts(const std::vector<QString>& texts) {
    for (int cell = 0; cell < cellCount() && at(cell) < texts.size(); ++cell) {
        if (texts_[at(cell)] == texts[at(cell)]) continue;
        texts_[at(cell)] = texts[at(cell)];
        update(cells_[at(cell)].rect);
        if (!QAccessible::isActive()) continue;
        QAccessibleInterface* row = QAccessible::queryAccessibleInterface(this);
        const int index = box_ != nullptr && cell >= boxPlace_ ? cell + 1 : cell;
        if (QAccessibleInterface* shown = row != nullptr ? row->child(index) : nullptr) {
            QAccessibleEvent changed(shown, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&changed);
        }
    }
}

// Each cell as the label it stands for draws itself: the filled background,
// the frame, and the text within the frame (right-aligned ones indented).
void CellRow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.frameShape = QFrame::Panel;
    frame.lineWidth = 1;
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    const QBrush background = palette().brush(backgroundRole());
    for (int index = 0; index < cellCount(); ++index) {
        const Cell& c = cells_[at(index)];
        if (!event->region().intersects(c.rect)) continue;
        painter.fillRect(c.rect, background);
        QRect text = c.rect;
        if (c.framed) {
            frame.rect = c.rect;
            style()->drawControl(QStyle::CE_ShapedFrame, &frame, &painter, this);
            text.adjust(1, 1, -1, -1);
            if (c.align & Qt::AlignRight) text.setRight(text.right() - kRightIndent);
        }
        const int flags = static_cast<int>(c.align) | Qt::TextForceLeftToRight | (c.wrapped ? Qt::TextWordWrap : 0);
        style()->drawItemText(&painter, text, flags, frame.palette, isEnabled(), texts_[at(index)], foregroundRole());
    }
}

}  // namespace quorvale
