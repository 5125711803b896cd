/*
 * Runs one document export at a time, with a non-null m_thread marking the run. exportToWord()
 * creates the prompt, the source and the command, asks for the target and starts the worker; a
 * refusal or a cancelled dialog frees them again through release(). While the worker runs, its
 * snapshot requests call back into m_command, so the command has to live until the thread has
 * ended. onThreadFinished() then takes the result, frees the run and reports to the user.
 */
#include "wordexportcontroller.h"

#include "common/dialogs.h"
#include "common/exportinputs.h"
#include "common/statusnote.h"
#include "common/windowprompt.h"
#include "doc/documentmanager.h"
#include "doc/projectdocumentsource.h"
#include "project/project.h"
#include "word/exportprogressbar.h"
#include "word/wordexportcommand.h"
#include "word/wordexportthread.h"

#include <QFileInfo>

WordExportController::WordExportController(DocumentManager &documents, Project &project, const AppSettings &settings,
                                           ExportProgressBar *bar, QObject *parent, DocumentExportFormat format)
    : QObject(parent),
      m_documents(documents),
      m_project(project),
      m_settings(settings),
      m_bar(bar),
      m_format(std::move(format))
{
}

WordExportController::~WordExportController()
{
    if (m_thread) {
        m_thread->cancel();
        m_thread->wait();
    }
}

void WordExportController::exportToWord()
{
    if (m_thread)
        return;
    QWidget *parent = m_documents.dialogParent();
    m_prompt = std::make_unique<WindowPrompt>(parent);
    m_source = std::make_unique<ProjectDocumentSource>(m_documents);
    m_command = std::make_unique<WordExportCommand>(m_project, *m_source, *m_prompt);
    m_command->setInputFiles(exportInputFiles(m_project, m_settings));
    // A refused start ends here with neither started() nor finished() emitted, so listeners see no
    // run at all.
    if (!m_command->start()) {
        release();
        return;
    }
    ExportProgressBar *bar = m_bar;
    bar->setMaximum(m_command->stepCount());
    bar->setPosition(0);

    // The dialog opens in the folder of the project file.
    const QString target = Dialogs::instance().getSaveFileName(parent, m_format.question,
                                                               QFileInfo(m_project.projectFile()).absolutePath(),
                                                               m_format.filter, m_format.suffix);
    // Cancelled: the bar was already set to 0 and is filled as it is after a run.
    if (target.isEmpty()) {
        bar->fill();
        release();
        return;
    }

    m_target = target;
    // The first "this" is the context object: the snapshot callback runs in this controller's
    // thread, which is why it may use m_command. The second makes the controller the thread's
    // parent.
    m_thread = new WordExportThread(
            m_command->job(target), this,
            [this](BoardSnapshot *snapshot, QString *error) { return m_command->takeNextSnapshot(snapshot, error); },
            this, m_format.makeOutput);
    // Connected before start(), so that neither a step nor the end of a quick run is missed.
    connect(m_thread, &WordExportThread::stepped, bar, &ExportProgressBar::step);
    connect(m_thread, &QThread::finished, this, &WordExportController::onThreadFinished);
    m_thread->start();
    emit started();
}

void WordExportController::onThreadFinished()
{
    // A copy, because result() refers into the thread object that is handed over for deletion on
    // the next line.
    const WordExport::Result result = m_thread->result();
    m_thread->deleteLater();
    m_thread = nullptr;
    m_bar->fill();
    release();
    // A failure shows its error alone. Otherwise the problems are listed one per line, and a saved
    // document can have both that list and the status note.
    if (result.status == WordExport::Result::Status::Failed)
        Dialogs::error(m_documents.dialogParent(), result.error);
    else if (!result.problems.isEmpty())
        Dialogs::message(m_documents.dialogParent(), result.problems.join(QLatin1Char('\n')));
    if (result.status == WordExport::Result::Status::Saved)
        StatusNote::show(m_documents.dialogParent(), QStringLiteral("Документ записан: %1").arg(m_target));
    emit finished();
}

// Frees the command before the source and prompt it was built from, the reverse of their creation.
void WordExportController::release()
{
    m_command.reset();
    m_source.reset();
    m_prompt.reset();
}
