#pragma once

#include "text/linefile.h"

#include <QFile>
#include <QString>
#include <QStringList>

// Small helpers shared by the core tests.
namespace TestFiles {

inline QByteArray cp1251(const QString &text)
{
    QByteArray bytes;
    LineFile::encode(text, &bytes);
    return bytes;
}

// Writes lines in code page 1251, each followed by CR LF.
inline void writeLines(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    LineFile::encodeLines(lines, &bytes, nullptr);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

inline QString dataPath(const char *name)
{
    return QStringLiteral(EZH_TEST_DATA "/") + QString::fromUtf8(name);
}

} // namespace TestFiles
