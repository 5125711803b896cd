#pragma once

#include "common/documentshost.h"
#include "ui/doc/tableclipboard.h"

#include <QComboBox>
#include <QToolBar>

// The documents room with the table copy, cut and paste of the active
// document, without the main window: DocumentsHost and its text buffer box
// in a toolbar, where a click can take the focus from the cell editor as in
// the main window. settings must outlive the host.
class TableClipboardHost : public DocumentsHost
{
public:
    explicit TableClipboardHost(const AppSettings &settings)
        : DocumentsHost(settings),
          textBuffer(TableClipboard::createTextBuffer(window.get())),
          clipboard(new TableClipboard(*documents, textBuffer, window.get()))
    {
        window->addToolBar(QStringLiteral("Буфер"))->addWidget(textBuffer);
    }

    QComboBox *textBuffer;     // owned by the window
    TableClipboard *clipboard; // owned by the window
};
