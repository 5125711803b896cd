#pragma once

#include "core/run/projectrun.h"

#include <QThread>

// The worker of a project run: ProjectRun::run() off the main thread. The
// run reaches the documents and the user only through calls, so the worker
// never touches a window, a document or the project itself.
class RunThread : public QThread
{
    Q_OBJECT

public:
    // run and calls must outlive the thread.
    RunThread(ProjectRun &run, QString target, MainThread &calls, QObject *parent = nullptr);

    // Valid after finished().
    const ProjectRun::Result &result() const { return m_result; }

signals:
    // One step of the run; delivered to the main thread by queue.
    void stepped();

protected:
    void run() override;

private:
    ProjectRun &m_run;
    QString m_target;
    MainThread &m_calls;
    ProjectRun::Result m_result;
};
