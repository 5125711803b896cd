#include "core/find/filefind.h"

#include "core/common/filedocumentsource.h"

FindHits findInFiles(const QStringList &files, const BoardLibrary &library, const QString &text,
                     Qt::CaseSensitivity caseSensitivity, QStringList *problems)
{
    FindHits hits;
    if (text.trimmed().isEmpty())
        return hits;
    FileDocumentSource documents(&library, FileDocumentSource::Keep::LastDocument);
    for (int i = 0; i < files.size(); ++i) {
        SignalTable *table = documents.documentForFile(files.at(i));
        if (!table) {
            problems->append(documents.lastProblem());
            continue;
        }
        for (FindHit hit : findInTables({ table }, text, caseSensitivity)) {
            hit.table = i;
            hits.append(hit);
        }
    }
    return hits;
}
