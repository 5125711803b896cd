/*
 * Keeps a table as rows that each own their cells, so rows may differ in cell count and widths
 * after a split. Horizontal positions are not stored but summed from the widths to the left.
 * Merging and the column grid both rely on these sums, so widths should be final before either is
 * used.
 */
#include "core/book/booktable.h"

#include <algorithm>

namespace {

// A new table spreads its columns over the text width of an A4 page with
// 1 cm margins, as a word processor does.
constexpr int kTextWidth = 11906 - 2 * 567;

} // namespace

BookTable::BookTable(int rows, int columns)
{
    // Whole twips only: 3 columns get 3590 each, 10770 of the 10772 available. The check avoids a
    // division by zero.
    const int width = columns > 0 ? kTextWidth / columns : 0;
    TableRow row;
    row.cells.resize(std::max(columns, 0));
    for (TableCell &cell : row.cells)
        cell.width = width;
    m_rows.fill(row, std::max(rows, 0));
}

// Goes by cell index, not position: in a row already split, the same index can name a different
// column.
void BookTable::setColumnWidth(int column, int twips)
{
    for (TableRow &row : m_rows) {
        if (column >= 0 && column < row.cells.size())
            row.cells[column].width = twips;
    }
}

void BookTable::setRowHeight(int twips)
{
    for (TableRow &row : m_rows)
        row.height = twips;
}

bool BookTable::mergeWithAbove(int row, int column)
{
    if (row <= 0 || row >= m_rows.size() || column < 0)
        return false;
    if (column >= m_rows[row].cells.size() || column >= m_rows[row - 1].cells.size())
        return false;
    TableCell &above = m_rows[row - 1].cells[column];
    TableCell &below = m_rows[row].cells[column];
    if (cellLeft(row - 1, column) != cellLeft(row, column) || above.width != below.width)
        return false;
    // A cell that already continues a merge stays as it is, so three joined cells end as Restart,
    // Continue, Continue, whether joined from the top or the bottom.
    if (above.merge == TableCell::Merge::None)
        above.merge = TableCell::Merge::Restart;
    below.merge = TableCell::Merge::Continue;
    return true;
}

void BookTable::splitCell(int row, int column, int leftWidth)
{
    QVector<TableCell> &cells = m_rows[row].cells;
    TableCell right = cells[column];
    right.text.clear();
    right.lines.clear();
    // Taken before the left cell is narrowed: 1000 split at 300 gives 300 and 700. A leftWidth
    // beyond the cell's width leaves a right cell of width 0. Borders and merge state are copied
    // from the original.
    right.width = std::max(cells[column].width - leftWidth, 0);
    cells[column].width = leftWidth;
    cells.insert(column + 1, right);
}

QVector<int> BookTable::gridEdges() const
{
    QVector<int> edges;
    for (const TableRow &row : m_rows) {
        int x = 0;
        for (const TableCell &cell : row.cells) {
            x += cell.width;
            edges.append(x);
        }
    }
    // Sorting brings equal edges together, as std::unique drops only neighbours. Rows of 300 + 700
    // and 500 + 500 give 300, 500, 1000.
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    edges.removeAll(0);
    return edges;
}

int BookTable::cellLeft(int row, int column) const
{
    int x = 0;
    for (int c = 0; c < column; ++c)
        x += m_rows.at(row).cells.at(c).width;
    return x;
}
