#pragma once

#include <QObject>

class AppSettings;
class DocumentManager;
class Project;

// "Экспортировать в Excel..." of the file menu: the active document alone,
// after a save dialog. The whole project's workbook is an export like the
// others (projectExports()).
class XlsxExportController : public QObject
{
    Q_OBJECT

public:
    // All must outlive the controller.
    XlsxExportController(DocumentManager &documents, Project &project, const AppSettings &settings,
                         QObject *parent = nullptr);

public slots:
    // Does nothing without an active document.
    void exportActiveDocument();

private:
    DocumentManager &m_documents;
    Project &m_project;
    const AppSettings &m_settings;
};
