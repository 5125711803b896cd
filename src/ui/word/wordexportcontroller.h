#pragma once

#include "word/wordexportthread.h"

#include <QObject>
#include <QString>

#include <memory>

class MainForm;
class Project;
class WindowDocumentSource;
class WindowPrompt;
class WordExportCommand;

// What a document export asks and writes: the Word document, or the same
// document in another output.
struct DocumentExportFormat
{
    QString question = QStringLiteral("Куда сохранить документ Word?");
    QString filter = QStringLiteral("Документ Word (*.docx);;Все файлы (*)");
    QString suffix = QStringLiteral("docx");
    WordExportThread::OutputFactory makeOutput; // empty: .docx
};

// "Экспортировать в WORD" in the window. On the main thread it checks the
// project, opens every board's document, sets up the progress bar and asks
// for the target file; the document is then built by a worker thread, which
// receives each board's snapshot from the main thread on request. While the
// worker runs the main window's exportIdle is false.
class WordExportController : public QObject
{
    Q_OBJECT

public:
    WordExportController(MainForm *form, Project *project, QObject *parent = nullptr,
                         DocumentExportFormat format = {});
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
    DocumentExportFormat m_format;
    std::unique_ptr<WindowPrompt> m_prompt;
    std::unique_ptr<WindowDocumentSource> m_documents;
    std::unique_ptr<WordExportCommand> m_command;
    WordExportThread *m_thread = nullptr;
};
