#pragma once

#include "core/board/board.h"
#include "core/book/booktable.h"

// The wiring sketch beside the pins of a Paint connector, drawn row by row
// in the sketch column of the connector's table. The shapes are those of
// the document window's sketch column: 1 a stroke from the pin with a tail
// down to the next row, 2 a stroke with a short tick up, 3 a switch
// contact that spans its row and the one above. Each row draws its own
// pieces of the strokes that cross it, so that a sketch stays whole when
// its rows fall on two pages; pieces of one row that continue each other
// are drawn as one line.
namespace SketchMarks {

// The lines of pin row `row` in a cell of the given size (points), from
// the top left corner of the cell.
QVector<CellLine> rowLines(const QVector<Pin> &pins, int row, double width, double height);

// The label of a switch contact: "P" and the contact's number.
QString contactLabel(const Pin &pin);

} // namespace SketchMarks
