#pragma once

#include "core/diff/tablesource.h"

#include <QList>
#include <QPointer>

class BoardLibrary;
class DocumentWindow;

// The newer side of a comparison in the window: the table of an open
// document as it is now (its unsaved edits count), else the file read with
// the board library. It opens no window and asks nothing, because the
// comparison follows every edit; a file it cannot read is a problem of
// that board.
class WindowTableSource : public TableSource
{
public:
    // openDocuments in child-window order (the last one opened of a file
    // wins); library may be nullptr, and then files that are not open
    // cannot be read.
    WindowTableSource(const QList<DocumentWindow *> &openDocuments, const BoardLibrary *library);

    std::unique_ptr<SignalTable> read(const QString &fileName, QString *problem) override;

private:
    QList<QPointer<DocumentWindow>> m_openDocuments;
    const BoardLibrary *m_library;
};
