#include "core/document/documentexportcommand.h"

#include "core/common/documentsource.h"
#include "core/common/userprompt.h"
#include "core/doc/signaltable.h"
#include "core/project/project.h"

DocumentExportCommand::DocumentExportCommand(Project &project, DocumentSource &documents, UserPrompt &prompt)
    : m_project(project),
      m_documents(documents),
      m_prompt(prompt)
{
}

bool DocumentExportCommand::start()
{
    m_files.clear();
    m_next = 0;
    const BoardWalk walk = m_project.boardWalk(&m_prompt);
    if (walk.isEmpty()) {
        m_prompt.showMessage(QStringLiteral("Для экспорта неоходимы имена файлов для всех плат в проекте!"));
        return false;
    }
    // Every board's document is opened before anything is written, so that
    // a missing one stops the command before it starts.
    QVector<DocumentExport::BoardSize> sizes;
    for (const BoardPlacement &placement : walk) {
        const SignalTable *document = m_documents.documentForFile(placement.fileName);
        if (!document)
            return false;
        sizes.append({ document->connectorCount(), document->totalPinRows() });
    }
    m_stepCount = DocumentExport::stepCount(sizes, m_project.sensors());
    for (const BoardPlacement &placement : walk)
        m_files.append(placement.fileName);
    return true;
}

DocumentExport::Job DocumentExportCommand::job(const QString &targetPath) const
{
    DocumentExport::Job job;
    job.targetPath = targetPath;
    job.inputFiles = m_inputFiles;
    job.machineName = m_project.machineName();
    job.sensors = m_project.sensors();
    return job;
}

DocumentExport::NextBoard DocumentExportCommand::takeNextSnapshot(BoardSnapshot *snapshot, QString *error)
{
    if (m_next >= m_files.size())
        return DocumentExport::NextBoard::End;
    const QString name = m_files.at(m_next++);
    const SignalTable *document = m_documents.documentForFile(name);
    if (!document) {
        *error = QStringLiteral("%1: документ платы недоступен, экспорт прерван").arg(name);
        return DocumentExport::NextBoard::Failed;
    }
    *snapshot = document->takeSnapshot();
    return DocumentExport::NextBoard::Board;
}

DocumentExport::Result DocumentExportCommand::run(const QString &targetPath, ExportSteps *steps, DocumentOutput *output)
{
    return DocumentExport::run(
            job(targetPath),
            [this](BoardSnapshot *snapshot, QString *error) { return takeNextSnapshot(snapshot, error); }, steps,
            output);
}
