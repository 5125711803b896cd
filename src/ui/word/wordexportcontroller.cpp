#include "wordexportcontroller.h"

#include "common/dialogs.h"
#include "common/exportinputs.h"
#include "common/windowprompt.h"
#include "main/mainform.h"
#include "main/progresscyl.h"
#include "main/windowdocumentsource.h"
#include "word/wordexportcommand.h"
#include "word/wordexportthread.h"

#include <QFileInfo>

WordExportController::WordExportController(MainForm *form, Project *project, QObject *parent,
                                           DocumentExportFormat format)
    : QObject(parent), m_form(form), m_project(project), m_format(std::move(format))
{
}

WordExportController::~WordExportController()
{
    if (m_thread) {
        m_thread->cancel();
        m_thread->wait();
    }
}

void WordExportController::ActionExportToWordExecute()
{
    if (m_thread || !m_form->exportIdle())
        return;
    m_prompt = std::make_unique<WindowPrompt>(m_form);
    m_documents = std::make_unique<WindowDocumentSource>(m_form);
    m_command = std::make_unique<WordExportCommand>(*m_project, *m_documents, *m_prompt);
    m_command->setInputFiles(exportInputFiles(*m_project, m_form->settings()));
    if (!m_command->start()) {
        release();
        return;
    }
    ProgressCyl *bar = m_form->progressBar();
    bar->setMaximum(m_command->stepCount());
    bar->setPosition(0);

    const QString target = Dialogs::instance().getSaveFileName(
            m_form, m_format.question, QFileInfo(m_project->projectFile()).absolutePath(), m_format.filter,
            m_format.suffix);
    if (target.isEmpty()) {
        bar->fill();
        release();
        return;
    }

    m_form->setExportIdle(false);
    m_thread = new WordExportThread(
            m_command->job(target), this,
            [this](BoardSnapshot *snapshot, QString *error) { return m_command->takeNextSnapshot(snapshot, error); },
            this, m_format.makeOutput);
    connect(m_thread, &WordExportThread::stepped, bar, &ProgressCyl::step);
    connect(m_thread, &QThread::finished, this, &WordExportController::onThreadFinished);
    m_thread->start();
}

void WordExportController::onThreadFinished()
{
    const WordExport::Result result = m_thread->result();
    m_thread->deleteLater();
    m_thread = nullptr;
    m_form->progressBar()->fill();
    m_form->setExportIdle(true);
    release();
    if (result.status == WordExport::Result::Status::Failed)
        Dialogs::error(m_form, result.error);
    else if (!result.problems.isEmpty())
        Dialogs::message(m_form, result.problems.join(QLatin1Char('\n')));
    emit finished();
}

void WordExportController::release()
{
    m_command.reset();
    m_documents.reset();
    m_prompt.reset();
}
