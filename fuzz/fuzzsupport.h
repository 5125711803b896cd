#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

// Shared pieces of the fuzz targets: turning the fuzzer's bytes into the
// inputs of a reader, scratch files for the readers that only take a path,
// and the failure report that makes libFuzzer keep the input.
namespace FuzzSupport {

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Whether the input holds the one byte code page 1251 does not define.
inline bool hasUndefinedByte(const uint8_t *data, size_t size)
{
    return bytes(data, size).contains('\x98');
}

// The input cut at its first NUL byte, for targets that read two files or
// a file and a list of edits; *second is empty when there is no NUL.
void splitAtNul(const QByteArray &input, QByteArray *first, QByteArray *second);

// The input decoded from code page 1251 and cut into lines, as the readers
// see a file.
QStringList lines(const QByteArray &input);

// A file of the given name in a folder that lives as long as the process.
QString scratchPath(const QString &name);
// Writes bytes to path, replacing it; aborts when that fails.
void writeFile(const QString &path, const QByteArray &bytes);

// Reports a broken invariant and aborts, so that libFuzzer saves the input.
[[noreturn]] void fail(const char *what, const QString &detail = QString());

} // namespace FuzzSupport

#define FUZZ_CHECK(condition, detail)                                                                                  \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            FuzzSupport::fail(#condition, (detail));                                                                   \
    } while (false)
