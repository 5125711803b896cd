#pragma once

#include "core/common/documentsource.h"
#include "core/common/userprompt.h"
#include "core/doc/signaltable.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class ExportSteps;

// The way back from a run's worker thread to the thread that owns the open
// documents, the project and the dialogs. The batch tool runs everything on
// one thread and calls the work directly.
class MainThread
{
public:
    virtual ~MainThread() = default;

    // Runs work on the main thread and waits for it. Returns false, with
    // work not run, when the run is cancelled before the main thread gets
    // to it.
    virtual bool call(const std::function<void()> &work) = 0;
};

// The calling thread is the main thread.
class DirectCalls : public MainThread
{
public:
    bool call(const std::function<void()> &work) override
    {
        work();
        return true;
    }
};

// The questions and messages of a run on a worker, asked on the main thread
// through prompt. A cancelled run gets No and says nothing more.
class RunPrompt : public UserPrompt
{
public:
    // Both must outlive this prompt.
    RunPrompt(MainThread &mainThread, UserPrompt &prompt)
        : m_mainThread(mainThread),
          m_prompt(prompt)
    {
    }

    bool askYesNo(const QString &question) override;
    void showMessage(const QString &message) override;

private:
    MainThread &m_mainThread;
    UserPrompt &m_prompt;
};

// The documents of a run on a worker: each asked of documents on the main
// thread and handed over as a copy, so that the worker never reads a table
// that the window is changing. Holds one copy at a time: a document is
// valid until the next call.
class RunDocuments : public DocumentSource
{
public:
    // Both must outlive this source.
    RunDocuments(MainThread &mainThread, DocumentSource &documents)
        : m_mainThread(mainThread),
          m_documents(documents)
    {
    }

    SignalTable *documentForFile(const QString &fileName) override;
    bool lastReadFailed() const override { return m_failed; }

private:
    MainThread &m_mainThread;
    DocumentSource &m_documents;
    SignalTable m_copy;
    bool m_failed = false;
};

// One project-wide run: an export of the whole project in one of its
// formats, or the import of a workbook. Every run has the same shape, so
// that one window controller and one batch runner serve them all:
//
//   if (run.start()) {                       // main thread; may ask the user
//       bar.start(run.stepCount());
//       const QString file = ...the file question()...;
//       // any thread; reaches documents and the user through mainThread:
//       const ProjectRun::Result result = run.run(file, steps, mainThread);
//   }
//
// cancel() may be called from any thread at any time; the run stops at its
// next step and leaves its output as it was.
class ProjectRun
{
public:
    struct Result
    {
        enum class Status { Done, Cancelled, Failed };

        Status status = Status::Failed;
        // Failed: what went wrong, naming the file; empty when the run has
        // said so already through its prompt.
        QString error;
        // Done: what the user should know about the output.
        QStringList problems;
    };

    // What the window asks for between start() and run().
    struct FileQuestion
    {
        enum class Kind {
            Save,  // a new file, or one to replace (confirmed)
            AddTo, // a file the run adds to: nothing is replaced
            Open,  // an existing file the run reads
        };

        Kind kind = Kind::Save;
        QString title;
        QString proposal; // a folder or a file name
        QString filter;
        QString suffix;
    };

    virtual ~ProjectRun() = default;

    // Main thread: the checks and the board walk. False when there is
    // nothing to do; the run has said why through its prompt.
    virtual bool start() = 0;
    // After start(): the steps run() makes, the progress maximum.
    virtual int stepCount() const = 0;
    // After start(), on any thread: the run into (or from) target. steps
    // reports the progress; the cancel flag is this run's.
    virtual Result run(const QString &target, ExportSteps &steps, MainThread &mainThread) = 0;

    virtual FileQuestion fileQuestion() const = 0;
    // The status bar's note after a run that is done.
    virtual QString doneNote(const QString &target) const = 0;

    void cancel() { m_cancel = true; }
    bool isCancelled() const { return m_cancel.load(); }
    const std::atomic<bool> *cancelFlag() const { return &m_cancel; }

    static Result done(QStringList problems = {});
    static Result failed(const QString &error = QString());
    static Result cancelled();

private:
    std::atomic<bool> m_cancel{ false };
};
