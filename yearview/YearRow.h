// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One row of a yearly window's payment table: the payment number, date,
// interest, principal and remaining principal drawn as the sunken grey cells
// of read-only labels, in one widget rather than five, with the row's extra
// payment box as its child between them. A screen reader reads the row's
// cells and box in that order, each cell as static text named by its text.

#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>

class QLineEdit;

namespace quorvale {

class YearRow : public QWidget {
    Q_OBJECT
public:
    // The five cells, named by the column they stand in (n1, d1, t1, p1, r1).
    enum Cell { Number, Date, Interest, Principal, Balance };
    static constexpr int kCells = 5;
    // Its place in the accessible order, and the cell's, around the box.
    static constexpr int kBoxIndex = 4;

    struct Place {
        QRect rect;  // within the row, in pixels
        Qt::Alignment align;
    };

    // Row `index` of the table (0 at the top), its cells at those places.
    YearRow(QWidget* parent, int index, const std::array<Place, kCells>& places);

    // The extra payment box, placed by its owner among the cells.
    void setBox(QLineEdit* box) { box_ = box; }
    QLineEdit* box() const { return box_; }

    QString text(Cell cell) const { return texts_[cell]; }
    void setTexts(const std::array<QString, kCells>& texts);
    // The text of the cell of that name, when it is one of this row's.
    std::optional<QString> textOf(const QString& name) const;

    const Place& place(int cell) const { return places_[static_cast<std::size_t>(cell)]; }
    // The cell's control name, "n1(3)": made when asked for, never while the window is built.
    QString cellName(int cell) const;
    // The name of column `column` (0 to 5: n1, d1, t1, p1, e1, r1) at row `index`.
    static QString controlName(int column, int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int index_;
    std::array<Place, kCells> places_;
    std::array<QString, kCells> texts_;
    QLineEdit* box_ = nullptr;
};

}  // namespace quorvale
