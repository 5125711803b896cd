/*
 * Gathers changes into one mark per table cell, held in a hash. add() and mark() must build the
 * key from the same three numbers, so connector and pin stand in for page and row.
 */
#include "ui/diff/changemarks.h"

#include "ui/diff/changetints.h"

#include "core/diff/changereport.h"
#include "core/doc/connectortablemodel.h"

namespace {

// Column takes the low 8 bits, row the next 32, page the rest: page 1, row 2, column 1 gives 2^40
// + 513. The unsigned casts keep a negative row from spilling into the page bits.
quint64 cellKey(int page, int row, int column)
{
    return (quint64(quint32(page)) << 40) | (quint64(quint32(row)) << 8) | quint64(quint8(column));
}

} // namespace

int ChangeMarks::columnOf(const Change &change)
{
    switch (change.subject) {
    case Change::Subject::Signal:
        return ConnectorTableModel::SignalColumn;
    case Change::Subject::AuxText:
        return ConnectorTableModel::AuxTextColumn;
    case Change::Subject::Comment:
        return ConnectorTableModel::LabelColumn;
    default:
        return -1;
    }
}

void ChangeMarks::add(const ChangePlace &place, const Change &change)
{
    const int column = columnOf(change);
    // Checked before the lookup below, because operator[] inserts an entry and isEmpty() would
    // then be false.
    if (place.connector < 0 || place.pin < 0 || column < 0)
        return;
    CellMark &mark = m_marks[cellKey(place.connector, place.pin, column)];
    const QString line = ChangeTints::name(change.kind) + QStringLiteral(": ") + ChangeReport::changeLine(change);
    if (mark.isNull()) {
        mark.background = ChangeTints::color(change.kind);
        mark.toolTip = line;
    } else {
        mark.toolTip += QLatin1Char('\n') + line;
    }
}

CellMark ChangeMarks::mark(int page, int row, int column) const
{
    // value() inserts nothing; an unmarked cell gets a default CellMark.
    return m_marks.value(cellKey(page, row, column));
}
