#pragma once

#include <QObject>

class DocumentManager;
class Project;
class QWidget;

// "Импортировать из Excel...": reads a workbook of the project's boards,
// shows what it would change and, when accepted, changes each table as one
// undo step. Tables open in a window change there; the others are opened
// as windows and changed, so nothing is written until the user saves. It is
// all or nothing: a workbook with refused cells changes nothing unless the
// user applies its accepted rows on purpose, a table that cannot be opened
// stops the import before any change, and unsaved edits it would overwrite
// are shown and asked about first.
class XlsxImportController : public QObject
{
    Q_OBJECT

public:
    XlsxImportController(DocumentManager &documents, const Project &project, QObject *parent = nullptr);

public slots:
    // Asks for the workbook, then importWorkbook.
    void importFromDialog();

public:
    // The preview of path and, when accepted, the changes. Returns the
    // number of cells changed (0 after a cancel or an unreadable file,
    // which is reported).
    int importWorkbook(const QString &path);

private:
    DocumentManager &m_documents;
    const Project &m_project;
};
