#include "wordexportthread.h"

#include "word/exportsteps.h"

#include <QMetaObject>

WordExportThread::WordExportThread(WordExport::Job job, QObject *mainThreadContext,
                                   SnapshotSource source, QObject *parent)
    : QThread(parent),
      m_job(std::move(job)),
      m_mainThreadContext(mainThreadContext),
      m_source(std::move(source))
{
}

void WordExportThread::run()
{
    ExportSteps steps([this] { emit stepped(); }, &m_cancel);
    m_result = WordExport::run(
            m_job,
            [this](BoardSnapshot *snapshot, QString *error) { return snapshotFromMainThread(snapshot, error); },
            &steps);
}

WordExport::NextBoard WordExportThread::snapshotFromMainThread(BoardSnapshot *snapshot, QString *error)
{
    WordExport::NextBoard next = WordExport::NextBoard::Failed;
    QMetaObject::invokeMethod(
            m_mainThreadContext, [&] { next = m_source(snapshot, error); }, Qt::BlockingQueuedConnection);
    return next;
}
