#pragma once

#include <QString>

// One generation of backups: before a command replaces a file, its previous
// content is kept beside it as FILE.bak, which the next save replaces.
namespace BackupFile {

// stanok1.st -> stanok1.st.bak
QString pathFor(const QString &file);

// Copies the current content of file to pathFor(file), atomically, over an
// older backup. A file that does not exist yet (a first save) needs none.
// On failure returns false with *error naming the backup file and the
// reason; the caller then leaves file as it is.
bool keep(const QString &file, QString *error);

} // namespace BackupFile
