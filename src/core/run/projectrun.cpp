/*
 * Carries a worker's prompts and document requests to the main thread, and builds the three kinds
 * of run result. Each request passes a lambda that captures local variables by reference, which
 * works because call() returns only when the work has run or will not run.
 */
#include "core/run/projectrun.h"

bool RunPrompt::askYesNo(const QString &question)
{
    bool yes = false;
    // A cancelled call leaves the question unasked and counts as No.
    return m_mainThread.call([&] { yes = m_prompt.askYesNo(question); }) && yes;
}

void RunPrompt::showMessage(const QString &message)
{
    m_mainThread.call([&] { m_prompt.showMessage(message); });
}

SignalTable *RunDocuments::documentForFile(const QString &fileName)
{
    bool found = false;
    // Reset before the call, so a cancelled request returns null without reporting a failed read.
    m_failed = false;
    const bool called = m_mainThread.call([&] {
        const SignalTable *document = m_documents.documentForFile(fileName);
        m_failed = m_documents.lastReadFailed();
        if (document) {
            // Copied inside the call, while the main thread is held here and cannot change the
            // document.
            m_copy.adoptContent(*document);
            found = true;
        }
    });
    return called && found ? &m_copy : nullptr;
}

ProjectRun::Result ProjectRun::done(QStringList problems)
{
    Result result;
    result.status = Result::Status::Done;
    result.problems = std::move(problems);
    return result;
}

ProjectRun::Result ProjectRun::failed(const QString &error)
{
    Result result;
    result.status = Result::Status::Failed;
    result.error = error;
    return result;
}

ProjectRun::Result ProjectRun::cancelled()
{
    Result result;
    result.status = Result::Status::Cancelled;
    return result;
}
