// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A row of a yearly window's read-only cells (a payment's number, date,
// interest, principal and remaining principal; the column headers) drawn by
// one widget as the labels they stand for: filled, in a sunken frame or
// none, the text aligned (and wrapped) within. A payment row holds its extra
// payment box as a child between its cells. A screen reader reads the cells
// and the box in that order, each cell as static text named by its text.

#include <QRect>
#include <QString>
#include <QWidget>

#include <vector>

class QLineEdit;

namespace quorvale {

class CellRow : public QWidget {
    Q_OBJECT
public:
    struct Cell {
        QRect rect;  // within the row, in pixels
        Qt::Alignment align;
        bool framed = true;    // a sunken panel with a 1-pixel line, right-aligned texts indented 3 pixels
        bool wrapped = false;  // the text broken into lines at its blanks
    };

    CellRow(QWidget* parent, std::vector<Cell> cells);

    int cellCount() const { return static_cast<int>(cells_.size()); }
    const Cell& cell(int index) const { return cells_.at(static_cast<std::size_t>(index)); }
    QString text(int index) const { return texts_.at(static_cast<std::size_t>(index)); }
    void setTexts(const std::vector<QString>& texts);

    // A box of the row, read between the cells: `place` cells come before it.
    void setBox(QLineEdit* box, int place);
    QLineEdit* box() const { return box_; }
    int boxPlace() const { return boxPlace_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Cell> cells_;
    std::vector<QString> texts_;
    QLineEdit* box_ = nullptr;
    int boxPlace_ = -1;
};

}  // namespace quorvale
