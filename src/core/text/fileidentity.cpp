/*
 * Resolves names through the file system, so that spelling and links do not matter, and turns to
 * absolute paths where two names or a key cannot be resolved that way.
 */
#include "core/text/fileidentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace FileIdentity {

std::filesystem::path toPath(const QString &name)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(name.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(name).toStdString());
#endif
}

bool isSameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (a == b)
        return true;
    std::error_code ec;
    // Two hard links to one file count as the same here. When neither name exists this sets ec,
    // and the absolute paths decide below.
    const bool same = std::filesystem::equivalent(toPath(a), toPath(b), ec);
    if (!ec)
        return same;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

QString key(const QString &name)
{
    const QFileInfo info(name);
    QString path = info.canonicalFilePath();
    // Empty for a missing file, and for a link whose target is gone.
    if (path.isEmpty())
        path = QDir::cleanPath(info.absoluteFilePath());
#ifdef Q_OS_WIN
    path = path.toCaseFolded();
#endif
    return path;
}

QString notRegularFileProblem(const QString &path)
{
    std::error_code ec;
    // status() follows links: a link to a device is refused below, while a link to nothing counts
    // as not found and passes.
    const std::filesystem::file_status status = std::filesystem::status(toPath(path), ec);
    if (status.type() == std::filesystem::file_type::not_found || status.type() == std::filesystem::file_type::regular)
        return QString();
    if (status.type() == std::filesystem::file_type::none)
        return QStringLiteral("%1: не удаётся открыть файл: %2")
                .arg(path, QString::fromLocal8Bit(ec.message().c_str()));
    return QStringLiteral("%1: не удаётся открыть файл: это не обычный файл").arg(path);
}

} // namespace FileIdentity
