/*
 * Runs the .btb export for the window, in save or add mode. Each run builds its own prompt,
 * document source and core command, then passes through the command's start, the export check and
 * the file dialog before anything is written. A refusal at one of these steps ends the run.
 */
#include "ui/btb/btbcommands.h"

#include "ui/common/dialogs.h"
#include "ui/common/statusnote.h"
#include "ui/common/windowprompt.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/projectdocumentsource.h"
#include "ui/export/exportcheck.h"

BtbCommands::BtbCommands(DocumentManager &documents, Project &project, const AppSettings &settings, QObject *parent)
    : QObject(parent),
      m_documents(documents),
      m_project(project),
      m_settings(settings)
{
}

void BtbCommands::run(BtbExportCommand::Mode mode)
{
    // One answer may do for all the existing entries of the run, as the
    // batch tool's --on-existing does.
    WindowPrompt prompt(m_documents.dialogParent(), true);
    // Prompt and document source are declared before the command that is given them, so they are
    // destroyed after it.
    ProjectDocumentSource documents(m_documents);
    BtbExportCommand command(m_project, documents, prompt, m_settings);
    // The order matters: the export check is made only if the command could start, and the file
    // name is asked for only after both agree.
    if (!command.start(mode) || !ExportCheck::confirm(m_documents, m_project))
        return;
    const QString fileName = askBtbFileName(mode);
    // An empty name means that the dialog was cancelled, and the run ends without a message.
    if (fileName.isEmpty())
        return;
    // The status note appears only on success; no message is shown from here when the command
    // returns false.
    if (command.run(fileName))
        StatusNote::show(m_documents.dialogParent(), QStringLiteral("Таблица драйверов записана: %1").arg(fileName));
}

// Both modes use the same parent, filter and suffix and differ only in the dialog called. No start
// folder or name is remembered here between runs.
QString BtbCommands::askBtbFileName(BtbExportCommand::Mode mode)
{
    const QString filter = QStringLiteral("Файлы сигналов ЭЖ (*.btb);;Все файлы (*.*)");
    const QString suffix = QStringLiteral(".btb");
    Dialogs &dialogs = Dialogs::instance();
    QWidget *parent = m_documents.dialogParent();
    // "Добавить в .btb" adds to the file it names: nothing is replaced there.
    return mode == BtbExportCommand::Add ? dialogs.getFileToAddTo(parent, QString(), QString(), filter, suffix)
                                         : dialogs.getSaveFileName(parent, QString(), QString(), filter, suffix);
}
