#pragma once

#include "common/documentsource.h"
#include "common/filedocumentsource.h"

#include <QList>
#include <QPointer>

class BoardLibrary;
class DocumentWindow;

// The documents a rerun of the project check looks at without opening a
// window: an open document of the file (its unsaved edits count), else the
// file read now with the board library, silently. Reruns follow every edit,
// so they must never pop up windows or messages; the "Проверить проект"
// command itself opens the boards as the exports do.
class CheckDocumentSource : public DocumentSource
{
public:
    // openDocuments in child-window order; library may be nullptr (then
    // files that are not open cannot be read).
    CheckDocumentSource(const QList<DocumentWindow *> &openDocuments, const BoardLibrary *library);

    SignalTable *DocumentForFile(const QString &fileName) override;
    bool lastReadFailed() const override { return m_failed; }

private:
    SignalTable *openDocument(const QString &fileName) const;

    QList<QPointer<DocumentWindow>> m_openDocuments;
    FileDocumentSource m_files;
    bool m_failed = false;
};
