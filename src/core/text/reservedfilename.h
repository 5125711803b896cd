#pragma once

#include <QString>

// Names that Windows will not give to a file of the user's: device names
// (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, with any extension) stand
// for the device in every folder, and a trailing dot or blank is silently
// dropped, so the program would write somewhere else than it says. Elsewhere
// these are ordinary names.
namespace ReservedFileName {

// Why the last part of path is reserved on Windows ("имя «CON» занято
// устройством Windows"), or empty when it is not. The same answer on every
// platform.
QString reasonOnWindows(const QString &path);

// Returns false with *error ("FILE: не удаётся записать файл: ...") when
// path names a reserved file and the program runs on Windows.
bool checkWritable(const QString &path, QString *error);

} // namespace ReservedFileName
