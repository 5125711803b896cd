#pragma once

#include "core/document/documentformat.h"

#include <QObject>
#include <QString>

#include <memory>

class AppSettings;
class DocumentManager;
class ExportProgressBar;
class Project;
class ProjectDocumentSource;
class WindowPrompt;
class DocumentExportCommand;
class DocumentExportThread;

// The export of the wiring document in one format ("Экспортировать в WORD",
// "Экспортировать в PDF") in the window. On the main thread it checks the
// project, opens every board's document, sets up the progress bar and asks
// for the target file; the document is then built by a worker thread, which
// receives each board's snapshot from the main thread on request.
class DocumentExportController : public QObject
{
    Q_OBJECT

public:
    // The progress is shown in bar; all must outlive the controller. format
    // says what is asked and written.
    DocumentExportController(DocumentManager &documents, Project &project, const AppSettings &settings,
                             ExportProgressBar *bar, DocumentFormat format, QObject *parent = nullptr);
    ~DocumentExportController() override;

    bool isRunning() const { return m_thread != nullptr; }
    // Whether a start asks first when the project check finds errors (see
    // ExportCheck); on unless set off, for an export of some sheets only.
    void setChecksProject(bool checks) { m_checksProject = checks; }

public slots:
    // Runs the export; does nothing while a run is going on.
    void exportDocument();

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
    DocumentFormat m_format;
    bool m_checksProject = true;
    std::unique_ptr<WindowPrompt> m_prompt;
    std::unique_ptr<ProjectDocumentSource> m_source;
    std::unique_ptr<DocumentExportCommand> m_command;
    DocumentExportThread *m_thread = nullptr;
    QString m_target; // the document being written
};
