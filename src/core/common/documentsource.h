#pragma once

#include <QString>

class SignalTable;

// Turns a signal table file name into a document. The window answers with
// an open document of the file, else reads the file without opening a
// window; the batch tool reads the file.
class DocumentSource
{
public:
    virtual ~DocumentSource() = default;

    // The document of fileName (exact comparison), the file opened now when
    // it is a table to read (TableFiles::isTableToRead), or nullptr.
    virtual SignalTable *documentForFile(const QString &fileName) = 0;

    // Whether the last documentForFile returned nullptr because an existing
    // file could not be read (the source has reported why). A read error
    // ends the command that asked, as it would in the window.
    virtual bool lastReadFailed() const { return false; }
};
