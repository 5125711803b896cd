/*
 * Drives the comparison of signal tables and projects as a user would, and reads the outcome back
 * at three places: the result's list of changes, the marks and pixels of the grid cells, and the
 * lines of the dock. A test writes small tables and project files to a temporary folder, opens or
 * loads the new side, and names the old side as the base. The commands are called directly or
 * through their actions; dialogs are answered from a script, so an answer has to be set up before
 * the action that asks for it. Most tests share the tables kOld and kNew, whose differences fix
 * the rows and kinds expected.
 */
#include "common/documentshost.h"
#include "common/pdftext.h"
#include "core/board/boardlibrary.h"
#include "core/doc/connectortablemodel.h"
#include "core/doc/signaltable.h"
#include "core/doc/signaltablefile.h"
#include "core/settings/appsettings.h"
#include "documentviews.h"
#include "scripteddialogs.h"
#include "testfolder.h"
#include "ui/diff/changespanel.h"
#include "ui/diff/changetints.h"
#include "ui/diff/comparecommands.h"
#include "ui/diff/comparefiledialog.h"
#include "ui/diff/documentcomparison.h"
#include "ui/diff/projectchanges.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/documentwindow.h"
#include "ui/export/exportcontroller.h"
#include "ui/export/exportprogressbar.h"
#include "ui/print/documentprinter.h"
#include "ui/project/projectcontroller.h"

#include <QAction>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// DI6: one input connector X1 of six bit pins.
const QStringList kLibrary = { "1", "DI6", "8;0", "0;0", "1", "6 X1", "input", "0~0;0~1;0~2;0~3;0~4;0~5;" };

// The texts of one pin as UTF-8 literals; writeTable() turns them into QStrings. The position in
// the vector is the pin's row, so pin 5 is row 4 in the checks below.
struct PinTexts
{
    const char *signal;
    const char *auxText;
};

// Every kind of change that tints a cell, pin by pin: pin 1 changed, pin 2
// removed, pin 3 added, the signal of pin 4 moved to pin 5, the second text
// of pin 6 changed.
const QVector<PinTexts> kOld = { { "A", "" }, { "B", "" }, { "", "" }, { "M", "" }, { "", "" }, { "F", "x" } };
const QVector<PinTexts> kNew = { { "A2", "" }, { "", "" }, { "N", "" }, { "", "" }, { "M", "" }, { "F", "y" } };

// A file that cannot be opened gives the same empty array as an empty file, so callers that must
// tell the two apart have to check that the file exists themselves.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The comparison in the window: the document's changed cells tinted by
// kind, the dock "Изменения" that leads to them, the project's changes by
// board, and that comparing leaves both sides alone. The room is built with
// what it needs, without the main window.
class TestCompare : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each test function and each data row, so no test
    // sees files, windows or comparisons of another.
    void init();
    void cleanup();

    void tintsEachKindOfChange();
    void doubleClickJumpsToTheCell();
    void followsEditsAndEndsWithCloseComparison();
    void offersItsOwnFileFirst_data();
    void offersItsOwnFileFirst();
    void comparingLeavesBothSidesAlone();
    void anUnreadableFileIsReportedAndChangesNothing();
    void projectChangesAreGroupedByBoard();
    void aProjectRowOpensItsBoardWithItsComparison();
    void aSignalMovedToAnotherBoardIsTintedAsMovedInEveryOpenBoard();
    void theChangedSheetsBecomeAPdf();

private:
    QString path(const QString &name) const { return m_dir->path(name); }
    void writeTable(const QString &name, const QVector<PinTexts> &pins);
    DocumentWindow *openDocument(const QString &name);
    void writeProject(const QString &name, const QStringList &files);
    QColor pixelOfCell(DocumentWindow *document, int row, int column) const;

    std::unique_ptr<TestFolder> m_dir;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    BoardLibrary m_library;
    AppSettings m_settings;
    // The project controller gets this as a raw pointer, so it has to outlive the documents host,
    // which takes the controller down with it.
    std::unique_ptr<QSettings> m_store;
    std::unique_ptr<DocumentsHost> m_documentsHost;
    // From here on the pointers are plain ones into the room built by init(); they dangle once
    // cleanup() has reset the documents host.
    QMainWindow *m_host = nullptr;
    DocumentManager *m_documents = nullptr;
    ProjectController *m_project = nullptr; // owned by the host
    QAction *m_compareFile = nullptr;
    QAction *m_compareProject = nullptr;
    QAction *m_closeComparison = nullptr;
    CompareCommands *m_commands = nullptr;
};

// The order matters: the library file is written and named in the settings before the documents
// host is built on them, and the store exists before the project controller that takes it. The
// commands come last because they need the documents, the project, the bar, the printer and the
// three actions.
void TestCompare::init()
{
    m_dir = std::make_unique<TestFolder>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_dir->writeLibrary("lib.pl", kLibrary, &m_library);
    m_settings = AppSettings();
    m_settings.boardLibraryFileName = path("lib.pl");
    m_store = std::make_unique<QSettings>(m_dir->settingsFile(), QSettings::IniFormat);
    m_documentsHost = std::make_unique<DocumentsHost>(m_settings);
    m_host = m_documentsHost->window.get();
    m_documents = m_documentsHost->documents;
    m_project = new ProjectController(*m_documents, m_store.get());
    auto *printer = new DocumentPrinter(
            m_host, [] { return nullptr; }, m_host);
    auto *bar = new ExportProgressBar(m_host);
    m_compareFile = new QAction(m_host);
    m_compareProject = new QAction(m_host);
    m_closeComparison = new QAction(m_host);
    m_commands = new CompareCommands(*m_documents, *m_project->project(), m_settings, bar, printer, m_host,
                                     { m_compareFile, m_compareProject, m_closeComparison });
    // A widget counts as visible only when its parents are shown, so without this the isVisible()
    // checks on the dock would fail whatever the commands did.
    m_host->show();
}

// Windows go first, while the settings store they may use and the scripted dialogs are still
// there. QSettings writes pending values to its file when destroyed, so the folder is removed
// last.
void TestCompare::cleanup()
{
    m_documentsHost.reset();
    m_store.reset();
    settle();
    m_dialogs.reset();
    m_dir.reset();
}

// Pins past the end of the vector keep what buildFromBoard() gave them, so a test may list just
// the pins it cares about. A failed QVERIFY2 leaves this helper only; the calling test runs on and
// fails again where it needs the file.
void TestCompare::writeTable(const QString &name, const QVector<PinTexts> &pins)
{
    SignalTable table;
    table.buildFromBoard(m_library.findBoard("DI6"));
    table.setBaseAddress(0x300);
    for (int pin = 0; pin < pins.size(); ++pin) {
        table.setSignal(0, pin, QString::fromUtf8(pins.at(pin).signal));
        table.setAuxText(0, pin, QString::fromUtf8(pins.at(pin).auxText));
    }
    QString error;
    QVERIFY2(SignalTableFile::write(path(name), table, &error), qPrintable(error));
}

// The events of the opening are let through before the window is handed out, so that the tests
// measure and click a grid that has settled.
DocumentWindow *TestCompare::openDocument(const QString &name)
{
    DocumentWindow *document = viewOf(m_documents->openDocument(path(name)));
    settle();
    return document;
}

// A rack project (kind 1) of DI6 boards at the given files.
void TestCompare::writeProject(const QString &name, const QStringList &files)
{
    // The count covers the closing line as well as the boards: two files give "3".
    QStringList lines = { QStringLiteral("Станок"), "1", QString::number(files.size() + 1) };
    // Row addresses step by 0x10 and are written in hex without a prefix: 300, 310, 320. Passing
    // both texts to one arg() call replaces them in a single pass, so a "%2" inside a path would
    // stay as it is.
    for (int i = 0; i < files.size(); ++i)
        lines << QStringLiteral("DI6?%1?%2").arg(path(files.at(i)), QString::number(0x300 + 0x10 * i, 16));
    lines << "0;0;0;0;0;0;";
    m_dir->writeLines(name, lines);
}

// visualRect() answers in viewport coordinates, so the viewport is grabbed and not the whole grid,
// whose headers would shift the point. The point is used as an image pixel, which presumes a
// device pixel ratio of 1.
QColor TestCompare::pixelOfCell(DocumentWindow *document, int row, int column) const
{
    QTableView *grid = document->grid(0);
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    const QImage image = grid->viewport()->grab().toImage();
    // Right of any text, inside the grid lines.
    return image.pixelColor(cell.right() - 3, cell.center().y());
}

void TestCompare::tintsEachKindOfChange()
{
    writeTable("old.st", kOld);
    writeTable("new.st", kNew);
    DocumentWindow *document = openDocument("new.st");
    QVERIFY(document);
    // The file is the side before and the document the side after. Swapped, pin 2 would come out
    // as added and pin 3 as removed.
    QVERIFY(m_commands->compareDocument(document->tableDocument(), path("old.st")));

    struct Case
    {
        int row;
        int column;
        Change::Kind kind;
    };
    // Rows count from 0. The move of M takes two entries, since both the pin it left (row 3) and
    // the pin it reached (row 4) are tinted.
    const Case cases[] = { { 0, ConnectorTableModel::SignalColumn, Change::Kind::Changed },
                           { 1, ConnectorTableModel::SignalColumn, Change::Kind::Removed },
                           { 2, ConnectorTableModel::SignalColumn, Change::Kind::Added },
                           { 3, ConnectorTableModel::SignalColumn, Change::Kind::Moved },
                           { 4, ConnectorTableModel::SignalColumn, Change::Kind::Moved },
                           { 5, ConnectorTableModel::AuxTextColumn, Change::Kind::Changed } };
    // The current cell is drawn as selected; it goes where nothing changed.
    document->grid(0)->setCurrentIndex(document->grid(0)->model()->index(5, ConnectorTableModel::SignalColumn));
    document->grid(0)->clearFocus();
    for (const Case &c : cases) {
        // The mark shows that the change was mapped to the right cell, the pixel that the grid
        // really paints it. Either can fail without the other.
        const CellMark mark = document->cellMark(0, c.row, c.column);
        QCOMPARE(mark.background, ChangeTints::color(c.kind));
        QVERIFY(!mark.toolTip.isEmpty());
        QCOMPARE(pixelOfCell(document, c.row, c.column), ChangeTints::color(c.kind));
    }
    // The tint belongs to a cell, not to the whole pin: pin 1 changed its signal but not its
    // second text, pin 6 the other way round.
    QVERIFY(document->cellMark(0, 0, ConnectorTableModel::AuxTextColumn).isNull());
    QVERIFY(document->cellMark(0, 5, ConnectorTableModel::SignalColumn).isNull());
    QCOMPARE(document->cellMark(0, 4, 1).toolTip, QStringLiteral("перенесено: перенесён M: DI6/X1/4 → DI6/X1/5"));

    // The four tints stay apart in grey.
    QVector<int> greys;
    for (const Change::Kind kind : ChangeTints::kTinted)
        greys << qGray(ChangeTints::color(kind).rgb());
    // This also fixes the order of kTinted, from light to dark: a grey of 200 may be followed by
    // 180 but not by 181, and not by a lighter one.
    for (int i = 1; i < greys.size(); ++i)
        QVERIFY2(greys.at(i - 1) - greys.at(i) >= 20, qPrintable(QString::number(greys.at(i))));

    ChangesPanel *panel = m_commands->panel();
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->windowTitle(), QStringLiteral("Изменения"));
    // Five changes lie between kOld and kNew: pins 1, 2, 3 and 6, and the move from pin 4 to 5,
    // which counts once. The bound is a lower one, so further lines do not break the test.
    QCOMPARE(panel->list()->topLevelItemCount() >= 5, true);
}

void TestCompare::doubleClickJumpsToTheCell()
{
    writeTable("old.st", kOld);
    writeTable("new.st", kNew);
    DocumentWindow *document = openDocument("new.st");
    QVERIFY(m_commands->compareDocument(document->tableDocument(), path("old.st")));
    const Comparison &result = m_commands->comparisonOf(document->tableDocument())->result();
    QTreeWidget *list = m_commands->panel()->list();

    struct Case
    {
        Change::Kind kind;
        Change::Subject subject;
        int row;
        int column;
    };
    // A move leads to the pin where the signal is now, row 4, not to row 3 which it left. A
    // removed signal still has a place to go: its cell, now empty, in row 1.
    const Case cases[] = { { Change::Kind::Moved, Change::Subject::Signal, 4, 1 },
                           { Change::Kind::Changed, Change::Subject::AuxText, 5, 2 },
                           { Change::Kind::Removed, Change::Subject::Signal, 1, 1 } };
    for (const Case &c : cases) {
        // The panel is asked by the index of the change in the result, so the test does not depend
        // on how the lines are ordered. Nothing in the loop edits the document, so the indexes
        // stay good.
        int index = -1;
        for (int i = 0; i < result.changes.size() && index < 0; ++i) {
            if (result.changes.at(i).kind == c.kind && result.changes.at(i).subject == c.subject)
                index = i;
        }
        QVERIFY(index >= 0);
        QTreeWidgetItem *item = m_commands->panel()->itemOfChange(index);
        QVERIFY(item);
        const QRect rect = list->visualItemRect(item);
        // An item view takes a double click as such when the same item got the press before it,
        // hence the plain click first.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(viewOf(m_documents->activeDocument()), document);
        QCOMPARE(document->grid(0)->currentIndex().row(), c.row);
        QCOMPARE(document->grid(0)->currentIndex().column(), c.column);
    }
}

// The document is compared with its own file, so the start is "same" and each later difference
// comes from an edit made here.
void TestCompare::followsEditsAndEndsWithCloseComparison()
{
    writeTable("new.st", kNew);
    DocumentWindow *document = openDocument("new.st");
    QVERIFY(m_commands->compareDocument(document->tableDocument(), path("new.st")));
    QVERIFY(m_commands->comparisonOf(document->tableDocument())->result().isSame());
    QVERIFY(m_closeComparison->isEnabled());

    ConnectorTableModel *model = document->pageModel(0);
    QVERIFY(model->setData(model->index(1, ConnectorTableModel::SignalColumn), QStringLiteral("Z")));
    // Pin 2 is empty in kNew, so a text there counts as added, not changed. The comparison may
    // catch up from the event loop after the edit, so the check is retried.
    QTRY_COMPARE(document->cellMark(0, 1, 1).background, ChangeTints::color(Change::Kind::Added));
    QVERIFY(m_commands->panel()->summary()->text().contains(QStringLiteral("изменений 1")));

    // Saved, the document is its file again.
    QVERIFY(m_documents->saveDocument(document->tableDocument()));
    // The save puts "Z" into the base file too. The result becomes "same" only if the base is read
    // again; a copy kept from the start would still show the pin as added.
    QTRY_VERIFY(m_commands->comparisonOf(document->tableDocument())->result().isSame());
    QVERIFY(document->cellMark(0, 1, 1).isNull());

    QVERIFY(model->setData(model->index(1, ConnectorTableModel::SignalColumn), QStringLiteral("Y")));
    QTRY_VERIFY(!document->cellMark(0, 1, 1).isNull());
    m_closeComparison->trigger();
    // Checked without retrying: closing has to clear the marks, the panel and the action before
    // trigger() returns.
    QVERIFY(document->cellMark(0, 1, 1).isNull());
    QVERIFY(!m_commands->comparisonOf(document->tableDocument()));
    QVERIFY(!m_commands->panel()->isVisible());
    QVERIFY(!m_closeComparison->isEnabled());
}

// The first two columns say which files are on disk, the third which one the dialog preselects:
// the saved file wins over its backup. An empty name means that no file is preselected.
void TestCompare::offersItsOwnFileFirst_data()
{
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("backup");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("saved and backup") << true << true << "t.st";
    QTest::newRow("backup only") << false << true << "t.st.bak";
    QTest::newRow("neither") << false << false << "";
}

void TestCompare::offersItsOwnFileFirst()
{
    QFETCH(bool, saved);
    QFETCH(bool, backup);
    QFETCH(QString, chosen);
    if (saved)
        writeTable("t.st", kNew);
    if (backup)
        writeTable("t.st.bak", kOld);
    CompareFileDialog dialog(path("t.st"));
    QCOMPARE(dialog.savedChoice()->isEnabled(), saved);
    QCOMPARE(dialog.backupChoice()->isEnabled(), backup);
    QCOMPARE(dialog.chosenFile(), chosen.isEmpty() ? QString() : path(chosen));
    // The name is queued before the click because the click itself opens the file dialog that
    // takes it. other.st is not written to disk: the choice takes the name alone.
    m_dialogs->fileNames.enqueue(path("other.st"));
    // findChild() returns the first tool button it meets, so this relies on the dialog's browse
    // button being that one.
    QTest::mouseClick(dialog.findChild<QToolButton *>(), Qt::LeftButton);
    QVERIFY(dialog.otherChoice()->isChecked());
    QCOMPARE(dialog.chosenFile(), path("other.st"));
}

void TestCompare::comparingLeavesBothSidesAlone()
{
    writeTable("old.st", kOld);
    writeTable("new.st", kNew);
    writeProject("old.prk", { "old.st" });
    writeProject("new.prk", { "new.st" });
    const QStringList files = { "old.st", "new.st", "old.prk", "new.prk" };
    // Old enough that a write would show in the times.
    const QDateTime past = QDateTime::currentDateTime().addSecs(-3600);
    // ReadWrite opens a file without emptying it, and setFileTime() works only on an open file.
    // The bytes are kept after that, as the state to compare with at the end.
    QMap<QString, QByteArray> bytes;
    for (const QString &name : files) {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(past, QFileDevice::FileModificationTime));
        bytes[name] = fileBytes(path(name));
    }

    // The project compared without a window: its tables are read, not opened.
    QVERIFY(m_project->loadProject(path("new.prk")));
    QVERIFY(m_commands->compareProjectWith(path("old.prk")));
    QVERIFY(!m_commands->projectChanges()->result().isSame());
    QVERIFY(m_documents->documents().isEmpty());
    // A document compared with its own file through the dialog's first choice.
    DocumentWindow *document = openDocument("new.st");
    // Each modal dialog is accepted untouched, so its preselected choice counts. For new.st, which
    // exists, that is the saved file, as the base file below confirms.
    m_dialogs->onModal = [](QDialog *dialog) { return int(QDialog::Accepted); };
    m_compareFile->trigger();
    QVERIFY(m_commands->comparisonOf(document->tableDocument()));
    QCOMPARE(m_commands->comparisonOf(document->tableDocument())->baseFile(), path("new.st"));
    m_closeComparison->trigger();

    // Just the base files are looked at for locks: by now new.st is open in a window and new.prk
    // is the loaded project.
    for (const QString &name : { QStringLiteral("old.st"), QStringLiteral("old.prk") })
        QVERIFY2(!QFileInfo::exists(path(name) + ".lock"), qPrintable(name));
    // The time would give away a rewrite with equal bytes, the bytes a changed content, and a
    // ".bak" a regular save that keeps a backup.
    for (const QString &name : files) {
        QCOMPARE(QFileInfo(path(name)).lastModified(), past);
        QCOMPARE(fileBytes(path(name)), bytes.value(name));
        QVERIFY(!QFileInfo::exists(path(name) + ".bak"));
    }
    QVERIFY(!document->tableDocument()->isModified());
}

void TestCompare::anUnreadableFileIsReportedAndChangesNothing()
{
    writeTable("old.st", kOld);
    writeTable("new.st", kNew);
    m_dir->writeLines("broken.st", { "DI6", "1", "8;0", "0;0", "not a number" });
    DocumentWindow *document = openDocument("new.st");
    QVERIFY(m_commands->compareDocument(document->tableDocument(), path("old.st")));
    // The failure has to be found before the running comparison is replaced. The checks below show
    // it: one message that names the file, the old base still in place, and the added "N" of pin 3
    // still tinted.
    QVERIFY(!m_commands->compareDocument(document->tableDocument(), path("broken.st")));
    QCOMPARE(m_dialogs->messages.size(), 1);
    QVERIFY2(m_dialogs->messages.first().contains(path("broken.st")), qPrintable(m_dialogs->messages.first()));
    // The comparison before stays.
    QCOMPARE(m_commands->comparisonOf(document->tableDocument())->baseFile(), path("old.st"));
    QVERIFY(!document->cellMark(0, 2, 1).isNull());
}

void TestCompare::projectChangesAreGroupedByBoard()
{
    writeTable("a.st", kOld);
    writeTable("b_old.st", kOld);
    writeTable("b.st", kNew);
    writeTable("c.st", kNew);
    writeProject("old.prk", { "a.st", "b_old.st" });
    writeProject("new.prk", { "a.st", "b.st", "c.st" });
    QVERIFY(m_project->loadProject(path("new.prk")));
    // trigger() does nothing on a disabled action, so the test enables it itself instead of
    // relying on who does so in the window.
    m_compareProject->setEnabled(true);
    m_dialogs->fileNames.enqueue(path("old.prk"));
    m_compareProject->trigger();

    ChangesPanel *panel = m_commands->panel();
    QVERIFY(panel->isVisible());
    // The print button is there when the dock lists a project;
    // aProjectRowOpensItsBoardWithItsComparison() uses it as the sign of that.
    QVERIFY(panel->printButton()->isVisible());
    QTreeWidget *list = panel->list();
    QStringList headings;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        headings << list->topLevelItem(i)->text(ChangesPanel::ChangeColumn);
    // a.st is the same file in both projects and gets no heading. Row 2 is paired by its place
    // although the file was renamed from b_old.st to b.st; row 3 has no partner and counts as
    // added. The headings count rows from 1.
    QCOMPARE(headings.mid(0, 2),
             (QStringList{ QStringLiteral("Плата b.st (стойка, строка 2)"),
                           QStringLiteral("Плата c.st (стойка, строка 3)") }));
    QVERIFY(headings.at(2).startsWith(QStringLiteral("Листы для перепечатки: ")));
    // Board b: its file name, then its pins; board c: added.
    QTreeWidgetItem *boardB = list->topLevelItem(0);
    // Six lines at least: the changed file name and the five changes between kOld and kNew.
    QVERIFY(boardB->childCount() >= 6);
    QVERIFY(boardB->child(0)->text(ChangesPanel::ChangeColumn).startsWith(QStringLiteral("файл: ")));
    QCOMPARE(list->topLevelItem(1)->child(0)->text(ChangesPanel::KindColumn), QStringLiteral("добавлено"));
}

void TestCompare::aProjectRowOpensItsBoardWithItsComparison()
{
    writeTable("a_old.st", kOld);
    writeTable("a.st", kNew);
    writeProject("old.prk", { "a_old.st" });
    writeProject("new.prk", { "a.st" });
    QVERIFY(m_project->loadProject(path("new.prk")));
    QVERIFY(m_commands->compareProjectWith(path("old.prk")));
    const Comparison &result = m_commands->projectChanges()->result();
    // Stays -1 when the result holds no move, which the check below turns into a failure before
    // the value is used as an index.
    int moved = -1;
    for (int i = 0; i < result.changes.size() && moved < 0; ++i)
        moved = result.changes.at(i).kind == Change::Kind::Moved ? i : -1;
    QVERIFY(moved >= 0);

    QTreeWidget *list = m_commands->panel()->list();
    QTreeWidgetItem *item = m_commands->panel()->itemOfChange(moved);
    QVERIFY(item);
    // Return acts on the current item, so the line is made current first. No document is open yet:
    // the key has to open a.st, go to row 4 where M arrived, and tint it without a
    // compareDocument() call.
    list->setCurrentItem(item);
    list->setFocus();
    QTest::keyClick(list->viewport(), Qt::Key_Return);
    DocumentWindow *document = viewOf(m_documents->activeDocument());
    QVERIFY(document);
    QCOMPARE(document->fileName(), path("a.st"));
    QCOMPARE(document->grid(0)->currentIndex().row(), 4);
    QCOMPARE(document->cellMark(0, 4, 1).background, ChangeTints::color(Change::Kind::Moved));
    // The dock still lists the project.
    QVERIFY(m_commands->panel()->printButton()->isVisible());
}

// SQ10 left board a for a bare pin of board c; its second text stayed on
// a with the signal that took its place.
void TestCompare::aSignalMovedToAnotherBoardIsTintedAsMovedInEveryOpenBoard()
{
    // Just pins 1 and 2 are given; the other four stay as the board makes them, alike in a_old.st
    // and a.st.
    writeTable("a_old.st", { { "SQ10", "K1" }, { "B", "y" } });
    writeTable("c_old.st", { { "", "" }, { "", "" }, { "", "" }, { "", "" }, { "", "" }, { "F", "" } });
    writeTable("a.st", { { "N5", "K1" }, { "B", "y" } });
    writeTable("c.st", { { "", "" }, { "", "" }, { "SQ10", "" }, { "", "" }, { "", "" }, { "F", "" } });
    writeProject("old.prk", { "a_old.st", "c_old.st" });
    writeProject("new.prk", { "a.st", "c.st" });
    QVERIFY(m_project->loadProject(path("new.prk")));
    // Open before the comparison starts: tinted at once, not only once a
    // line of the dock has been opened.
    DocumentWindow *a = openDocument("a.st");
    QVERIFY(m_commands->compareProjectWith(path("old.prk")));
    const Comparison &result = m_commands->projectChanges()->result();
    // Left out are changes of other subjects, such as the file names of the rows. For this move
    // the place is the pin that was left, named by the new file: a.st/X1/1, with SQ10 as the text.
    QStringList lines;
    for (const Change &change : result.changes) {
        if (change.subject == Change::Subject::Signal || change.subject == Change::Subject::AuxText)
            lines << ChangeTints::name(change.kind) + ": " + change.place.path() + " " + change.after;
    }
    // Nothing about a second text: c's pin 3 never had "K1".
    QCOMPARE(lines,
             (QStringList{ QStringLiteral("перенесено: a.st/X1/1 SQ10"), QStringLiteral("добавлено: a.st/X1/1 N5") }));

    const QColor moved = ChangeTints::color(Change::Kind::Moved);
    // Two changes meet in this cell, SQ10 moved away and N5 added. The move decides the tint.
    QCOMPARE(a->cellMark(0, 0, ConnectorTableModel::SignalColumn).background, moved);
    QVERIFY(a->cellMark(0, 0, ConnectorTableModel::AuxTextColumn).isNull());
    // A board opened later, in any way, is tinted as well.
    DocumentWindow *c = openDocument("c.st");
    QVERIFY(c);
    QCOMPARE(c->cellMark(0, 2, ConnectorTableModel::SignalColumn).background, moved);
    QVERIFY(c->cellMark(0, 2, ConnectorTableModel::SignalColumn).toolTip.startsWith(QStringLiteral("перенесено: ")));
    QVERIFY(c->cellMark(0, 2, ConnectorTableModel::AuxTextColumn).isNull());

    // The current cell, with its editor open, still shows its tint.
    m_documents->showDocument(c->tableDocument());
    QTableView *grid = c->grid(0);
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(2, ConnectorTableModel::SignalColumn));
    grid->edit(grid->currentIndex());
    QTRY_VERIFY(c->inPlaceEditor());
    // grab() draws child widgets too, so the pixel is read with the editor lying over the cell,
    // and the tint has to show there as well.
    QCOMPARE(pixelOfCell(c, 2, ConnectorTableModel::SignalColumn), moved);

    // One close ends the comparison of the project and clears the boards opened before it and
    // after it alike.
    m_closeComparison->trigger();
    QVERIFY(a->cellMark(0, 0, ConnectorTableModel::SignalColumn).isNull());
    QVERIFY(c->cellMark(0, 2, ConnectorTableModel::SignalColumn).isNull());
}

void TestCompare::theChangedSheetsBecomeAPdf()
{
    writeTable("a.st", kOld);
    writeTable("b_old.st", kOld);
    writeTable("b.st", kNew);
    writeProject("old.prk", { "a.st", "b_old.st" });
    writeProject("new.prk", { "a.st", "b.st" });
    QVERIFY(m_project->loadProject(path("new.prk")));
    QVERIFY(m_commands->compareProjectWith(path("old.prk")));
    m_dialogs->fileNames.enqueue(path("changed.pdf"));
    // wait() counts signals that arrive while it runs, so the export has to finish from the event
    // loop after the click has returned; the limit is 20 seconds.
    QSignalSpy finished(m_commands->reprintExport(), &ExportController::finished);
    QTest::mouseClick(m_commands->panel()->pdfButton(), Qt::LeftButton);
    QVERIFY(finished.wait(20000));
    QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join('\n')));
    const QStringList pages = PdfText::pageTexts(fileBytes(path("changed.pdf")));
    // The list of changes, then board b's one sheet; board a did not change.
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages.at(0).contains(QStringLiteral("Лист изменений")));
    // "A2" is in kNew and not in kOld, so it shows that the sheet is printed from the new side.
    QVERIFY(pages.at(1).contains(QStringLiteral("A2")));
}

// The class is declared in this source file, so its moc output is included here; without it the
// Q_OBJECT parts would not link.
QTEST_MAIN(TestCompare)
#include "test_compare.moc"
