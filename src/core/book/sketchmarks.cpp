#include "core/book/sketchmarks.h"

#include <algorithm>

namespace {

// Two pieces on one straight line that meet or overlap, as one piece from
// end to end, in *joined. Only upright and level pieces are joined.
bool joinPieces(const CellLine &a, const CellLine &b, CellLine *joined)
{
    const bool upright = a.x1 == a.x2 && b.x1 == b.x2 && a.x1 == b.x1;
    const bool level = a.y1 == a.y2 && b.y1 == b.y2 && a.y1 == b.y1;
    if (!upright && !level)
        return false;
    auto from = [upright](const CellLine &l) { return upright ? std::min(l.y1, l.y2) : std::min(l.x1, l.x2); };
    auto to = [upright](const CellLine &l) { return upright ? std::max(l.y1, l.y2) : std::max(l.x1, l.x2); };
    if (from(a) > to(b) || from(b) > to(a))
        return false;
    const double start = std::min(from(a), from(b));
    const double end = std::max(to(a), to(b));
    *joined = upright ? CellLine{ a.x1, start, a.x1, end } : CellLine{ start, a.y1, end, a.y1 };
    return true;
}

// Every shape in the document costs its reader time, so pieces of a row
// that continue each other are drawn as one.
void joinStraightPieces(QVector<CellLine> *lines)
{
    for (int i = 0; i < lines->size(); ++i) {
        for (int j = i + 1; j < lines->size(); ++j) {
            CellLine joined;
            if (joinPieces(lines->at(i), lines->at(j), &joined)) {
                (*lines)[i] = joined;
                lines->removeAt(j);
                j = i;
            }
        }
    }
}

} // namespace

namespace SketchMarks {

QVector<CellLine> rowLines(const QVector<Pin> &pins, int row, double width, double height)
{
    // Proportions of the window's 109 x 21 pixel sketch cell: the common
    // wire of shapes 1 and 2 runs a third in from the pin side, the pivot
    // of a switch contact a quarter in from the other side; strokes run at
    // 10/21 and 15/21 of the row height.
    const double wire = width - width / 3;
    const double pivot = width / 4;
    const double bladeEnd = width - width / 4;
    const double upper = height * 10 / 21;
    const double lower = height * 15 / 21;

    QVector<CellLine> lines;
    switch (pins.at(row).drawShape) {
    case 1:
        lines.append({ width, upper, wire, upper });
        lines.append({ wire, upper, wire, height });
        break;
    case 2:
        lines.append({ width, lower, wire, lower });
        lines.append({ wire, lower, wire, upper });
        break;
    case 3:
        lines.append({ width, lower, pivot, lower });
        lines.append({ pivot, lower, pivot, 0 });
        break;
    default:
        break;
    }
    // The tail of a shape 1 above comes down to this row's stroke.
    if (row > 0 && pins.at(row - 1).drawShape == 1)
        lines.append({ wire, 0, wire, upper });
    // A switch contact below rises through this row to its open blade.
    if (row + 1 < pins.size() && pins.at(row + 1).drawShape == 3) {
        lines.append({ pivot, height, pivot, lower });
        lines.append({ pivot, lower, bladeEnd, 0 });
    }
    joinStraightPieces(&lines);
    return lines;
}

QString contactLabel(const Pin &pin)
{
    return QStringLiteral("P") + QString::number(pin.drawNumber);
}

} // namespace SketchMarks
