#include "backupfile.h"

#include "savecommit.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace BackupFile {

QString pathFor(const QString &file)
{
    return file + QStringLiteral(".bak");
}

bool keep(const QString &file, QString *error)
{
    const QFileInfo info(file);
    if (!info.exists() || !info.isFile())
        return true;
    const QString backup = pathFor(file);
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: не удаётся сохранить резервную копию: %2").arg(backup, source.errorString());
        return false;
    }
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError) {
        *error = QStringLiteral("%1: не удаётся сохранить резервную копию: %2").arg(backup, source.errorString());
        return false;
    }
    QSaveFile target(backup);
    if (!target.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("%1: не удаётся сохранить резервную копию: %2").arg(backup, target.errorString());
        return false;
    }
    return writeAllToSaveFile(target, bytes, error) && commitSaveFile(target, error);
}

} // namespace BackupFile
