/*
 * Runs the Word export over the project's boards in two walks. start() goes through all board
 * files once to check that each has a document and to count the steps; run() then has WordExport
 * fetch the boards one by one through takeNextSnapshot(). Both walks share the position kept by
 * the project, with m_firstFile and m_firstTaken bridging them, so start() must succeed before
 * each run().
 */
#include "wordexportcommand.h"

#include "common/documentsource.h"
#include "common/userprompt.h"
#include "doc/signaltable.h"
#include "project/project.h"

WordExportCommand::WordExportCommand(Project &project, DocumentSource &documents, UserPrompt &prompt)
    : m_project(project), m_documents(documents), m_prompt(prompt)
{
}

bool WordExportCommand::start()
{
    m_firstFile = m_project.NextBoardFile(true, &m_prompt);
    m_firstTaken = false;
    if (m_firstFile.isEmpty()) {
        m_prompt.showMessage(QStringLiteral("Для экспорта неоходимы имена файлов для всех плат в проекте!"));
        return false;
    }
    // Every board's document is opened before anything is written, so that
    // a missing one stops the command before it starts.
    QVector<WordExport::BoardSize> sizes;
    for (QString name = m_firstFile; !name.isEmpty(); name = m_project.NextBoardFile(false, &m_prompt)) {
        const SignalTable *document = m_documents.DocumentForFile(name);
        if (!document) {
            // With no first file, takeNextSnapshot() reports End at once.
            m_firstFile.clear();
            return false;
        }
        sizes.append({ document->connectorCount(), document->TotalPinRows() });
    }
    m_stepCount = WordExport::stepCount(sizes, m_project.sensors());
    // The walk starts again for the run; the first name is already known.
    m_project.NextBoardFile(true, &m_prompt);
    return true;
}

WordExport::Job WordExportCommand::job(const QString &targetPath) const
{
    WordExport::Job job;
    job.targetPath = targetPath;
    job.inputFiles = m_inputFiles;
    job.machineName = m_project.machineName();
    job.sensors = m_project.sensors();
    return job;
}

// The first call uses the name found by start(), later ones move the project's walk on. End means
// that the boards ran out; Failed means that a document found by start() can no longer be had, and
// *error names its file.
WordExport::NextBoard WordExportCommand::takeNextSnapshot(BoardSnapshot *snapshot, QString *error)
{
    if (m_firstFile.isEmpty())
        return WordExport::NextBoard::End;
    const QString name = m_firstTaken ? m_project.NextBoardFile(false, &m_prompt) : m_firstFile;
    m_firstTaken = true;
    if (name.isEmpty())
        return WordExport::NextBoard::End;
    const SignalTable *document = m_documents.DocumentForFile(name);
    if (!document) {
        *error = QStringLiteral("%1: документ платы недоступен, экспорт прерван").arg(name);
        return WordExport::NextBoard::Failed;
    }
    *snapshot = document->TakeSnapshot();
    return WordExport::NextBoard::Board;
}

WordExport::Result WordExportCommand::run(const QString &targetPath, ExportSteps *steps)
{
    return WordExport::run(job(targetPath),
                           [this](BoardSnapshot *snapshot, QString *error) { return takeNextSnapshot(snapshot, error); },
                           steps);
}

// Differs from the other run() in passing on the caller's output. The lambda calls back into this
// command, which must therefore live until the run returns.
WordExport::Result WordExportCommand::run(const QString &targetPath, ExportSteps *steps, DocumentOutput *output)
{
    return WordExport::run(job(targetPath),
                           [this](BoardSnapshot *snapshot, QString *error) { return takeNextSnapshot(snapshot, error); },
                           steps, output);
}
