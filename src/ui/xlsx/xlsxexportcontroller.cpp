/*
 * Exports the active table to a workbook in one go on the calling thread. exportActiveDocument()
 * proposes a file name, asks for the target, passes the table to XlsxExportRun and then shows
 * either its error or a status note. Nothing is kept between calls.
 */
#include "ui/xlsx/xlsxexportcontroller.h"

#include "ui/common/dialogs.h"
#include "ui/doc/documentmanager.h"

#include "core/doc/signaltable.h"
#include "core/project/project.h"
#include "core/settings/appsettings.h"
#include "core/xlsx/xlsxexportrun.h"
#include "ui/common/statusnote.h"
#include "ui/doc/documentnames.h"
#include "ui/doc/tabledocument.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kTitle = QStringLiteral("Экспортировать в Excel");
const QString kFilter = QStringLiteral("Книга Excel (*.xlsx);;Все файлы (*)");
// Without a dot; proposedTarget() adds ".xlsx" itself.
const QString kSuffix = QStringLiteral("xlsx");

// "<name>.xlsx" beside file, or in the working folder while file has no
// name of its own.
QString proposedTarget(const QString &file, bool unnamed)
{
    const QFileInfo info(file);
    // completeBaseName() drops only the last suffix: "C:/p/main.v2.st" becomes
    // "C:/p/main.v2.xlsx". An unnamed table gives plain "signals.xlsx".
    const QString name = (unnamed ? QStringLiteral("signals") : info.completeBaseName()) + QStringLiteral(".xlsx");
    return unnamed ? name : info.dir().filePath(name);
}

void reportSaved(QWidget *parent, const QString &target)
{
    StatusNote::show(parent, QStringLiteral("Книга Excel записана: %1").arg(target));
}

} // namespace

XlsxExportController::XlsxExportController(DocumentManager &documents, Project &project, const AppSettings &settings,
                                           QObject *parent)
    : QObject(parent),
      m_documents(documents),
      m_project(project),
      m_settings(settings)
{
}

void XlsxExportController::exportActiveDocument()
{
    const TableDocument *document = m_documents.activeDocument();
    if (!document)
        return;
    QWidget *parent = m_documents.dialogParent();
    const SignalTable &table = *document->table();
    // The table's own file name supplies the proposal and also decides, through needsFileName(),
    // whether it counts as unnamed.
    const QString target = Dialogs::instance().getSaveFileName(
            parent, kTitle, proposedTarget(table.fileName(), DocumentNames::needsFileName(table.fileName())), kFilter,
            kSuffix);
    // Cancelled in the dialog: nothing is written or reported.
    if (target.isEmpty())
        return;
    QString error;
    // The document's file is appended to a copy of the settings' list, so the settings themselves
    // stay unchanged. error is shown only when the export returns false.
    if (!XlsxExportRun::exportDocument(table, target, QStringList(m_settings.files()) << table.fileName(), &error))
        Dialogs::error(parent, error);
    else
        reportSaved(parent, target);
}
