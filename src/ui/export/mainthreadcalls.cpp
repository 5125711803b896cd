/*
 * Carries work from a worker to the context's thread as a queued lambda and blocks the worker
 * until it has run. The mutex shared with cancel() guards each call's own stage, so beginning the
 * work and giving it up can't both happen. The result of call() tells whether the work ran.
 */
#include "ui/export/mainthreadcalls.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

MainThreadCalls::MainThreadCalls(QObject *context)
    : m_context(context),
      m_state(std::make_shared<State>())
{
}

bool MainThreadCalls::call(const std::function<void()> &work)
{
    if (QThread::currentThread() == m_context->thread()) {
        work();
        return true;
    }
    enum class Stage { Waiting, Running, Done, Abandoned };
    const std::shared_ptr<State> state = m_state;
    const auto stage = std::make_shared<Stage>(Stage::Waiting);
    {
        QMutexLocker lock(&state->mutex);
        if (state->cancelled)
            return false;
    }
    // work is the worker's and lives as long as the worker waits here: the
    // main thread runs it only while the call is still waited for.
    QMetaObject::invokeMethod(
            m_context,
            [state, stage, &work] {
                {
                    QMutexLocker lock(&state->mutex);
                    if (*stage == Stage::Abandoned)
                        return;
                    *stage = Stage::Running;
                }
                // Run with the mutex free, so that cancel() doesn't have to wait for the work to
                // end.
                work();
                QMutexLocker lock(&state->mutex);
                *stage = Stage::Done;
                state->changed.wakeAll();
            },
            Qt::QueuedConnection);
    QMutexLocker lock(&state->mutex);
    while (*stage != Stage::Done) {
        // Only a call not yet begun may be given up: once it is Running, the main thread uses work
        // by reference, and returning could end its life.
        if (*stage == Stage::Waiting && state->cancelled) {
            *stage = Stage::Abandoned;
            return false;
        }
        state->changed.wait(&state->mutex);
    }
    return true;
}

void MainThreadCalls::cancel()
{
    QMutexLocker lock(&m_state->mutex);
    m_state->cancelled = true;
    m_state->changed.wakeAll();
}
