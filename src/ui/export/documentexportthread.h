#pragma once

#include "core/document/documentexport.h"

#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class DocumentOutput;

// The worker of a document export: runs DocumentExport::run() off the main
// thread. It gets the job by value and asks for each board's snapshot
// through a callback that blocks until the main thread has answered, so the
// worker never touches a window, a document or the project itself.
class DocumentExportThread : public QThread
{
    Q_OBJECT

public:
    // Runs on the main thread while the worker waits.
    using SnapshotSource = std::function<DocumentExport::NextBoard(BoardSnapshot *, QString *)>;

    // Runs on the worker: the output for the target path.
    using OutputFactory = std::function<std::unique_ptr<DocumentOutput>(const QString &targetPath)>;

    DocumentExportThread(DocumentExport::Job job, QObject *mainThreadContext, SnapshotSource source,
                         OutputFactory makeOutput, QObject *parent = nullptr);

    void cancel() { m_cancel = true; }
    // Valid after finished().
    const DocumentExport::Result &result() const { return m_result; }

signals:
    // One step of the export; delivered to the main thread by queue.
    void stepped();

protected:
    void run() override;

private:
    DocumentExport::NextBoard snapshotFromMainThread(BoardSnapshot *snapshot, QString *error);

    DocumentExport::Job m_job;
    QObject *m_mainThreadContext;
    SnapshotSource m_source;
    OutputFactory m_makeOutput;
    std::atomic<bool> m_cancel{ false };
    DocumentExport::Result m_result;
};
