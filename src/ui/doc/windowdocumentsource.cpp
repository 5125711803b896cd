/*
 * Asks the document manager for the file's window and hands on its document, or null without one.
 */
#include "windowdocumentsource.h"

#include "doc/documentmanager.h"
#include "doc/documentwindow.h"

SignalTable *WindowDocumentSource::DocumentForFile(const QString &fileName)
{
    DocumentWindow *window = m_documents.DocumentForFile(fileName, &m_failed);
    return window ? window->document() : nullptr;
}
