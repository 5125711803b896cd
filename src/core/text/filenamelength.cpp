/*
 * Measures the last part of a path, plus any suffix to come, against the longest name its folder
 * allows, so that a name too long can be reported before a file is created.
 */
#include "core/text/filenamelength.h"

#include "core/text/savecommit.h"

#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace FileNameLength {

namespace {

constexpr int kCommonLimit = 255;

int nameLimitOf(const QString &folder)
{
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
    return kCommonLimit;
#else
    // The result is -1 on an error, such as a missing folder, and also when there is no fixed
    // limit; both fall back to the common value.
    const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return limit > 0 ? int(limit) : kCommonLimit;
#endif
}

int nameLength(const QString &name)
{
#ifdef Q_OS_WIN
    return int(name.size()); // UTF-16 units
#else
    // Bytes count here, not letters: in UTF-8, 130 Cyrillic letters take 260 bytes and exceed a
    // limit of 255.
    return int(QFile::encodeName(name).size());
#endif
}

} // namespace

// *limit is set on success too. With a limit of 255 and extraBytes of 10, a name of 245 fits and
// one of 246 does not.
bool fits(const QString &path, int extraBytes, int *limit)
{
    const QFileInfo info(path);
    *limit = nameLimitOf(info.absolutePath());
    return nameLength(info.fileName()) + extraBytes <= *limit;
}

bool checkWritable(const QString &path, QString *error)
{
    int limit = 0;
    if (fits(path, kTemporarySuffixBytes, &limit))
        return true;
    *error = writeErrorMessage(path,
                               QStringLiteral("имя файла длиннее %1 байт: рядом с файлом не создать "
                                              "временный файл для надёжной записи (имя на %2 байт "
                                              "длиннее, а файловая система допускает не больше %3)")
                                       .arg(limit - kTemporarySuffixBytes)
                                       .arg(kTemporarySuffixBytes)
                                       .arg(limit));
    return false;
}

} // namespace FileNameLength
