/*
 * Turns raw fuzzer bytes into text lines or two byte blocks and keeps scratch files in one
 * temporary folder. A folder or write failure ends in the same abort as a broken invariant, so it
 * can't pass for a clean run.
 */
#include "fuzzsupport.h"

#include "core/text/linefile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace FuzzSupport {

void splitAtNul(const QByteArray &input, QByteArray *first, QByteArray *second)
{
    // Only the first NUL separates: "a\0b\0c" gives "a" and "b\0c".
    const qsizetype at = input.indexOf('\0');
    *first = at < 0 ? input : input.left(at);
    *second = at < 0 ? QByteArray() : input.mid(at + 1);
}

QStringList lines(const QByteArray &input)
{
    return LineFile::splitLines(LineFile::decode(input));
}

QString scratchPath(const QString &name)
{
    // Shared by all calls, so a name used again gives the same path.
    static QTemporaryDir folder;
    if (!folder.isValid())
        fail("scratch folder", folder.errorString());
    return folder.filePath(name);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail("scratch file written", path + QStringLiteral(": ") + file.errorString());
}

void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "\n*** broken invariant: %s\n", what);
    if (!detail.isEmpty())
        std::fprintf(stderr, "%s\n", detail.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

} // namespace FuzzSupport
