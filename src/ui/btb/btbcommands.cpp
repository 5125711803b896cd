#include "btbcommands.h"

#include "common/dialogs.h"
#include "common/statusnote.h"
#include "common/windowprompt.h"
#include "doc/documentmanager.h"
#include "doc/windowdocumentsource.h"

BtbCommands::BtbCommands(DocumentManager &documents, Project &project, const AppSettings &settings, QObject *parent)
    : QObject(parent),
      m_documents(documents),
      m_project(project),
      m_settings(settings)
{
}

void BtbCommands::run(BtbExportCommand::Mode mode)
{
    WindowPrompt prompt(m_documents.dialogParent());
    WindowDocumentSource documents(m_documents);
    BtbExportCommand command(m_project, documents, prompt, m_settings);
    if (!command.start(mode))
        return;
    const QString fileName = askBtbFileName();
    if (fileName.isEmpty())
        return;
    if (command.run(fileName))
        StatusNote::show(m_documents.dialogParent(), QStringLiteral("Таблица драйверов записана: %1").arg(fileName));
}

QString BtbCommands::askBtbFileName()
{
    return Dialogs::instance().getSaveFileName(m_documents.dialogParent(), QString(), QString(),
                                               QStringLiteral("Файлы сигналов ЭЖ (*.btb);;Все файлы (*.*)"),
                                               QStringLiteral(".btb"));
}
