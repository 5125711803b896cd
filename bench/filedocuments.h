#pragma once

#include "board/boardlibrary.h"
#include "common/documentsource.h"

#include <map>
#include <memory>

class SignalTable;

// Documents read from their files against one board library, each once, as
// the batch tool does: the exports' view of a project's signal tables.
class FileDocuments : public DocumentSource
{
public:
    explicit FileDocuments(const BoardLibrary &library)
        : m_library(library)
    {
    }
    ~FileDocuments() override;

    SignalTable *DocumentForFile(const QString &fileName) override;
    bool lastReadFailed() const override { return m_failed; }
    QString error() const { return m_error; }

private:
    const BoardLibrary &m_library;
    std::map<QString, std::unique_ptr<SignalTable>> m_documents;
    bool m_failed = false;
    QString m_error;
};
