/*
 * Loads each file through a document source of its own, searches that single table and gathers the
 * hits in file order.
 */
#include "core/find/filefind.h"

#include "core/common/filedocumentsource.h"

FindHits findInFiles(const QStringList &files, const BoardLibrary &library, const QString &text,
                     Qt::CaseSensitivity caseSensitivity, QStringList *problems)
{
    FindHits hits;
    for (int i = 0; i < files.size(); ++i)
        findInFile(files.at(i), i, library, text, caseSensitivity, &hits, problems);
    return hits;
}

void findInFile(const QString &file, int table, const BoardLibrary &library, const QString &text,
                Qt::CaseSensitivity caseSensitivity, FindHits *hits, QStringList *problems)
{
    if (text.trimmed().isEmpty())
        return;
    FileDocumentSource documents(&library, FileDocumentSource::Keep::LastDocument);
    const SignalTable *document = documents.documentForFile(file);
    if (!document) {
        problems->append(documents.lastProblem());
        return;
    }
    for (FindHit hit : findInTables({ document }, text, caseSensitivity)) {
        // findInTables() saw a list of one, so its hits say table 0; those of the third file must
        // say 2.
        hit.table = table;
        hits->append(hit);
    }
}
