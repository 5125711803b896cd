#include "pagecsvcommands.h"

#include "common/dialogs.h"
#include "common/statusnote.h"
#include "csv/csvexport.h"
#include "csv/csvimport.h"
#include "doc/csvimportdialog.h"
#include "doc/documentnames.h"
#include "doc/documentundo.h"
#include "doc/signaltable.h"

#include <QFileInfo>

namespace PageCsvCommands {

namespace {

const QString kFilter = QStringLiteral("Таблицы CSV (*.csv)");

QString folderOf(const SignalTable &document)
{
    const QString path = document.fileName();
    return DocumentNames::needsFileName(path) ? QString() : QFileInfo(path).absolutePath();
}

} // namespace

void exportPage(QWidget *parent, const SignalTable &document, int page)
{
    const QString path = Dialogs::instance().getSaveFileName(parent, QStringLiteral("Экспорт страницы в CSV"),
                                                             folderOf(document), kFilter, QStringLiteral(".csv"));
    if (path.isEmpty())
        return;
    QString error;
    if (!CsvExport::write(path, document, page, CsvExport::Options(), &error))
        Dialogs::error(parent, error);
    else
        StatusNote::show(parent, QStringLiteral("Страница %1 записана в CSV: %2")
                                         .arg(document.connector(page).name, path));
}

void importPage(QWidget *parent, SignalTable *document, DocumentUndo &undo, int page,
                const std::function<int(QDialog *)> &runModal)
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
    CsvImportDialog dialog(preview, document->connector(page).name, parent);
    if (runModal(&dialog) != QDialog::Accepted)
        return;
    DocumentUndo::Step step(&undo, QStringLiteral("импорт из CSV"));
    CsvImport::apply(document, preview);
}

} // namespace PageCsvCommands
