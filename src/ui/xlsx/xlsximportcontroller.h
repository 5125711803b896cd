#pragma once

#include "core/xlsx/xlsximport.h"

#include <QObject>
#include <QPointer>
#include <QVector>

class DocumentManager;
class TableDocument;
class ExportController;
class ExportProgressBar;
class Project;

// "Импортировать из Excel...": reads a workbook of the project's boards,
// shows what it would change and, when accepted, changes each table as one
// undo step. Tables open in a window change there; the others are opened
// as windows and changed, so nothing is written until the user saves. It is
// all or nothing: a workbook with refused cells changes nothing unless the
// user applies its accepted rows on purpose, a table that cannot be opened
// stops the import before any change, and unsaved edits it would overwrite
// are shown and asked about first.
//
// The window answers all the while: the workbook is read and compared on a
// worker (an XlsxImportRun, with the progress bar and cancel), and the
// tables are opened a few at a time between the window's events, the bar
// showing how far it got, before all of them change at once.
class XlsxImportController : public QObject
{
    Q_OBJECT

public:
    // All must outlive the controller.
    XlsxImportController(DocumentManager &documents, const Project &project, ExportProgressBar *bar,
                         QObject *parent = nullptr);
    ~XlsxImportController() override;

    bool isRunning() const;

public slots:
    // Asks for the workbook, then reads it, shows the preview and applies
    // it; does nothing while an import is going on.
    void importFromDialog();
    // Stops the reading or the opening of the tables; nothing changes then.
    void cancel();

signals:
    // The reading has started.
    void started();
    // The import has ended, whichever way; the window is idle again.
    void finished();

private:
    void onRead();
    void review();
    void openNextTables();
    void applyChanges();
    void end();

    DocumentManager &m_documents;
    const Project &m_project;
    ExportProgressBar *m_bar;
    std::unique_ptr<TableSource> m_tables;
    ExportController *m_reader;
    // One import's, from the preview to the end.
    bool m_read = false;
    bool m_opening = false;
    QString m_path;
    XlsxImportPreview m_preview;
    QVector<QPointer<TableDocument>> m_windows;
};
