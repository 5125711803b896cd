#pragma once

#include <QLockFile>
#include <QString>

// A lock beside a file, for the time a program reads, changes and writes it
// (or keeps it open): FILE.lock next to FILE. A lock whose process is gone
// on this host is taken over; a lock held on another host never is, since
// nothing here can tell whether that program still runs.
class FileLock
{
public:
    explicit FileLock(const QString &file);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    static QString lockFilePathFor(const QString &file);

    // Whether lockFilePath is absent, a regular file or a folder (no link).
    // Anything else (a pipe, a device, a link) could block or never end when
    // read as a lock, so it is refused with *error naming it.
    static bool checkLockFile(const QString &lockFilePath, QString *error);

    // Waits up to timeoutMs for the lock. On failure *error names the lock
    // file and, when another program holds it, that program: its process,
    // host and since when.
    bool tryLock(int timeoutMs, QString *error);
    void unlock();
    bool isLocked() const { return m_lock.isLocked(); }
    QString lockFilePath() const { return m_lockFilePath; }

    // Who holds the lock file now ("процесс 123 (ezh-signals) на компьютере
    // host с 17.12.2026 08:10"), or an empty string when nobody does or the
    // lock file is no regular file.
    static QString holderDescription(const QString &lockFilePath);

    // How long the exports wait for a table that another run is writing.
    static constexpr int kExportWaitMs = 10000;

private:
    QString m_lockFilePath;
    QLockFile m_lock;
};
