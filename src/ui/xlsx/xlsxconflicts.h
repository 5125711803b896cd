#pragma once

#include <QString>
#include <QVector>

class DocumentManager;
struct XlsxImportPreview;

// A cell that an import would change where an open table holds an edit not
// yet saved: the import would overwrite what the user typed.
struct XlsxConflict
{
    QString fileName; // the table's file, as the project row names it
    QString cell;     // "X1/2: второй текст"
    QString fileText; // in the file on disk
    QString windowText;
    QString workbookText;
};

namespace XlsxConflicts {

// The conflicts of preview with the modified open documents, in the order
// of its boards and edits. A table whose file cannot be read has no saved
// texts to keep: each of its changed cells counts as unsaved.
QVector<XlsxConflict> find(const DocumentManager &documents, const XlsxImportPreview &preview);

} // namespace XlsxConflicts
