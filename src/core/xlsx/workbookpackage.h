#pragma once

#include "core/xlsx/deflatedpiece.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

class WorkbookFrame;

namespace WorkbookPackage {

// The deflate level of every part. On the sheets' markup of a large
// project level 2 takes a quarter of the time of level 6 for a file a
// fifth larger; level 3 packs 3% tighter than level 2 but takes a
// third longer, and level 1 is no faster.
constexpr int kCompressionLevel = 2;

// The cells of one sheet, deflated ahead (SheetRows, RowsDeflater).
struct SheetCells
{
    bool isEmpty = true;
    QByteArray dimension; // the range the cells take, "A1:F20"
    DeflatedPiece rows;   // the <row> elements, not the last piece of their part
};

// Packs into *workbook the parts of frame, each sheet part with its cells
// (the first sheet's are sheets[0]; there is one for each sheet of the
// frame); created is the creation time the properties give. In memory: the
// zip's many small writes and seeks cost more as calls to the system than
// the whole workbook does as memory. Returns an empty string when
// everything was packed, else the reason.
QString pack(const WorkbookFrame &frame, const QVector<SheetCells> &sheets, const QDateTime &created,
             QByteArray *workbook);

} // namespace WorkbookPackage
