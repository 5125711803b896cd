#pragma once

#include "core/diff/change.h"
#include "ui/doc/cellmark.h"

#include <QHash>

// The tints and tool tips that changes put on the cells of one document:
// each cell takes the tint of the first change at it and lists them all in
// its tool tip.
class ChangeMarks
{
public:
    // The column of a change's subject: 1 signal, 2 auxiliary text, 0 the
    // pin label for a comment; -1 for a change of no cell.
    static int columnOf(const Change &change);

    // Marks the cell of place (its connector as the page, its pin as the
    // row) with change; a place without a pin or a change of no cell marks
    // nothing.
    void add(const ChangePlace &place, const Change &change);
    void clear() { m_marks.clear(); }
    bool isEmpty() const { return m_marks.isEmpty(); }

    CellMark mark(int page, int row, int column) const;

private:
    QHash<quint64, CellMark> m_marks;
};
