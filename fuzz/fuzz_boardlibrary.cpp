// Board library (.pl): what was read, written in the library format and
// read again, gives the same boards, and writing those gives the same lines.
// Every pin that carries a bit has the bit number byte * 8 + bit.

#include "boardcompare.h"
#include "fuzzsupport.h"

#include "core/board/boardlibrary.h"
#include "core/board/boardlibrarywriter.h"

namespace {

void checkBitNumbers(const BoardLibrary &library)
{
    for (const Board &board : library.boards()) {
        for (const Connector &connector : board.connectors) {
            for (const Pin &pin : connector.pins) {
                if (!pin.carriesBit())
                    continue;
                const qint64 expected = qint64(pin.byteNo) * 8 + pin.bitNo;
                FUZZ_CHECK(pin.bitNumber() == expected,
                           QStringLiteral("%1 %2: %3 * 8 + %4")
                                   .arg(board.name, connector.name, QString::number(pin.byteNo),
                                        QString::number(pin.bitNo)));
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The readers refuse a file holding a byte the code page does not
    // define; its text would not survive the trip back.
    if (FuzzSupport::hasUndefinedByte(data, size))
        return 0;
    const QStringList lines = FuzzSupport::lines(FuzzSupport::bytes(data, size));
    BoardLibrary library;
    QString error;
    if (!BoardLibrary::parse(lines, QStringLiteral("fuzz.pl"), &library, &error)) {
        FUZZ_CHECK(error.startsWith(QStringLiteral("fuzz.pl:")), error);
        FUZZ_CHECK(library.boardCount() == 0, error);
        return 0;
    }
    checkBitNumbers(library);

    const QStringList written = BoardLibraryWriter::compose(library.boards());
    BoardLibrary again;
    FUZZ_CHECK(BoardLibrary::parse(written, QStringLiteral("again.pl"), &again, &error),
               error + QStringLiteral("\n") + written.join(QLatin1Char('\n')));
    FUZZ_CHECK(again.boardCount() == library.boardCount(), QString());
    for (int i = 0; i < library.boardCount(); ++i) {
        const QString difference = BoardCompare::boards(library.boards().at(i), again.boards().at(i));
        FUZZ_CHECK(difference.isEmpty(), difference);
    }
    FUZZ_CHECK(BoardLibraryWriter::compose(again.boards()) == written, written.join(QLatin1Char('\n')));
    return 0;
}
