#pragma once

#include "core/xlsx/deflatedpiece.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace WorkbookPackage {

// The deflate level of every part. On the sheets' markup of a large
// project level 2 takes a quarter of the time of the library's level 6 for
// a file a fifth larger; level 3 packs 3% tighter than level 2 but takes a
// third longer, and level 1 is no faster.
constexpr int kCompressionLevel = 2;

// The cells of one sheet, deflated ahead (SheetRows, RowsDeflater).
struct SheetCells
{
    bool isEmpty = true;
    QByteArray dimension; // the range the cells take, "A1:F20"
    DeflatedPiece rows;   // the <row> elements, not the last piece of their part
};

// Packs into *workbook the workbook libxlsxwriter wrote without cells
// (skeleton, the file's bytes), part by part in the library's order, each
// sheet part receiving its cells (the first sheet part's are sheets[0]).
// In memory: the zip's many small writes and seeks cost more as calls to
// the system than the whole workbook does as memory. Returns an empty
// string when everything was packed, else the reason.
QString pack(const QByteArray &skeleton, QByteArray *workbook, const QVector<SheetCells> &sheets);

} // namespace WorkbookPackage
