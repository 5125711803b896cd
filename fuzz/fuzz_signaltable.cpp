// Signal table (.st), read against a board library: the input is the
// library, a NUL byte, then the signal table file. A table that was read is
// written, read again and must hold the same texts and structure, and
// writing it again gives the same lines. A failed read leaves the table
// as it was.

#include "boardcompare.h"
#include "fuzzsupport.h"

#include "core/board/boardlibrary.h"
#include "core/doc/signaltable.h"
#include "core/doc/signaltablefile.h"

namespace {

QString headerDifference(const SignalTable &a, const SignalTable &b)
{
    const auto header = [](const SignalTable &t) {
        QStringList fields{ t.boardName() };
        for (int value :
             { t.inputCount(), t.inputExtra(), t.outputCount(), t.outputExtra(), t.baseAddress(), t.connectorCount() })
            fields << QString::number(value);
        return fields.join(QLatin1Char('|'));
    };
    return header(a) == header(b) ? QString() : header(a) + QStringLiteral(" != ") + header(b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The readers refuse a file holding a byte the code page does not
    // define; its text would not survive the trip back.
    if (FuzzSupport::hasUndefinedByte(data, size))
        return 0;
    QByteArray libraryBytes, tableBytes;
    FuzzSupport::splitAtNul(FuzzSupport::bytes(data, size), &libraryBytes, &tableBytes);
    BoardLibrary library;
    QString error;
    if (!BoardLibrary::parse(FuzzSupport::lines(libraryBytes), QStringLiteral("fuzz.pl"), &library, &error))
        return 0;
    const SignalTableFile::BoardResolver resolve = [&library](const QString &name) { return library.findBoard(name); };

    const QString path = FuzzSupport::scratchPath(QStringLiteral("fuzz.st"));
    FuzzSupport::writeFile(path, tableBytes);
    SignalTable table;
    QString message;
    const SignalTableFile::ReadStatus status = SignalTableFile::read(path, resolve, &table, &message);
    if (status != SignalTableFile::ReadStatus::Ok) {
        FUZZ_CHECK(!table.hasBoard() && table.connectorCount() == 0 && table.fileName().isEmpty(), message);
        if (status == SignalTableFile::ReadStatus::Failed)
            FUZZ_CHECK(message.startsWith(path + QLatin1Char(':')), message);
        else
            FUZZ_CHECK(message.startsWith(QStringLiteral("Не найдена плата с именем ")), message);
        return 0;
    }
    FUZZ_CHECK(table.fileName() == path, message);

    const QStringList written = SignalTableFile::compose(table);
    const QString copy = FuzzSupport::scratchPath(QStringLiteral("again.st"));
    FUZZ_CHECK(SignalTableFile::write(copy, table, &error), error);
    SignalTable again;
    FUZZ_CHECK(SignalTableFile::read(copy, resolve, &again, &message) == SignalTableFile::ReadStatus::Ok,
               message + QStringLiteral("\n") + written.join(QLatin1Char('\n')));
    const QString difference = headerDifference(table, again);
    FUZZ_CHECK(difference.isEmpty(), difference);
    for (int k = 0; k < table.connectorCount(); ++k) {
        const QString pins =
                BoardCompare::connectors(table.connector(k), again.connector(k), BoardCompare::PinTexts::AsStoredInSt);
        FUZZ_CHECK(pins.isEmpty(), QStringLiteral("connector %1: ").arg(k + 1) + pins);
    }
    FUZZ_CHECK(SignalTableFile::compose(again) == written, written.join(QLatin1Char('\n')));
    return 0;
}
