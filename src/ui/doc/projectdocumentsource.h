#pragma once

#include "core/common/documentsource.h"
#include "core/common/filedocumentsource.h"

class DocumentManager;

// The documents that a project-wide command of the window (an export, the
// check, find, a comparison) works on: the open document of a file, its
// unsaved edits included, else the file read now with the board library,
// without a window; only the user opens windows. Files read here are kept
// for the source's life, so that two rows naming one file see one document.
class ProjectDocumentSource : public DocumentSource
{
public:
    enum class Failures {
        // A file that cannot be read is told in a message box and ends the
        // command that asked, as opening it would.
        Reported,
        // Nothing is said: for the reruns of the check, which follow every
        // edit and must never pop up messages.
        Silent,
    };

    explicit ProjectDocumentSource(DocumentManager &documents, Failures failures = Failures::Reported);
    ~ProjectDocumentSource() override;

    SignalTable *documentForFile(const QString &fileName) override;
    bool lastReadFailed() const override { return m_failed; }

private:
    SignalTable *readFile(const QString &fileName);

    DocumentManager &m_documents;
    Failures m_failures;
    FileDocumentSource m_files;
    bool m_failed = false;
};
