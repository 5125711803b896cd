#pragma once

#include "core/doc/signaltable.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/tabledocument.h"
#include "ui/main/mainform.h"

#include "testfolder.h"

#include <memory>

// Closes a test's main window without saving anything and without a
// question: every document is marked unmodified first.
inline void closeWithoutSaving(std::unique_ptr<MainForm> &window)
{
    if (!window)
        return;
    for (TableDocument *document : window->documentManager()->documents())
        document->markSaved(document->fileName());
    window.reset();
    settle();
}
