/*
 * Derives the path of the recovery folder from a settings store and the path of a lock from a
 * session folder; both functions only build paths and create nothing on disk.
 */
#include "core/recovery/recoveryfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace RecoveryFolder {

namespace {

const QString kFolderName = QStringLiteral("recovery");

bool isPlainFileStore(const QSettings &store)
{
    if (store.format() == QSettings::IniFormat)
        return true;
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    return false;
#else
    // Elsewhere the native format is an INI file too.
    return true;
#endif
}

} // namespace

QString besideSettings(const QSettings &store)
{
    // absoluteDir() resolves a relative file name against the working directory: a store at
    // /home/u/app.ini gives /home/u/recovery.
    if (isPlainFileStore(store))
        return QFileInfo(store.fileName()).absoluteDir().filePath(kFolderName);
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(kFolderName);
}

QString lockFileOf(const QString &sessionFolder)
{
    return sessionFolder + QStringLiteral(".lock");
}

} // namespace RecoveryFolder
