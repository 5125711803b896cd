#pragma once

#include <QString>

class SignalTable;

// Turns a signal table file name into a document. The window answers with
// the data of an open document window, opening the file as a window when
// none has it; the batch tool reads the file.
class DocumentSource
{
public:
    virtual ~DocumentSource() = default;

    // The document of fileName (exact comparison), the file opened now when
    // it exists and its name contains ".st", or nullptr.
    virtual SignalTable *DocumentForFile(const QString &fileName) = 0;
};
