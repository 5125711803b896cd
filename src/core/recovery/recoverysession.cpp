/*
 * Ties together a lock, a session folder and the set of keys written there. write() goes through
 * open(), which sets m_folder and m_lock together on first use, so a held lock means that the
 * folder name is set. remove() and keys() work from m_keys, not from the disk. The destructor and
 * removeAll() both end in close(), after which another write() opens a new session under a new
 * name.
 */
#include "core/recovery/recoverysession.h"

#include "core/recovery/recoveryentry.h"
#include "core/recovery/recoveryfolder.h"
#include "core/text/filelock.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>

namespace {

// Two windows of one process (and the tests) each get a session of their own.
QAtomicInt g_sessionCount;

// Process 4321's first session is named 4321, a 17-digit UTC time and 1, joined by hyphens. The
// counter keeps two sessions made in the same millisecond apart.
QString newSessionName()
{
    return QStringLiteral("%1-%2-%3")
            .arg(QCoreApplication::applicationPid())
            .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmsszzz")))
            .arg(g_sessionCount.fetchAndAddRelaxed(1) + 1);
}

bool isValidKey(const QString &key)
{
    // The key becomes a file name, so path separators and dots are kept out of it; the "+" also
    // rejects an empty key.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return pattern.match(key).hasMatch();
}

} // namespace

RecoverySession::RecoverySession(const QString &root)
    : m_root(root)
{
}

RecoverySession::~RecoverySession()
{
    close(false);
}

QString RecoverySession::contentPath(const QString &key) const
{
    return QDir(m_folder).filePath(key + QStringLiteral(".st"));
}

bool RecoverySession::open(QString *error)
{
    if (m_lock)
        return true;
    if (!QDir().mkpath(m_root)) {
        *error = QStringLiteral("%1: не удалось создать папку").arg(m_root);
        return false;
    }
    const QString folder = QDir(m_root).filePath(newSessionName());
    if (!FileLock::checkLockFile(RecoveryFolder::lockFileOf(folder), error))
        return false;
    auto lock = std::make_unique<QLockFile>(RecoveryFolder::lockFileOf(folder));
    // The lock comes first: a folder is never seen unlocked while its
    // owner runs.
    if (!lock->tryLock(0)) {
        *error = QStringLiteral("%1: не удалось занять файл блокировки").arg(RecoveryFolder::lockFileOf(folder));
        return false;
    }
    // mkdir(), unlike mkpath(), fails when the folder already exists, so a session never adopts
    // another one's folder. On failure the local lock is released as it goes out of scope.
    if (!QDir().mkdir(folder)) {
        *error = QStringLiteral("%1: не удалось создать папку").arg(folder);
        return false;
    }
    // Members are set only after every step has succeeded, so a failed open() leaves the session
    // closed and the next write() tries again.
    m_folder = folder;
    m_lock = std::move(lock);
    return true;
}

bool RecoverySession::write(const QString &key, const SignalTable &table, const QString &title, QString *error)
{
    if (!isValidKey(key)) {
        *error = QStringLiteral("недопустимое имя копии \"%1\"").arg(key);
        return false;
    }
    if (!open(error))
        return false;
    // Someone may have cleared the folder while the program ran.
    if (!QDir().mkpath(m_folder)) {
        *error = QStringLiteral("%1: не удалось создать папку").arg(m_folder);
        return false;
    }
    if (!RecoveryEntry::save(contentPath(key), table, title, error))
        return false;
    // Recorded only after a successful save; close() reads this set to decide whether the folder
    // holds anything worth keeping.
    m_keys.insert(key);
    return true;
}

void RecoverySession::remove(const QString &key)
{
    if (!m_keys.remove(key))
        return;
    const QString content = contentPath(key);
    // The content first: a sidecar without content is never offered.
    QFile::remove(content);
    QFile::remove(RecoveryEntry::sidecarOf(content));
}

QStringList RecoverySession::keys() const
{
    // A QSet has no defined order, so the list is sorted to give the same result each time.
    QStringList result(m_keys.cbegin(), m_keys.cend());
    result.sort();
    return result;
}

void RecoverySession::removeAll()
{
    close(true);
}

void RecoverySession::close(bool removeCopies)
{
    if (!m_lock)
        return;
    // The folder goes while the lock is still held; releasing the lock first would let another
    // process take over a folder that is being deleted.
    if (removeCopies || m_keys.isEmpty())
        QDir(m_folder).removeRecursively();
    m_lock.reset();
    m_keys.clear();
    m_folder.clear();
}
