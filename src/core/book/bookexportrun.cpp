/*
 * Prepares a project for export and feeds its boards to BookExport::run one by one. start() must
 * succeed first: it fixes the list of files, the step count and a copy of the project data. Both
 * run() overloads then draw boards through takeNextSnapshot(), which moves m_next forward. Neither
 * rewinds it, so each further run needs a new start(), or it would find no board left.
 */
#include "core/book/bookexportrun.h"

#include "core/book/booksink.h"
#include "core/common/documentsource.h"
#include "core/common/userprompt.h"
#include "core/doc/signaltable.h"
#include "core/project/project.h"

#include <QFileInfo>

BookExportRun::BookExportRun(Project &project, DocumentSource &documents, UserPrompt &prompt, BookFormat format)
    : m_project(project),
      m_documents(documents),
      m_prompt(prompt),
      m_format(std::move(format))
{
}

bool BookExportRun::start()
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
    QVector<BookExport::BoardSize> sizes;
    for (const BoardPlacement &placement : walk) {
        const SignalTable *document = m_documents.documentForFile(placement.fileName);
        // m_files is still empty at this point and is filled only once every document was found,
        // so a refused start() leaves no partial walk behind.
        if (!document)
            return false;
        sizes.append({ document->connectorCount(), document->totalPinRows() });
    }
    m_stepCount = BookExport::stepCount(sizes, m_project.sensors());
    for (const BoardPlacement &placement : walk)
        m_files.append(placement.fileName);
    // What the run needs of the project, taken now: the project belongs to
    // the main thread.
    m_job = job(QString());
    return true;
}

// Reads the project directly, so call it on the main thread. start() stores the result with an
// empty path, which means input files set after start() do not reach the worker's run.
BookExport::Job BookExportRun::job(const QString &targetPath) const
{
    BookExport::Job job;
    job.targetPath = targetPath;
    job.inputFiles = m_inputFiles;
    job.machineName = m_project.machineName();
    job.sensors = m_project.sensors();
    return job;
}

BookExport::NextBoard BookExportRun::takeNextSnapshot(BoardSnapshot *snapshot, QString *error)
{
    if (m_next >= m_files.size())
        return BookExport::NextBoard::End;
    // The document is looked up again by name instead of keeping the pointer from start(), as it
    // may have been closed in between.
    const QString name = m_files.at(m_next++);
    const SignalTable *document = m_documents.documentForFile(name);
    if (!document) {
        *error = QStringLiteral("%1: документ платы недоступен, экспорт прерван").arg(name);
        return BookExport::NextBoard::Failed;
    }
    *snapshot = document->takeSnapshot();
    return BookExport::NextBoard::Board;
}

// Builds a fresh job from the project instead of using m_job, which is fine only because this
// overload stays on the calling thread.
BookExport::Result BookExportRun::run(const QString &targetPath, ExportSteps *steps, BookOutput *output)
{
    return BookExport::run(
            job(targetPath),
            [this](BoardSnapshot *snapshot, QString *error) { return takeNextSnapshot(snapshot, error); }, steps,
            output);
}

ProjectRun::Result BookExportRun::run(const QString &targetPath, ExportSteps &steps, MainThread &)
{
    // A copy of the job taken by start(), so that the worker does not read the project; only the
    // path is new.
    BookExport::Job job = m_job;
    job.targetPath = targetPath;
    // Needs a format whose makeOutput is set: calling an empty std::function throws. A command
    // built with the default format can use only the other overload.
    const std::unique_ptr<BookOutput> output = m_format.makeOutput(targetPath);
    const BookExport::Result result = BookExport::run(
            job, [this](BoardSnapshot *snapshot, QString *error) { return takeNextSnapshot(snapshot, error); }, &steps,
            output.get());
    switch (result.status) {
    case BookExport::Result::Status::Saved:
        return done(result.problems);
    case BookExport::Result::Status::Cancelled:
        return cancelled();
    case BookExport::Result::Status::Failed:
        break;
    }
    return failed(result.error);
}

ProjectRun::FileQuestion BookExportRun::fileQuestion() const
{
    FileQuestion question;
    question.title = m_format.question;
    question.proposal = QFileInfo(m_project.projectFile()).absolutePath();
    question.filter = m_format.filter;
    question.suffix = m_format.suffix;
    return question;
}

QString BookExportRun::doneNote(const QString &targetPath) const
{
    return QStringLiteral("Документ записан: %1").arg(targetPath);
}
