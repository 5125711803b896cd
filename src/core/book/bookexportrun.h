#pragma once

#include "core/book/bookexport.h"
#include "core/book/bookformat.h"
#include "core/run/projectrun.h"

#include <QString>
#include <QStringList>

class BookOutput;
class DocumentSource;
class ExportSteps;
class Project;
class UserPrompt;

// The export of the wiring book over a project, in any of its formats
// ("Экспортировать в WORD", "Экспортировать в PDF"): the checks and the
// board walk around BookExport::run(). A ProjectRun: the window runs
// it on a worker, whose documents hand over each board as a copy taken on
// the main thread, into the output that format makes. The printing of the
// changed sheets calls run() with an output of its own, on the calling
// thread.
class BookExportRun : public ProjectRun
{
public:
    // All references must outlive the command.
    BookExportRun(Project &project, DocumentSource &documents, UserPrompt &prompt, BookFormat format = {});

    // Takes the project's board walk and opens the document of every
    // board. Returns false when there is nothing to export: a board row
    // without file name (after the walk's message and then "Для экспорта
    // неоходимы имена файлов для всех плат в проекте!") or a board whose
    // document cannot be had (the document source has said why, if at all).
    bool start() override;

    // The steps the run will make after start(): the progress maximum.
    int stepCount() const override { return m_stepCount; }

    // The document into targetPath through the format's output.
    Result run(const QString &targetPath, ExportSteps &steps, MainThread &mainThread) override;
    FileQuestion fileQuestion() const override;
    QString doneNote(const QString &targetPath) const override;

    // The files the target must not be (exportInputFiles), passed on with
    // the job.
    void setInputFiles(const QStringList &files) { m_inputFiles = files; }

    // What the run needs from the project, taken by value.
    BookExport::Job job(const QString &targetPath) const;

    // Main thread: the snapshot of the next board of the walk (the first one
    // on the first call). A board whose document has gone since start()
    // fails the run with a message naming its file, rather than ending the
    // document early as if it were complete.
    BookExport::NextBoard takeNextSnapshot(BoardSnapshot *snapshot, QString *error);

    // The whole export on the calling thread, after start(), into output,
    // whose own path is targetPath.
    BookExport::Result run(const QString &targetPath, ExportSteps *steps, BookOutput *output);

private:
    Project &m_project;
    DocumentSource &m_documents;
    UserPrompt &m_prompt;
    BookFormat m_format;
    // The walk's files, taken by start(); the run goes through them once.
    QStringList m_files;
    int m_next = 0;
    int m_stepCount = 0;
    QStringList m_inputFiles;
    BookExport::Job m_job;
};
