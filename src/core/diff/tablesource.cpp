/*
 * Reads a table file for a comparison; a missing file gets its own message, and a read status
 * other than Ok drops the partly built table.
 */
#include "core/diff/tablesource.h"

#include "core/doc/signaltable.h"
#include "core/doc/tablefiles.h"

#include <QFileInfo>

std::unique_ptr<SignalTable> LibraryTableSource::read(const QString &fileName, QString *problem)
{
    if (!QFileInfo::exists(fileName)) {
        *problem = QStringLiteral("%1: файла нет").arg(fileName);
        return nullptr;
    }
    auto table = std::make_unique<SignalTable>();
    if (TableFiles::read(fileName, m_library, table.get(), problem) == SignalTableFile::ReadStatus::Ok)
        return table;
    return nullptr;
}
