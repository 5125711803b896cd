/*
 * Finds the signal table for a file name, first among the windows handed over at construction and
 * then through a file read, and keeps whether the latest lookup failed.
 */
#include "checkdocumentsource.h"

#include "doc/documentwindow.h"

CheckDocumentSource::CheckDocumentSource(const QList<DocumentWindow *> &openDocuments, const BoardLibrary *library)
    : m_files(library)
{
    for (DocumentWindow *document : openDocuments)
        m_openDocuments.append(document);
}

SignalTable *CheckDocumentSource::DocumentForFile(const QString &fileName)
{
    // Cleared first, so an earlier failed read is not reported for a table found open.
    m_failed = false;
    if (SignalTable *open = openDocument(fileName))
        return open;
    SignalTable *read = m_files.DocumentForFile(fileName);
    m_failed = m_files.lastReadFailed();
    return read;
}

SignalTable *CheckDocumentSource::openDocument(const QString &fileName) const
{
    // As the window finds a file's document: the last one opened wins.
    for (auto it = m_openDocuments.crbegin(); it != m_openDocuments.crend(); ++it) {
        // The QPointer is null once its window is destroyed, and the search then moves on.
        if (*it && (*it)->fileName() == fileName)
            return (*it)->document();
    }
    return nullptr;
}
