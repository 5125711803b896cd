#pragma once

#include <QString>

class QByteArray;
class QFileDevice;
class QSaveFile;

// Ends an atomic write: pushes the written data to the disk and only then
// replaces the target. QSaveFile::commit() neither checks its own sync nor
// keeps the reason of a failed flush, so a full disk or an I/O error would
// pass unnoticed or be reported as "Unknown error".
//
// Returns false, with *error naming the file and the system's reason, when
// anything fails; the target then stays as it was and the temporary file
// is removed.
bool commitSaveFile(QSaveFile &file, QString *error);

// Writes all of bytes into file, going on after a short write so that a
// disk that fills up in the middle reports its reason. Returns false with
// *error naming the file and the reason.
bool writeAllToSaveFile(QSaveFile &file, const QByteArray &bytes, QString *error);

// Writes bytes to path atomically: a QSaveFile written unbuffered, in one
// go (through Qt's buffer, a disk that fills up part of the way through
// would lose the system's reason), then commitSaveFile. Returns false with
// *error naming the file and the reason; the target then stays as it was.
bool saveBytes(const QString &path, const QByteArray &bytes, QString *error);

// The message for a file that cannot be written, in the form every writer
// of the program uses.
QString writeErrorMessage(const QString &path, const QString &reason);

// Pushes what was written to file down to the disk. Returns the system's
// reason when that fails; empty on success and where the file cannot be
// synced (a pipe, some special file systems), as nothing is lost there
// that a sync would have kept.
QString syncToDisk(QFileDevice &file);
