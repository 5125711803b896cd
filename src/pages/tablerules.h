#pragma once

#include "core/book/booktable.h"

#include <QHash>

class PageCanvas;

// The borders of a table on a page, drawn as few long lines: level
// rules are joined along a row edge and upright rules down the rows of a
// page, where every cell would otherwise cost a rectangle. Which line an
// edge gets follows the word processor: the table's lines unless a cell
// says otherwise, a removed line on either side of an edge removes it, a
// heavy line wins over a plain one.
class TableRules
{
public:
    // Line widths in points: the plain line and the overline of an inverted
    // signal, as the .docx sets them (4 and 18 eighths of a point).
    static constexpr double kPlain = 0.5;
    static constexpr double kHeavy = 2.25;

    explicit TableRules(PageCanvas *canvas)
        : m_canvas(canvas)
    {
    }

    // The edges of one row placed at top (points): its top edge, and its
    // upright edges, which are held open to join those of the following
    // rows.
    void addRow(const BookTable &table, int row, double top, double height);
    // The last row on the page or of the table, whose bottom edge is at y:
    // draws that edge and the upright lines held open.
    void close(const BookTable &table, int lastRow, double y);

private:
    struct Run
    {
        CellBorder border = CellBorder::None;
        double top = 0;
        double bottom = 0;
    };

    void levelEdge(const BookTable &table, int row, double y, bool bottom);
    void uprightEdge(int x, CellBorder border, double top, double bottom);
    void drawRun(int x, const Run &run);
    void flush();

    PageCanvas *m_canvas;
    QHash<int, Run> m_runs; // by x in twips
};
