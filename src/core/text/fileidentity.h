#pragma once

#include <QString>

#include <filesystem>

// What a name given as a file stands for on disk, asked before the program
// takes a lock beside it or reads it.
namespace FileIdentity {

// name as the standard library's path: UTF-16 on Windows, the local
// encoding of file names elsewhere.
std::filesystem::path toPath(const QString &name);

// Whether a and b name the same file however they are spelt (relative or
// absolute, "./", links). Names of files that do not exist are the same only
// when their absolute paths are equal.
bool isSameFile(const QString &a, const QString &b);

// One text for each file, however it is named: the canonical path (links
// followed, "./" and ".." gone) of a file that exists, else its cleaned
// absolute path; case-folded on Windows, whose file names ignore case.
// Names with equal keys reach one file.
QString key(const QString &name);

// Why path cannot be opened as an input: "FILE: не удаётся открыть файл: это
// не обычный файл" for a folder, device, pipe or socket (a device would be
// read without end, a pipe would block, and a lock file would land beside
// it, in /dev). Empty when path is a regular file (a link to one counts) or
// does not exist: callers report a missing file their own way.
QString notRegularFileProblem(const QString &path);

} // namespace FileIdentity
