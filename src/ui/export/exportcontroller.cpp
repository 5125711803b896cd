/*
 * Runs a project export whose work is supplied by a factory as a run object. The run is started
 * and asked for its target and step count on this thread, then handed to a worker. It gets its
 * documents and prompts through wrappers tied to m_calls, the channel by which the worker's
 * requests reach this thread. Everything made for a run is released together, on an early stop or
 * once the thread has finished.
 */
#include "ui/export/exportcontroller.h"

#include "ui/common/dialogs.h"
#include "ui/common/statusnote.h"
#include "ui/common/windowprompt.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/projectdocumentsource.h"
#include "ui/export/exportcheck.h"
#include "ui/export/exportprogressbar.h"
#include "ui/export/mainthreadcalls.h"
#include "ui/export/runthread.h"

ExportController::ExportController(DocumentManager &documents, const Project &project, ExportProgressBar *bar,
                                   RunFactory makeRun, QObject *parent)
    : QObject(parent),
      m_documents(documents),
      m_project(project),
      m_bar(bar),
      m_makeRun(std::move(makeRun))
{
    // One export runs at a time: the one that runs stops, the others have
    // nothing to stop.
    connect(m_bar, &ExportProgressBar::cancelRequested, this, &ExportController::cancel);
}

ExportController::~ExportController()
{
    if (m_thread) {
        // The worker may be waiting for a call to this thread, which will
        // not come now: the cancel releases it.
        cancel();
        m_thread->wait();
    }
}

void ExportController::exportProject()
{
    if (m_thread)
        return;
    QWidget *parent = m_documents.dialogParent();
    m_prompt = std::make_unique<WindowPrompt>(parent, m_answersForAll);
    m_source = std::make_unique<ProjectDocumentSource>(m_documents);
    m_calls = std::make_unique<MainThreadCalls>(this);
    m_runPrompt = std::make_unique<RunPrompt>(*m_calls, *m_prompt);
    m_runDocuments = std::make_unique<RunDocuments>(*m_calls, *m_source);
    m_run = m_makeRun(*m_runDocuments, *m_runPrompt);
    // start() comes first: the project check, the file question and the step count below are
    // reached only if it succeeds.
    if (!m_run->start() || (m_checksProject && !ExportCheck::confirm(m_documents, m_project))) {
        release();
        return;
    }
    const QString target = askTarget(m_run->fileQuestion());
    if (target.isEmpty()) {
        release();
        return;
    }
    m_target = target;
    m_bar->start(m_run->stepCount());
    // The thread gets the run and the calls by reference, so neither may be released before it has
    // finished.
    m_thread = new RunThread(*m_run, target, *m_calls, this);
    connect(m_thread, &RunThread::stepped, m_bar, &ExportProgressBar::step);
    connect(m_thread, &QThread::finished, this, &ExportController::onThreadFinished);
    m_thread->start();
    emit started();
}

void ExportController::cancel()
{
    if (!m_thread)
        return;
    // The run is cancelled before the calls, so a worker released from a waiting call finds the
    // run already cancelled.
    m_run->cancel();
    m_calls->cancel();
}

QString ExportController::askTarget(const ProjectRun::FileQuestion &question) const
{
    Dialogs &dialogs = Dialogs::instance();
    QWidget *parent = m_documents.dialogParent();
    switch (question.kind) {
    case ProjectRun::FileQuestion::Kind::AddTo:
        return dialogs.getFileToAddTo(parent, question.title, question.proposal, question.filter, question.suffix);
    case ProjectRun::FileQuestion::Kind::Open:
        return dialogs.getOpenFileName(parent, question.title, question.proposal, question.filter, question.suffix);
    case ProjectRun::FileQuestion::Kind::Save:
        // Save leaves the switch and shares the return below, which also serves as the fallback
        // for the function.
        break;
    }
    return dialogs.getSaveFileName(parent, question.title, question.proposal, question.filter, question.suffix);
}

void ExportController::onThreadFinished()
{
    const ProjectRun::Result result = m_thread->result();
    m_thread->deleteLater();
    m_thread = nullptr;
    m_bar->finish();
    // The note and the handler both need m_run, so they come before release(); the note is kept as
    // text for later.
    const QString note = m_run->doneNote(m_target);
    const bool done = result.status == ProjectRun::Result::Status::Done;
    if (done && m_doneHandler)
        m_doneHandler(*m_run, m_target);
    release();
    QWidget *parent = m_documents.dialogParent();
    // A failure without an error text falls through to the problem list, and with no problems
    // either it ends without a message.
    if (result.status == ProjectRun::Result::Status::Failed && !result.error.isEmpty())
        Dialogs::error(parent, result.error);
    else if (!result.problems.isEmpty())
        Dialogs::message(parent, result.problems.join(QLatin1Char('\n')));
    // A handler that was set takes the place of the status note.
    if (done && !m_doneHandler)
        StatusNote::show(parent, note);
    emit finished();
}

void ExportController::release()
{
    // Reverse order of creation: the run uses the two wrappers, and these use the calls, the
    // source and the prompt.
    m_run.reset();
    m_runDocuments.reset();
    m_runPrompt.reset();
    m_calls.reset();
    m_source.reset();
    m_prompt.reset();
}
