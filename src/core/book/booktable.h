#pragma once

#include <QString>
#include <QVector>

// Lengths in the document model are in twips (1/20 point), the unit of
// WordprocessingML, so that widths written to the file are exact.
namespace Twips {
constexpr int fromPoints(int points)
{
    return points * 20;
}
} // namespace Twips

enum class CellBorder {
    Default, // the table's own line
    None,    // no line
    Heavy,   // a thick single line, the overline of an inverted signal
};

// A straight line drawn over a cell, in points from the top left corner of
// the cell's text area of its own row.
struct CellLine
{
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;

    bool operator==(const CellLine &other) const
    {
        return x1 == other.x1 && y1 == other.y1 && x2 == other.x2 && y2 == other.y2;
    }
};

struct TableCell
{
    enum class Merge { None, Restart, Continue };

    int width = 0; // twips
    QString text;
    CellBorder top = CellBorder::Default;
    CellBorder left = CellBorder::Default;
    CellBorder bottom = CellBorder::Default;
    CellBorder right = CellBorder::Default;
    Merge merge = Merge::None;
    bool centredVertically = false;
    // Drawn cells have no left and right cell margins, so that line
    // positions are measured from the cell's edge.
    bool noSideMargins = false;
    int textIndent = 0; // twips
    QVector<CellLine> lines;
};

struct TableRow
{
    int height = 0; // twips, exact; 0 lets the row follow its text
    QVector<TableCell> cells;
};

// A table of the document model, built the way the export builds tables in
// a word processor: rows and columns first, then widths, heights, texts,
// borders, merges and splits. Rows and cells count from 0.
class BookTable
{
public:
    BookTable(int rows, int columns);

    int rowCount() const { return m_rows.size(); }
    const TableRow &row(int row) const { return m_rows.at(row); }
    // The cell at a row and a cell index; after a split the cells of that
    // row move one place to the right, as in a word processor.
    TableCell &cell(int row, int column) { return m_rows[row].cells[column]; }
    const TableCell &cell(int row, int column) const { return m_rows.at(row).cells.at(column); }

    // Gives the cell with this index of every row the width.
    void setColumnWidth(int column, int twips);
    // Gives every row the exact height.
    void setRowHeight(int twips);

    CellBorder leftBorder() const { return m_leftBorder; }
    void setLeftBorder(CellBorder border) { m_leftBorder = border; }

    // Joins the cell with the cell above it into one vertically merged
    // cell; the text of the merged cell is that of its top cell. Returns
    // false (and changes nothing) on the first row or when the two cells do
    // not line up.
    bool mergeWithAbove(int row, int column);

    // Splits a cell into two side by side; the left one is leftWidth wide,
    // the right one takes the rest and starts empty.
    void splitCell(int row, int column, int leftWidth);

    // The column grid: the sorted edges of all cells of all rows (without
    // the left edge 0), from which every cell's span follows.
    QVector<int> gridEdges() const;
    // The left edge of a cell in twips.
    int cellLeft(int row, int column) const;

private:
    QVector<TableRow> m_rows;
    CellBorder m_leftBorder = CellBorder::Default;
};
