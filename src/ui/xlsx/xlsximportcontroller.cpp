#include "ui/xlsx/xlsximportcontroller.h"

#include "ui/xlsx/xlsxconflicts.h"
#include "ui/xlsx/xlsxpreviewdialog.h"

#include "core/project/project.h"
#include "core/xlsx/xlsximport.h"
#include "ui/common/dialogs.h"
#include "ui/common/statusnote.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/documenttablesource.h"
#include "ui/doc/documentundo.h"
#include "ui/doc/tabledocument.h"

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
    const QVector<XlsxConflict> conflicts = XlsxConflicts::find(m_documents, preview);
    XlsxPreviewDialog dialog(preview, conflicts, parent);
    if (m_documents.runModal(&dialog) != QDialog::Accepted)
        return 0;
    // All or nothing, as the batch tool: the rows a workbook with refused
    // cells does get right are applied only on the user's explicit choice.
    if (!preview.refusals.isEmpty() && !dialog.appliesAcceptedRowsOnly())
        return 0;
    if (!conflicts.isEmpty()
        && !Dialogs::askYesNo(parent,
                              QStringLiteral("Импорт заменит несохранённые правки в открытых таблицах "
                                             "(ячеек: %1). Заменить их?")
                                      .arg(conflicts.size())))
        return 0;
    // All or nothing: every table is opened before any changes.
    QVector<TableDocument *> documents;
    for (const XlsxBoardImport &board : preview.boards) {
        TableDocument *document = m_documents.documentForFile(board.fileName);
        if (!document) {
            // Why it could not be opened is reported by the documents room.
            Dialogs::error(parent,
                           QStringLiteral("Импорт из Excel не выполнен: таблица %1 не открыта, ничего не "
                                          "изменено")
                                   .arg(board.fileName));
            return 0;
        }
        documents.append(document);
    }
    int changed = 0;
    for (int i = 0; i < preview.boards.size(); ++i) {
        DocumentUndo::Step step(documents.at(i)->undo(), QStringLiteral("импорт из Excel"));
        changed += XlsxImport::apply(documents.at(i)->table(), preview.boards.at(i));
    }
    StatusNote::show(parent, QStringLiteral("Импорт из Excel: %1, изменено ячеек: %2").arg(path).arg(changed));
    return changed;
}
