/*
 * Runs the project window, its controller and the signal table documents through key presses,
 * clicks and direct calls, then compares the project's rows, window titles, files on disk and undo
 * history with exact values. A test begins with start() or startMainForm(), which build the host,
 * install the handler for modal dialogs and make a new project of the wanted kind. File names and
 * answers to questions are queued in m_dialogs before the command that will ask for them. The
 * window, project and controller are reached through borrowed pointers, which cleanup() clears
 * after their owner is gone.
 */
#include "common/projecthost.h"
#include "core/doc/connectortablemodel.h"
#include "core/doc/signaltable.h"
#include "core/project/boardrowsmodel.h"
#include "core/project/project.h"
#include "core/text/linefile.h"
#include "documentviews.h"
#include "scripteddialogs.h"
#include "testboards.h"
#include "testfolder.h"
#include "ui/board/boardpickerdialog.h"
#include "ui/doc/baseaddressdialog.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/documentwindow.h"
#include "ui/main/mainform.h"
#include "ui/project/boardfileedit.h"
#include "ui/project/projectcontroller.h"
#include "ui/project/projectdocument.h"
#include "ui/project/projectwindow.h"
#include "ui/project/projtypedialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QToolButton>
#include <QUndoStack>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const QStringList &kLibrary = TestBoards::twoBoardLibrary;

// The title as the window shows it: "*" where Qt's "[*]" stands while the
// window is marked modified.
QString shownTitle(const QWidget *widget)
{
    // A copy, because replace() changes the string in place. "NONAMEPRJ.prk[*]" comes out as
    // "NONAMEPRJ.prk*" when the window is modified and as "NONAMEPRJ.prk" when it is not.
    QString title = widget->windowTitle();
    return title.replace(QStringLiteral("[*]"), widget->isWindowModified() ? QStringLiteral("*") : QString());
}

QStringList rowTexts(const Project &project, Project::Grid grid)
{
    QStringList texts;
    for (const BoardRow &row : project.rows(grid))
        texts << row.boardName + QLatin1Char('?') + row.fileName + QLatin1Char('?') + row.address;
    return texts;
}

} // namespace

// The project room: the project window, its grids and the project commands.
// Built with the documents alone, without the main window, except where
// the main window's own part is tested (its recent projects, its closing).
class TestProjectWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once, and init() and cleanup() around each test and each of its
    // data rows. A slot ending in _data supplies the rows for the slot of the same name without
    // that ending, so the two must be renamed together.
    void initTestCase();
    void init();
    void cleanup();

    void newProjectShowsGridsOfItsKind();
    void dropFillsFirstRowThenAppends();
    void ctrlDelOnOnlyRowEmptiesIt();
    void ctrlDelIsUndone();
    void addressIsCheckedAsItIsTyped_data();
    void addressIsCheckedAsItIsTyped();
    void browsedNameGetsStExtension();
    void rowWithoutFileCreatesAndWritesDocument();
    void existingFileOfOtherBoardIsClosed();
    void existingFileSavedUnderOtherNameRelinksRow();
    void boardOpenedFromItsRowIsUnchangedUntilEdited();
    void unusableRowFileIsLeftAlone();
    void malformedProjectKeepsPrevious();
    void saveWritesDocumentsThenProjectAndReloads();
    void aSavedProjectIsAmongTheRecentOnes();
    void windowHidesWhenMainWindowTakesActivation();
    void windowOpensShowingTheProject_data();
    void windowOpensShowingTheProject();
    void editsUndoAndRedoToTheExactProject();
    void theSavedStepIsUnmodified();
    void rowsKeptOverAChangedFileAreModified();
    void typedMachineNameStaysWhenTheWindowIsShownAgain();
    void projectChangesAreAskedAboutBeforeTheyGo_data();
    void projectChangesAreAskedAboutBeforeTheyGo();

private:
    QString path(const QString &name) const { return m_dir->path(name); }
    // The project room with the library configured and a project of the kind.
    void start(int kind);
    // The same in the main window.
    void startMainForm(int kind);
    // The part start() and startMainForm() share; it works the same whichever of them owns the
    // objects passed in.
    void startProject(QMainWindow *host, DocumentManager *documents, ProjectController *controller, int kind);
    void doubleClick(QTableView *grid, int row, int column);

    std::unique_ptr<TestFolder> m_dir;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    AppSettings m_settings;
    // A test fills either m_host or m_main, never both, and the plain pointers below lead into
    // that one. They own nothing and are good only as long as it lives.
    std::unique_ptr<ProjectHost> m_host;
    std::unique_ptr<MainForm> m_main;
    QMainWindow *m_mainWindow = nullptr; // the host's or m_main
    DocumentManager *m_documents = nullptr;
    ProjectController *m_controller = nullptr;
    ProjectWindow *m_window = nullptr;
    Project *m_project = nullptr;
    // The kind the scripted type dialog will choose; 0 stands for closing that dialog without a
    // choice. It is read when the dialog opens, so a test sets it just before newProject().
    int m_kindToChoose = 1;
    // The value typed into the base address dialog whenever it comes up.
    int m_address = 0;
    // Counts the openings of the base address dialog, so that a test can also prove that it was
    // not needed.
    int m_addressAsked = 0;
};

void TestProjectWindow::initTestCase()
{
    // Sends the standard locations to Qt's own test folders, so that nothing found or written
    // through them touches the user's real settings.
    QStandardPaths::setTestModeEnabled(true);
}

void TestProjectWindow::init()
{
    // The folder comes first because the board library is written into it below, and the start
    // functions look for boards.pl there.
    m_dir = std::make_unique<TestFolder>();
    // A failure in init() makes Qt Test skip the test itself, so no test runs without its folder.
    QVERIFY(m_dir->isValid());
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_dir->writeLines("boards.pl", kLibrary);
    // One test object serves the whole run, so values left by the previous test are put back here.
    m_kindToChoose = 1;
    m_address = 0;
    m_addressAsked = 0;
}

void TestProjectWindow::cleanup()
{
    // The owners go first, then the pointers into them. settle() handles the events their going
    // leaves behind while the scripted dialogs are still there to answer, and the folder goes last
    // because the windows' files are in it.
    m_main.reset();
    m_host.reset();
    m_mainWindow = nullptr;
    m_documents = nullptr;
    m_controller = nullptr;
    m_window = nullptr;
    m_project = nullptr;
    settle();
    m_dialogs.reset();
    m_dir.reset();
}

void TestProjectWindow::start(int kind)
{
    // Begins from default settings, as m_settings still holds those of the test before.
    m_settings = AppSettings();
    m_settings.boardLibraryFileName = path("boards.pl");
    m_host = std::make_unique<ProjectHost>(m_settings, m_dir->settingsFile());
    startProject(m_host->window, m_host->documents, m_host->projectController, kind);
}

void TestProjectWindow::startMainForm(int kind)
{
    m_main = std::make_unique<MainForm>(m_dir->settingsFile());
    // The library name goes in through the reference settings() returns, after the form is built
    // but before the first project is made.
    m_main->settings().boardLibraryFileName = path("boards.pl");
    startProject(m_main.get(), m_main->documentManager(), m_main->projectController(), kind);
}

// The order matters: the modal handler has to be in place and m_kindToChoose set before
// newProject(), which opens the type dialog and would otherwise find no one to choose a kind.
void TestProjectWindow::startProject(QMainWindow *host, DocumentManager *documents, ProjectController *controller,
                                     int kind)
{
    m_mainWindow = host;
    m_documents = documents;
    m_controller = controller;
    // Stands in for the user at modal dialogs. The address dialog is accepted with m_address, the
    // type dialog follows m_kindToChoose, and a dialog of another class is rejected. The members
    // are read at the time of the call, so a test can change them between two commands.
    m_dialogs->onModal = [this](QDialog *dialog) {
        if (auto *address = qobject_cast<BaseAddressDialog *>(dialog)) {
            ++m_addressAsked;
            address->setValue(m_address);
            return int(QDialog::Accepted);
        }
        if (auto *type = qobject_cast<ProjTypeDialog *>(dialog)) {
            if (m_kindToChoose == 0) {
                type->reject();
                return int(QDialog::Rejected);
            }
            // The first panel is picked before the kind, because chooseKind() has to leave the
            // dialog finished: the result returned below is read straight after it.
            type->panelBox()->setCurrentIndex(0);
            type->chooseKind(m_kindToChoose);
            return type->result();
        }
        return int(QDialog::Rejected);
    };
    // Taken once and used by the tests through later new, open and load commands, so the
    // controller must keep the same window and project objects and change their contents instead
    // of replacing them.
    m_window = m_controller->window();
    m_project = m_controller->project();
    m_mainWindow->show();
    m_kindToChoose = kind;
    m_controller->newProject();
    // A mismatch marks the test as failed but leaves only this helper; the calling test goes on
    // with the project as it is.
    QCOMPARE(m_project->projectKind(), kind);
}

// Double-clicks a cell as a user does. On column 0 of a project grid this opens the row's board,
// on column 1 it brings up the file name editor.
void TestProjectWindow::doubleClick(QTableView *grid, int row, int column)
{
    const QModelIndex index = grid->model()->index(row, column);
    grid->setCurrentIndex(index);
    // visualRect() is in the viewport's coordinates and the viewport is what receives a table's
    // mouse events, so both clicks are sent there and not to the grid itself.
    const QPoint centre = grid->visualRect(index).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
}

void TestProjectWindow::newProjectShowsGridsOfItsKind()
{
    // Kind 3 has both a rack grid and a CAN grid. Kind 1, chosen further down in the same window,
    // has only the rack, so the CAN grid and its label must go away again.
    start(3);
    QVERIFY(m_window->isVisible());
    QCOMPARE(shownTitle(m_window), QStringLiteral("NONAMEPRJ.prk"));
    QVERIFY(m_window->canGrid()->isVisible());
    QVERIFY(m_window->canLabel()->isVisible());
    QCOMPARE(m_window->canLabel()->text(), QStringLiteral("CAN"));
    QCOMPARE(m_window->boardList()->count(), 2);
    QCOMPARE(m_window->boardList()->item(1)->text(), QStringLiteral("DO8"));
    QCOMPARE(m_window->rackGrid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Имя файла"));
    QCOMPARE(m_window->rackGrid()->toolTip(), QStringLiteral("Ctrl+Del  -  удалить строку(плату)"));
    // The file column is the widest, and no column is cut by the grid's edge.
    QVERIFY(m_window->rackGrid()->columnWidth(1) > m_window->rackGrid()->columnWidth(0));
    // The header's length is the sum of the column widths, so when it fits the viewport there is
    // no need to scroll sideways.
    QVERIFY(m_window->rackGrid()->horizontalHeader()->length() <= m_window->rackGrid()->viewport()->width());
    // The action is there to bring the window back, so it is disabled while the window is up.
    QVERIFY(!m_controller->showHideProjectAction()->isEnabled());

    m_kindToChoose = 1;
    m_controller->newProject();
    QVERIFY(!m_window->canGrid()->isVisible());
    QVERIFY(!m_window->canLabel()->isVisible());

    // A dialog closed without a project kind leaves the project alone.
    m_project->setRows(Project::RackGrid, { { "DI8", "", "" } });
    // With 0 the handler rejects the type dialog, so both the kind and the row set above have to
    // survive the command.
    m_kindToChoose = 0;
    m_controller->newProject();
    QCOMPARE(m_project->projectKind(), 1);
    QCOMPARE(rowTexts(*m_project, Project::RackGrid), QStringList({ "DI8??" }));
}

void TestProjectWindow::dropFillsFirstRowThenAppends()
{
    start(1);
    QListWidget *list = m_window->boardList();
    list->setCurrentRow(0);
    QVERIFY(m_window->dropBoard(m_window->rackGrid(), list));
    QCOMPARE(rowTexts(*m_project, Project::RackGrid), QStringList({ "DI8??" }));
    list->setCurrentRow(1);
    QVERIFY(m_window->dropBoard(m_window->rackGrid(), list));
    QCOMPARE(rowTexts(*m_project, Project::RackGrid), QStringList({ "DI8??", "DO8??" }));
    QCOMPARE(m_window->rackGrid()->model()->rowCount(), 2);

    // Only the board list may be dragged from.
    QVERIFY(!m_window->acceptsDrag(m_window->machineNameEdit()));
    QVERIFY(!m_window->dropBoard(m_window->rackGrid(), m_window->machineNameEdit()));
    QCOMPARE(m_project->rows(Project::RackGrid).size(), 2);
}

void TestProjectWindow::ctrlDelOnOnlyRowEmptiesIt()
{
    start(1);
    m_project->setRows(Project::RackGrid, { { "DI8", path("a.st"), "300" } });
    QTableView *grid = m_window->rackGrid();
    // The current cell is the file name, not the board, to show that Ctrl+Del works on the whole
    // row from whichever cell is current.
    grid->setCurrentIndex(grid->model()->index(0, 1));
    QTest::keyClick(grid, Qt::Key_Delete);
    // Delete without Ctrl must not take the row away; only the board name is compared here.
    QCOMPARE(m_project->rows(Project::RackGrid).first().boardName, QStringLiteral("DI8"));
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    // A grid keeps at least one row, so the only one is emptied instead of removed and the row
    // count stays 1.
    QCOMPARE(rowTexts(*m_project, Project::RackGrid), QStringList({ "??" }));
    QCOMPARE(grid->model()->rowCount(), 1);
}

// Ctrl+Del takes a row away as one step: Ctrl+Z puts it back where it was,
// the only row too, and the project is what it was before.
void TestProjectWindow::ctrlDelIsUndone()
{
    start(1);
    const QStringList three = { "DI8?a.st?300", "DO8?b.st?310", "DI8?c.st?320" };
    m_project->setRows(Project::RackGrid,
                       { { "DI8", "a.st", "300" }, { "DO8", "b.st", "310" }, { "DI8", "c.st", "320" } });
    m_dialogs->fileNames << path("stanok.prk");
    // Saving makes this point in the history the unmodified one. Without it the undo below could
    // not be seen to bring the project back to unmodified.
    m_controller->saveProject();
    QTableView *grid = m_window->rackGrid();
    // The middle row is used because its return tests the position too: a row put back at the end
    // would give the order 300, 320, 310 and fail.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(rowTexts(*m_project, Project::RackGrid), QStringList({ three[0], three[2] }));
    QVERIFY(m_controller->isModified());

    QTest::keySequence(grid, QKeySequence::Undo);
    QCOMPARE(rowTexts(*m_project, Project::RackGrid), three);
    QCOMPARE(grid->model()->rowCount(), 3);
    QCOMPARE(grid->currentIndex().row(), 1);
    QVERIFY(!m_controller->isModified());
    QTest::keySequence(grid, QKeySequence::Redo);
    QCOMPARE(rowTexts(*m_project, Project::RackGrid), QStringList({ three[0], three[2] }));

    // The only row: emptied, then filled again.
    m_project->setRows(Project::RackGrid, { { "DO8", "b.st", "310" } });
    // The address column is current this time, so the row goes from there as well.
    grid->setCurrentIndex(grid->model()->index(0, 2));
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(rowTexts(*m_project, Project::RackGrid), QStringList({ "??" }));
    QTest::keySequence(grid, QKeySequence::Undo);
    QCOMPARE(rowTexts(*m_project, Project::RackGrid), QStringList({ three[1] }));
    QCOMPARE(grid->model()->rowCount(), 1);

    // The row taken from above an empty one leaves the empty one alone,
    // and comes back above it.
    m_project->setRows(Project::RackGrid, { { "DO8", "b.st", "310" }, {} });
    grid->setCurrentIndex(grid->model()->index(0, 0));
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(rowTexts(*m_project, Project::RackGrid), QStringList({ "??" }));
    QTest::keySequence(grid, QKeySequence::Undo);
    QCOMPARE(rowTexts(*m_project, Project::RackGrid), QStringList({ three[1], "??" }));

    // Another project has nothing to undo.
    m_kindToChoose = 1;
    // The removals have left the project modified, so newProject() asks first. "No" lets it go on
    // to the type dialog, where kind 1 is chosen.
    m_dialogs->answers << QMessageBox::No;
    m_controller->newProject();
    QVERIFY(!m_window->undoStack()->canUndo());
}

void TestProjectWindow::addressIsCheckedAsItIsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("hexadecimal") << "350"
                                 << "350";
    QTest::newRow("either case") << "3a5f"
                                 << "3a5f";
    // None of the keys gets in, so the address the row started with is still the stored one.
    QTest::newRow("no hexadecimal digit") << "XYZ"
                                          << "300";
    // Keys are judged one at a time: 3 goes in, G is dropped, 5 goes in, which leaves "35". The
    // entry as a whole is not rejected.
    QTest::newRow("what is no digit is left out") << "3G5"
                                                  << "35";
    // The fifth key finds the cell full and is dropped, so the first four digits stay.
    QTest::newRow("at most four digits") << "12345"
                                         << "1234";
}

// The address cell takes what an address can be, key by key; the model
// refuses the rest from anywhere else too.
void TestProjectWindow::addressIsCheckedAsItIsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    start(1);
    m_project->setRows(Project::RackGrid, { { "DI8", "a.st", "300" } });
    QTableView *grid = m_window->rackGrid();
    const QModelIndex address = grid->model()->index(0, BoardRowsModel::AddressColumn);
    grid->setCurrentIndex(address);
    grid->edit(address);
    // For a cell being edited, indexWidget() returns the open editor. It turns null when the
    // editor closes, which is what the wait further down watches for.
    auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(address));
    QVERIFY(editor);
    // The old 300 is selected so that the typing replaces it and is not added to its end.
    editor->selectAll();
    QTest::keyClicks(editor, typed);
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor commits and closes once the key has been handled.
    QTRY_VERIFY(!grid->indexWidget(address));
    QCOMPARE(m_project->rows(Project::RackGrid).first().address, stored);

    // Goes past the editor to the model itself, which must turn down both a text without
    // hexadecimal digits and one of five digits, and leave the stored address alone.
    QVERIFY(!grid->model()->setData(address, "XYZ"));
    QVERIFY(!grid->model()->setData(address, "12345"));
    QCOMPARE(m_project->rows(Project::RackGrid).first().address, stored);
}

void TestProjectWindow::browsedNameGetsStExtension()
{
    start(3);
    // An older name, there to be replaced by the one browsed for below.
    m_window->setLastFileName(Project::CanGrid, "D:\\old\\last.st");
    // Two rows, so that a name written to the wrong one shows: the editor is opened on row 1, and
    // row 0 must stay without a file.
    m_project->setRows(Project::CanGrid, { { "DI8", "", "" }, { "DO8", "", "" } });
    doubleClick(m_window->canGrid(), 1, 1);
    BoardFileEdit *editor = m_window->canFileEdit();
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->fileName(), QString());
    QCOMPARE(editor->pos(), m_window->canGrid()->pos());

    // The extension is replaced, not added to: board.txt becomes board.st, both in the row and as
    // the grid's last name.
    m_dialogs->fileNames << "D:\\x\\board.txt";
    editor->browseButton()->click();
    QCOMPARE(m_dialogs->fileDialogTitles, QStringList({ "Имя файла платы" }));
    QCOMPARE(m_project->rows(Project::CanGrid).at(1).fileName, QStringLiteral("D:\\x\\board.st"));
    QCOMPARE(m_project->rows(Project::CanGrid).at(0).fileName, QString());
    QCOMPARE(m_window->lastFileName(Project::CanGrid), QStringLiteral("D:\\x\\board.st"));
    QVERIFY(!editor->isVisible());

    // A cancelled dialog changes nothing.
    doubleClick(m_window->canGrid(), 0, 1);
    // No file name is queued any more, and the scripted file dialog then counts as cancelled.
    editor->browseButton()->click();
    QCOMPARE(m_project->rows(Project::CanGrid).at(0).fileName, QString());

    // The settings keep the last browsed names for the next run.
    m_controller->saveSettings();
    // Forces the settings to disk and checks that this worked, because a second host reads them
    // from the same file below.
    m_host->store->sync();
    QCOMPARE(m_host->store->status(), QSettings::NoError);
    // The first host is gone from here on, so m_window, m_project and the other pointers into it
    // must not be used in the rest of this test.
    m_host.reset();
    ProjectHost next(m_settings, m_dir->settingsFile());
    QCOMPARE(next.projectController->window()->lastFileName(Project::CanGrid), QStringLiteral("D:\\x\\board.st"));
    // The two grids remember their last names separately, so browsing in the CAN grid leaves the
    // rack's name empty.
    QCOMPARE(next.projectController->window()->lastFileName(Project::RackGrid), QString());
}

void TestProjectWindow::rowWithoutFileCreatesAndWritesDocument()
{
    start(3);
    const QString file = path("new.st");
    m_project->setRows(Project::CanGrid, { { "DO8", file, "31a" } });
    // The text is set without leaving the field. Opening a board has to hand it to the project all
    // the same, which the machine name check below confirms.
    m_window->machineNameEdit()->setText("Станок 5");
    doubleClick(m_window->canGrid(), 0, 0);

    QCOMPARE(m_addressAsked, 0); // lower-case hexadecimal is read as upper case
    QVERIFY(QFileInfo::exists(file));
    QCOMPARE(m_documents->documents().size(), 1);
    DocumentWindow *document = viewOf(m_documents->documents().first());
    QCOMPARE(document->fileName(), file);
    QCOMPARE(document->boardName(), QStringLiteral("DO8"));
    QCOMPARE(document->table()->baseAddress(), 0x31A);
    QCOMPARE(document->tableDocument()->isModified(), false);
    QCOMPARE(m_project->machineName(), QStringLiteral("Станок 5"));
    QCOMPARE(m_project->rows(Project::CanGrid).first().fileName, file);
    QCOMPARE(m_controller->showHideImage(), 31);

    QStringList lines;
    QString error;
    QVERIFY2(LineFile::readLines(file, &lines, &error), qPrintable(error));
    // The fifth line of a signal table file is the base address in decimal: 31a typed in the row
    // is 3 * 256 + 1 * 16 + 10 = 794.
    QCOMPARE(lines.mid(0, 5), QStringList({ "DO8", "1", "0;0", "8;0", QString::number(0x31A) }));

    // An address the grid cannot read is asked for.
    m_project->setRows(Project::CanGrid, { { "DI8", path("second.st"), "З00" } });
    // The address set above begins with the Cyrillic letter З, not the digit 3, so it cannot be
    // read as hexadecimal. The handler then enters this 0x200 in the dialog.
    m_address = 0x200;
    // The grid must be on screen to take the clicks, whatever opening the first document has done
    // to the window.
    m_window->show();
    doubleClick(m_window->canGrid(), 0, 0);
    QCOMPARE(m_dialogs->messages, QStringList({ "неправильный формат адреса" }));
    QCOMPARE(m_addressAsked, 1);
    QCOMPARE(viewOf(m_documents->documents().last())->table()->baseAddress(), 0x200);
    QCOMPARE(m_controller->showHideImage(), 30);
}

void TestProjectWindow::existingFileOfOtherBoardIsClosed()
{
    start(1);
    const QString file = path("di.st");
    m_dir->writeLines(file, { "DI8", "1", "8;0", "0;0", "768", "3 X1", "input", "KN1@@", "KN2@@", "Общ. станка" });
    // The raw bytes are kept, not the lines, so that a mere rewrite with other line ends would
    // show too. The lambda closes the file again before the controller opens it.
    const QByteArray before = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // The row says DO8 while the file begins with DI8. This mismatch is what must end the opening.
    m_project->setRows(Project::RackGrid, { { "DO8", file, "300" } });
    m_controller->openBoardFromProject("DO8", 0x300, file);
    // Closing may finish only in the event loop, so events are handled before the documents are
    // counted.
    settle();

    QCOMPARE(m_dialogs->messages,
             QStringList({ " Имя платы в проекте не соответствует имени платы, \n\r сохраненной в файл!" }));
    QVERIFY(m_dialogs->questions.isEmpty()); // closed unchanged, without " Сохранить?"
    QVERIFY(m_documents->documents().isEmpty());
    // The row keeps pointing at the file although it was refused; putting that right is left to
    // the user.
    QCOMPARE(m_project->rows(Project::RackGrid).first().fileName, file);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

void TestProjectWindow::existingFileSavedUnderOtherNameRelinksRow()
{
    start(1);
    const QString file = path("di.st");
    const QString copy = path("di-copy.st");
    m_dir->writeLines(file, { "DI8", "1", "8;0", "0;0", "768", "3 X1", "input", "KN1@@", "KN2@@", "Общ. станка" });
    m_project->setRows(Project::RackGrid, { { "DI8", file, "310" } });
    // "Yes" answers the question about saving under another name, and the queued copy then answers
    // the file dialog that follows.
    m_dialogs->answers << QMessageBox::Yes;
    m_dialogs->fileNames << copy;
    m_controller->openBoardFromProject("DI8", 0x310, file);

    QCOMPARE(m_dialogs->questions, QStringList({ "Файл существует. Сохранить под другим именем?" }));
    QCOMPARE(m_dialogs->fileDialogTitles, QStringList({ "Сохранение файла сигналов" }));
    QCOMPARE(m_documents->documents().size(), 1);
    QCOMPARE(viewOf(m_documents->documents().first())->fileName(), copy);
    // The file holds 768, which is 0x300, and the row asks for 0x310. The row's address wins in
    // the open document.
    QCOMPARE(viewOf(m_documents->documents().first())->table()->baseAddress(), 0x310);
    QCOMPARE(m_project->rows(Project::RackGrid).first().fileName, copy);
    QVERIFY(QFileInfo::exists(copy));
}

// A table opened from its row, whose address and board the row confirms,
// is not changed: not by the opening, not by the cursor, not by the address
// box; only an edit marks it, and undoing the edit unmarks it.
void TestProjectWindow::boardOpenedFromItsRowIsUnchangedUntilEdited()
{
    start(1);
    const QString file = path("di.st");
    m_dir->writeLines(file, { "DI8", "1", "8;0", "0;0", "768", "3 X1", "input", "KN1@@", "KN2@@", "Общ. станка" });
    m_project->setRows(Project::RackGrid, { { "DI8", file, "300" } });
    // "No" keeps the document on the row's own file. Its stored 768 is 0x300, the same as the
    // row's address, so nothing in the table has to change.
    m_dialogs->answers << QMessageBox::No;
    doubleClick(m_window->rackGrid(), 0, 0);
    QCOMPARE(m_dialogs->questions, QStringList({ "Файл существует. Сохранить под другим именем?" }));
    QCOMPARE(m_documents->documents().size(), 1);
    DocumentWindow *document = viewOf(m_documents->documents().first());
    QMdiSubWindow *frame = m_documents->subWindowOf(document->tableDocument());
    QVERIFY(!document->tableDocument()->isModified());
    QCOMPARE(shownTitle(frame), file);

    QTableView *grid = document->grid(0);
    const QModelIndex aux = grid->model()->index(1, 2);
    // Moving the cursor by a real click runs the grid's selection code, which must not count as an
    // edit.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(aux).center());
    QCOMPARE(grid->currentIndex(), aux);
    // Commits the address box with the value it already has; an equal address must not add a step
    // or mark the table.
    document->commitBaseAddress();
    QVERIFY(!document->tableDocument()->isModified());

    ConnectorTableModel *page = document->pageModel(0);
    QVERIFY(page->setData(page->index(1, 1), "KN9"));
    QCOMPARE(shownTitle(frame), file + "*");
    document->undo();
    QVERIFY(!document->tableDocument()->isModified());
    QCOMPARE(shownTitle(frame), file);

    // Closed, it asks nothing.
    m_documents->closeDocument(document->tableDocument());
    settle();
    QVERIFY(m_documents->documents().isEmpty());
    // The one question is still that from the opening, so closing the document has added none.
    QCOMPARE(m_dialogs->questions.size(), 1);
}

void TestProjectWindow::unusableRowFileIsLeftAlone()
{
    start(1);
    const QString file = path("notes.txt");
    m_dir->writeLines(file, { "не таблица" });
    m_project->setRows(Project::RackGrid, { { "DI8", file, "300" } });
    m_controller->openBoardFromProject("DI8", 0x300, file);
    QCOMPARE(m_dialogs->messages.size(), 1);
    // The message begins with the file's full name, so the user can tell which row it is about.
    QVERIFY(m_dialogs->messages.first().startsWith(file + ": "));
    QVERIFY(m_documents->documents().isEmpty());
    QStringList lines;
    QString error;
    QVERIFY(LineFile::readLines(file, &lines, &error));
    QCOMPARE(lines, QStringList({ "не таблица" }));

    // A new file that cannot be written keeps the row's name.
    const QString unwritable = path("no/such/folder/di.st");
    // The folders in this path do not exist, so the new document cannot be written. That brings a
    // second message, and the row must still hold the name typed for it.
    m_project->setRows(Project::RackGrid, { { "DI8", unwritable, "300" } });
    m_controller->openBoardFromProject("DI8", 0x300, unwritable);
    QCOMPARE(m_dialogs->messages.size(), 2);
    QCOMPARE(m_project->rows(Project::RackGrid).first().fileName, unwritable);
}

void TestProjectWindow::malformedProjectKeepsPrevious()
{
    start(3);
    const QString good = path("good.prk");
    // The lines are the machine name, the kind, the rack's count with its rows, the CAN grid's
    // count with its rows, and a closing line. A count includes the grid's header row, so each "2"
    // stands for one board.
    m_dir->writeLines(good,
                      { "Станок 1", "3", "2", "DI8?" + path("di.st") + "?300", "2", "DO8?" + path("do.st") + "?",
                        "1;2;0;0;0;0;" });
    QVERIFY(m_controller->loadProject(good));
    QCOMPARE(shownTitle(m_window), good);
    QCOMPARE(m_window->machineNameEdit()->text(), QStringLiteral("Станок 1"));

    const QString bad = path("bad.prk");
    // The name and kind lines are well formed and the fault is in the third, the row count "x2",
    // hence the ":3:" in the message. By then a reader that changed the project as it went would
    // already have taken over the new name and kind 1.
    m_dir->writeLines(bad, { "Другой", "1", "x2", "DO8??" });
    QVERIFY(!m_controller->loadProject(bad));
    QCOMPARE(m_dialogs->messages.size(), 1);
    QVERIFY2(m_dialogs->messages.first().startsWith(bad + ":3:"), qPrintable(m_dialogs->messages.first()));
    QCOMPARE(m_project->projectFile(), good);
    QCOMPARE(m_project->machineName(), QStringLiteral("Станок 1"));
    QCOMPARE(m_project->projectKind(), 3);
    QCOMPARE(rowTexts(*m_project, Project::RackGrid), QStringList({ "DI8?" + path("di.st") + "?300" }));
    QCOMPARE(shownTitle(m_window), good);
    // The bad file's kind 1 has no CAN grid, so its still being visible shows that the window was
    // not rebuilt either.
    QVERIFY(m_window->canGrid()->isVisible());

    // A file that is not there changes nothing and says nothing.
    QVERIFY(!m_controller->loadProject(path("missing.prk")));
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_project->projectFile(), good);
}

void TestProjectWindow::saveWritesDocumentsThenProjectAndReloads()
{
    start(1);
    const QString board = path("di.st");
    m_project->setRows(Project::RackGrid, { { "DI8", board, "300" } });
    // The board's file does not exist yet, so this creates and writes it. The edit below then
    // leaves a changed document for the save to deal with.
    m_controller->openBoardFromProject("DI8", 0x300, board);
    DocumentWindow *document = viewOf(m_documents->documents().first());
    ConnectorTableModel *page = document->pageModel(0);
    QVERIFY(page->setData(page->index(0, 1), "KN_PUSK"));
    QVERIFY(document->tableDocument()->isModified());

    m_window->machineNameEdit()->setText("Станок 7");
    const QString project = path("stanok.prk");
    m_dialogs->fileNames << project;
    // Counts the announcements of a used project file; a completed save must give exactly one,
    // with the project's path.
    QSignalSpy used(m_controller, &ProjectController::projectFileUsed);
    m_controller->saveProject();
    QCOMPARE(m_dialogs->fileDialogTitles, QStringList({ "Сохранить проект" }));
    // Saving the project has also saved the open signal table, so the project file does not refer
    // to a table that is older than what the user sees.
    QVERIFY(!document->tableDocument()->isModified());
    QCOMPARE(m_project->projectFile(), project);
    QCOMPARE(used.size(), 1);
    QCOMPARE(used.last().first().toString(), project);

    // Saved once, the project is saved again without a dialog.
    m_controller->saveProject();
    QCOMPARE(m_dialogs->fileDialogTitles.size(), 1);

    QStringList lines;
    QString error;
    QVERIFY2(LineFile::readLines(project, &lines, &error), qPrintable(error));
    // The name left in the field is written too, and the "2" is one board row plus the header row.
    QCOMPARE(lines, QStringList({ "Станок 7", "1", "2", "DI8?" + board + "?300", "0;0;0;0;0;0;" }));
    QVERIFY2(LineFile::readLines(board, &lines, &error), qPrintable(error));
    // Seven lines come before the first signal of this table, so index 7 is the cell edited above;
    // its two empty fields leave the "@@".
    QCOMPARE(lines.value(7), QStringLiteral("KN_PUSK@@"));

    // A cancelled save dialog writes nothing and lists nothing.
    m_kindToChoose = 1;
    m_controller->newProject();
    // The count is compared with itself around the cancelled save, so it does not matter what
    // earlier commands have added to it.
    const qsizetype usedBefore = used.size();
    m_controller->saveProject();
    QCOMPARE(used.size(), usedBefore);

    m_controller->openRecentProject(project);
    QCOMPARE(m_project->projectFile(), project);
    QCOMPARE(m_window->machineNameEdit()->text(), QStringLiteral("Станок 7"));
    QCOMPARE(rowTexts(*m_project, Project::RackGrid), QStringList({ "DI8?" + board + "?300" }));
}

// The main window keeps the list of recent projects.
void TestProjectWindow::aSavedProjectIsAmongTheRecentOnes()
{
    // Needs the real main window, because the recent list is in its settings; the controller alone
    // only announces the file.
    startMainForm(1);
    const QString project = path("stanok.prk");
    m_dialogs->fileNames << project;
    m_controller->saveProject();
    QCOMPARE(m_main->settings().recentProjects.items(), QStringList({ project }));
    // A cancelled save dialog lists nothing.
    m_kindToChoose = 1;
    m_controller->newProject();
    m_controller->saveProject();
    QCOMPARE(m_main->settings().recentProjects.items(), QStringList({ project }));
}

void TestProjectWindow::windowHidesWhenMainWindowTakesActivation()
{
    // A tool window counts as active with its parent, so wait for the
    // application's own idea of the active window.
    const auto becomesActive = [](QWidget *window) {
        // Asking for activation is only a request to the window system, so the helper waits for it
        // to take effect and returns false if it does not within the time limit.
        window->activateWindow();
        return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
    };
    start(1);
    QVERIFY(becomesActive(m_mainWindow));
    QTRY_VERIFY(!m_window->isVisible());
    m_controller->showProjectWindow();
    // Whether a tool window can become active depends on the platform. Where it cannot, the rest
    // would test nothing, so the test is skipped and does not fail.
    if (!QTest::qWaitFor([this] { return QApplication::activeWindow() == m_window; }))
        QSKIP("the platform does not activate tool windows");
    m_project->setMachineName("Станок 2");
    m_window->machineNameEdit()->setFocus();
    // Differs from the name just given to the project, so the checks below can tell whether the
    // field was kept or filled again from the project.
    m_window->machineNameEdit()->setText("не сохранено");
    QVERIFY(!m_controller->showHideProjectAction()->isEnabled());

    // A dialog of its own keeps it up, and coming back keeps what was typed.
    {
        // The project window is its parent, which is how it differs from the main window:
        // activating it must not hide the project window. The block ends its life before the next
        // activation.
        QDialog own(m_window);
        own.show();
        QVERIFY(becomesActive(&own));
        QVERIFY(m_window->isVisible());
    }
    QVERIFY(becomesActive(m_window));
    QCOMPARE(m_window->machineNameEdit()->text(), QStringLiteral("не сохранено"));

    QVERIFY(becomesActive(m_mainWindow));
    QTRY_VERIFY(!m_window->isVisible());
    QVERIFY(m_controller->showHideProjectAction()->isEnabled());

    // Leaving the window left the field: the name typed is the project's,
    // and shown again, the window shows it.
    QCOMPARE(m_project->machineName(), QStringLiteral("не сохранено"));
    // There is a project already, so this only shows the window and does not ask for a kind.
    m_controller->showOrStartProject();
    QVERIFY(QTest::qWaitFor([this] { return QApplication::activeWindow() == m_window; }));
    QCOMPARE(m_window->machineNameEdit()->text(), QStringLiteral("не сохранено"));
    QCOMPARE(m_window->boardList()->currentRow(), 0);
    QCOMPARE(m_project->projectKind(), 1); // the first press of the run found a project already
}

// Every edit made in the window is one step: undone one by one, the
// project goes back through exactly what it was, and done again, forward.
void TestProjectWindow::editsUndoAndRedoToTheExactProject()
{
    start(3);
    QTableView *rack = m_window->rackGrid();
    QTableView *can = m_window->canGrid();
    QListWidget *list = m_window->boardList();
    // Replaces a cell's text through its editor and waits for the editor to close, so that the
    // step is on the undo stack before the next edit. Backspace clears the selection on its own,
    // which lets an empty text empty the cell.
    const auto typeInto = [](QTableView *grid, int row, int column, const QString &text) {
        const QModelIndex index = grid->model()->index(row, column);
        grid->setCurrentIndex(index);
        grid->edit(index);
        auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(index));
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!grid->indexWidget(index));
    };
    // The edits build on one another and must run in this order: the file and address edits need
    // the rows dropped before them, and the last one needs the DO8 row in the CAN grid.
    const QVector<std::function<void()>> edits = {
        [&] {
            list->setCurrentRow(0);
            m_window->dropBoard(rack, list);
        },
        [&] {
            list->setCurrentRow(1);
            m_window->dropBoard(rack, list);
        },
        [&] { typeInto(rack, 0, BoardRowsModel::AddressColumn, "3a0"); },
        [&] {
            doubleClick(rack, 1, BoardRowsModel::FileNameColumn);
            // Queued before the browse button is clicked, as the click opens the file dialog at
            // once. The name ends up in the row as do.st.
            m_dialogs->fileNames << path("do.txt");
            m_window->rackFileEdit()->browseButton()->click();
        },
        [&] {
            list->setCurrentRow(1);
            m_window->dropBoard(can, list);
        },
        [&] {
            QTest::keyClicks(m_window->machineNameEdit(), "Stanok 8");
            QTest::keyClick(m_window->machineNameEdit(), Qt::Key_Return);
        },
        // The first row goes from above the empty second one.
        [&] {
            // Row 1 has no address, so clearing its board and its file is enough to make it empty.
            // These are two commits and therefore two undo steps.
            rack->setCurrentIndex(rack->model()->index(1, 0));
            typeInto(rack, 1, BoardRowsModel::BoardNameColumn, "");
            typeInto(rack, 1, BoardRowsModel::FileNameColumn, "");
        },
        [&] {
            rack->setCurrentIndex(rack->model()->index(0, 0));
            QTest::keyClick(rack, Qt::Key_Delete, Qt::ControlModifier);
        },
        [&] { m_controller->document()->relinkBoardFile("DO8", "", path("can.st")); },
    };
    // The project and the name field are both taken in, so a step that changes one and not the
    // other is caught. The "|" marks where the rack's rows end, as their number varies.
    const auto state = [this] {
        return rowTexts(*m_project, Project::RackGrid) + QStringList{ "|" } + rowTexts(*m_project, Project::CanGrid)
                + QStringList{ m_project->machineName(), m_window->machineNameEdit()->text() };
    };
    // states[i] and steps[i] describe the project before edit i, counted from 0, so both lists are
    // one longer than the list of edits.
    QVector<QStringList> states = { state() };
    QVector<int> steps = { 0 };
    for (const auto &edit : edits) {
        edit();
        states << state();
        steps << m_window->undoStack()->index();
        QVERIFY(m_controller->isModified());
    }
    // The edit in two cells is two steps; every other edit is one.
    QCOMPARE(steps.last(), edits.size() + 1);
    QCOMPARE(states.last(), QStringList({ "??", "|", "DO8?" + path("can.st") + "?", "Stanok 8", "Stanok 8" }));

    // Goes back edit by edit, pressing Undo as often as the edit had steps. For the one that
    // clears two cells the index falls from 8 to 6, which takes two presses.
    for (int i = edits.size() - 1; i >= 0; --i) {
        for (int k = m_window->undoStack()->index(); k > steps[i]; --k)
            QTest::keySequence(rack, QKeySequence::Undo);
        QCOMPARE(state(), states[i]);
    }
    QVERIFY(!m_controller->isModified());
    // Forward again with Ctrl+Shift+Z, sent to the board list instead of a grid, so redo has to
    // work from there too.
    for (int i = 1; i <= edits.size(); ++i) {
        for (int k = m_window->undoStack()->index(); k < steps[i]; ++k)
            QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(state(), states[i]);
    }

    // The name field undoes its own typing first, then the project's steps.
    QLineEdit *name = m_window->machineNameEdit();
    // After the refresh the field has no typing of its own left, so the undo that follows reaches
    // the project and takes back the last edit, the CAN row's file.
    m_window->refreshFromProject();
    QTest::keySequence(name, QKeySequence::Undo);
    QCOMPARE(state(), states[edits.size() - 1]);
    // Now the field has typing to undo. Ctrl+Z removes only the "X", and the project stays at the
    // step it was on.
    QTest::keyClicks(name, "X");
    QTest::keySequence(name, QKeySequence::Undo);
    QCOMPARE(name->text(), QStringLiteral("Stanok 8"));
    QCOMPARE(state(), states[edits.size() - 1]);
}

// "Modified" follows the history: back where the project was read or
// saved, it is unmodified, with no mark in the title and no question.
void TestProjectWindow::theSavedStepIsUnmodified()
{
    start(1);
    const QString saved = path("stanok.prk");
    QTableView *grid = m_window->rackGrid();
    QListWidget *list = m_window->boardList();
    list->setCurrentRow(0);
    m_window->dropBoard(grid, list);
    QCOMPARE(shownTitle(m_window), QStringLiteral("NONAMEPRJ.prk*"));
    QTest::keySequence(grid, QKeySequence::Undo);
    QVERIFY(!m_controller->isModified());
    QCOMPARE(shownTitle(m_window), QStringLiteral("NONAMEPRJ.prk"));
    // Ctrl+Y is pressed by name here because the platform's standard redo key may be another one;
    // both must work.
    QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(shownTitle(m_window), QStringLiteral("NONAMEPRJ.prk*"));

    m_dialogs->fileNames << saved;
    m_controller->saveProject();
    QVERIFY(!m_controller->isModified());
    QCOMPARE(shownTitle(m_window), saved);
    // The same board again, so the project now has two DI8 rows while the saved file has one. One
    // undo makes them equal again.
    m_window->dropBoard(grid, list);
    QCOMPARE(shownTitle(m_window), saved + "*");
    QTest::keySequence(grid, QKeySequence::Undo);
    QVERIFY(!m_controller->isModified());
    QCOMPARE(shownTitle(m_window), saved);
    // Unmodified means no question, even though there are still steps on the undo stack.
    m_controller->newProject();
    QVERIFY(m_dialogs->questions.isEmpty());

    // Undone past the save, it holds what the file does not.
    QVERIFY(m_controller->loadProject(saved));
    // Loading starts a new history; undo must not lead back into the project that was there
    // before.
    QVERIFY(!m_window->undoStack()->canUndo());
    m_window->dropBoard(grid, list);
    m_dialogs->fileNames << saved;
    m_controller->saveProject();
    // The save was made with the second row in place. Undoing it returns to the loaded state,
    // which the file no longer holds, so an undo to the very beginning still counts as modified.
    QTest::keySequence(grid, QKeySequence::Undo);
    QVERIFY(m_controller->isModified());
    QCOMPARE(shownTitle(m_window), saved + "*");
    m_dialogs->answers << QMessageBox::Cancel;
    m_controller->newProject();
    QCOMPARE(m_dialogs->questions, QStringList({ "Проект изменён. Сохранить?" }));
}

// Rows kept when the file changed on disk are not what it holds: modified
// whatever the history says, until saved. Read again, they are.
void TestProjectWindow::rowsKeptOverAChangedFileAreModified()
{
    start(1);
    const QString saved = path("stanok.prk");
    m_dir->writeLines(saved, { "Станок 1", "1", "2", "DI8?a.st?300", "0;0;0;0;0;0;" });
    QVERIFY(m_controller->loadProject(saved));
    QListWidget *list = m_window->boardList();
    // The dropped DO8 row is the user's unsaved change. It makes the rows kept after "No" easy to
    // tell from those of the changed file.
    list->setCurrentRow(1);
    m_window->dropBoard(m_window->rackGrid(), list);
    // Rewrites the project file behind the window's back and then sends the activation event on
    // which the window looks at its file. The event is sent directly, so no real change of the
    // active window is needed. The machine names differ in length from call to call, so the file's
    // size changes along with its contents.
    const auto changeFile = [&](const QString &machine) {
        m_dir->writeLines(saved, { machine, "1", "2", "DO8?b.st?310", "0;0;0;0;0;0;" });
        QEvent activation(QEvent::WindowActivate);
        QCoreApplication::sendEvent(m_window, &activation);
        settle();
    };

    m_dialogs->answers << QMessageBox::No;
    changeFile("Станок 22");
    QCOMPARE(m_dialogs->questions.size(), 1);
    QCOMPARE(rowTexts(*m_project, Project::RackGrid), QStringList({ "DI8?a.st?300", "DO8??" }));
    // Undoing the drop brings the history back to where the file was loaded. That would normally
    // mean unmodified, but the file now holds other rows, so the mark has to stay.
    QTest::keySequence(m_window->rackGrid(), QKeySequence::Undo);
    QVERIFY(!m_window->undoStack()->canUndo());
    QVERIFY(m_controller->isModified());
    QVERIFY(m_window->isWindowModified());

    // "Yes" reads the file again: the rows become the file's, and the project is unmodified
    // because both hold the same.
    m_dialogs->answers << QMessageBox::Yes;
    changeFile("Станок 333");
    QCOMPARE(m_dialogs->questions.size(), 2);
    QCOMPARE(m_project->machineName(), QStringLiteral("Станок 333"));
    QCOMPARE(rowTexts(*m_project, Project::RackGrid), QStringList({ "DO8?b.st?310" }));
    QVERIFY(!m_controller->isModified());
    QVERIFY(!m_window->isWindowModified());

    m_dialogs->answers << QMessageBox::No;
    changeFile("Станок 4444");
    QVERIFY(m_controller->isModified());
    // Once the kept rows are written, the file and the project agree again, which ends the
    // modified state.
    QVERIFY(m_controller->saveProjectFile(QString()));
    QVERIFY(!m_controller->isModified());
}

// A machine name typed is the project's once the field is left (Enter
// here): showing the window again, also after "Новый проект" cancelled,
// keeps it, and the project counts as changed until it is saved.
void TestProjectWindow::typedMachineNameStaysWhenTheWindowIsShownAgain()
{
    start(1);
    const QString saved = path("stanok.prk");
    m_dialogs->fileNames << saved;
    m_controller->saveProject();
    QCOMPARE(shownTitle(m_window), saved);

    QLineEdit *edit = m_window->machineNameEdit();
    QTest::keyClicks(edit, "Stanok 4");
    // Enter hands the text to the project. The title's "*" below shows that this counts as a
    // change like one made in a grid.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(m_project->machineName(), QStringLiteral("Stanok 4"));
    QCOMPARE(shownTitle(m_window), saved + "*");

    // Hidden and shown again: every activation refreshes the window.
    m_window->hide();
    m_controller->showProjectWindow();
    m_window->refreshFromProject();
    QCOMPARE(edit->text(), QStringLiteral("Stanok 4"));
    QVERIFY(m_controller->isModified());

    // "Новый проект": "Нет" to the question, then the type dialog cancelled.
    m_dialogs->answers << QMessageBox::No;
    // "No" to saving does not yet throw the changes away. The old project is given up only when a
    // kind has been chosen, so rejecting the type dialog must leave the name and the modified
    // mark.
    m_kindToChoose = 0;
    m_controller->newProject();
    QCOMPARE(m_dialogs->questions, QStringList({ "Проект изменён. Сохранить?" }));
    m_window->refreshFromProject();
    QCOMPARE(edit->text(), QStringLiteral("Stanok 4"));
    QVERIFY(m_controller->isModified());
    QCOMPARE(shownTitle(m_window), saved + "*");

    m_controller->saveProject();
    QCOMPARE(shownTitle(m_window), saved);
    QStringList lines;
    QString error;
    QVERIFY2(LineFile::readLines(saved, &lines, &error), qPrintable(error));
    QCOMPARE(lines.value(0), QStringLiteral("Stanok 4"));
}

void TestProjectWindow::projectChangesAreAskedAboutBeforeTheyGo_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer");
    // Four commands with three answers each make twelve rows. The answer is carried as an int and
    // turned back into a button in the test.
    for (const char *command : { "new", "open", "recent", "exit" }) {
        QTest::addRow("%s, Cancel", command) << QString(command) << int(QMessageBox::Cancel);
        QTest::addRow("%s, No", command) << QString(command) << int(QMessageBox::No);
        QTest::addRow("%s, Yes", command) << QString(command) << int(QMessageBox::Yes);
    }
}

void TestProjectWindow::projectChangesAreAskedAboutBeforeTheyGo()
{
    QFETCH(QString, command);
    QFETCH(int, answer);
    // Closing is the main window's.
    if (command == "exit")
        startMainForm(1);
    else
        start(1);
    const QString saved = path("stanok.prk");
    const QString other = path("other.prk");
    m_dir->writeLines(other, { "Другой", "1", "2", "DO8??", "0;0;0;0;0;0;" });
    m_project->setRows(Project::RackGrid, { { "DI8", path("di.st"), "300" } });
    m_dialogs->fileNames << saved;
    // Writes the project with one row. The lines read next are the measure for whether a later
    // command has touched the file.
    m_controller->saveProject();
    QStringList before;
    QString error;
    QVERIFY2(LineFile::readLines(saved, &before, &error), qPrintable(error));

    // A row added and a machine name typed, not saved.
    m_project->setRows(Project::RackGrid, { { "DI8", path("di.st"), "300" }, { "DO8", path("do.st"), "310" } });
    // The name field is not left, so the text may be in the window only; it still has to be kept
    // on Cancel and written on Yes.
    m_window->machineNameEdit()->setText("Станок 3");
    m_dialogs->answers << QMessageBox::StandardButton(answer);
    if (command == "new") {
        m_controller->newProject();
    } else if (command == "open") {
        // Opening asks twice, first about the changes and then for a file. On Cancel the second
        // must not happen, and this name stays unused.
        m_dialogs->fileNames << other;
        m_controller->openProject();
    } else if (command == "recent") {
        m_controller->openRecentProject(other);
    } else {
        m_mainWindow->close();
    }

    QCOMPARE(m_dialogs->questions, QStringList({ "Проект изменён. Сохранить?" }));
    // Cancel has to be among the buttons for the exit command too, since it is what keeps the main
    // window open.
    QCOMPARE(m_dialogs->buttons.value(0), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QStringList after;
    QVERIFY2(LineFile::readLines(saved, &after, &error), qPrintable(error));
    if (answer == QMessageBox::Cancel) {
        // Everything as it was: the rows, the file, the window.
        QCOMPARE(m_project->projectFile(), saved);
        QCOMPARE(m_project->rows(Project::RackGrid).size(), 2);
        QCOMPARE(m_window->machineNameEdit()->text(), QStringLiteral("Станок 3"));
        QVERIFY(m_controller->isModified());
        QVERIFY(m_mainWindow->isVisible());
        QCOMPARE(after, before);
        return;
    }
    // Saved before the command goes on: the file has the typed name, and its count is 3 for two
    // rows and the header. With "No" the file must be line for line what it was.
    if (answer == QMessageBox::Yes)
        QCOMPARE(after.mid(0, 5),
                 QStringList(
                         { "Станок 3", "1", "3", "DI8?" + path("di.st") + "?300", "DO8?" + path("do.st") + "?310" }));
    else
        QCOMPARE(after, before);
    // Both "Yes" and "No" let the window close. The other commands must have arrived at their new
    // project by now.
    if (command == "exit")
        QVERIFY(!m_mainWindow->isVisible());
    else
        QCOMPARE(m_project->projectFile(), command == "new" ? QStringLiteral("NONAMEPRJ.prk") : other);
}

void TestProjectWindow::windowOpensShowingTheProject_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("15 rows: all of them") << 15;
    QTest::newRow("150 rows: as many as the screen takes") << 150;
}

// Opened on a project, the window shows its rows and file names, within
// the screen, until the user gives it a size of his own.
void TestProjectWindow::windowOpensShowingTheProject()
{
    QFETCH(int, rows);
    start(1);
    // The row count in the file counts the grid's header row too.
    QStringList lines = { QStringLiteral("Станок"), QStringLiteral("1"), QString::number(rows + 1) };
    const QString longName = QStringLiteral("a_rather_long_signal_table_file_name_%1.st");
    // Addresses run from 300 to at most 449, so they stay within the four hexadecimal digits an
    // address may have.
    for (int row = 0; row < rows; ++row)
        lines << QStringLiteral("DI8?%1?%2").arg(longName.arg(row)).arg(300 + row);
    lines << QStringLiteral("1;2;0;0;0;0;");
    m_dir->writeLines(QStringLiteral("big.prk"), lines);
    // Taken before the project is loaded, as the size to compare with when the window has grown
    // and to go back to at the end.
    const QSize designed = m_window->size();
    QVERIFY(m_controller->loadProject(path("big.prk")));
    m_controller->showProjectWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QCOMPARE(m_project->rows(Project::RackGrid).size(), rows);

    QTableView *grid = m_window->rackGrid();
    const QRect screen = m_window->screen()->availableGeometry();
    QVERIFY(screen.contains(m_window->geometry()));
    if (rows == 15) {
        // A scroll bar whose maximum is 0 has nothing to scroll, so all 15 rows are in view. The
        // check is repeated for a while because the layout may take some events to settle.
        QTRY_COMPARE(grid->verticalScrollBar()->maximum(), 0);
        // Unless the name is wider than the screen takes (as with the wide
        // stand-in font of Wine): then the window spans the screen.
        QVERIFY(grid->columnWidth(BoardRowsModel::FileNameColumn)
                        >= grid->fontMetrics().horizontalAdvance(longName.arg(10))
                || m_window->frameGeometry().width() >= screen.width() - 32);
    } else {
        QVERIFY(m_window->height() > designed.height());
        // 150 rows do not fit, so the window should take nearly the whole height; 64 pixels are
        // left for what the screen or the window frame keeps for itself.
        QVERIFY(m_window->height() >= screen.height() - 64);
    }

    // A size the user chose stays.
    m_window->hide();
    // Changing the size from outside stands for the user's own resizing. Showing the window again
    // must not fit it to the rows a second time.
    m_window->resize(designed);
    m_controller->showProjectWindow();
    QCOMPARE(m_window->size(), designed);
}

// Creates the application object and runs the slots. The .moc include after it is needed because
// the class with Q_OBJECT is declared in a .cpp file and not in a header.
QTEST_MAIN(TestProjectWindow)
#include "test_projectwindow.moc"
