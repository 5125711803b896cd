#include "reservedfilename.h"

#include "savecommit.h"

#include <QRegularExpression>

namespace ReservedFileName {

namespace {

QString lastPart(const QString &path)
{
    const qsizetype slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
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
    static const QRegularExpression device(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9]) *(\\..*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (device.match(name).hasMatch())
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
