#pragma once

#include <QString>

// File systems limit the length of one name (255 bytes on most). The
// program puts files of longer names beside the ones it writes: the
// temporary file of an atomic write (the name and ".XXXXXX"), FILE.lock and
// FILE.bak. A name that leaves no room for them is told by name up front,
// since the system's own failure would only say "Unknown error".
namespace FileNameLength {

// The bytes an atomic write adds to a name for its temporary file.
constexpr int kTemporarySuffixBytes = 7;

// Whether the last part of path, with extraBytes more, fits the file
// system that holds it. On false, *limit is the longest name allowed there.
bool fits(const QString &path, int extraBytes, int *limit);

// Returns false with *error ("FILE: не удаётся записать файл: ...") when
// path cannot be written atomically for its name's length.
bool checkWritable(const QString &path, QString *error);

} // namespace FileNameLength
