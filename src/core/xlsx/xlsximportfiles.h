#pragma once

#include <QString>
#include <QStringList>

class TableSource;
struct XlsxImportPreview;

namespace XlsxImport {

// Writes the tables a preview changes, for a caller without open documents
// (the command line): takes the lock of every table first, reads each
// again under its lock and applies its edits, and refuses the whole run
// when a table no longer holds what the preview saw or when a backup could
// not be kept. Then writes each table atomically, keeping its ".bak" first
// when keepBackups. inputs are the run's other files, which no backup may
// overwrite.
//
// Returns false with *error naming the file and the reason; the tables
// are then left as they were, except when a write fails after others
// succeeded: *error then also names the tables already written.
bool writeChangedTables(const XlsxImportPreview &preview, TableSource &tables, bool keepBackups,
                        const QStringList &inputs, QString *error);

} // namespace XlsxImport
