#include "core/text/backupfile.h"

#include "core/text/fileidentity.h"
#include "core/text/filenamelength.h"
#include "core/text/inputfile.h"
#include "core/text/outputpath.h"
#include "core/text/savecommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

namespace BackupFile {

namespace {

QString failure(const QString &backup, const QString &reason)
{
    return QStringLiteral("%1: не удаётся сохранить резервную копию: %2").arg(backup, reason);
}

// Writes bytes to a temporary file beside backup and leaves it there.
// Returns its name, or empty with *reason set.
QString writeTemporary(const QString &backup, const QByteArray &bytes, QFileDevice::Permissions permissions,
                       QString *reason)
{
    QTemporaryFile temporary(backup + QStringLiteral(".XXXXXX"));
    if (!temporary.open()) {
        *reason = temporary.errorString();
        return QString();
    }
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = temporary.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            *reason = temporary.errorString();
            return QString();
        }
        done += written;
    }
    if (!temporary.flush()) {
        *reason = temporary.errorString();
        return QString();
    }
    *reason = syncToDisk(temporary);
    if (!reason->isEmpty())
        return QString();
    // A backup may be read by whoever may read the file.
    temporary.setPermissions(permissions);
    temporary.setAutoRemove(false);
    return temporary.fileName();
}

// Writes bytes to a temporary file beside backup and renames it to backup:
// the rename replaces whatever entry stands there, a link included, and
// writes into nothing it might point to. Returns the reason of a failure.
QString replaceAtomically(const QString &backup, const QByteArray &bytes, QFileDevice::Permissions permissions)
{
    // The temporary file is renamed only once its object is gone:
    // QTemporaryFile::close() keeps the handle open, and Windows renames no
    // open file.
    QString reason;
    const QString temporary = writeTemporary(backup, bytes, permissions, &reason);
    if (temporary.isEmpty())
        return reason;
    std::error_code ec;
    std::filesystem::rename(FileIdentity::toPath(temporary), FileIdentity::toPath(backup), ec);
    if (ec) {
        QFile::remove(temporary);
        return QString::fromLocal8Bit(ec.message().c_str());
    }
    return QString();
}

} // namespace

QString pathFor(const QString &file)
{
    return file + QStringLiteral(".bak");
}

bool check(const QString &file, const QStringList &inputs, QString *error)
{
    const QFileInfo info(file);
    if (!info.exists() || !info.isFile())
        return true;
    const QString backup = pathFor(file);
    int limit = 0;
    if (!FileNameLength::fits(backup, FileNameLength::kTemporarySuffixBytes, &limit)) {
        *error = failure(backup,
                         QStringLiteral("имя файла длиннее %1 байт (рядом создаётся временный файл "
                                        "с именем на %2 байт длиннее)")
                                 .arg(limit - FileNameLength::kTemporarySuffixBytes)
                                 .arg(FileNameLength::kTemporarySuffixBytes));
        return false;
    }
    QString refusal;
    if (!checkOutputPath(backup, QStringList(inputs) << file, &refusal)) {
        *error = failure(backup, refusal.mid(backup.size() + 2));
        return false;
    }
    return true;
}

bool keep(const QString &file, const QStringList &inputs, QString *error)
{
    const QFileInfo info(file);
    if (!info.exists() || !info.isFile())
        return true;
    if (!check(file, inputs, error))
        return false;
    const QString backup = pathFor(file);
    QByteArray bytes;
    InputFile::Failure readFailure;
    if (!InputFile::read(file, &bytes, &readFailure)) {
        *error = failure(backup, readFailure.reason);
        return false;
    }
    const QString reason = replaceAtomically(backup, bytes, info.permissions());
    if (!reason.isEmpty()) {
        *error = failure(backup, reason);
        return false;
    }
    return true;
}

bool keep(const QString &file, QString *error)
{
    return keep(file, QStringList(), error);
}

bool writeKeeping(const QString &file, bool keepBackup, const QStringList &inputs, const Writer &write, QString *error)
{
    return (!keepBackup || keep(file, inputs, error)) && write(error);
}

bool writeKeeping(const QString &file, bool keepBackup, const Writer &write, QString *error)
{
    return writeKeeping(file, keepBackup, QStringList(), write, error);
}

} // namespace BackupFile
