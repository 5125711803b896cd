#pragma once

#include "core/run/projectrun.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class DocumentManager;
class ExportProgressBar;
class MainThreadCalls;
class Project;
class ProjectDocumentSource;
class RunThread;
class WindowPrompt;

// Any project run (an export of the project in one of its formats) in the
// window. On the main thread it makes the run, starts it, asks whether a
// project the check finds wrong is to be exported, sets up the progress bar
// and asks for the file; the run then goes on a worker thread, which gets
// the documents (as copies) and the user's answers from the main thread on
// request. The window answers all the while; cancel() stops the run at its
// next step and leaves its output as it was.
class ExportController : public QObject
{
    Q_OBJECT

public:
    // Makes the run over the documents and the prompt it is given (both
    // outlive the run). Called on the main thread for every start.
    using RunFactory = std::function<std::unique_ptr<ProjectRun>(DocumentSource &documents, UserPrompt &prompt)>;

    // The progress is shown in bar; all must outlive the controller.
    ExportController(DocumentManager &documents, const Project &project, ExportProgressBar *bar, RunFactory makeRun,
                     QObject *parent = nullptr);
    // Cancels a run that is going on and waits for its worker.
    ~ExportController() override;

    bool isRunning() const { return m_thread != nullptr; }
    // Whether a start asks first when the project check finds errors (see
    // ExportCheck); on unless set off, for an export of some sheets only.
    void setChecksProject(bool checks) { m_checksProject = checks; }
    // Whether each question also offers "Да для всех" and "Нет для всех"
    // (see WindowPrompt); off unless set on.
    void setAnswersForAll(bool answers) { m_answersForAll = answers; }
    // Called on the main thread with a run that is done, before finished(),
    // in place of the status bar's note: for a run whose result is more
    // work (the import's preview). The run is gone after the call.
    using DoneHandler = std::function<void(ProjectRun &run, const QString &target)>;
    void setDoneHandler(DoneHandler handler) { m_doneHandler = std::move(handler); }

public slots:
    // Runs the export; does nothing while a run is going on.
    void exportProject();
    // Stops a run that is going on; its finished() follows.
    void cancel();

signals:
    // The worker has started.
    void started();
    // The worker has ended and the window is idle again.
    void finished();

private:
    QString askTarget(const ProjectRun::FileQuestion &question) const;
    void onThreadFinished();
    void release();

    DocumentManager &m_documents;
    const Project &m_project;
    ExportProgressBar *m_bar;
    RunFactory m_makeRun;
    DoneHandler m_doneHandler;
    bool m_checksProject = true;
    bool m_answersForAll = false;
    // One run's, from its start to its end; the run last made goes first.
    std::unique_ptr<WindowPrompt> m_prompt;
    std::unique_ptr<ProjectDocumentSource> m_source;
    std::unique_ptr<MainThreadCalls> m_calls;
    std::unique_ptr<RunPrompt> m_runPrompt;
    std::unique_ptr<RunDocuments> m_runDocuments;
    std::unique_ptr<ProjectRun> m_run;
    RunThread *m_thread = nullptr;
    QString m_target;
};
