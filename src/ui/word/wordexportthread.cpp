/*
 * Runs the export on a worker thread and fetches each board's snapshot through a blocking call
 * into another object's thread. The steps object carries progress out as stepped() and the cancel
 * flag in; the outcome stays in m_result.
 */
#include "wordexportthread.h"

#include "word/documentsink.h"
#include "word/exportsteps.h"

#include <QMetaObject>

WordExportThread::WordExportThread(WordExport::Job job, QObject *mainThreadContext, SnapshotSource source,
                                   QObject *parent, OutputFactory makeOutput)
    : QThread(parent),
      m_job(std::move(job)),
      m_mainThreadContext(mainThreadContext),
      m_source(std::move(source)),
      m_makeOutput(std::move(makeOutput))
{
}

void WordExportThread::run()
{
    ExportSteps steps([this] { emit stepped(); }, &m_cancel);
    const auto nextBoard = [this](BoardSnapshot *snapshot, QString *error) {
        return snapshotFromMainThread(snapshot, error);
    };
    // An empty factory tests false and selects the default output. A made output is owned here and
    // lives until the export returns.
    if (m_makeOutput) {
        const std::unique_ptr<DocumentOutput> output = m_makeOutput(m_job.targetPath);
        m_result = WordExport::run(m_job, nextBoard, &steps, output.get());
    } else {
        m_result = WordExport::run(m_job, nextBoard, &steps);
    }
}

// The worker sleeps until the callback has returned, so the pointers and the captured references
// stay valid meanwhile. The context object must live in another thread with a running event loop,
// or the call would never return. Failed stands if the callback could not be invoked.
WordExport::NextBoard WordExportThread::snapshotFromMainThread(BoardSnapshot *snapshot, QString *error)
{
    WordExport::NextBoard next = WordExport::NextBoard::Failed;
    QMetaObject::invokeMethod(
            m_mainThreadContext, [&] { next = m_source(snapshot, error); }, Qt::BlockingQueuedConnection);
    return next;
}
