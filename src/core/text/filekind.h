#pragma once

#include <QString>

// The kinds of file the program reads and writes. A file's kind is told by
// the suffix of its name alone, in any letter case ("STANOK1_DI32.ST" is a
// signal table, as Windows names it): every command of the window and of
// the batch tool asks here, so that none reads a file that another skips.
enum class FileKind {
    Unknown,      // no suffix, or one the program has no use for
    Table,        // ".st", a signal table
    Project,      // ".prk"
    BoardLibrary, // ".pl"
    DriverTable,  // ".btb"
    Workbook,     // ".xlsx"
    Docx,         // ".docx", the wiring book for Word
    Pdf,          // ".pdf"
    Csv,          // ".csv", one connector page
};

namespace FileKinds {

// The kind of fileName by the suffix after the last "." of its last part
// (folders and either slash do not count); Unknown when there is none.
FileKind of(const QString &fileName);

inline bool is(const QString &fileName, FileKind kind)
{
    return of(fileName) == kind;
}

} // namespace FileKinds
