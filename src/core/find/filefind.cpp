#include "filefind.h"

#include "board/boardlibrary.h"
#include "doc/signaltable.h"
#include "doc/signaltablefile.h"

FindHits FindInFiles(const QStringList &files, const BoardLibrary &library, const QString &text,
                     Qt::CaseSensitivity caseSensitivity, QStringList *problems)
{
    FindHits hits;
    if (text.trimmed().isEmpty())
        return hits;
    const auto resolve = [&library](const QString &name) { return library.FindBoard(name); };
    for (int i = 0; i < files.size(); ++i) {
        SignalTable table;
        QString message;
        switch (SignalTableFile::read(files.at(i), resolve, &table, &message)) {
        case SignalTableFile::ReadStatus::Ok:
            for (FindHit hit : FindInTables({ &table }, text, caseSensitivity)) {
                hit.table = i;
                hits.append(hit);
            }
            break;
        case SignalTableFile::ReadStatus::BoardNotFound:
            problems->append(QStringLiteral("%1:1: %2").arg(files.at(i), message));
            break;
        case SignalTableFile::ReadStatus::Failed:
            problems->append(message);
            break;
        }
    }
    return hits;
}
