#pragma once

#include <QColor>
#include <QString>

#include <functional>

// A mark that another room puts on a cell of a page grid (how the cell
// differs from another version of the document, say): a background under
// the text and a tool tip. A mark without a background leaves the cell as
// the grid draws it.
struct CellMark
{
    QColor background;
    QString toolTip;

    bool isNull() const { return !background.isValid(); }
};

// The mark of the cell (row, column) of page.
using CellMarks = std::function<CellMark(int page, int row, int column)>;
