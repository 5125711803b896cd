/*
 * Guards a file through a QLockFile beside it and puts into words why a lock was not obtained.
 * tryLock() first refuses a pipe, device or link at the lock path and a name too long for the
 * folder, and only then lets QLockFile work on the disk. When another program holds the lock, its
 * details are read back from the lock file for the message. holderDescription() repeats the path
 * check itself, since it is static and can be called without tryLock().
 */
#include "core/text/filelock.h"

#include "core/text/filenamelength.h"

#include <QDateTime>
#include <QFileInfo>

// m_lock is built from m_lockFilePath, so that field must stay declared before it.
FileLock::FileLock(const QString &file)
    : m_lockFilePath(lockFilePathFor(file)),
      m_lock(m_lockFilePath)
{
    // Only a process that is gone makes a lock stale, never its age: a user
    // may keep a file open for days.
    m_lock.setStaleLockTime(0);
}

FileLock::~FileLock() = default;

QString FileLock::lockFilePathFor(const QString &file)
{
    return file + QStringLiteral(".lock");
}

bool FileLock::checkLockFile(const QString &lockFilePath, QString *error)
{
    // exists() and isFile() follow links, so isSymLink() has to be asked as well: without it a
    // link to a regular file would pass, and a dangling one would look absent.
    const QFileInfo info(lockFilePath);
    // A folder is no lock either, but opening one never blocks: the lock
    // then fails as where the folder is read-only.
    if (!info.isSymLink() && (!info.exists() || info.isFile() || info.isDir()))
        return true;
    *error = QStringLiteral("%1: файл блокировки — не обычный файл (канал, устройство или ссылка); удалите его")
                     .arg(lockFilePath);
    return false;
}

bool FileLock::tryLock(int timeoutMs, QString *error)
{
    if (!checkLockFile(m_lockFilePath, error))
        return false;
    int limit = 0;
    // The name measured already includes ".lock", so no extra bytes are asked for.
    if (!FileNameLength::fits(m_lockFilePath, 0, &limit)) {
        *error = QStringLiteral("%1: не удаётся создать файл блокировки: имя файла длиннее %2 байт")
                         .arg(m_lockFilePath)
                         .arg(limit);
        return false;
    }
    if (m_lock.tryLock(timeoutMs))
        return true;
    switch (m_lock.error()) {
    case QLockFile::LockFailedError: {
        // Read after the failed attempt: the holder may have let go meanwhile, which leaves this
        // empty.
        const QString holder = holderDescription(m_lockFilePath);
        *error = QStringLiteral("Файл занят другой программой: %1. Если её уже нет, удалите файл блокировки %2")
                         .arg(holder.isEmpty() ? QStringLiteral("неизвестно какой") : holder, m_lockFilePath);
        break;
    }
    case QLockFile::PermissionError:
        *error = QStringLiteral("%1: не удаётся создать файл блокировки (нет прав на запись в папку)")
                         .arg(m_lockFilePath);
        break;
    default:
        *error = QStringLiteral("%1: не удаётся создать файл блокировки").arg(m_lockFilePath);
        break;
    }
    return false;
}

void FileLock::unlock()
{
    m_lock.unlock();
}

QString FileLock::holderDescription(const QString &lockFilePath)
{
    QString ignored;
    if (!checkLockFile(lockFilePath, &ignored))
        return QString();
    // The probe is never locked itself, so asking it neither takes nor removes the lock.
    QLockFile probe(lockFilePath);
    qint64 pid = 0;
    QString host;
    QString application;
    if (!probe.getLockInfo(&pid, &host, &application))
        return QString();
    // The lock file's modification time serves as the moment the lock was taken.
    const QDateTime since = QFileInfo(lockFilePath).lastModified();
    QString description = QStringLiteral("процесс %1").arg(pid);
    if (!application.isEmpty())
        description += QStringLiteral(" (%1)").arg(application);
    if (!host.isEmpty())
        description += QStringLiteral(" на компьютере %1").arg(host);
    if (since.isValid())
        description += QStringLiteral(" с %1").arg(since.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    return description;
}
