#pragma once

#include <QString>
#include <QStringList>

// Whether a command may write its result to output. It may not when output
// exists and is no regular file (a folder, a device, a pipe or a socket:
// replacing a device node or reading a pipe as the old content would
// destroy or hang), nor when output is the same file as one of the
// command's inputs, however spelt (links, "./", another case on Windows).
//
// Nor when its name leaves no room for the temporary file of an atomic
// write (FileNameLength::checkWritable), nor, on Windows, when its name is
// reserved there (ReservedFileName::checkWritable).
//
// Returns false with *error naming the path when the output is refused.
// Inputs that do not exist or are empty are ignored.
bool checkOutputPath(const QString &output, const QStringList &inputs, QString *error);
