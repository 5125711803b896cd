/*
 * Stores a document's texts as a content file with a JSON sidecar beside it, and turns such a pair
 * back into an entry or a table. The two files are tied together by name alone, through sidecarOf.
 * The content is what counts: fromContent makes do without a sidecar, while load reads the texts
 * from the content file and takes just the document's file name from the entry.
 */
#include "core/recovery/recoveryentry.h"

#include "core/doc/signaltable.h"
#include "core/doc/tablefiles.h"
#include "core/text/inputfile.h"
#include "core/text/linefile.h"
#include "core/text/savecommit.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// These keys are shared by save and fromContent; changing one makes that value unreadable in
// sidecars already on disk.
const QString kFileName = QStringLiteral("fileName");
const QString kTitle = QStringLiteral("title");
const QString kBoardName = QStringLiteral("boardName");
const QString kBaseAddress = QStringLiteral("baseAddress");
const QString kSavedAt = QStringLiteral("savedAt");

bool writeSidecar(const QString &path, const QJsonObject &sidecar, QString *error)
{
    return saveBytes(path, QJsonDocument(sidecar).toJson(), error);
}

// The reason for a failure is dropped, since the caller treats a missing and a damaged sidecar
// alike.
bool readSidecar(const QString &path, QJsonObject *sidecar)
{
    QByteArray bytes;
    QString error;
    if (!InputFile::read(path, &bytes, &error))
        return false;
    // Broken JSON yields a null document, which is no object, so this one test also covers parse
    // errors.
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return false;
    *sidecar = document.object();
    return true;
}

} // namespace

QString RecoveryEntry::displayName() const
{
    return fileName.isEmpty() ? title : fileName;
}

QString RecoveryEntry::sidecarOf(const QString &contentPath)
{
    // "x.st" gives "x.json"; a name without that exact lower-case ending keeps all of its text and
    // gets ".json" appended.
    QString path = contentPath;
    if (path.endsWith(QLatin1String(".st")))
        path.chop(3);
    return path + QStringLiteral(".json");
}

bool RecoveryEntry::save(const QString &contentPath, const SignalTable &table, const QString &title, QString *error)
{
    // If this fails, no sidecar is written. If the sidecar fails afterwards, the result is false
    // although the new content is already in place.
    if (!LineFile::writeLines(contentPath, SignalTableFile::compose(table), error))
        return false;
    const QJsonObject sidecar{
        { kFileName, table.fileName() },
        { kTitle, title },
        { kBoardName, table.boardName() },
        { kBaseAddress, table.baseAddress() },
        { kSavedAt, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs) },
    };
    return writeSidecar(sidecarOf(contentPath), sidecar, error);
}

RecoveryEntry RecoveryEntry::fromContent(const QString &contentPath)
{
    RecoveryEntry entry;
    entry.contentPath = contentPath;
    QJsonObject sidecar;
    if (readSidecar(sidecarOf(contentPath), &sidecar)) {
        entry.fileName = sidecar.value(kFileName).toString();
        entry.title = sidecar.value(kTitle).toString();
        entry.boardName = sidecar.value(kBoardName).toString();
        // A missing or non-numeric value becomes 0, and the texts above become empty.
        entry.baseAddress = sidecar.value(kBaseAddress).toInt();
        entry.savedAt = QDateTime::fromString(sidecar.value(kSavedAt).toString(), Qt::ISODateWithMs);
    }
    // Covers both a missing sidecar and a time that cannot be parsed. AbandonedSessions::claim
    // sorts by this time.
    if (!entry.savedAt.isValid())
        entry.savedAt = QFileInfo(contentPath).lastModified();
    return entry;
}

SignalTableFile::ReadStatus RecoveryEntry::load(const SignalTableFile::BoardResolver &resolveBoard, SignalTable *table,
                                                QString *message) const
{
    // Reading goes into a local table, so an early return leaves *table as it was.
    SignalTable copy;
    // The caller names the copy's file itself.
    QString placed;
    const auto status = TableFiles::read(contentPath, resolveBoard, &copy, &placed, message);
    if (status != SignalTableFile::ReadStatus::Ok)
        return status;
    // The copy stands in for the document's own file: saving it must go
    // there (until then its own file lacks these texts).
    copy.setFileName(fileName);
    table->adoptContent(copy);
    return status;
}
