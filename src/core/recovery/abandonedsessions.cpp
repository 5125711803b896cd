#include "core/recovery/abandonedsessions.h"

#include "core/recovery/recoveryfolder.h"
#include "core/text/filelock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <algorithm>

namespace {

// An unreadable lock file is one whose owner died while writing it; younger
// than this it may still be in the middle of being written.
constexpr qint64 kUnreadableLockSeconds = 60;

const QStringList kContentFiles{ QStringLiteral("*.st") };

// Takes a lock only from an owner that is gone: a process that no longer
// runs, or a lock file written before the last reboot. A lock's age alone
// proves nothing: a program may run for days.
bool takeAbandonedLock(QLockFile *lock, const QString &path)
{
    // A pipe or a device there would block or never end when read.
    QString ignored;
    if (!FileLock::checkLockFile(path, &ignored))
        return false;
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return true;
    if (lock->error() != QLockFile::LockFailedError)
        return false;
    qint64 pid = 0;
    QString host, application;
    if (lock->getLockInfo(&pid, &host, &application))
        return false;
    const QDateTime written = QFileInfo(path).lastModified();
    if (!written.isValid() || written.secsTo(QDateTime::currentDateTime()) < kUnreadableLockSeconds)
        return false;
    QFile::remove(path);
    return lock->tryLock(0);
}

QString cleanFolder(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool holdsCopies(const QString &folder)
{
    return !QDir(folder).entryList(kContentFiles, QDir::Files).isEmpty();
}

} // namespace

AbandonedSessions::AbandonedSessions(const QString &root)
    : m_root(root)
{
}

AbandonedSessions::~AbandonedSessions()
{
    release();
}

QList<RecoveryEntry> AbandonedSessions::claim()
{
    QList<RecoveryEntry> entries;
    const QDir root(m_root);
    if (!root.exists())
        return entries;
    for (const QString &name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString folder = cleanFolder(root.filePath(name));
        if (isClaimed(folder))
            continue;
        const QString lockPath = RecoveryFolder::lockFileOf(folder);
        auto lock = std::make_unique<QLockFile>(lockPath);
        if (!takeAbandonedLock(lock.get(), lockPath))
            continue;
        const QDir session(folder);
        for (const QString &file : session.entryList(kContentFiles, QDir::Files, QDir::Name))
            entries.append(RecoveryEntry::fromContent(session.filePath(file)));
        m_claims.push_back({ folder, std::move(lock) });
    }
    clearStrayLocks();
    std::stable_sort(entries.begin(), entries.end(),
                     [](const RecoveryEntry &a, const RecoveryEntry &b) { return a.savedAt < b.savedAt; });
    return entries;
}

void AbandonedSessions::clearStrayLocks()
{
    const QDir root(m_root);
    const QString suffix = RecoveryFolder::lockFileOf(QString());
    for (const QString &name : root.entryList({ QLatin1Char('*') + suffix }, QDir::Files)) {
        const QString folder = root.filePath(name.left(name.size() - suffix.size()));
        if (QFileInfo::exists(folder))
            continue;
        // Taking a lock whose owner is gone and letting it go removes it;
        // a process that is just making its folder keeps its own.
        QLockFile lock(root.filePath(name));
        takeAbandonedLock(&lock, root.filePath(name));
    }
}

bool AbandonedSessions::isClaimed(const QString &folder) const
{
    return std::any_of(m_claims.cbegin(), m_claims.cend(),
                       [&folder](const Claim &claim) { return claim.folder == folder; });
}

void AbandonedSessions::discard(const RecoveryEntry &entry)
{
    if (!isClaimed(cleanFolder(QFileInfo(entry.contentPath).absolutePath())))
        return;
    QFile::remove(entry.contentPath);
    QFile::remove(RecoveryEntry::sidecarOf(entry.contentPath));
}

void AbandonedSessions::release()
{
    for (Claim &claim : m_claims) {
        // The folder goes before its lock, so nobody finds it unlocked.
        if (!holdsCopies(claim.folder))
            QDir(claim.folder).removeRecursively();
    }
    m_claims.clear();
}
