#pragma once

#include "core/board/board.h"

#include <QStringList>

// Writes board types in the board library format (.pl): the lines that
// BoardLibrary::parse reads back as the same boards. The fuzz targets write
// back what they read; the input generator describes its boards as values.
namespace BoardLibraryWriter {

// The lines of a library file that reads back as these boards. A connector
// gets a label line only when it is Paint or a label differs from its pin
// number.
QStringList compose(const QVector<Board> &boards);

// Writes compose(boards) to path atomically, in code page 1251 with CR LF
// line ends. False with *error naming the file.
bool write(const QString &path, const QVector<Board> &boards, QString *error);

} // namespace BoardLibraryWriter
