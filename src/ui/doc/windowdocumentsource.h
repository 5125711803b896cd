#pragma once

#include "common/documentsource.h"

class DocumentManager;

// The window's answer to "which document belongs to this file": an open
// document window of exactly that name, or the file opened as a new window.
// A file that cannot be read leaves no window behind and ends the command.
class WindowDocumentSource : public DocumentSource
{
public:
    explicit WindowDocumentSource(DocumentManager &documents)
        : m_documents(documents)
    {
    }

    SignalTable *DocumentForFile(const QString &fileName) override;
    bool lastReadFailed() const override { return m_failed; }

private:
    DocumentManager &m_documents;
    bool m_failed = false;
};
