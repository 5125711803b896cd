/*
 * Cuts the suffix off a name and looks it up in a table, without touching the disk.
 */
#include "core/text/filekind.h"

namespace {

struct KindSuffix
{
    FileKind kind;
    const char *suffix;
};

const KindSuffix kSuffixes[] = {
    { FileKind::Table, ".st" },        { FileKind::Project, ".prk" },   { FileKind::BoardLibrary, ".pl" },
    { FileKind::DriverTable, ".btb" }, { FileKind::Workbook, ".xlsx" }, { FileKind::Docx, ".docx" },
    { FileKind::Pdf, ".pdf" },         { FileKind::Csv, ".csv" },
};

} // namespace

namespace FileKinds {

FileKind of(const QString &fileName)
{
    // A Windows path read on Linux still ends its folders with "\".
    const qsizetype name = qMax(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\'))) + 1;
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // Covers both a name with no dot (-1) and a dot that belongs to a folder: in "dir.v1/table"
    // the dot is at 3 and the name starts at 7.
    if (dot < name)
        return FileKind::Unknown;
    // The dot stays in, as in the table: "a.st.bak" gives ".bak", which matches no entry.
    const QStringView end = QStringView(fileName).mid(dot);
    for (const KindSuffix &entry : kSuffixes) {
        if (end.compare(QLatin1String(entry.suffix), Qt::CaseInsensitive) == 0)
            return entry.kind;
    }
    return FileKind::Unknown;
}

} // namespace FileKinds
