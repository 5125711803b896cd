/*
 * Runs the two CSV commands for one connector page, with the dialogs around them. Both ask for a
 * path first and stop quietly when it comes back empty. Export writes the page straight to the
 * file, while import first builds a preview, lets the user accept or reject it, and then applies
 * that same preview to the document. Failures go to an error dialog and successes to a status
 * note.
 */
#include "ui/doc/pagecsvcommands.h"

#include "core/csv/csvexport.h"
#include "core/csv/csvimport.h"
#include "core/doc/signaltable.h"
#include "ui/common/dialogs.h"
#include "ui/common/statusnote.h"
#include "ui/doc/csvimportdialog.h"
#include "ui/doc/documentnames.h"
#include "ui/doc/documentundo.h"

#include <QDir>
#include <QFileInfo>

namespace PageCsvCommands {

namespace {

const QString kFilter = QStringLiteral("Таблицы CSV (*.csv)");

QString folderOf(const SignalTable &document)
{
    const QString path = document.fileName();
    return DocumentNames::needsFileName(path) ? QString() : QFileInfo(path).absolutePath();
}

// "<board>_<connector>.csv" beside the table (in the working folder while
// the table has no file); characters that no file name may hold become "_".
QString proposedExportName(const SignalTable &document, int page)
{
    QString name = document.boardName() + QLatin1Char('_') + document.connector(page).name;
    static const QString kForbidden = QStringLiteral("/\\:*?\"<>|");
    // Cleaning happens before the folder is joined on, so the separators of the folder path
    // survive. Board "A/B" with connector "X1" gives "A_B_X1.csv".
    for (QChar &c : name) {
        if (kForbidden.contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    }
    name += QStringLiteral(".csv");
    const QString folder = folderOf(document);
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

} // namespace

void exportPage(QWidget *parent, const SignalTable &document, int page)
{
    const QString path =
            Dialogs::instance().getSaveFileName(parent, QStringLiteral("Экспорт страницы в CSV"),
                                                proposedExportName(document, page), kFilter, QStringLiteral(".csv"));
    if (path.isEmpty())
        return;
    QString error;
    if (!CsvExport::write(path, document, page, CsvExport::Options(), &error))
        Dialogs::error(parent, error);
    else
        StatusNote::show(parent,
                         QStringLiteral("Страница %1 записана в CSV: %2").arg(document.connector(page).name, path));
}

void importPage(QWidget *parent, SignalTable *document, DocumentUndo &undo, int page)
{
    const QString path = Dialogs::instance().getOpenFileName(parent, QStringLiteral("Импорт страницы из CSV"),
                                                             folderOf(*document), kFilter, QStringLiteral(".csv"));
    if (path.isEmpty())
        return;
    CsvImportPreview preview;
    QString error;
    if (!CsvImport::preview(path, *document, page, &preview, &error)) {
        Dialogs::error(parent, error);
        return;
    }
    // The dialog works on the finished preview; any result other than Accepted returns before the
    // undo step is opened, so a cancelled import adds nothing to the history.
    CsvImportDialog dialog(preview, document->connector(page).name, parent);
    if (Dialogs::instance().runModal(&dialog) != QDialog::Accepted)
        return;
    {
        // The inner braces limit the step's lifetime to the apply call, so all changed cells
        // belong to one step and the status note comes after it.
        DocumentUndo::Step step(&undo, QStringLiteral("импорт из CSV"));
        CsvImport::apply(document, preview);
    }
    StatusNote::show(parent,
                     QStringLiteral("Страница %1 заполнена из CSV: %2, изменено ячеек: %3")
                             .arg(document->connector(page).name, path)
                             .arg(preview.changes.size()));
}

} // namespace PageCsvCommands
