#pragma once

#include <QObject>

class AppSettings;
class DocumentManager;
class Project;

// "Экспортировать в Excel..." in the window: the whole project (project
// menu) or the active document alone (file menu), each after a save
// dialog. In a build without the Excel writer both only say so.
class XlsxExportController : public QObject
{
    Q_OBJECT

public:
    // All must outlive the controller.
    XlsxExportController(DocumentManager &documents, Project &project, const AppSettings &settings,
                         QObject *parent = nullptr);

public slots:
    void exportProject();
    // Does nothing without an active document.
    void exportActiveDocument();

private:
    DocumentManager &m_documents;
    Project &m_project;
    const AppSettings &m_settings;
};
