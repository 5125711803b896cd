#pragma once

#include "core/board/boardlibrary.h"
#include "core/text/linefile.h"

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

// PL1: X1 input (bit, bit, +24V, information pin), X2 output (bit, Общ.
// станка, bit); the board type of the small signal table fixtures.
inline BoardLibrary pl1Library()
{
    BoardLibrary library;
    QString error;
    BoardLibrary::parse({ "1", "PL1", "16;0", "8;2", "2", "4 X1", "input", "0~0;0~1;556~0;558~0;", "3 X2", "output",
                          "0~0;555~0;0~1;" },
                        "pl1.pl", &library, &error);
    return library;
}

} // namespace TestFiles
