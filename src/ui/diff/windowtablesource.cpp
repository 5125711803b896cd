/*
 * Supplies a table by file name, preferring the content of an open window to the file on disk.
 * Windows are held by QPointer, so those closed since construction are skipped.
 */
#include "ui/diff/windowtablesource.h"

#include "core/board/boardlibrary.h"
#include "core/doc/signaltable.h"
#include "ui/doc/documentwindow.h"

#include <QFileInfo>

WindowTableSource::WindowTableSource(const QList<DocumentWindow *> &openDocuments, const BoardLibrary *library)
    : m_library(library)
{
    for (DocumentWindow *document : openDocuments)
        m_openDocuments.append(document);
}

std::unique_ptr<SignalTable> WindowTableSource::read(const QString &fileName, QString *problem)
{
    const QFileInfo wanted(fileName);
    // Searched backwards so that the window opened last wins.
    for (auto it = m_openDocuments.crbegin(); it != m_openDocuments.crend(); ++it) {
        const DocumentWindow *document = *it;
        if (!document)
            continue;
        const QString name = document->fileName();
        // QFileInfo equality also matches different spellings of one path; a document without a
        // name is kept out of that test.
        if (name == fileName || (!name.isEmpty() && QFileInfo(name) == wanted)) {
            // The caller owns this copy, so later edits in the window do not reach it.
            auto copy = std::make_unique<SignalTable>();
            copy->adoptContent(*document->document());
            return copy;
        }
    }
    const BoardLibrary noLibrary;
    return LibraryTableSource(m_library ? *m_library : noLibrary).read(fileName, problem);
}
