/*
 * Routes every failure of a QSaveFile through writeErrorMessage, and leaves syncing and replacing
 * the target to commitSaveFile, so callers should end with commitOutput rather than a bare
 * commit().
 */
#include "core/text/outputsavefile.h"

#include "core/text/savecommit.h"

bool OutputSaveFile::openFor(QIODevice::OpenMode mode, QString *error)
{
    if (open(mode))
        return true;
    *error = failure(errorString());
    return false;
}

QString OutputSaveFile::failure(const QString &reason) const
{
    return writeErrorMessage(fileName(), reason);
}

bool OutputSaveFile::discard(const QString &reason, QString *error)
{
    *error = failure(reason);
    cancelWriting();
    return false;
}

bool OutputSaveFile::commitOutput(QString *error)
{
    return commitSaveFile(*this, error);
}
