#pragma once

#include "core/xlsx/workbook.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Reads the cell texts of an Office Open XML workbook (.xlsx), as written
// by this program, Excel or LibreOffice: shared and inline strings,
// rich-text runs, numbers, formulas by their cached value, sheet names and
// order from the workbook part and its relationships. Styles, charts and
// everything else are ignored. A part with a document type declaration
// (DTD) is refused: its entities would change texts behind the reader's back.
namespace WorkbookReader {

// What a workbook may hold before it is refused rather than inflated into
// memory: a file that claims more is broken or hostile. The largest real
// project, 200 boards of 8 connectors of 40 pins, exports a workbook whose
// parts inflate to 24 MB in all, 120 KB the largest, 1,932 cells a sheet,
// 386,000 cells in all, nested 9 deep; its import takes 21 MB. The limits
// leave that about five times the room (fifty times for one sheet), so that
// an import never takes more than a few hundred megabytes whatever the file.
struct Limits
{
    qint64 maxPartBytes = 64 * 1024 * 1024;   // the inflated size of one part
    qint64 maxTotalBytes = 128 * 1024 * 1024; // of all parts together; each part is read once
    int maxDepth = 64;                        // elements nested in each other
    int maxRows = 1048576;                    // the rows a spreadsheet can have
    int maxSheetCells = 100000;               // cells with a value on one sheet
    int maxCells = 2000000;                   // and on all sheets together
    int maxSharedStrings = 1048576;
};

// Reads path into *workbook. On failure returns false with *error naming
// the file, the part and what was wrong; *workbook is then untouched.
bool read(const QString &path, Workbook *workbook, QString *error, const Limits &limits = Limits());

// The same for the bytes of a file; fileName only labels the messages.
bool readBytes(const QByteArray &bytes, const QString &fileName, Workbook *workbook, QString *error,
               const Limits &limits = Limits());

// Takes each sheet as soon as it is read, in the order of the tabs.
using SheetHandler = std::function<void(Worksheet &&sheet)>;

// The same, one sheet at a time: a caller that is done with a sheet before
// the next never holds the whole workbook. On failure the sheets before the
// faulty part have been handed over already; the caller drops them.
bool read(const QString &path, const SheetHandler &handle, QString *error, const Limits &limits = Limits());
bool readBytes(const QByteArray &bytes, const QString &fileName, const SheetHandler &handle, QString *error,
               const Limits &limits = Limits());

} // namespace WorkbookReader
