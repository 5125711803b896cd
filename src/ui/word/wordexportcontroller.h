#pragma once

#include "word/wordexportthread.h"

#include <QObject>
#include <QString>

#include <memory>

class AppSettings;
class DocumentManager;
class ExportProgressBar;
class Project;
class ProjectDocumentSource;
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
// receives each board's snapshot from the main thread on request.
class WordExportController : public QObject
{
    Q_OBJECT

public:
    // The progress is shown in bar; all must outlive the controller. format
    // says what is asked and written: the Word document by default.
    WordExportController(DocumentManager &documents, Project &project, const AppSettings &settings,
                         ExportProgressBar *bar, QObject *parent = nullptr, DocumentExportFormat format = {});
    ~WordExportController() override;

    bool isRunning() const { return m_thread != nullptr; }

public slots:
    // "Экспортировать в WORD"; does nothing while a run is going on.
    void exportToWord();

signals:
    // The worker has started.
    void started();
    // The worker has ended and the window is idle again.
    void finished();

private:
    void onThreadFinished();
    void release();

    DocumentManager &m_documents;
    Project &m_project;
    const AppSettings &m_settings;
    ExportProgressBar *m_bar;
    DocumentExportFormat m_format;
    std::unique_ptr<WindowPrompt> m_prompt;
    std::unique_ptr<ProjectDocumentSource> m_source;
    std::unique_ptr<WordExportCommand> m_command;
    WordExportThread *m_thread = nullptr;
    QString m_target; // the document being written
};
