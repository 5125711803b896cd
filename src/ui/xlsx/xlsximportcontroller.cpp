/*
 * Carries an import through stages that each start the next or stop in end(). The reader's done
 * handler stores the preview, onRead() passes it to review() for the user's consent,
 * openNextTables() collects the windows in slices, and applyChanges() edits them together.
 * m_opening marks the opening stage, and m_windows runs parallel to the preview's boards, entry i
 * belonging to board i. end() clears this state and emits finished().
 */
#include "ui/xlsx/xlsximportcontroller.h"

#include "ui/xlsx/xlsxconflicts.h"
#include "ui/xlsx/xlsxpreviewdialog.h"

#include "core/project/project.h"
#include "core/xlsx/xlsximportrun.h"
#include "ui/common/dialogs.h"
#include "ui/common/statusnote.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/documenttablesource.h"
#include "ui/doc/documentundo.h"
#include "ui/doc/tabledocument.h"
#include "ui/export/exportcontroller.h"
#include "ui/export/exportprogressbar.h"

#include <QTimer>

namespace {

// Tables opened between two turns of the window's events: opening one
// reads its file and makes its window.
constexpr int kTablesPerSlice = 4;

// The window's tables, with the board library loaded before the first read.
class ImportTables : public TableSource
{
public:
    explicit ImportTables(DocumentManager &documents)
        : m_documents(documents),
          m_tables(documents)
    {
    }

    std::unique_ptr<SignalTable> read(const QString &fileName, QString *problem) override
    {
        // Has to come before the read below, so that the table is read with the library present.
        m_documents.ensureBoardLibrary();
        return m_tables.read(fileName, problem);
    }

private:
    DocumentManager &m_documents;
    DocumentTableSource m_tables;
};

} // namespace

XlsxImportController::XlsxImportController(DocumentManager &documents, const Project &project, ExportProgressBar *bar,
                                           QObject *parent)
    : QObject(parent),
      m_documents(documents),
      m_project(project),
      m_bar(bar),
      m_tables(std::make_unique<ImportTables>(documents))
{
    // Makes a new run for each import. The source and prompt that ExportController offers are
    // ignored, since the run gets its tables from m_tables.
    const auto makeRun = [this](DocumentSource &, UserPrompt &) -> std::unique_ptr<ProjectRun> {
        return std::make_unique<XlsxImportRun>(m_project, *m_tables);
    };
    m_reader = new ExportController(documents, project, bar, makeRun, this);
    m_reader->setChecksProject(false);
    // The cast is valid because makeRun creates nothing but XlsxImportRun objects. m_read is set
    // only here, and tells onRead() that there is a preview to show.
    m_reader->setDoneHandler([this](ProjectRun &run, const QString &path) {
        m_preview = static_cast<XlsxImportRun &>(run).preview();
        m_path = path;
        m_read = true;
    });
    connect(m_reader, &ExportController::started, this, &XlsxImportController::started);
    // cancel() does nothing when neither stage is active, so a request from the bar at another
    // time has no effect.
    connect(bar, &ExportProgressBar::cancelRequested, this, &XlsxImportController::cancel);
    connect(m_reader, &ExportController::finished, this, &XlsxImportController::onRead);
}

XlsxImportController::~XlsxImportController() = default;

bool XlsxImportController::isRunning() const
{
    // The reader has already stopped when the tables are being opened, so the second stage needs
    // its own flag.
    return m_reader->isRunning() || m_opening;
}

void XlsxImportController::importFromDialog()
{
    if (isRunning())
        return;
    // Cleared first, so that a reading that fails cannot pass for a successful one.
    m_read = false;
    // This starts the reading, whatever the name says. A run that got going is closed later
    // through onRead().
    m_reader->exportProject();
    // Cancelled in the file dialog: nothing started.
    if (!m_reader->isRunning())
        emit finished();
}

void XlsxImportController::cancel()
{
    if (m_reader->isRunning()) {
        // The import is not ended here: the reader's finished signal leads to onRead(), which does
        // that.
        m_reader->cancel();
    } else if (m_opening) {
        // A call of openNextTables() may still be queued; with the flag down it returns at once.
        // Tables opened so far stay open, unchanged.
        m_opening = false;
        m_bar->finish();
        end();
    }
}

void XlsxImportController::onRead()
{
    if (!m_read) {
        end();
        return;
    }
    review();
}

// Asks for consent in up to three steps: the preview itself, the choice to apply only the accepted
// rows if cells were refused, and the replacing of unsaved edits if there are conflicts. A "no" at
// any of them ends the import before a table is opened for it.
void XlsxImportController::review()
{
    QWidget *parent = m_documents.dialogParent();
    // Found before the dialog is built, because the same list is shown there and decides whether
    // the last question is asked.
    const QVector<XlsxConflict> conflicts = XlsxConflicts::find(m_documents, m_preview);
    XlsxPreviewDialog dialog(m_preview, conflicts, parent);
    if (Dialogs::instance().runModal(&dialog) != QDialog::Accepted) {
        end();
        return;
    }
    // All or nothing, as the batch tool: the rows a workbook with refused
    // cells does get right are applied only on the user's explicit choice.
    if (!m_preview.refusals.isEmpty() && !dialog.appliesAcceptedRowsOnly()) {
        end();
        return;
    }
    if (!conflicts.isEmpty()
        && !Dialogs::askYesNo(parent,
                              QStringLiteral("Импорт заменит несохранённые правки в открытых таблицах "
                                             "(ячеек: %1). Заменить их?")
                                      .arg(conflicts.size()))) {
        end();
        return;
    }
    // All or nothing: every table is opened before any changes.
    m_windows.clear();
    m_opening = true;
    // One step for each table and one for the change itself: 9 boards give 10, so the bar is not
    // full until finish().
    m_bar->start(int(m_preview.boards.size()) + 1);
    openNextTables();
}

void XlsxImportController::openNextTables()
{
    if (!m_opening)
        return;
    // The number of windows collected is also the index of the next board, so a slice resumes
    // where the last one stopped. With 9 boards the slices take 0 to 3, 4 to 7 and 8, and the last
    // goes straight on to applyChanges().
    for (int n = 0; n < kTablesPerSlice && m_windows.size() < m_preview.boards.size(); ++n) {
        const XlsxBoardImport &board = m_preview.boards.at(m_windows.size());
        TableDocument *document = m_documents.documentForFile(board.fileName);
        if (!document) {
            // Why it could not be opened is reported by the documents room.
            m_opening = false;
            m_bar->finish();
            Dialogs::error(m_documents.dialogParent(),
                           QStringLiteral("Импорт из Excel не выполнен: таблица %1 не открыта, ничего не "
                                          "изменено")
                                   .arg(board.fileName));
            end();
            return;
        }
        m_windows.append(document);
        m_bar->step();
    }
    if (m_windows.size() < m_preview.boards.size()) {
        // A zero timer goes through the event loop, so painting and a click on cancel get their
        // turn before the next slice. With this as its context, the call is dropped if the
        // controller is destroyed.
        QTimer::singleShot(0, this, &XlsxImportController::openNextTables);
        return;
    }
    applyChanges();
}

// Works in two passes: all windows are checked first and only then is the first table changed, so
// a missing one cannot leave the import half done.
void XlsxImportController::applyChanges()
{
    m_opening = false;
    m_bar->finish();
    QWidget *parent = m_documents.dialogParent();
    // A window closed while the others opened: nothing changes.
    for (int i = 0; i < m_windows.size(); ++i) {
        // The QPointer turns null by itself when its document is destroyed.
        if (!m_windows.at(i)) {
            Dialogs::error(parent,
                           QStringLiteral("Импорт из Excel не выполнен: таблица %1 не открыта, ничего не "
                                          "изменено")
                                   .arg(m_preview.boards.at(i).fileName));
            end();
            return;
        }
    }
    int changed = 0;
    for (int i = 0; i < m_preview.boards.size(); ++i) {
        // Lives for one turn of the loop, so each table gets an undo step of its own. It must be
        // created before apply() makes the changes.
        DocumentUndo::Step step(m_windows.at(i)->undo(), QStringLiteral("импорт из Excel"));
        // Adds up the cells changed in all tables for the note below: 3 in one and 2 in another
        // are shown as 5.
        changed += XlsxImport::apply(m_windows.at(i)->table(), m_preview.boards.at(i));
    }
    StatusNote::show(parent, QStringLiteral("Импорт из Excel: %1, изменено ячеек: %2").arg(m_path).arg(changed));
    end();
}

// The windows opened for the import stay open; only the pointers to them are dropped. Callers
// lower m_opening beforehand, because a listener of finished() may ask isRunning().
void XlsxImportController::end()
{
    m_preview = XlsxImportPreview();
    m_windows.clear();
    m_read = false;
    emit finished();
}
