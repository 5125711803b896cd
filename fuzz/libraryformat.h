#pragma once

#include "board/board.h"

#include <QStringList>

// Writes board types back in the board library format (.pl), so that a
// library read from a file can be read again and compared. The core only
// reads libraries; this writer exists for the fuzz targets.
namespace LibraryFormat {

// The lines of a library file that reads back as these boards.
QStringList compose(const QVector<Board> &boards);

} // namespace LibraryFormat
