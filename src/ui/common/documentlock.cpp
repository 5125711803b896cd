#include "ui/common/documentlock.h"

#include "core/text/fileidentity.h"
#include "core/text/filelock.h"
#include "ui/common/dialogs.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QSysInfo>

namespace {

// The locks of this program: a second window on a file that one of them
// holds is told so, rather than pointed at a lock file of its own program.
QList<const DocumentLock *> &allLocks()
{
    static QList<const DocumentLock *> locks;
    return locks;
}

bool isThisProgram(const QString &host, const QString &application)
{
    // Host names know no case, and QLockFile on Windows writes the
    // computer's name (%COMPUTERNAME%, in capitals) where QSysInfo gives the
    // host name in small letters.
    return host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0
            && application == QCoreApplication::applicationName();
}

} // namespace

DocumentLock::DocumentLock(QObject *parent)
    : QObject(parent)
{
    allLocks().append(this);
}

DocumentLock::~DocumentLock()
{
    allLocks().removeOne(this);
}

bool DocumentLock::isFor(const QString &file) const
{
    return !m_file.isEmpty() && FileIdentity::isSameFile(m_file, file);
}

DocumentLock::Outcome DocumentLock::take(const QString &file, std::unique_ptr<FileLock> *lock, QString *error,
                                         QString *holder) const
{
    for (const DocumentLock *other : allLocks()) {
        if (other != this && other->m_state == State::Locked && other->isFor(file)) {
            *error = QStringLiteral("файл уже открыт в другом окне этой программы");
            *holder = QStringLiteral("другое окно этой программы");
            return Outcome::HeldByOther;
        }
    }
    // A lock file that would block or never end when read: nothing of ours
    // may write the file, and the user is told which file is in the way.
    if (!FileLock::checkLockFile(FileLock::lockFilePathFor(file), error)) {
        *holder = QStringLiteral("файл блокировки %1, который не обычный файл").arg(FileLock::lockFilePathFor(file));
        return Outcome::HeldByOther;
    }
    auto candidate = std::make_unique<FileLock>(file);
    if (candidate->tryLock(0, error)) {
        *lock = std::move(candidate);
        return Outcome::Taken;
    }
    // A holder that can be named is another program; no holder means the
    // lock file could not be made at all.
    const QString lockFile = candidate->lockFilePath();
    const QString description = FileLock::holderDescription(lockFile);
    if (description.isEmpty())
        return Outcome::Impossible;
    *holder = description;
    // The user's own program, started twice (or still closing), is not
    // "another program" to him.
    qint64 pid = 0;
    QString host;
    QString application;
    if (QLockFile(lockFile).getLockInfo(&pid, &host, &application) && isThisProgram(host, application)) {
        *holder = QStringLiteral("другая копия этой программы, %1").arg(description);
        *error = QStringLiteral("Файл занят другой копией этой программы: %1. Если её уже нет, удалите файл "
                                "блокировки %2")
                         .arg(description, lockFile);
    }
    return Outcome::HeldByOther;
}

bool DocumentLock::open(QWidget *dialogParent, const QString &file)
{
    std::unique_ptr<FileLock> lock;
    QString error;
    QString holder;
    switch (take(file, &lock, &error, &holder)) {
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
    if (!Dialogs::askOpenReadOnly(dialogParent, question))
        return false;
    m_holder = holder;
    setState(State::ReadOnly, file, nullptr);
    return true;
}

bool DocumentLock::saveTo(QWidget *dialogParent, const QString &target, const std::function<bool()> &write)
{
    if (!m_file.isEmpty() && FileIdentity::isSameFile(target, m_file)) {
        if (m_state == State::ReadOnly) {
            Dialogs::error(dialogParent,
                           QStringLiteral("%1: файл открыт только для чтения, его держит %2. "
                                          "Сохраните под другим именем.")
                                   .arg(target, m_holder));
            return false;
        }
        return write();
    }
    std::unique_ptr<FileLock> lock;
    QString error;
    QString holder;
    const Outcome outcome = take(target, &lock, &error, &holder);
    if (outcome == Outcome::HeldByOther) {
        Dialogs::error(dialogParent, QStringLiteral("%1: %2").arg(target, error));
        return false;
    }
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
    const bool changed = state != m_state;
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
        return QStringLiteral("Только для чтения: файл держит %1").arg(m_holder);
    case State::WithoutLock:
        return QStringLiteral("Без блокировки: в папке файла нельзя создать файл блокировки");
    case State::NoFile:
    case State::Locked:
        break;
    }
    return QString();
}
