/*
 * Turns the cells' border settings into lines on the canvas. addRow() draws a row's top edge at
 * once but keeps its upright edges in m_runs, where the next row can lengthen them. close() draws
 * the bottom edge and whatever is still held, so it must come before the canvas leaves the page.
 * Rows have to be added from top to bottom, because a run grows only when the new row starts where
 * it ended.
 */
#include "pages/tablerules.h"

#include "pages/pagecanvas.h"

#include <cmath>

namespace {

// A twip is a twentieth of a point. Positions stay whole twips until drawing, so equal column
// edges in different rows give equal keys in m_runs.
constexpr double kTwip = 1 / 20.0;

// The line for an edge shared by two cells, the same in either order: Heavy and None give Heavy,
// None and Default give None.
CellBorder meet(CellBorder a, CellBorder b)
{
    if (a == CellBorder::Heavy || b == CellBorder::Heavy)
        return CellBorder::Heavy;
    if (a == CellBorder::None || b == CellBorder::None)
        return CellBorder::None;
    return CellBorder::Default;
}

double widthOf(CellBorder border)
{
    // None also gets the plain width here; both callers skip it before drawing.
    return border == CellBorder::Heavy ? TableRules::kHeavy : TableRules::kPlain;
}

// The bottom line of the cell of row that covers the twip x.
CellBorder bottomAt(const BookTable &table, int row, int x)
{
    int left = 0;
    for (const TableCell &cell : table.row(row).cells) {
        // The right end is excluded: with cells of 1000 and 2000 twips, x = 1000 belongs to the
        // second. Past the last cell the answer is Default.
        if (x >= left && x < left + cell.width)
            return cell.bottom;
        left += cell.width;
    }
    return CellBorder::Default;
}

} // namespace

void TableRules::addRow(const BookTable &table, int row, double top, double height)
{
    const TableRow &cells = table.row(row);
    levelEdge(table, row, top, false);
    int x = 0;
    for (int c = 0; c < cells.cells.size(); ++c) {
        const TableCell &cell = cells.cells.at(c);
        // The neighbour on the left is the previous cell, or the table's own left border for the
        // first.
        const CellBorder outer = c == 0 ? table.leftBorder() : cells.cells.at(c - 1).right;
        uprightEdge(x, meet(outer, cell.left), top, top + height);
        x += cell.width;
    }
    // The last cell has no neighbour on the right, so its own setting decides.
    if (!cells.cells.isEmpty())
        uprightEdge(x, meet(cells.cells.last().right, CellBorder::Default), top, top + height);
}

void TableRules::close(const BookTable &table, int lastRow, double y)
{
    // The bottom edge looks only at the last row's cells, not at a row that follows on another
    // page.
    levelEdge(table, lastRow, y, true);
    flush();
}

void TableRules::flush()
{
    for (auto it = m_runs.cbegin(); it != m_runs.cend(); ++it)
        drawRun(it.key(), it.value());
    // Emptied so that the next page starts without runs from this one.
    m_runs.clear();
}

// The level edge at the top of a row, or at its bottom; pieces of one
// kind that meet are drawn as one line.
void TableRules::levelEdge(const BookTable &table, int row, double y, bool bottom)
{
    // Starting with None means that nothing is drawn before the first visible piece. Cells of 1000
    // and 500 twips with a Default top, followed by one with None, give a single line from 0 to
    // 1500 twips, 75 points.
    CellBorder current = CellBorder::None;
    int from = 0;
    int x = 0;
    auto draw = [&](int to) {
        if (current == CellBorder::None || to <= from)
            return;
        // A heavy line lies inside its cell, below the edge, as a word
        // processor draws a cell's own top border.
        const double drop = current == CellBorder::Heavy && !bottom ? (kHeavy - kPlain) / 2 : 0;
        m_canvas->line(from * kTwip, y + drop, to * kTwip, y + drop, widthOf(current));
    };
    for (const TableCell &cell : table.row(row).cells) {
        CellBorder border;
        // Meeting Default leaves the cell's own bottom setting unchanged.
        if (bottom)
            border = meet(cell.bottom, CellBorder::Default);
        else if (cell.merge == TableCell::Merge::Continue)
            border = CellBorder::None;
        else
            border = meet(cell.top, row == 0 ? CellBorder::Default : bottomAt(table, row - 1, x));
        if (border != current) {
            draw(x);
            current = border;
            from = x;
        }
        x += cell.width;
    }
    // The loop draws a piece only when the kind changes, so the last one is still due.
    draw(x);
}

// Lengthens the run at x or starts another. Rows at 100 to 120 and 120 to 140 with the same border
// become one line from 100 to 140. If the second row has no edge at x, a third one at 140 finds
// the run ending at 120, draws it and starts afresh, which keeps the gap.
void TableRules::uprightEdge(int x, CellBorder border, double top, double bottom)
{
    auto it = m_runs.find(x);
    if (it != m_runs.end()) {
        // The tolerance absorbs rounding in summed row heights.
        if (it->border == border && std::abs(it->bottom - top) < 1e-6) {
            it->bottom = bottom;
            return;
        }
        drawRun(x, *it);
        *it = { border, top, bottom };
        return;
    }
    m_runs.insert(x, { border, top, bottom });
}

void TableRules::drawRun(int x, const Run &run)
{
    // Removed edges are held as runs too, so that they break the lines above and below them; they
    // are dropped here.
    if (run.border != CellBorder::None)
        m_canvas->line(x * kTwip, run.top, x * kTwip, run.bottom, widthOf(run.border));
}
