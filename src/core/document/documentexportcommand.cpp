/*
 * Exports the project's boards as one document through DocumentExport::run(), which pulls the
 * boards one by one by way of takeNextSnapshot(). start() must come first: it fixes the list of
 * files, checks that each has a document and counts the steps. run() then uses up that list, so
 * another run needs another start().
 */
#include "core/document/documentexportcommand.h"

#include "core/common/documentsource.h"
#include "core/common/userprompt.h"
#include "core/doc/signaltable.h"
#include "core/document/documentsink.h"
#include "core/project/project.h"

#include <QFileInfo>

DocumentExportCommand::DocumentExportCommand(Project &project, DocumentSource &documents, UserPrompt &prompt,
                                             DocumentFormat format)
    : m_project(project),
      m_documents(documents),
      m_prompt(prompt),
      m_format(std::move(format))
{
}

bool DocumentExportCommand::start()
{
    m_files.clear();
    m_next = 0;
    // boardWalk() gives nothing as soon as one row has no file name, after naming that board to
    // the user, so a project is exported whole or not at all.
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
        // The pointer is used only within this pass; takeNextSnapshot() asks for the document
        // again by name.
        sizes.append({ document->connectorCount(), document->totalPinRows() });
    }
    m_stepCount = DocumentExport::stepCount(sizes, m_project.sensors());
    for (const BoardPlacement &placement : walk)
        m_files.append(placement.fileName);
    // What the run needs of the project, taken now: the project belongs to
    // the main thread.
    m_job = job(QString());
    return true;
}

// m_inputFiles is copied with the rest, so it must be filled before start() for the run that works
// from m_job.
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
    // m_next moves on before the lookup, so a failed board is not tried again. With two files the
    // calls give Board, Board, End.
    const QString name = m_files.at(m_next++);
    const SignalTable *document = m_documents.documentForFile(name);
    if (!document) {
        *error = QStringLiteral("%1: документ платы недоступен, экспорт прерван").arg(name);
        return DocumentExport::NextBoard::Failed;
    }
    *snapshot = document->takeSnapshot();
    return DocumentExport::NextBoard::Board;
}

// Reads the project at the time of the call, while the form with MainThread works from the copy
// made in start().
DocumentExport::Result DocumentExportCommand::run(const QString &targetPath, ExportSteps *steps, DocumentOutput *output)
{
    return DocumentExport::run(
            job(targetPath),
            [this](BoardSnapshot *snapshot, QString *error) { return takeNextSnapshot(snapshot, error); }, steps,
            output);
}

ProjectRun::Result DocumentExportCommand::run(const QString &targetPath, ExportSteps &steps, MainThread &)
{
    DocumentExport::Job job = m_job;
    job.targetPath = targetPath;
    const std::unique_ptr<DocumentOutput> output = m_format.makeOutput(targetPath);
    const DocumentExport::Result result = DocumentExport::run(
            job, [this](BoardSnapshot *snapshot, QString *error) { return takeNextSnapshot(snapshot, error); },
            &steps, output.get());
    switch (result.status) {
    case DocumentExport::Result::Status::Saved:
        return done(result.problems);
    case DocumentExport::Result::Status::Cancelled:
        return cancelled();
    case DocumentExport::Result::Status::Failed:
        // Failed leaves the switch for the return below, which also turns a status not named here
        // into an error.
        break;
    }
    return failed(result.error);
}

ProjectRun::FileQuestion DocumentExportCommand::fileQuestion() const
{
    FileQuestion question;
    question.title = m_format.question;
    question.proposal = QFileInfo(m_project.projectFile()).absolutePath();
    question.filter = m_format.filter;
    question.suffix = m_format.suffix;
    return question;
}

QString DocumentExportCommand::doneNote(const QString &targetPath) const
{
    return QStringLiteral("Документ записан: %1").arg(targetPath);
}
