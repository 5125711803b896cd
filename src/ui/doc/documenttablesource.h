#pragma once

#include "core/diff/tablesource.h"

class DocumentManager;

// The tables as the window sees them, for a comparison or an import: a copy
// of the open document of a file (its unsaved edits count), else the file
// read with the board library. It opens no window and asks nothing, because
// a comparison follows every edit; a file it cannot read is a problem of
// that board.
class DocumentTableSource : public TableSource
{
public:
    explicit DocumentTableSource(const DocumentManager &documents)
        : m_documents(documents)
    {
    }

    std::unique_ptr<SignalTable> read(const QString &fileName, QString *problem) override;

private:
    const DocumentManager &m_documents;
};
