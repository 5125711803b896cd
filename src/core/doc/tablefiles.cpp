/*
 * Puts the place in front of the table reader's one message that lacks it, and tells by name and
 * existence which files are tables. Both read() forms end in SignalTableFile::read(); the library
 * form only wraps the library's lookup as a resolver.
 */
#include "core/doc/tablefiles.h"

#include "core/board/boardlibrary.h"
#include "core/text/filekind.h"

#include <QFileInfo>

namespace TableFiles {

bool isTableToRead(const QString &fileName)
{
    return FileKinds::is(fileName, FileKind::Table) && QFileInfo::exists(fileName);
}

SignalTableFile::ReadStatus read(const QString &path, const SignalTableFile::BoardResolver &resolveBoard,
                                 SignalTable *table, QString *message, QString *reason)
{
    QString text;
    // The reader writes to a local text, so *reason can keep the bare message while *message gets
    // the place, as in "a.st:1: ...".
    const auto status = SignalTableFile::read(path, resolveBoard, table, &text);
    if (reason)
        *reason = text;
    // The board's name is the file's first line; the reader's other
    // messages already name their place.
    *message = status == SignalTableFile::ReadStatus::BoardNotFound ? QStringLiteral("%1:1: %2").arg(path, text) : text;
    return status;
}

SignalTableFile::ReadStatus read(const QString &path, const BoardLibrary &library, SignalTable *table, QString *message)
{
    return read(
            path, [&library](const QString &name) { return library.findBoard(name); }, table, message);
}

} // namespace TableFiles
