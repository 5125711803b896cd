/*
 * Tests the last part of a path against the names Windows reserves. reasonOnWindows does this by
 * text alone, without touching the disk, and checkWritable turns its reason into an error only in
 * a Windows build.
 */
#include "core/text/reservedfilename.h"

#include "core/text/savecommit.h"

namespace ReservedFileName {

namespace {

QString lastPart(const QString &path)
{
    // Either separator counts. With neither, both searches give -1 and mid(0) returns the whole
    // path.
    const qsizetype slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

// Expects base in upper case, without extension or trailing blanks. The length test lets "COM10"
// pass, the digit range "COM0".
bool isDeviceName(const QString &base)
{
    for (const char *device : { "CON", "PRN", "AUX", "NUL" }) {
        if (base == QLatin1String(device))
            return true;
    }
    return base.size() == 4 && (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT")))
            && base.at(3) >= QLatin1Char('1') && base.at(3) <= QLatin1Char('9');
}

} // namespace

QString reasonOnWindows(const QString &path)
{
    const QString name = lastPart(path);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    if (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        return QStringLiteral("имя «%1» кончается точкой или пробелом, а Windows их отбрасывает").arg(name);
    // "nul.btb" and "Com1 .txt" are the device too: what counts is the part
    // before the first dot, blanks at its end left out.
    QString base = name.left(name.indexOf(QLatin1Char('.'))).toUpper();
    // A name without a dot arrives here whole, since left(-1) returns the full string.
    while (base.endsWith(QLatin1Char(' ')))
        base.chop(1);
    if (isDeviceName(base))
        return QStringLiteral("имя «%1» занято устройством Windows").arg(name);
    return QString();
}

bool checkWritable(const QString &path, QString *error)
{
#ifdef Q_OS_WIN
    const QString reason = reasonOnWindows(path);
    if (reason.isEmpty())
        return true;
    *error = writeErrorMessage(path, reason);
    return false;
#else
    Q_UNUSED(path);
    Q_UNUSED(error);
    return true;
#endif
}

} // namespace ReservedFileName
