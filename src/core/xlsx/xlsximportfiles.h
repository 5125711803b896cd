#pragma once

#include <QString>
#include <QStringList>

class TableSource;
struct XlsxImportPreview;

namespace XlsxImport {

// The journal of an import into projectFile, beside it:
// stanok.prk -> stanok.prk.import-journal.
QString journalPathFor(const QString &projectFile);

// Writes the tables a preview changes, for a caller without open documents
// (the command line), as one transaction (FileTransaction, its journal
// beside projectFile): takes the lock of every table first, reads each
// again under its lock and applies its edits, and refuses the whole run
// when a table no longer holds what the preview saw or when a backup could
// not be kept. Then replaces every table or none, keeping each one's ".bak"
// when keepBackups. inputs are the run's other files, which no backup may
// overwrite.
//
// Returns false with *error naming the file and the reason, and saying
// whether the tables were left as they were (nearly always), or were all
// written, or are left for recoverInterrupted() to put back.
bool writeChangedTables(const XlsxImportPreview &preview, TableSource &tables, const QString &projectFile,
                        bool keepBackups, const QStringList &inputs, QString *error);

// Ends an import into projectFile that a crash or a kill interrupted: puts
// back the old tables, or, when every table had been written, only tidies
// up. Both programs call it before they read a project. Returns what it did,
// naming the project, or an empty text when there was nothing to do (or
// the import still runs). *failed is set when the tables could not be
// brought back to one state; the message then says why.
QString recoverInterrupted(const QString &projectFile, bool *failed);

} // namespace XlsxImport
