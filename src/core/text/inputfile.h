#pragma once

#include <QByteArray>
#include <QString>

// The whole content of a file that a command reads. Only a regular file is
// read: a device or a pipe would be read without end or block the program.
// And no more than kMaxSize bytes are taken: the largest real file of the
// controller tools is far below it, and a file beyond it would only use up
// the memory.
namespace InputFile {

constexpr qint64 kMaxSize = 64 * 1024 * 1024;

// Why a read failed, for readers that word their own messages.
struct Failure
{
    enum Stage {
        Open, // not found, a folder, no regular file, no permission
        Read, // an I/O error, or more than kMaxSize bytes
    };
    Stage stage = Open;
    QString reason; // what went wrong, without the file's name
};

// Reads path into *bytes. On failure returns false with *failure set and
// *bytes untouched.
bool read(const QString &path, QByteArray *bytes, Failure *failure);

// The same with *error a whole message naming the file:
// "FILE: не удаётся открыть файл: ..." or "FILE: не удаётся прочитать файл: ...".
bool read(const QString &path, QByteArray *bytes, QString *error);

} // namespace InputFile
