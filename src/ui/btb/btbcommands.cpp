#include "btbcommands.h"

#include "common/statusnote.h"
#include "common/windowprompt.h"
#include "main/mainform.h"
#include "main/windowdocumentsource.h"

namespace BtbCommands {

void run(MainForm *form, Project *project, BtbExportCommand::Mode mode)
{
    WindowPrompt prompt(form);
    WindowDocumentSource documents(form);
    BtbExportCommand command(*project, documents, prompt, form->settings());
    if (!command.start(mode))
        return;
    const QString fileName = form->askBtbFileName();
    if (fileName.isEmpty())
        return;
    if (command.run(fileName))
        StatusNote::show(form, QStringLiteral("Таблица драйверов записана: %1").arg(fileName));
}

} // namespace BtbCommands
