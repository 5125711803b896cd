/*
 * Carries bytes through a QSaveFile to the disk and keeps the system's reason for a failure.
 * saveBytes opens the file, writeAllToSaveFile fills it, and commitSaveFile flushes, syncs and
 * replaces the target. Callers that fill a QSaveFile themselves need only the last step.
 */
#include "core/text/savecommit.h"

#include <QByteArray>
#include <QSaveFile>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <unistd.h>
#endif

QString syncToDisk(QFileDevice &file)
{
#ifdef Q_OS_WIN
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    if (handle == INVALID_HANDLE_VALUE || !FlushFileBuffers(handle))
        return qt_error_string(int(GetLastError()));
#else
    int result;
    // A signal can interrupt the sync, which is then simply repeated.
    do {
        result = ::fdatasync(file.handle());
    } while (result != 0 && errno == EINTR);
    // Pipes and some special file systems cannot be synced: nothing is lost
    // there that a sync would have kept.
    if (result != 0 && errno != EINVAL && errno != EROFS)
        return qt_error_string(errno);
#endif
    return QString();
}

QString writeErrorMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("%1: не удаётся записать файл: %2").arg(path, reason);
}

bool writeAllToSaveFile(QSaveFile &file, const QByteArray &bytes, QString *error)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        // After a short write the next one starts at the first byte not taken: of 100 bytes with
        // 60 written, it offers 40 from offset 60.
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        // Zero counts as failure too, or the loop would never end.
        if (written <= 0) {
            *error = writeErrorMessage(file.fileName(), file.errorString());
            return false;
        }
        done += written;
    }
    return true;
}

bool saveBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *error = writeErrorMessage(path, file.errorString());
        return false;
    }
    // A failed write skips the commit, and the QSaveFile drops its temporary file when destroyed.
    return writeAllToSaveFile(file, bytes, error) && commitSaveFile(file, error);
}

bool commitSaveFile(QSaveFile &file, QString *error)
{
    const QString path = file.fileName();
    QString reason;
    // An earlier write error comes first, then the flush: the sync works on the descriptor and
    // cannot see bytes still in Qt's buffer.
    if (file.error() != QFileDevice::NoError)
        reason = file.errorString();
    else if (!file.flush())
        reason = file.errorString();
    else
        reason = syncToDisk(file);
    if (!reason.isEmpty()) {
        file.cancelWriting();
        file.commit(); // removes the temporary file; the target is untouched
        *error = writeErrorMessage(path, reason);
        return false;
    }
    if (!file.commit()) {
        *error = writeErrorMessage(path, file.errorString());
        return false;
    }
    return true;
}
