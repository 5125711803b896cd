#pragma once

#include "word/wordexport.h"

#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class DocumentOutput;

// The worker of "Экспортировать в WORD": runs WordExport::run() off the
// main thread. It gets the job by value and asks for each board's snapshot
// through a callback that blocks until the main thread has answered, so the
// worker never touches a window, a document or the project itself.
class WordExportThread : public QThread
{
    Q_OBJECT

public:
    // Runs on the main thread while the worker waits.
    using SnapshotSource = std::function<WordExport::NextBoard(BoardSnapshot *, QString *)>;

    // Runs on the worker: the output for the target path; empty for .docx.
    using OutputFactory = std::function<std::unique_ptr<DocumentOutput>(const QString &targetPath)>;

    WordExportThread(WordExport::Job job, QObject *mainThreadContext, SnapshotSource source, QObject *parent = nullptr,
                     OutputFactory makeOutput = {});

    void cancel() { m_cancel = true; }
    // Valid after finished().
    const WordExport::Result &result() const { return m_result; }

signals:
    // One step of the export; delivered to the main thread by queue.
    void stepped();

protected:
    void run() override;

private:
    WordExport::NextBoard snapshotFromMainThread(BoardSnapshot *snapshot, QString *error);

    WordExport::Job m_job;
    QObject *m_mainThreadContext;
    SnapshotSource m_source;
    OutputFactory m_makeOutput;
    std::atomic<bool> m_cancel{ false };
    WordExport::Result m_result;
};
