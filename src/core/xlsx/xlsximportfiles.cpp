#include "core/xlsx/xlsximportfiles.h"

#include "core/diff/tablesource.h"
#include "core/doc/signaltable.h"
#include "core/doc/signaltablefile.h"
#include "core/text/backupfile.h"
#include "core/text/filelock.h"
#include "core/xlsx/xlsximport.h"

#include <memory>
#include <vector>

namespace XlsxImport {

bool writeChangedTables(const XlsxImportPreview &preview, TableSource &tables, bool keepBackups,
                        const QStringList &inputs, QString *error)
{
    // Held from the second read to the last write, so that another run in
    // between can neither lose these changes nor have its own lost.
    std::vector<std::unique_ptr<FileLock>> locks;
    std::vector<std::unique_ptr<SignalTable>> changed;
    for (const XlsxBoardImport &board : preview.boards) {
        locks.push_back(std::make_unique<FileLock>(board.fileName));
        if (!locks.back()->tryLock(FileLock::kExportWaitMs, error))
            return false;
        std::unique_ptr<SignalTable> table = tables.read(board.fileName, error);
        if (!table)
            return false;
        if (apply(table.get(), board) != board.edits.size()) {
            *error = QStringLiteral("%1: файл изменился после чтения книги; ничего не записано").arg(board.fileName);
            return false;
        }
        if (keepBackups && !BackupFile::check(board.fileName, inputs, error))
            return false;
        changed.push_back(std::move(table));
    }
    QStringList written;
    for (size_t i = 0; i < changed.size(); ++i) {
        const QString file = preview.boards.at(int(i)).fileName;
        const auto writeTable = [&](QString *writeError) {
            return SignalTableFile::write(file, changed[i].get(), writeError);
        };
        if (!BackupFile::writeKeeping(file, keepBackups, inputs, writeTable, error)) {
            if (!written.isEmpty())
                *error += QStringLiteral("\nУже записаны: ") + written.join(QStringLiteral(", "));
            return false;
        }
        written.append(file);
    }
    return true;
}

} // namespace XlsxImport
