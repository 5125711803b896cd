#pragma once

#include <QObject>
#include <QString>

#include <memory>

class MainForm;
class Project;
class WindowDocumentSource;
class WindowPrompt;
class WordExportCommand;
class WordExportThread;

// "Экспортировать в WORD" in the window. On the main thread it checks the
// project, opens every board's document, sets up the progress bar and asks
// for the target file; the document is then built by a worker thread, which
// receives each board's snapshot from the main thread on request. While the
// worker runs the main window's exportIdle is false.
class WordExportController : public QObject
{
    Q_OBJECT

public:
    WordExportController(MainForm *form, Project *project, QObject *parent = nullptr);
    ~WordExportController() override;

    void ActionExportToWordExecute();
    bool isRunning() const { return m_thread != nullptr; }

signals:
    // The worker has ended and the window is idle again.
    void finished();

private:
    void onThreadFinished();
    void release();

    MainForm *m_form;
    Project *m_project;
    std::unique_ptr<WindowPrompt> m_prompt;
    std::unique_ptr<WindowDocumentSource> m_documents;
    std::unique_ptr<WordExportCommand> m_command;
    WordExportThread *m_thread = nullptr;
    QString m_target; // the document being written
};
