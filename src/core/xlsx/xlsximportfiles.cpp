/*
 * Writes the edits of an import preview into the table files as one journalled transaction, and
 * settles a transaction that was cut short. The new bytes of each table are gathered first and the
 * commit comes last, so an error on the way ends the run before a table is replaced. Both halves
 * derive the journal's name from the project file in the same way, which is how recovery finds
 * what an interrupted write left behind.
 */
#include "core/xlsx/xlsximportfiles.h"

#include "core/diff/tablesource.h"
#include "core/doc/signaltable.h"
#include "core/doc/signaltablefile.h"
#include "core/text/backupfile.h"
#include "core/text/filelock.h"
#include "core/text/filetransaction.h"
#include "core/xlsx/xlsximport.h"

#include <QFileInfo>

#include <memory>
#include <vector>

namespace XlsxImport {

QString journalPathFor(const QString &projectFile)
{
    return projectFile + QStringLiteral(".import-journal");
}

bool writeChangedTables(const XlsxImportPreview &preview, TableSource &tables, const QString &projectFile,
                        bool keepBackups, const QStringList &inputs, QString *error)
{
    // The journal's lock first, then the tables', in the order recovery
    // takes them.
    const QString journal = journalPathFor(projectFile);
    FileTransaction transaction(journal);
    if (!transaction.begin(error))
        return false;
    // Held from the second read to the last write, so that another run in
    // between can neither lose these changes nor have its own lost.
    std::vector<std::unique_ptr<FileLock>> locks;
    for (const XlsxBoardImport &board : preview.boards) {
        // The vector owns the lock before it is tried and lives until the function returns, so the
        // locks outlast the commit below.
        locks.push_back(std::make_unique<FileLock>(board.fileName));
        if (!locks.back()->tryLock(FileLock::kExportWaitMs, error))
            return false;
        std::unique_ptr<SignalTable> table = tables.read(board.fileName, error);
        if (!table)
            return false;
        // The result of apply() must equal the number of edits: a board with 5 edits for which it
        // returns 4 ends the whole run here, with the tables gathered so far not committed.
        if (apply(table.get(), board) != board.edits.size()) {
            *error = QStringLiteral("%1: файл изменился после чтения книги; ничего не записано").arg(board.fileName);
            return false;
        }
        // The backup is made beside the file itself when the row names a link.
        const QString file = QFileInfo(board.fileName).canonicalFilePath();
        // canonicalFilePath() is empty for a file that does not exist, and the name is then used
        // as given. Checking ahead of the commit lets a backup that cannot be kept refuse the run
        // while the tables are still as they were.
        if (keepBackups && !BackupFile::check(file.isEmpty() ? board.fileName : file, inputs, error))
            return false;
        QByteArray bytes;
        QString problem;
        if (!SignalTableFile::encode(*table, &bytes, &problem)) {
            *error = QStringLiteral("%1: %2").arg(board.fileName, problem);
            return false;
        }
        if (!transaction.add(board.fileName, bytes, error))
            return false;
    }
    if (transaction.commit(keepBackups, error))
        return true;
    // A failed commit can leave three states. replaced() is asked first, because work may remain
    // for the next opening in that case too; otherwise a journal still on disk means the old
    // tables have yet to be put back, and with neither the tables are unchanged.
    if (transaction.replaced())
        *error += QStringLiteral("\nТаблицы записаны; остальное будет доделано при следующем открытии проекта %1")
                          .arg(projectFile);
    else if (QFileInfo::exists(journal))
        *error +=
                QStringLiteral("\nПрежние таблицы будут возвращены при следующем открытии проекта %1").arg(projectFile);
    else
        *error += QStringLiteral("\nТаблицы не изменены");
    return false;
}

QString recoverInterrupted(const QString &projectFile, bool *failed)
{
    *failed = false;
    QStringList files;
    QString error;
    switch (FileTransaction::recover(journalPathFor(projectFile), &files, &error)) {
    case FileTransaction::Recovery::Nothing:
    case FileTransaction::Recovery::Busy:
        return QString();
    case FileTransaction::Recovery::Undone:
        return QStringLiteral("%1: импорт из Excel был прерван; таблицы возвращены к прежнему виду (таблиц: %2)")
                .arg(projectFile)
                .arg(files.size());
    case FileTransaction::Recovery::Finished:
        return QStringLiteral("%1: импорт из Excel был прерван после записи всех таблиц; импорт завершён "
                              "(таблиц: %2)")
                .arg(projectFile)
                .arg(files.size());
    // The other outcomes return from the switch, so the code after it runs for a failed recovery.
    case FileTransaction::Recovery::Failed:
        break;
    }
    *failed = true;
    return QStringLiteral("%1: не удаётся завершить или отменить прерванный импорт из Excel: %2")
            .arg(projectFile, error);
}

} // namespace XlsxImport
