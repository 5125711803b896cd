/*
 * Tracks which file a window has open and whether it holds that file's lock, has it read-only, or
 * works without a lock. Both open() and saveTo() ask take() for a lock, which checks the other
 * instances in this program before trying the lock file, and then commit the result through
 * setState(). Until that commit, the previous file, state and lock stay in force.
 */
#include "documentlock.h"

#include "common/dialogs.h"
#include "text/filelock.h"

#include <QFileInfo>

namespace {

// The locks of this program: a second window on a file that one of them
// holds is told so, rather than pointed at a lock file of its own program.
QList<const DocumentLock *> &allLocks()
{
    static QList<const DocumentLock *> locks;
    return locks;
}

} // namespace

DocumentLock::DocumentLock(QObject *parent) : QObject(parent)
{
    allLocks().append(this);
}

DocumentLock::~DocumentLock()
{
    // Without this, take() in another window would follow a dangling pointer.
    allLocks().removeOne(this);
}

bool DocumentLock::isFor(const QString &file) const
{
    return !m_file.isEmpty() && sameFile(m_file, file);
}

DocumentLock *DocumentLock::of(const QObject *window)
{
    // Only a direct child counts, so a lock belonging to a nested widget is not returned for the
    // outer window.
    return window ? window->findChild<DocumentLock *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// Changes no member: on Taken the caller receives the new lock through lock, and on the other
// outcomes *lock is left as it was.
DocumentLock::Outcome DocumentLock::take(const QString &file, std::unique_ptr<FileLock> *lock, QString *error) const
{
    for (const DocumentLock *other : allLocks()) {
        // Instances in ReadOnly or WithoutLock hold no lock, so they don't block this one.
        if (other != this && other->m_state == State::Locked && other->isFor(file)) {
            *error = QStringLiteral("файл уже открыт в другом окне этой программы");
            return Outcome::HeldByOther;
        }
    }
    auto candidate = std::make_unique<FileLock>(file);
    if (candidate->tryLock(0, error)) {
        *lock = std::move(candidate);
        return Outcome::Taken;
    }
    // A holder that can be named is another program; no holder means the
    // lock file could not be made at all.
    if (!FileLock::holderDescription(candidate->lockFilePath()).isEmpty())
        return Outcome::HeldByOther;
    return Outcome::Impossible;
}

bool DocumentLock::sameFile(const QString &a, const QString &b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    // canonicalFilePath() resolves links but is empty for a missing file, so two different missing
    // files would compare equal without this check.
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return first.absoluteFilePath() == second.absoluteFilePath();
}

bool DocumentLock::open(QWidget *dialogParent, const QString &file)
{
    std::unique_ptr<FileLock> lock;
    QString error;
    switch (take(file, &lock, &error)) {
    case Outcome::Taken:
        setState(State::Locked, file, std::move(lock));
        return true;
    case Outcome::Impossible:
        setState(State::WithoutLock, file, nullptr);
        return true;
    case Outcome::HeldByOther:
        break;
    }
    const QString question = QStringLiteral("%1: %2.\n\nОткрыть только для чтения?").arg(file, error);
    // Declining returns before setState(), so whatever was held before is kept.
    if (!Dialogs::askOpenReadOnly(dialogParent, question))
        return false;
    setState(State::ReadOnly, file, nullptr);
    return true;
}

bool DocumentLock::saveTo(QWidget *dialogParent, const QString &target, const std::function<bool()> &write)
{
    // The current file needs no second take(): its lock, if there is one, is already held here.
    if (!m_file.isEmpty() && sameFile(target, m_file)) {
        if (m_state == State::ReadOnly) {
            Dialogs::error(dialogParent, QStringLiteral("%1: файл открыт только для чтения, его держит другая "
                                                        "программа. Сохраните под другим именем.")
                                                 .arg(target));
            return false;
        }
        return write();
    }
    std::unique_ptr<FileLock> lock;
    QString error;
    const Outcome outcome = take(target, &lock, &error);
    if (outcome == Outcome::HeldByOther) {
        Dialogs::error(dialogParent, QStringLiteral("%1: %2").arg(target, error));
        return false;
    }
    // Write while both locks are held; the old one is dropped only in setState(), after success.
    if (!write())
        return false; // the new lock goes, the old one stays
    setState(outcome == Outcome::Taken ? State::Locked : State::WithoutLock, target, std::move(lock));
    return true;
}

void DocumentLock::release()
{
    setState(State::NoFile, QString(), nullptr);
}

void DocumentLock::setState(State state, const QString &file, std::unique_ptr<FileLock> lock)
{
    // Moving from one locked file to another is Locked to Locked, so no signal is emitted even
    // though m_file changes.
    const bool changed = state != m_state;
    // Replacing the pointer destroys the previous lock. All three members are set before the
    // signal, so a slot calling notice() sees the new state.
    m_lock = std::move(lock);
    m_file = file;
    m_state = state;
    if (changed)
        emit stateChanged();
}

QString DocumentLock::notice() const
{
    switch (m_state) {
    case State::ReadOnly:
        return QStringLiteral("Только для чтения: файл открыт другой программой");
    case State::WithoutLock:
        return QStringLiteral("Без блокировки: в папке файла нельзя создать файл блокировки");
    case State::NoFile:
    case State::Locked:
        break;
    }
    return QString();
}
