#pragma once

#include "doc/documentmanager.h"
#include "doc/documentwindow.h"
#include "doc/signaltable.h"
#include "main/mainform.h"

#include "testfolder.h"

#include <memory>

// Closes a test's main window without saving anything and without a
// question: every document is marked unmodified first.
inline void closeWithoutSaving(std::unique_ptr<MainForm> &window)
{
    if (!window)
        return;
    for (DocumentWindow *document : window->documentManager()->documents())
        document->document()->setModified(false);
    window.reset();
    settle();
}
