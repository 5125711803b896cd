#pragma once

#include <QString>

// The names of new, unsaved documents: "NONAME" + n + ".st".
namespace DocumentNames {

inline const QString kUnnamedPrefix = QStringLiteral("NONAME");

// The name of the n-th new document.
inline QString unnamed(int n)
{
    return kUnnamedPrefix + QString::number(n) + QStringLiteral(".st");
}

// Whether a document's file name calls for the save dialog: empty, or one
// of the "NONAME" names.
inline bool needsFileName(const QString &fileName)
{
    return fileName.isEmpty() || fileName.contains(kUnnamedPrefix);
}

// Whether opening a file of this name reads it: a "NONAME" name never is.
inline bool isReadOnOpen(const QString &fileName)
{
    return !fileName.startsWith(kUnnamedPrefix);
}

} // namespace DocumentNames
