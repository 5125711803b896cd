/*
 * Carries out the project run on the worker thread, emitting stepped() at its steps and keeping
 * its outcome for result().
 */
#include "ui/export/runthread.h"

#include "core/book/exportsteps.h"

RunThread::RunThread(ProjectRun &run, QString target, MainThread &calls, QObject *parent)
    : QThread(parent),
      m_run(run),
      m_target(std::move(target)),
      m_calls(calls)
{
}

void RunThread::run()
{
    ExportSteps steps([this] { emit stepped(); }, m_run.cancelFlag());
    m_result = m_run.run(m_target, steps, m_calls);
}
