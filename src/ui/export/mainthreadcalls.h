#pragma once

#include "core/run/projectrun.h"

#include <QMutex>
#include <QWaitCondition>

#include <memory>

class QObject;

// A worker's calls to the main thread: each is queued to context's thread
// and waited for. Unlike a blocking queued call, a waiting call gives up
// when the run is cancelled before the main thread has begun it, so that
// the main thread may cancel and wait for the worker without a deadlock.
// A call made on context's own thread runs at once.
class MainThreadCalls : public MainThread
{
public:
    // context must outlive the calls; a call still queued when it goes is
    // dropped.
    explicit MainThreadCalls(QObject *context);

    bool call(const std::function<void()> &work) override;

    // Any thread: the waiting call returns false, and so does every later
    // one. A call the main thread has begun is finished first.
    void cancel();

private:
    struct State
    {
        QMutex mutex;
        QWaitCondition changed;
        bool cancelled = false;
    };

    QObject *m_context;
    // Shared with the queued calls, which may outlive this object.
    std::shared_ptr<State> m_state;
};
