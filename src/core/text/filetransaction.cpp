/*
 * Replaces several files together and lets a later process end a replacement that was cut short.
 * begin() takes the journal's lock, add() fills m_entries, and commit() works through them while
 * rewriting the journal as preparing, replacing and replaced. undo() reverses a failed commit()
 * from m_entries, whereas the static recover() has only the journal and the .new~ and .old~ files
 * beside each target to go by. On both paths the journal is removed last, since it is what leads
 * recover() to the remaining work.
 */
#include "core/text/filetransaction.h"

#include "core/text/backupfile.h"
#include "core/text/fileidentity.h"
#include "core/text/filelock.h"
#include "core/text/filenamelength.h"
#include "core/text/inputfile.h"
#include "core/text/savecommit.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>
#include <system_error>

namespace {

// One fault serves every transaction in the process. The default step 0 never matches, because
// step() counts up before it compares.
FileTransaction::Fault g_fault;

// How far a run got, as its journal says.
const char kPreparing[] = "preparing"; // writing the temporaries: no file replaced yet
const char kReplacing[] = "replacing"; // every temporary is whole: renaming them
const char kReplaced[] = "replaced";   // every file has its new content

QByteArray digestOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The digest of path's content, or empty when it cannot be read.
QByteArray fileDigest(const QString &path)
{
    QByteArray bytes;
    InputFile::Failure failure;
    // commit() records digests of 64 hex digits, so the empty result of a missing or unreadable
    // file matches none of them, and recover() then renames nothing over that file.
    return InputFile::read(path, &bytes, &failure) ? digestOf(bytes) : QByteArray();
}

bool exists(const QString &path)
{
    // symlink_status() looks at a link itself, so a dangling link counts as there. So does a path
    // whose state cannot be read: its type is then none, not not_found.
    std::error_code ec;
    return std::filesystem::symlink_status(FileIdentity::toPath(path), ec).type()
            != std::filesystem::file_type::not_found;
}

// Renames from over to, replacing what stands there (a link itself, never
// what it points to). Returns the reason of a failure.
QString renameOver(const QString &from, const QString &to)
{
    std::error_code ec;
    std::filesystem::rename(FileIdentity::toPath(from), FileIdentity::toPath(to), ec);
    return ec ? QString::fromLocal8Bit(ec.message().c_str()) : QString();
}

// Removes path (a file, or a link itself) when it is there. Returns the
// reason of a failure.
QString removeIfThere(const QString &path)
{
    std::error_code ec;
    std::filesystem::remove(FileIdentity::toPath(path), ec);
    return ec ? QString::fromLocal8Bit(ec.message().c_str()) : QString();
}

QString renameMessage(const QString &from, const QString &to, const QString &reason)
{
    return QStringLiteral("%1: не удаётся переименовать в %2: %3").arg(from, to, reason);
}

// Writes bytes to path whole and synced, with permissions, after removing
// whatever stood there (so that a link there is not followed).
bool writeWhole(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions, QString *error)
{
    if (const QString reason = removeIfThere(path); !reason.isEmpty()) {
        *error = writeErrorMessage(path, reason);
        return false;
    }
    if (!saveBytes(path, bytes, error))
        return false;
    // A temporary keeps its permissions when it is renamed over the file, so they are set here to
    // match the original's.
    QFile::setPermissions(path, permissions);
    return true;
}

struct Journal
{
    QString state;
    bool keepBackups = false;
    struct File
    {
        QString path;
        QByteArray oldDigest;
        QByteArray newDigest;
    };
    QVector<File> files;
};

bool readJournal(const QString &path, Journal *journal, QString *error)
{
    QByteArray bytes;
    if (!InputFile::read(path, &bytes, error))
        return false;
    QJsonParseError parseError;
    const QJsonObject root = QJsonDocument::fromJson(bytes, &parseError).object();
    journal->state = root.value(QStringLiteral("state")).toString();
    journal->keepBackups = root.value(QStringLiteral("backups")).toBool();
    for (const QJsonValue &value : root.value(QStringLiteral("files")).toArray()) {
        const QJsonObject file = value.toObject();
        journal->files.append({ file.value(QStringLiteral("file")).toString(),
                                file.value(QStringLiteral("old")).toString().toLatin1(),
                                file.value(QStringLiteral("new")).toString().toLatin1() });
    }
    // Missing keys have become empty values above, so the state is checked as well as the syntax:
    // only the three known words let recover() act on the list.
    if (parseError.error != QJsonParseError::NoError
        || (journal->state != QLatin1String(kPreparing) && journal->state != QLatin1String(kReplacing)
            && journal->state != QLatin1String(kReplaced))) {
        *error = QStringLiteral("%1: журнал повреждён, файлы не тронуты").arg(path);
        return false;
    }
    return true;
}

} // namespace

FileTransaction::FileTransaction(const QString &journalPath)
    : m_journalPath(journalPath)
{
}

// Defined here, where FileLock is complete: the header only declares it, and unique_ptr needs the
// whole type to delete it.
FileTransaction::~FileTransaction() = default;

QString FileTransaction::newPathFor(const QString &file)
{
    return file + QStringLiteral(".new~");
}

QString FileTransaction::oldPathFor(const QString &file)
{
    return file + QStringLiteral(".old~");
}

void FileTransaction::setFault(Fault fault)
{
    g_fault = fault;
}

bool FileTransaction::begin(QString *error)
{
    m_lock = std::make_unique<FileLock>(m_journalPath);
    if (!m_lock->tryLock(FileLock::kExportWaitMs, error))
        return false;
    // Looked at only under the lock: a run that held it until now has had the time to remove its
    // own journal, so one still here was left unfinished.
    if (exists(m_journalPath)) {
        *error = QStringLiteral("%1: остался журнал прерванной записи, которую не удалось завершить или отменить")
                         .arg(m_journalPath);
        return false;
    }
    return true;
}

bool FileTransaction::add(const QString &file, const QByteArray &content, QString *error)
{
    // Two entries for one file would share its .new~ and .old~ names and overwrite each other's
    // copies, so identities are compared, not spellings.
    const QString key = FileIdentity::key(file);
    for (const Entry &entry : m_entries) {
        if (entry.key == key) {
            *error = QStringLiteral("%1: тот же файл, что %2, записывается дважды").arg(file, entry.file);
            return false;
        }
    }
    // The temporaries must lie beside the real file. Beside a link, the rename would replace the
    // link itself and might cross to another disk.
    const QString canonical = QFileInfo(file).canonicalFilePath();
    if (canonical.isEmpty()) {
        *error = QStringLiteral("%1: файла нет").arg(file);
        return false;
    }
    // Both names are checked before anything is written. With a limit of 255 bytes, 5 for .new~
    // and 7 for the atomic write's suffix leave 243 for the file's own name.
    if (!FileNameLength::checkWritable(newPathFor(canonical), error)
        || !FileNameLength::checkWritable(oldPathFor(canonical), error))
        return false;
    m_entries.append({ canonical, key, content, QByteArray(), digestOf(content) });
    return true;
}

bool FileTransaction::step(QString *error)
{
    // Counts each operation before it is tried. With two files commit() takes 12 steps: 1 the
    // journal, 2 to 5 the copies, 6 the journal, 7 and 8 the renames, 9 the journal, 10 and 11 the
    // old copies, 12 the journal's removal.
    if (++m_steps != g_fault.step)
        return true;
    m_abandoned = g_fault.abandon;
    *error = QStringLiteral("сбой на шаге %1 (проверка)").arg(m_steps);
    return false;
}

bool FileTransaction::writeJournal(const char *state, QString *error)
{
    // A fault stops here before the save, so the journal on disk still tells the previous state.
    if (!step(error))
        return false;
    QJsonArray files;
    for (const Entry &entry : m_entries) {
        files.append(QJsonObject{ { QStringLiteral("file"), entry.file },
                                  { QStringLiteral("old"), QString::fromLatin1(entry.oldDigest) },
                                  { QStringLiteral("new"), QString::fromLatin1(entry.newDigest) } });
    }
    const QJsonObject root{ { QStringLiteral("state"), QString::fromLatin1(state) },
                            { QStringLiteral("backups"), m_keepBackups },
                            { QStringLiteral("files"), files } };
    return saveBytes(m_journalPath, QJsonDocument(root).toJson(), error);
}

bool FileTransaction::undo(int replaced, QString *error)
{
    // Files are replaced in list order, so the first ones are those with new content. Their .old~
    // copies move back before any copy is deleted; if one cannot, the others are still there for
    // recover().
    for (int i = 0; i < replaced; ++i) {
        const QString &file = m_entries.at(i).file;
        if (const QString reason = renameOver(oldPathFor(file), file); !reason.isEmpty()) {
            // The journal stays: the next recover() puts the rest back.
            *error += QStringLiteral("\n") + renameMessage(oldPathFor(file), file, reason);
            return false;
        }
    }
    for (const Entry &entry : m_entries) {
        removeIfThere(newPathFor(entry.file));
        removeIfThere(oldPathFor(entry.file));
    }
    removeIfThere(m_journalPath);
    return true;
}

bool FileTransaction::fail(int replaced, QString *error)
{
    // An abandoned run leaves everything as a killed one would.
    if (!m_abandoned)
        undo(replaced, error);
    return false;
}

bool FileTransaction::commit(bool keepBackups, QString *error)
{
    m_steps = 0;
    m_replaced = false;
    m_keepBackups = keepBackups;
    // The .old~ copies are written from these same bytes, not from a second read, so that each
    // matches its recorded digest. recover() puts back only a copy that does.
    QVector<QByteArray> olds;
    for (Entry &entry : m_entries) {
        QByteArray old;
        // Nothing is on disk yet, so a file that is missing, or larger than InputFile::kMaxSize,
        // ends the run with nothing to undo.
        if (!InputFile::read(entry.file, &old, error))
            return false;
        entry.oldDigest = digestOf(old);
        olds.append(old);
    }
    // The journal comes before the first temporary, so that a run killed while writing them leaves
    // a list to clean up by. If this save fails, there are no temporaries yet and removing the
    // journal is enough.
    if (!writeJournal(kPreparing, error)) {
        if (!m_abandoned)
            removeIfThere(m_journalPath);
        return false;
    }
    for (int i = 0; i < m_entries.size(); ++i) {
        const Entry &entry = m_entries.at(i);
        const QFileDevice::Permissions permissions = QFileInfo(entry.file).permissions();
        if (!step(error) || !writeWhole(oldPathFor(entry.file), olds.at(i), permissions, error) || !step(error)
            || !writeWhole(newPathFor(entry.file), entry.content, permissions, error))
            return fail(0, error);
    }
    olds.clear();
    if (!writeJournal(kReplacing, error))
        return fail(0, error);
    for (int i = 0; i < m_entries.size(); ++i) {
        const QString &file = m_entries.at(i).file;
        if (!step(error))
            return fail(i, error);
        // When i is 2, entries 0 and 1 are already new, so fail() puts back those two and only
        // deletes the temporaries of the rest.
        if (const QString reason = renameOver(newPathFor(file), file); !reason.isEmpty()) {
            *error = renameMessage(newPathFor(file), file, reason);
            return fail(i, error);
        }
    }
    // The turning point: before this state is saved recover() goes back, after it forward. A
    // failed save therefore still undoes all the files.
    if (!writeJournal(kReplaced, error))
        return fail(m_entries.size(), error);
    // Every file is new from here on: what fails now is left for recover().
    m_replaced = true;
    for (const Entry &entry : m_entries) {
        const QString old = oldPathFor(entry.file);
        const QString target = keepBackups ? BackupFile::pathFor(entry.file) : QString();
        if (!step(error))
            return false;
        if (const QString reason = keepBackups ? renameOver(old, target) : removeIfThere(old); !reason.isEmpty()) {
            *error = keepBackups ? renameMessage(old, target, reason) : writeErrorMessage(old, reason);
            return false;
        }
    }
    if (!step(error))
        return false;
    if (const QString reason = removeIfThere(m_journalPath); !reason.isEmpty()) {
        *error = writeErrorMessage(m_journalPath, reason);
        return false;
    }
    return true;
}

FileTransaction::Recovery FileTransaction::recover(const QString &journalPath, QStringList *files, QString *error)
{
    // The first look needs no lock, so that no lock file is created where there is no journal.
    if (!exists(journalPath))
        return Recovery::Nothing;
    const QString journalLockPath = FileLock::lockFilePathFor(journalPath);
    if (!FileLock::checkLockFile(journalLockPath, error))
        return Recovery::Failed;
    QLockFile journalLock(journalLockPath);
    // Zero turns off expiry by age, so a long commit() keeps its lock. QLockFile still takes over
    // the lock of a process that has died on this machine, which lets the next run recover after a
    // kill.
    journalLock.setStaleLockTime(0);
    if (!journalLock.tryLock(0)) {
        if (journalLock.error() == QLockFile::LockFailedError)
            return Recovery::Busy;
        *error = QStringLiteral("%1: не удаётся создать файл блокировки").arg(journalLock.fileName());
        return Recovery::Failed;
    }
    if (!exists(journalPath)) // ended by its own run meanwhile
        return Recovery::Nothing;
    Journal journal;
    if (!readJournal(journalPath, &journal, error))
        return Recovery::Failed;
    // All the files are locked before the first is changed, and stay locked until return. If one
    // lock is refused, the files and the journal are as they were, and recover() can be called
    // again.
    std::vector<std::unique_ptr<FileLock>> locks;
    for (const Journal::File &file : journal.files) {
        files->append(file.path);
        locks.push_back(std::make_unique<FileLock>(file.path));
        if (!locks.back()->tryLock(FileLock::kExportWaitMs, error))
            return Recovery::Failed;
    }
    // The states preparing and replacing are handled alike: the digests, not the state, tell which
    // files had been renamed.
    const bool finish = journal.state == QLatin1String(kReplaced);
    for (const Journal::File &file : journal.files) {
        const QString old = oldPathFor(file.path);
        if (finish) {
            // An earlier clean-up may have handled this file already. If it stopped after the
            // first of two files, only the second still has its .old~.
            if (exists(old)) {
                const QString target = BackupFile::pathFor(file.path);
                if (const QString reason = journal.keepBackups ? renameOver(old, target) : removeIfThere(old);
                    !reason.isEmpty()) {
                    *error = journal.keepBackups ? renameMessage(old, target, reason) : writeErrorMessage(old, reason);
                    return Recovery::Failed;
                }
            }
        } else if (fileDigest(file.path) == file.newDigest && fileDigest(old) == file.oldDigest) {
            // Replaced before the run stopped: the old content goes back. A
            // file that is neither old nor new was changed since, and stays.
            if (const QString reason = renameOver(old, file.path); !reason.isEmpty()) {
                *error = renameMessage(old, file.path, reason);
                return Recovery::Failed;
            }
        }
    }
    for (const Journal::File &file : journal.files) {
        removeIfThere(newPathFor(file.path));
        removeIfThere(oldPathFor(file.path));
    }
    if (const QString reason = removeIfThere(journalPath); !reason.isEmpty()) {
        *error = writeErrorMessage(journalPath, reason);
        return Recovery::Failed;
    }
    return finish ? Recovery::Finished : Recovery::Undone;
}
