#pragma once

#include "../testfiles.h"
#include "common/qtprint.h"
#include "core/board/boardlibrary.h"
#include "core/doc/signaltable.h"

#include <QString>

#include <memory>
#include <ostream>

// The fixtures of the driver and bit table tests live in tests/data/btb.
namespace BtbTestData {

inline QString path(const char *name)
{
    return TestFiles::dataPath("btb/") + QString::fromUtf8(name);
}

inline const BoardLibrary &library()
{
    static const BoardLibrary loaded = [] {
        BoardLibrary result;
        QString error;
        BoardLibrary::load(path("boards.pl"), &result, &error);
        return result;
    }();
    return loaded;
}

// A document of a board of boards.pl at a base address, with the
// signals (and comments) of its first pins.
inline std::unique_ptr<SignalTable> document(const char *board, int baseAddress, const QStringList &signalTexts = {},
                                             const QStringList &comments = {})
{
    auto table = std::make_unique<SignalTable>();
    table->buildFromBoard(library().findBoard(QString::fromLatin1(board)));
    table->setBaseAddress(baseAddress);
    for (int row = 0; row < signalTexts.size(); ++row)
        table->setSignal(0, row, signalTexts.at(row));
    for (int row = 0; row < comments.size(); ++row)
        table->setComment(0, row, comments.at(row));
    return table;
}

inline QByteArray cp1251Lines(const QStringList &lines)
{
    QByteArray bytes;
    LineFile::encodeLines(lines, &bytes, nullptr);
    return bytes;
}

} // namespace BtbTestData
