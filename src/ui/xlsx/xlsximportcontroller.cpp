#include "ui/xlsx/xlsximportcontroller.h"

#include "ui/xlsx/xlsxpreviewdialog.h"

#include "core/project/project.h"
#include "core/xlsx/xlsximport.h"
#include "ui/common/dialogs.h"
#include "ui/common/statusnote.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/documenttablesource.h"
#include "ui/doc/documentundo.h"
#include "ui/doc/documentwindow.h"

#include <QFileInfo>

XlsxImportController::XlsxImportController(DocumentManager &documents, const Project &project, QObject *parent)
    : QObject(parent),
      m_documents(documents),
      m_project(project)
{
}

void XlsxImportController::importFromDialog()
{
    const QString path = Dialogs::instance().getOpenFileName(
            m_documents.dialogParent(), QStringLiteral("Импортировать из Excel"),
            QFileInfo(m_project.projectFile()).absolutePath(), QStringLiteral("Книги Excel (*.xlsx);;All Files  (*.*)"),
            QStringLiteral(".xlsx"));
    if (!path.isEmpty())
        importWorkbook(path);
}

int XlsxImportController::importWorkbook(const QString &path)
{
    QWidget *parent = m_documents.dialogParent();
    m_documents.ensureBoardLibrary();
    DocumentTableSource tables(m_documents);
    XlsxImportPreview preview;
    QString error;
    if (!XlsxImport::preview(path, m_project, tables, &preview, &error)) {
        Dialogs::error(parent, error);
        return 0;
    }
    XlsxPreviewDialog dialog(preview, parent);
    if (m_documents.runModal(&dialog) != QDialog::Accepted)
        return 0;
    int changed = 0;
    for (const XlsxBoardImport &board : preview.boards) {
        DocumentWindow *document = m_documents.documentForFile(board.fileName);
        if (!document)
            continue; // reported by the documents room
        DocumentUndo::Step step(document->undoHistory(), QStringLiteral("импорт из Excel"));
        changed += XlsxImport::apply(document->document(), board);
    }
    StatusNote::show(parent, QStringLiteral("Импорт из Excel: %1, изменено ячеек: %2").arg(path).arg(changed));
    return changed;
}
