#pragma once

#include "core/xlsx/workbook.h"

#include <QByteArray>
#include <QString>

// Reads the cell texts of an Office Open XML workbook (.xlsx), as written
// by this program, Excel or LibreOffice: shared and inline strings,
// rich-text runs, numbers, formulas by their cached value, sheet names and
// order from the workbook part and its relationships. Styles, charts and
// everything else are ignored.
namespace WorkbookReader {

// What a workbook may hold before it is refused rather than inflated into
// memory: a file that claims more is broken or hostile.
struct Limits
{
    qint64 maxPartBytes = 64 * 1024 * 1024; // the inflated size of one part
    int maxRows = 1048576;                  // the rows a spreadsheet can have
    int maxSharedStrings = 1048576;
};

// Reads path into *workbook. On failure returns false with *error naming
// the file, the part and what was wrong; *workbook is then untouched.
bool read(const QString &path, Workbook *workbook, QString *error, const Limits &limits = Limits());

// The same for the bytes of a file; fileName only labels the messages.
bool readBytes(const QByteArray &bytes, const QString &fileName, Workbook *workbook, QString *error,
               const Limits &limits = Limits());

} // namespace WorkbookReader
