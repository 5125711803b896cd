/*
 * Takes one export from the user's questions to the closing message. exportDocument() builds a
 * prompt, a document source and a command, and drops them again if the command does not start, the
 * check is declined or no target is chosen. Otherwise a worker thread builds the document and
 * calls back here for each snapshot, so the command and its helpers have to stay until
 * onThreadFinished() releases them.
 */
#include "ui/export/documentexportcontroller.h"

#include "core/document/documentexportcommand.h"
#include "core/project/exportinputs.h"
#include "core/project/project.h"
#include "ui/common/dialogs.h"
#include "ui/common/statusnote.h"
#include "ui/common/windowprompt.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/projectdocumentsource.h"
#include "ui/export/documentexportthread.h"
#include "ui/export/exportcheck.h"
#include "ui/export/exportprogressbar.h"

#include <QFileInfo>

DocumentExportController::DocumentExportController(DocumentManager &documents, Project &project,
                                                   const AppSettings &settings, ExportProgressBar *bar,
                                                   DocumentFormat format, QObject *parent)
    : QObject(parent),
      m_documents(documents),
      m_project(project),
      m_settings(settings),
      m_bar(bar),
      m_format(std::move(format))
{
}

DocumentExportController::~DocumentExportController()
{
    if (m_thread) {
        m_thread->cancel();
        m_thread->wait();
    }
}

void DocumentExportController::exportDocument()
{
    // A second start would replace the command that the running worker still draws its snapshots
    // from.
    if (m_thread)
        return;
    QWidget *parent = m_documents.dialogParent();
    m_prompt = std::make_unique<WindowPrompt>(parent);
    m_source = std::make_unique<ProjectDocumentSource>(m_documents);
    m_command = std::make_unique<DocumentExportCommand>(m_project, *m_source, *m_prompt);
    m_command->setInputFiles(exportInputFiles(m_project, m_settings));
    // The check comes only after a successful start, so a command that stops early asks no further
    // question.
    if (!m_command->start() || (m_checksProject && !ExportCheck::confirm(m_documents, m_project))) {
        release();
        return;
    }
    const QString target = Dialogs::instance().getSaveFileName(parent, m_format.question,
                                                               QFileInfo(m_project.projectFile()).absolutePath(),
                                                               m_format.filter, m_format.suffix);
    if (target.isEmpty()) {
        release();
        return;
    }

    m_target = target;
    ExportProgressBar *bar = m_bar;
    bar->start(m_command->stepCount());
    // The job is handed over complete, but the snapshot callback reaches back into m_command; it
    // runs in this object's thread, because this is the context passed.
    m_thread = new DocumentExportThread(
            m_command->job(target), this,
            [this](BoardSnapshot *snapshot, QString *error) { return m_command->takeNextSnapshot(snapshot, error); },
            m_format.makeOutput, this);
    connect(m_thread, &DocumentExportThread::stepped, bar, &ExportProgressBar::step);
    connect(m_thread, &QThread::finished, this, &DocumentExportController::onThreadFinished);
    m_thread->start();
    emit started();
}

void DocumentExportController::onThreadFinished()
{
    // Copied, because the messages below need it after m_thread has been let go.
    const DocumentExport::Result result = m_thread->result();
    m_thread->deleteLater();
    m_thread = nullptr;
    m_bar->finish();
    release();
    // An error takes the place of the problem list; a saved document with problems gets both the
    // list and the status note.
    if (result.status == DocumentExport::Result::Status::Failed)
        Dialogs::error(m_documents.dialogParent(), result.error);
    else if (!result.problems.isEmpty())
        Dialogs::message(m_documents.dialogParent(), result.problems.join(QLatin1Char('\n')));
    if (result.status == DocumentExport::Result::Status::Saved)
        StatusNote::show(m_documents.dialogParent(), QStringLiteral("Документ записан: %1").arg(m_target));
    emit finished();
}

void DocumentExportController::release()
{
    // The command was given references to the source and the prompt, so it goes first.
    m_command.reset();
    m_source.reset();
    m_prompt.reset();
}
