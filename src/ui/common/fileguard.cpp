/*
 * Joins a replaceable DocumentLock with one FileChangeWatch and passes their signals on as its
 * own. An opener calls lockFile() before reading, then hands the lock to setLock() and calls
 * watch() to stamp what was read.
 */
#include "ui/common/fileguard.h"

#include "ui/common/documentlock.h"
#include "ui/common/filechangewatch.h"

FileGuard::FileGuard(QObject *parent)
    : QObject(parent),
      m_watch(new FileChangeWatch(this))
{
    connect(m_watch, &FileChangeWatch::notified, this, &FileGuard::changeNotified);
    // A lock without a file, so that the methods below can use m_lock from the start.
    setLock(std::make_unique<DocumentLock>());
}

// Defined here because deleting the unique_ptr's DocumentLock needs its complete type.
FileGuard::~FileGuard() = default;

std::unique_ptr<DocumentLock> FileGuard::lockFile(QWidget *dialogParent, const QString &file)
{
    auto lock = std::make_unique<DocumentLock>();
    if (!lock->open(dialogParent, file))
        return nullptr;
    return lock;
}

void FileGuard::setLock(std::unique_ptr<DocumentLock> lock)
{
    m_lock = std::move(lock);
    connect(m_lock.get(), &DocumentLock::stateChanged, this, [this] { emit noticeChanged(notice()); });
    // The lock reached its state before it was connected here, so its notice must be announced
    // separately.
    emit noticeChanged(notice());
}

void FileGuard::watch(const QString &file)
{
    m_watch->watch(file);
}

bool FileGuard::saveTo(QWidget *dialogParent, const QString &target, const std::function<bool()> &write)
{
    if (!m_lock->saveTo(dialogParent, target, write))
        return false;
    // Needed after a save under the same name too: the new stamp keeps the window's own write from
    // counting as a change.
    m_watch->watch(target);
    return true;
}

void FileGuard::release()
{
    m_lock->release();
}

bool FileGuard::isReadOnly() const
{
    return m_lock->isReadOnly();
}

bool FileGuard::isLockFor(const QString &file) const
{
    return m_lock->isFor(file);
}

QString FileGuard::notice() const
{
    return m_lock->notice();
}
