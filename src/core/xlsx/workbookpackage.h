#pragma once

#include "xlsx/deflatedpiece.h"

#include <QByteArray>
#include <QString>
#include <QVector>

class QIODevice;

namespace WorkbookPackage {

// The deflate level of every part: as for the .docx, level 3 packs the
// long, repetitive markup of the sheets nearly as tight as the library's
// level 6 in a third of the time.
constexpr int kCompressionLevel = 3;

// The cells of one sheet, deflated ahead (SheetRows, RowsDeflater).
struct SheetCells
{
    bool isEmpty = true;
    QByteArray dimension; // the range the cells take, "A1:F20"
    DeflatedPiece rows;   // the <row> elements, not the last piece of their part
};

// Packs into target the workbook libxlsxwriter wrote at skeletonPath, with
// no cells, part by part in the library's order, each sheet part receiving
// its cells (the first sheet part's are sheets[0]). Returns an empty string
// when everything was written, else the reason; when writing to target
// failed, target's error tells the system's reason.
QString pack(const QString &skeletonPath, QIODevice *target, const QVector<SheetCells> &sheets);

} // namespace WorkbookPackage
