#pragma once

#include <QString>
#include <QStringList>

#include <functional>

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

// Writes file through write (which gives false with *error on failure),
// keeping its backup first when keepBackup is set (the user's option): how
// every command replaces a file it saves. When the backup fails, write is
// not called and file stays as it is. Returns false with *error from the
// step that failed.
using Writer = std::function<bool(QString *error)>;
bool writeKeeping(const QString &file, bool keepBackup, const QStringList &inputs, const Writer &write, QString *error);
bool writeKeeping(const QString &file, bool keepBackup, const Writer &write, QString *error);

} // namespace BackupFile
