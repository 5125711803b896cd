#pragma once

#include "common/documentsource.h"

#include <QString>

#include <map>
#include <memory>

class CliBoardLibrary;
class SignalTable;
class UserPrompt;

// The batch tool's documents: each signal table file is read with the board
// library of the settings and kept by its exact name, so that two project
// rows naming one file give the same document, as open windows do. The
// library is loaded (once for the run) when the first file is read. Read
// errors are reported through prompt ("FILE:LINE: message").
class CliDocumentSource : public DocumentSource
{
public:
    enum class Keep {
        AllDocuments,
        // Only the document returned last: for a command that is done with
        // each board before it asks for the next, so that a large project
        // never has all its tables in memory at once.
        LastDocument,
    };

    CliDocumentSource(CliBoardLibrary &library, UserPrompt &prompt, Keep keep = Keep::AllDocuments);
    ~CliDocumentSource() override;

    // The document of fileName, read now when the file exists and its name
    // contains ".st"; nullptr when it does not (with a note on the skipped
    // board) or when it cannot be read (see lastReadFailed).
    SignalTable *DocumentForFile(const QString &fileName) override;
    bool lastReadFailed() const override { return m_failed; }

private:
    SignalTable *read(const QString &fileName);

    CliBoardLibrary &m_library;
    UserPrompt &m_prompt;
    Keep m_keep;
    std::map<QString, std::unique_ptr<SignalTable>> m_documents;
    bool m_failed = false;
};
