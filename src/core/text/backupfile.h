#pragma once

#include <QString>
#include <QStringList>

// One generation of backups: before a command replaces a file, its previous
// content is kept beside it as FILE.bak, which the next save replaces.
//
// FILE.bak is written like an output: what stands there must be a regular
// file and none of the inputs of the command, and a symbolic link there is
// replaced itself, never followed, so that a backup never writes over a
// device, a pipe or a file of the user's.
namespace BackupFile {

// stanok1.st -> stanok1.st.bak
QString pathFor(const QString &file);

// Whether the backup of file may be written: false, with *error naming
// FILE.bak, when something that is no regular file stands there (a folder,
// a device, a pipe, or a link to one of these), when it is the same file
// as file or one of inputs, however spelt, or when its name leaves no room
// for the temporary file. Nothing is needed, and true returned, when file
// does not exist.
bool check(const QString &file, const QStringList &inputs, QString *error);

// Copies the current content of file to pathFor(file), atomically, over an
// older backup, after check(). A file that does not exist yet (a first
// save) needs none. On failure returns false with *error naming the backup
// file and the reason; the caller then leaves file as it is.
bool keep(const QString &file, const QStringList &inputs, QString *error);
// The same with no inputs but file itself.
bool keep(const QString &file, QString *error);

} // namespace BackupFile
