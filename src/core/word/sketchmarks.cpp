#include "sketchmarks.h"

namespace SketchMarks {

QVector<DocxLine> rowLines(const QVector<Pin> &pins, int row, double width, double height)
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

    QVector<DocxLine> lines;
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
    return lines;
}

QString contactLabel(const Pin &pin)
{
    return QStringLiteral("P") + QString::number(pin.drawNumber);
}

} // namespace SketchMarks
