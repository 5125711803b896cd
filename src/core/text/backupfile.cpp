#include "backupfile.h"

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
    QSaveFile target(backup);
    if (!target.open(QIODevice::WriteOnly) || target.write(bytes) != bytes.size() || !target.commit()) {
        *error = QStringLiteral("%1: не удаётся сохранить резервную копию: %2").arg(backup, target.errorString());
        return false;
    }
    return true;
}

} // namespace BackupFile
