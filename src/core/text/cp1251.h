#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Code page 1251 by table: the files of the controller tools are large and
// plain, and a table gives an exact answer to "does this character fit"
// (Qt's codec quietly substitutes what it cannot map).
namespace Cp1251 {

// Bytes the code page does not define decode to U+FFFD.
QString decode(const QByteArray &bytes);

// The offset of the first byte that the code page does not define (0x98),
// or -1.
qsizetype firstUndefinedByte(const QByteArray &bytes);

// Appends the bytes of text to *out. Returns the index of the first
// character that has no place in the code page, or -1 when all fit; on a
// failure *out is left with what was appended before that character.
int appendEncoded(QStringView text, QByteArray *out);

} // namespace Cp1251
