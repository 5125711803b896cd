/*
 * Runs one comparison at a time, of a table with a file or of the project with another project
 * file, and feeds its result to the panel. Starting one follows a fixed order: load the other
 * side, end the comparison before, connect and store the new object, then show it.
 * m_projectChanges and the pair m_tables and m_tableDocument say which sort is open, and
 * openChange uses them to find the change behind an index. Printing and the PDF first take a plan
 * from the project comparison, then run the wiring book's export through an output that is given
 * this plan.
 */
#include "ui/diff/comparecommands.h"

#include "ui/diff/changemarks.h"
#include "ui/diff/changespanel.h"
#include "ui/diff/comparefiledialog.h"
#include "ui/diff/documentcomparison.h"
#include "ui/diff/projectchanges.h"

#include "core/book/bookexportrun.h"
#include "core/book/exportsteps.h"
#include "core/diff/reprintoutput.h"
#include "core/diff/reprintset.h"
#include "core/project/exportinputs.h"
#include "core/project/project.h"
#include "pages/pdfformat.h"
#include "pages/pdfoutput.h"
#include "pages/reprintpdf.h"
#include "ui/common/dialogs.h"
#include "ui/common/statusnote.h"
#include "ui/common/windowprompt.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/projectdocumentsource.h"
#include "ui/doc/tabledocument.h"
#include "ui/export/exportcontroller.h"
#include "ui/print/documentprinter.h"
#include "ui/print/printeroutput.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

// What the printout and the PDF of the changed sheets keep of the full
// wiring book: taken from the comparison when the command starts.
struct CompareCommands::ReprintPlan
{
    QStringList firstPage;
    QSet<int> pages;
    int keepFrom = 0;
};

namespace {

QString fileLabel(const QString &path)
{
    return QFileInfo(path).fileName();
}

} // namespace

CompareCommands::CompareCommands(DocumentManager &documents, Project &project, const AppSettings &settings,
                                 ExportProgressBar *bar, DocumentPrinter *printer, QMainWindow *host,
                                 const Actions &actions)
    : QObject(host),
      m_documents(documents),
      m_project(project),
      m_settings(settings),
      m_printer(printer),
      m_actions(actions),
      m_plan(std::make_shared<ReprintPlan>())
{
    setObjectName(QStringLiteral("CompareCommands"));
    m_panel = new ChangesPanel(host);
    BookFormat format = pdfFormat();
    format.question = QStringLiteral("Куда сохранить изменённые листы PDF?");
    // The output factory shares the plan object rather than a copy: takeReprintPlan fills it
    // later, and the values are read when an output is made. The plan must therefore be filled
    // before the export starts.
    const std::shared_ptr<const ReprintPlan> plan = m_plan;
    format.makeOutput = [plan](const QString &targetPath) -> std::unique_ptr<BookOutput> {
        return std::make_unique<ReprintPdf>(targetPath, plan->firstPage, plan->pages, plan->keepFrom);
    };
    // format is copied, but project and settings are held by reference and used whenever a run is
    // made, so both have to outlive the export controller.
    const auto makeRun = [format, &project, &settings](DocumentSource &sheets,
                                                       UserPrompt &prompt) -> std::unique_ptr<ProjectRun> {
        auto run = std::make_unique<BookExportRun>(project, sheets, prompt, format);
        run->setInputFiles(exportInputFiles(project, settings));
        return run;
    };
    m_reprintExport = new ExportController(documents, project, bar, makeRun, this);
    m_reprintExport->setObjectName(QStringLiteral("ReprintExport"));
    // The changed sheets only: what the check finds is the full export's
    // matter.
    m_reprintExport->setChecksProject(false);

    connect(m_actions.compareFile, &QAction::triggered, this, &CompareCommands::compareActiveDocument);
    connect(m_actions.compareProject, &QAction::triggered, this, &CompareCommands::compareProject);
    connect(m_actions.closeComparison, &QAction::triggered, this, &CompareCommands::closeComparison);
    connect(m_panel, &ChangesPanel::closeRequested, this, &CompareCommands::closeComparison);
    connect(m_panel, &ChangesPanel::changeActivated, this, &CompareCommands::openChange);
    connect(m_panel, &ChangesPanel::printRequested, this, &CompareCommands::printChangedSheets);
    connect(m_panel, &ChangesPanel::pdfRequested, this, &CompareCommands::exportChangedSheets);
    connect(m_documents.mdiArea(), &QMdiArea::subWindowActivated, this, &CompareCommands::updateActions);
    connect(&m_documents, &DocumentManager::documentsChanged, this, &CompareCommands::updateActions);
    updateActions();
}

CompareCommands::~CompareCommands()
{
    // Takes the tints off the open documents and cuts the connection to the compared document
    // while the members its handler uses still exist.
    endComparisons();
}

DocumentComparison *CompareCommands::comparisonOf(const TableDocument *document) const
{
    const auto it = m_tables.find(document);
    return it == m_tables.end() ? nullptr : it->second.get();
}

void CompareCommands::compareActiveDocument()
{
    TableDocument *document = m_documents.activeDocument();
    if (!document)
        return;
    const QString own = DocumentManager::needsFileName(document->fileName()) ? QString() : document->fileName();
    CompareFileDialog dialog(own, m_documents.dialogParent());
    if (Dialogs::instance().runModal(&dialog) != QDialog::Accepted || dialog.chosenFile().isEmpty())
        return;
    compareDocument(document, dialog.chosenFile());
}

bool CompareCommands::compareDocument(TableDocument *document, const QString &file)
{
    m_documents.ensureBoardLibrary();
    auto comparison = std::make_unique<DocumentComparison>(m_documents, document, file, m_documents.boardLibrary());
    QString error;
    // Loaded before anything is ended, so a file that cannot be read leaves the comparison now
    // open as it is.
    if (!comparison->load(&error)) {
        Dialogs::error(m_documents.dialogParent(), error);
        return false;
    }
    // The old comparison goes before begin(), also when it belongs to the same document, so that
    // two are not active on one document.
    endComparisons();
    comparison->begin();
    // Connected after begin(), so the first fill does not rely on the signal: showTableChanges is
    // called below.
    connect(comparison.get(), &DocumentComparison::updated, this, &CompareCommands::showTableChanges);
    // A closed document takes its comparison along.
    // (Forgotten first: while it is being destroyed it is no TableDocument
    // any more, and nothing may be asked of it.)
    connect(document, &QObject::destroyed, this, [this] {
        m_tableDocument.clear();
        closeComparison();
    });
    // The pointer and the map entry must both be set before showTableChanges, which finds the
    // comparison through them.
    m_tableDocument = document;
    m_tables[document] = std::move(comparison);
    showTableChanges();
    m_panel->show();
    m_panel->raise();
    updateActions();
    return true;
}

void CompareCommands::compareProject()
{
    const QString current = m_project.projectFile();
    const QString file = Dialogs::instance().getOpenFileName(
            m_documents.dialogParent(), QStringLiteral("Сравнить проект с"), QFileInfo(current).absolutePath(),
            QStringLiteral("Файлы проектов ЭЖ (*.prk);;Резервные копии (*.bak);;Все файлы (*)"), QStringLiteral("prk"));
    if (!file.isEmpty())
        compareProjectWith(file);
}

bool CompareCommands::compareProjectWith(const QString &projectFile)
{
    m_documents.ensureBoardLibrary();
    auto changes = std::make_unique<ProjectChanges>(m_documents, m_project);
    QString error;
    if (!changes->start(projectFile, &error)) {
        Dialogs::error(m_documents.dialogParent(), error);
        return false;
    }
    endComparisons();
    connect(changes.get(), &ProjectChanges::updated, this, &CompareCommands::showProjectChanges);
    // A board opened in any way is tinted once its file is read; one closed
    // drops out.
    connect(&m_documents, &DocumentManager::documentFileRead, changes.get(), [this] { markProjectBoards(); });
    // Queued, so the tints are redone from the event loop, after the code that emitted the signal
    // has returned; a call still waiting is dropped if the comparison is deleted first.
    connect(
            &m_documents, &DocumentManager::documentsChanged, changes.get(), [this] { markProjectBoards(); },
            Qt::QueuedConnection);
    m_projectChanges = std::move(changes);
    showProjectChanges();
    m_panel->show();
    m_panel->raise();
    updateActions();
    return true;
}

void CompareCommands::closeComparison()
{
    endComparisons();
    m_panel->hide();
    updateActions();
}

// Leaves the panel alone: a new comparison refills it and closeComparison hides it. With nothing
// open the call has no effect.
void CompareCommands::endComparisons()
{
    // Without this, closing the formerly compared document would close whichever comparison is
    // open by then. The pointer is null when the document is already gone.
    if (m_tableDocument)
        m_tableDocument->disconnect(this);
    m_tableDocument = nullptr;
    m_tables.clear();
    unmarkProjectBoards();
    m_projectChanges.reset();
}

void CompareCommands::showTableChanges()
{
    if (m_projectChanges)
        return;
    const DocumentComparison *comparison = comparisonOf(m_tableDocument);
    if (!comparison)
        return;
    // Both values go into one arg call, which replaces them in a single pass, so a %2 within the
    // document's title stays as it is.
    const QString title = QStringLiteral("%1 и файл %2")
                                  .arg(m_tableDocument->title(), QDir::toNativeSeparators(comparison->baseFile()));
    m_panel->showTable(title, comparison->result(), comparison->problem());
}

void CompareCommands::showProjectChanges()
{
    if (!m_projectChanges)
        return;
    const QString title = QStringLiteral("Проект %1 и %2")
                                  .arg(fileLabel(m_project.projectFile()),
                                       QDir::toNativeSeparators(m_projectChanges->oldProjectFile()));
    m_panel->showProject(title, m_projectChanges->result());
    markProjectBoards();
}

// Rebuilds the tints from nothing: collects the open boards, maps project rows to them, adds each
// change to the board at its place, then swaps the old tints for the new.
void CompareCommands::markProjectBoards()
{
    if (!m_projectChanges)
        return;
    // Each open board of the project, with its rows (a file may be named twice).
    std::vector<BoardMarks> boards;
    // One document has one set of marks even if several rows name its file, so it gathers the
    // changes of all those rows. The shared pointer is returned by value, as boards may reallocate
    // when it grows.
    const auto marksOf = [&boards](TableDocument *document) {
        for (BoardMarks &board : boards) {
            if (board.document == document)
                return board.marks;
        }
        boards.push_back({ document, std::make_shared<ChangeMarks>() });
        return boards.back().marks;
    };
    QHash<quint64, std::shared_ptr<ChangeMarks>> rows; // grid << 32 | row
    // Grid 1, row 2 becomes 0x100000002. The cast to quint32 comes first so that a negative row
    // does not spread its sign bits over the grid's half.
    const auto rowKey = [](int grid, int row) { return (quint64(quint32(grid)) << 32) | quint32(row); };
    for (const Project::Grid grid : m_project.grids()) {
        const QVector<BoardRow> &gridRows = m_project.rows(grid);
        for (int row = 0; row < gridRows.size(); ++row) {
            const QString &file = gridRows.at(row).fileName;
            // Rows without a file name, or for which documentOf finds no document, get no entry,
            // so changes there tint nothing.
            if (TableDocument *document = file.isEmpty() ? nullptr : m_documents.documentOf(file))
                rows.insert(rowKey(grid, row), marksOf(document));
        }
    }
    const auto mark = [&](const ChangePlace &place, const Change &change) {
        if (const std::shared_ptr<ChangeMarks> marks = rows.value(rowKey(place.grid, place.gridRow)))
            marks->add(place, change);
    };
    // A move tints the pin it went to and the pin it left, on whichever
    // boards they are.
    for (const Change &change : m_projectChanges->result().changes) {
        if (change.kind == Change::Kind::Moved)
            mark(change.to, change);
        mark(change.place, change);
    }
    // unmarkProjectBoards works on the old m_boardMarks and clears it, so it must run before the
    // new list is moved in; a document that is no longer a board loses its tints here.
    unmarkProjectBoards();
    m_boardMarks = std::move(boards);
    for (const BoardMarks &board : m_boardMarks) {
        // The tint function holds its own share of the marks, so they stay alive for it after
        // m_boardMarks has been replaced.
        const std::shared_ptr<const ChangeMarks> marks = board.marks;
        m_documents.setCellMarks(board.document,
                                 [marks](int page, int row, int column) { return marks->mark(page, row, column); });
    }
}

void CompareCommands::unmarkProjectBoards()
{
    for (const BoardMarks &board : m_boardMarks) {
        if (board.document)
            m_documents.setCellMarks(board.document, {});
    }
    m_boardMarks.clear();
}

void CompareCommands::updateActions()
{
    m_actions.compareFile->setEnabled(m_documents.activeDocument() != nullptr);
    m_actions.closeComparison->setEnabled(m_projectChanges || !m_tables.empty());
    m_panel->pdfButton()->setEnabled(m_exportIdle);
}

void CompareCommands::setExportIdle(bool idle)
{
    m_exportIdle = idle;
    updateActions();
}

void CompareCommands::openChange(int index, bool heading)
{
    if (m_projectChanges) {
        const Comparison &result = m_projectChanges->result();
        if (index >= 0 && index < result.changes.size())
            openProjectChange(result.changes.at(index), heading);
        return;
    }
    const DocumentComparison *comparison = comparisonOf(m_tableDocument);
    if (comparison && index >= 0 && index < comparison->result().changes.size())
        openTableChange(comparison->result().changes.at(index));
}

void CompareCommands::openTableChange(const Change &change)
{
    int page, row, column;
    if (!m_tableDocument || !DocumentComparison::cellOf(change, &page, &row, &column))
        return;
    m_documents.showCell(m_tableDocument, page, row, column);
}

// Opens the board of the change (for a move, the board the signal went
// to) compared with its table in the older project, at the change's cell.
void CompareCommands::openProjectChange(const Change &change, bool heading)
{
    // The panel groups a move under the board it left, so a heading leads to change.place while
    // the line of a move leads to change.to.
    const ChangePlace &place = change.kind == Change::Kind::Moved && !heading ? change.to : change.place;
    const BoardRow *now = m_projectChanges->newRow(place);
    if (!now || now->fileName.isEmpty()) {
        StatusNote::show(m_documents.dialogParent(),
                         QStringLiteral("Платы %1 в проекте больше нет: открыть нечего").arg(place.board));
        return;
    }
    bool readFailed = false;
    TableDocument *document = m_documents.documentForFile(now->fileName, &readFailed);
    if (!document)
        return;
    // A board opened just now is tinted like those open before.
    markProjectBoards();
    int page, row, column;
    // A heading, or a change for which cellOf finds no cell, shows the board without going to a
    // cell.
    if (!heading && DocumentComparison::cellOf(change, &page, &row, &column))
        m_documents.showCell(document, page, row, column);
    else
        m_documents.showDocument(document);
}

bool CompareCommands::takeReprintPlan()
{
    QWidget *parent = m_documents.dialogParent();
    if (!m_projectChanges)
        return false;
    // Compares again so that the plan fits the project as it is now; the result is fetched
    // afterwards for the same reason.
    m_projectChanges->rerun();
    const Comparison &result = m_projectChanges->result();
    // Without every table the sheets to reprint are not known.
    if (result.hasUnreadable()) {
        QStringList lines;
        for (const Change &change : result.changes) {
            if (change.kind == Change::Kind::Unreadable)
                lines.append(change.message);
        }
        lines.append(QStringLiteral("Не все таблицы плат прочитаны: какие листы изменились, неизвестно"));
        Dialogs::error(parent, lines.join(QLatin1Char('\n')));
        return false;
    }
    if (ReprintSet::isEmpty(result)) {
        Dialogs::message(parent, QStringLiteral("Изменённых листов нет"));
        return false;
    }
    // The fields are written in place because the output factory made in the constructor holds
    // this very object. They are reached once the checks above have passed, so a refusal leaves
    // the former plan untouched.
    m_plan->firstPage = ReprintSet::firstPage(result, m_projectChanges->oldProjectFile(), m_project.projectFile());
    m_plan->pages = ReprintSet::pages(result);
    m_plan->keepFrom = ReprintSet::keepFrom(result);
    return true;
}

void CompareCommands::exportChangedSheets()
{
    // The order matters: takeReprintPlan overwrites the plan that a running export shares, and may
    // show messages, so it comes last.
    if (!m_exportIdle || m_reprintExport->isRunning() || !takeReprintPlan())
        return;
    m_reprintExport->exportProject();
}

void CompareCommands::printChangedSheets()
{
    if (!takeReprintPlan())
        return;
    QWidget *parent = m_documents.dialogParent();
    Project &project = m_project;
    // Locals are captured by reference, so draw must not be kept beyond this method.
    const auto draw = [&](QPrinter *printer, QString *error) {
        WindowPrompt prompt(parent);
        ProjectDocumentSource documents(m_documents);
        BookExportRun command(project, documents, prompt);
        if (!command.start())
            return false;
        PrinterOutput output(printer);
        // The run is that of the full book; the plan handed to ReprintOutput decides what is kept
        // of it.
        ReprintOutput reprint(output, m_plan->firstPage, m_plan->pages, m_plan->keepFrom);
        ExportSteps steps({}, nullptr);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The pages go to the printer, not to a file: the name only passes
        // the export's check of its target and is never written.
        const BookExport::Result result =
                command.run(QDir(QDir::tempPath()).filePath(QStringLiteral("ezh-changed-sheets")), &steps, &reprint);
        QGuiApplication::restoreOverrideCursor();
        *error = result.error;
        return result.status == BookExport::Result::Status::Saved;
    };
    QString error;
    // A failure without an error text, such as a refused start() in draw, is not reported here.
    if (!m_printer->printPages(QStringLiteral("Изменённые листы"), draw, &error) && !error.isEmpty())
        Dialogs::error(parent, error);
}
