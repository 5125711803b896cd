/*
 * Runs the export in run() and leaves its outcome in m_result for the owner to read afterwards.
 * The output is created and used on the worker, while each snapshot is fetched through
 * snapshotFromMainThread().
 */
#include "ui/export/documentexportthread.h"

#include "core/document/documentsink.h"
#include "core/document/exportsteps.h"

#include <QMetaObject>

DocumentExportThread::DocumentExportThread(DocumentExport::Job job, QObject *mainThreadContext, SnapshotSource source,
                                           OutputFactory makeOutput, QObject *parent)
    : QThread(parent),
      m_job(std::move(job)),
      m_mainThreadContext(mainThreadContext),
      m_source(std::move(source)),
      m_makeOutput(std::move(makeOutput))
{
}

void DocumentExportThread::run()
{
    ExportSteps steps([this] { emit stepped(); }, &m_cancel);
    const auto nextBoard = [this](BoardSnapshot *snapshot, QString *error) {
        return snapshotFromMainThread(snapshot, error);
    };
    const std::unique_ptr<DocumentOutput> output = m_makeOutput(m_job.targetPath);
    m_result = DocumentExport::run(m_job, nextBoard, &steps, output.get());
}

DocumentExport::NextBoard DocumentExportThread::snapshotFromMainThread(BoardSnapshot *snapshot, QString *error)
{
    DocumentExport::NextBoard next = DocumentExport::NextBoard::Failed;
    // Capturing locals by reference works because this call returns only after the lambda has run.
    // The context must live in another thread with a running event loop, or the wait would not
    // end.
    QMetaObject::invokeMethod(
            m_mainThreadContext, [&] { next = m_source(snapshot, error); }, Qt::BlockingQueuedConnection);
    return next;
}
