/*
 * Exercises one document window the way a user would, with keys, clicks, menus and closing, and
 * checks where the cursor lands, what reaches the table and when the document counts as modified.
 * The boards come from a small library parsed once, laid out so that fixed pins sit in the middle,
 * at the top and at the end of a page. Most tests take a window from open(), act on a page's grid
 * or its in-place editor, and compare the grid's current index with cell(). Moving the cursor
 * replaces the editor, so tests fetch it again after each move. The closing tests script their
 * answers in advance and then look at the questions asked and the files written.
 */
#include "core/board/boardlibrary.h"
#include "core/doc/connectortablemodel.h"
#include "core/doc/signaltable.h"
#include "core/settings/appsettings.h"
#include "core/text/linefile.h"
#include "documentviews.h"
#include "scripteddialogs.h"
#include "testfolder.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/documentwindow.h"
#include "ui/doc/pagegrid.h"
#include "ui/doc/sketchcolumn.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QUndoStack>
#include <QtTest>

#include <memory>

// Lets the enum travel in a QVariant, which the data columns of closeQuestion() need. It has to
// stand at global scope, ahead of the first use.
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

namespace {

// X1: fixed pins on rows 3 and 4. X2: fixed pins on rows 0, 1 and the last
// row. X3: a Paint connector whose sketch joins rows 0 to 2.
const QStringList kLibrary = {
    "3",
    "B3",
    "16;0",
    "8;0",
    "3",
    "7 X1",
    "input",
    "0~0;0~1;0~2;555~0;556~0;0~3;0~4;",
    "5 X2",
    "output",
    "557~0;559~0;0~0;0~1;560~0;",
    "6 X3",
    "input Paint",
    "0~5;0~6;0~7;1~0;1~1;1~2;",
    "K1~1~0;K2~2~0;K3~3~12;A~0~0;B~1~0;C~3~7;",
    "FIXED",
    "0;0",
    "0;0",
    "1",
    "2 XF",
    "input",
    "556~0;555~0;",
    "ONE",
    "1;0",
    "0;0",
    "1",
    "1 Y",
    "input",
    "0~0;",
};

} // namespace

// In the data tables a QPoint is (column, row), while cell() takes row before column; the tests
// swap them with y() and x(). Column 0 is the pin label, column 1 the signal and column 2 the
// auxiliary text.
class TestDocumentWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pagesAndCaptions();
    void moreThanEightConnectorsShowsEight();
    void cursorStartsOnFirstFreePin();
    void cursorObeysCellRule_data();
    void cursorObeysCellRule();
    void typingEditsInPlaceAndRefusesAt();
    void atIsRefusedAsItIsTyped();
    void typingOnTheCurrentCellReplacesItsText_data();
    void typingOnTheCurrentCellReplacesItsText();
    void enterCommitsAndMovesAlongTheColumn_data();
    void enterCommitsAndMovesAlongTheColumn();
    void leftAndRightLeaveTheEditorAtItsEnds_data();
    void leftAndRightLeaveTheEditorAtItsEnds();
    void rightClickShowsTheDocumentMenu_data();
    void rightClickShowsTheDocumentMenu();
    void toggleModeKeepsDocumentsApart();
    void commentBox();
    void closeQuestion_data();
    void closeQuestion();
    void closingSubWindowAsksOnce();
    void closingManyAnswersForAll_data();
    void closingManyAnswersForAll();
    void baseAddressBox();
    void sketchMatchesGridRows();
    void rebuildingPages();

private:
    DocumentWindow *open(const QString &boardName, bool activate = true);
    static QModelIndex cell(DocumentWindow *window, int page, int row, int column);

    BoardLibrary m_library;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    // Windows that cleanup() deletes. A test may destroy its window itself; the QPointer is then
    // null and the delete does nothing.
    QList<QPointer<DocumentWindow>> m_windows;
    // One folder for the whole run, unlike the dialogs, so files of an earlier data row are still
    // there. Tests that check for a file remove it first.
    TestFolder m_dir;
};

void TestDocumentWindow::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    QVERIFY2(BoardLibrary::parse(kLibrary, "test.pl", &m_library, &error), qPrintable(error));
    QVERIFY(m_dir.isValid());
}

void TestDocumentWindow::init()
{
    m_dialogs = std::make_unique<ScriptedDialogs>();
}

void TestDocumentWindow::cleanup()
{
    // Deleting a widget sends no close event, so a modified document asks no save question here.
    // The dialogs are dropped only after the windows.
    for (const QPointer<DocumentWindow> &window : std::as_const(m_windows))
        delete window.data();
    m_windows.clear();
    m_dialogs.reset();
}

DocumentWindow *TestDocumentWindow::open(const QString &boardName, bool activate)
{
    auto *window = new DocumentWindow;
    m_windows << window;
    window->table()->buildFromBoard(m_library.findBoard(boardName));
    // Done before the window is shown, so that a change made by the window while it opens would be
    // noticed.
    markUnmodified(window);
    window->show();
    if (activate) {
        // Focus and the in-place editor need an active window. Tests that merely look at widgets
        // pass false and save the wait.
        QApplication::setActiveWindow(window);
        // QVERIFY returns without a value and so cannot be used in a function that returns a
        // pointer; a warning has to do.
        if (!QTest::qWaitForWindowActive(window))
            qWarning("window not active");
    }
    return window;
}

QModelIndex TestDocumentWindow::cell(DocumentWindow *window, int page, int row, int column)
{
    // The index must come from the page's own model: two indexes are equal only if their model is
    // the same too.
    return window->pageModel(page)->index(row, column);
}

void TestDocumentWindow::pagesAndCaptions()
{
    DocumentWindow *window = open("B3", false);
    // Widgets are looked up by object name in these tests, so renaming "pc", "Edit" or "strgr0" in
    // the window breaks them.
    auto *pc = window->findChild<QTabWidget *>("pc");
    QVERIFY(pc);
    QCOMPARE(pc->count(), 3);
    QCOMPARE(pc->tabText(0), QString("X1 input "));
    QCOMPARE(pc->tabText(1), QString("X2 output "));
    // The caption is name, blank, type, blank. X3 is declared as "input Paint", but the word Paint
    // stays out of its caption.
    QCOMPARE(pc->tabText(2), QString("X3 input "));
    QCOMPARE(window->findChild<QLineEdit *>("Edit")->text(), QString("B3"));
    for (int page = 0; page < 3; ++page) {
        QCOMPARE(window->grid(page)->objectName(), QString("strgr%1").arg(page));
        QCOMPARE(window->grid(page)->model()->rowCount(), window->table()->connector(page).pinCount());
        QCOMPARE(window->pageOfGrid(window->grid(page)), page);
        QVERIFY(!window->commentBox(page)->isVisible());
        // Only the Paint connector has a sketch column.
        QCOMPARE(pc->widget(page)->findChild<SketchColumn *>() != nullptr, page == 2);
    }
    QCOMPARE(window->pageOfGrid(), 0);
    QVERIFY(window->grid(0)->columnWidth(0) >= 30);
    QVERIFY(window->grid(0)->columnWidth(1) >= 300);
    QVERIFY(window->grid(0)->columnWidth(2) >= 100);
}

void TestDocumentWindow::moreThanEightConnectorsShowsEight()
{
    // The board library allows eight connectors; a document can still be
    // given more, and keeps them.
    DocumentWindow *window = open("ONE", false);
    SignalTable nine;
    // The header and the connector list have to agree on nine; the list below repeats the only
    // connector of board ONE.
    nine.setHeader("NINE", 9, 0, 0, 0, 0);
    nine.setConnectors(QVector<Connector>(9, m_library.findBoard("ONE")->connectors.first()));
    window->table()->adoptContent(nine);
    // The limit is on pages alone: the ninth connector gets no tab, but it remains in the table.
    QCOMPARE(window->pageCount(), 8);
    QCOMPARE(window->findChild<QTabWidget *>("pc")->count(), 8);
    QCOMPARE(window->table()->connectorCount(), 9);
}

void TestDocumentWindow::cursorStartsOnFirstFreePin()
{
    DocumentWindow *window = open("B3");
    QCOMPARE(window->grid(0)->currentIndex(), cell(window, 0, 0, 1));
    window->findChild<QTabWidget *>("pc")->setCurrentIndex(1);
    // Rows 0 and 1 of X2 are fixed, so the first signal cell that can be edited is on row 2. On X1
    // it was row 0.
    QCOMPARE(window->grid(1)->currentIndex(), cell(window, 1, 2, 1));
    // The window's own moves do not count as edits.
    QVERIFY(!window->tableDocument()->isModified());

    // No free pin at all: the auxiliary text of the first pin.
    DocumentWindow *fixedOnly = open("FIXED");
    QCOMPARE(fixedOnly->grid(0)->currentIndex(), cell(fixedOnly, 0, 0, 2));
}

// The rows state the cell rule: the cursor does not rest on a pin label, nor on the signal of a
// fixed pin, while the auxiliary text of a fixed pin is open to it. A move that would end on a
// refused cell either passes over it to the next allowed one or leaves the cursor where it was.
void TestDocumentWindow::cursorObeysCellRule_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QPoint>("start"); // x column, y row
    QTest::addColumn<int>("key");      // 0: a click on target
    QTest::addColumn<QPoint>("target");
    QTest::addColumn<QPoint>("expected");

    // Filler for the keyboard rows; target is read only when key is 0.
    const QPoint none;
    // From row 2 the next signal down would be on row 3, but rows 3 and 4 are fixed, so the cursor
    // lands on row 5.
    QTest::newRow("down across fixed rows 3 and 4") << 0 << QPoint(1, 2) << int(Qt::Key_Down) << none << QPoint(1, 5);
    QTest::newRow("up across fixed rows 4 and 3") << 0 << QPoint(1, 5) << int(Qt::Key_Up) << none << QPoint(1, 2);
    // Row 4, the last of X2, is fixed and there is no row behind it to go on to, so the cursor
    // keeps row 3.
    QTest::newRow("down onto a fixed last row stays") << 1 << QPoint(1, 3) << int(Qt::Key_Down) << none << QPoint(1, 3);
    QTest::newRow("up onto fixed rows down to row 0 stays")
            << 1 << QPoint(1, 2) << int(Qt::Key_Up) << none << QPoint(1, 2);
    QTest::newRow("left onto a fixed label stays in column 2")
            << 0 << QPoint(2, 3) << int(Qt::Key_Left) << none << QPoint(2, 3);
    QTest::newRow("left from signal onto pin label stays")
            << 0 << QPoint(1, 1) << int(Qt::Key_Left) << none << QPoint(1, 1);
    QTest::newRow("home goes to the signal") << 0 << QPoint(2, 1) << int(Qt::Key_Home) << none << QPoint(1, 1);
    QTest::newRow("tab to the next row's signal") << 0 << QPoint(2, 0) << int(Qt::Key_Tab) << none << QPoint(1, 1);
    // Tab goes from one signal to the next here, not to each cell the cursor may enter: from the
    // text of row 2 it passes the open texts of rows 3 and 4 as well and stops at the signal of
    // row 5.
    QTest::newRow("tab skips fixed labels") << 0 << QPoint(2, 2) << int(Qt::Key_Tab) << none << QPoint(1, 5);
    QTest::newRow("backtab to the previous row's text")
            << 0 << QPoint(1, 1) << int(Qt::Key_Backtab) << none << QPoint(2, 0);
    // Row 3 is free too, yet the cursor is expected to stay on row 2 and not to creep down to the
    // last free row.
    QTest::newRow("page down stops above a fixed last row")
            << 1 << QPoint(1, 2) << int(Qt::Key_PageDown) << none << QPoint(1, 2);
    // The click on the label of row 1 does not take the cursor to that row: it goes to the signal
    // of row 5, where it already was.
    QTest::newRow("click on a pin label") << 0 << QPoint(2, 5) << 0 << QPoint(0, 1) << QPoint(1, 5);
    // Coming from row 1, a click on the fixed signal of row 3 is carried on downwards, past row 4,
    // to the free signal of row 5.
    QTest::newRow("click on a fixed label from above") << 0 << QPoint(1, 1) << 0 << QPoint(1, 3) << QPoint(1, 5);
    QTest::newRow("click on a fixed label's text") << 0 << QPoint(1, 1) << 0 << QPoint(2, 4) << QPoint(2, 4);
}

void TestDocumentWindow::cursorObeysCellRule()
{
    QFETCH(int, page);
    QFETCH(QPoint, start);
    QFETCH(int, key);
    QFETCH(QPoint, target);
    QFETCH(QPoint, expected);

    DocumentWindow *window = open("B3");
    window->findChild<QTabWidget *>("pc")->setCurrentIndex(page);
    PageGrid *grid = window->pageGrid(page);
    grid->setCurrentIndex(cell(window, page, start.y(), start.x()));
    // Guards the data: a start cell that the rule itself refuses would otherwise make the test
    // pass or fail for the wrong reason.
    QCOMPARE(grid->currentIndex(), cell(window, page, start.y(), start.x()));
    markUnmodified(window);

    if (key)
        QTest::keyClick(grid, Qt::Key(key));
    else
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(cell(window, page, target.y(), target.x())).center());

    const QModelIndex landed = cell(window, page, expected.y(), expected.x());
    QCOMPARE(grid->currentIndex(), landed);
    // The highlight follows the cursor, never the refused cell.
    QCOMPARE(grid->selectionModel()->selectedIndexes(), QModelIndexList{ landed });
}

void TestDocumentWindow::typingEditsInPlaceAndRefusesAt()
{
    DocumentWindow *window = open("B3");
    PageGrid *grid = window->pageGrid(0);
    QLineEdit *editor = window->inPlaceEditor();
    QVERIFY(editor);
    // No click was needed: opening the window already put the cursor on the first free pin and the
    // focus in its editor.
    QCOMPARE(QApplication::focusWidget(), editor);

    // What is typed reaches the document at once.
    QTest::keyClicks(editor, "KN1");
    QCOMPARE(window->table()->pin(0, 0).signal, QString("KN1"));
    QVERIFY(window->tableDocument()->isModified());

    // Down in the editor moves on; the editor opens on the next cell.
    QTest::keyClick(editor, Qt::Key_Down);
    QCOMPARE(grid->currentIndex(), cell(window, 0, 1, 1));
    // The old editor may linger until the event loop runs, so wait for a different one, not just
    // for any.
    QTRY_VERIFY(window->inPlaceEditor() && window->inPlaceEditor() != editor);

    editor = window->inPlaceEditor();
    // Leaves OLD on row 1, then goes up to row 0 and down again, so that the refusal below meets a
    // cell whose text was committed earlier.
    QTest::keyClicks(editor, "OLD");
    QTest::keyClick(editor, Qt::Key_Up);
    QTRY_VERIFY(window->inPlaceEditor() && window->inPlaceEditor() != editor);
    QCOMPARE(window->table()->pin(0, 1).signal, QString("OLD"));
    editor = window->inPlaceEditor();
    // A text that bypasses the editor's own check is still refused when
    // the edit is committed: the cell gets back the text it had.
    QTest::keyClick(editor, Qt::Key_Down);
    QTRY_VERIFY(window->inPlaceEditor() && window->inPlaceEditor() != editor);
    editor = window->inPlaceEditor();
    editor->setText("a@b");
    grid->commitEditor();
    // The message may come only once the event loop runs, hence the retry. It has to name both the
    // refused text and the connector.
    QTRY_COMPARE(m_dialogs->messages.size(), 1);
    QVERIFY(m_dialogs->messages.first().contains("a@b"));
    QVERIFY(m_dialogs->messages.first().contains("X1"));
    QCOMPARE(window->table()->pin(0, 1).signal, QString("OLD"));
    QCOMPARE(grid->currentIndex(), cell(window, 0, 1, 1));
}

void TestDocumentWindow::typingOnTheCurrentCellReplacesItsText_data()
{
    // Steps separated by blanks and replayed in order. "double-click" has no blank in it and so
    // stays one step.
    QTest::addColumn<QString>("then"); // what is done on the cell after the click that made it current
    QTest::addColumn<QString>("expected");

    QTest::newRow("typed at once") << ""
                                   << "X";
    QTest::newRow("clicked again") << "click"
                                   << "X";
    QTest::newRow("clicked again twice") << "click click"
                                         << "X";
    // F2 puts the caret behind the text, so the X is appended. The double-click below is made
    // right of the text and therefore ends at the same place.
    QTest::newRow("F2 edits at the end") << "F2"
                                         << "S0005_1_16X";
    QTest::newRow("double-click edits at its place") << "double-click"
                                                     << "S0005_1_16X";
}

// As in a spreadsheet: typing on the current cell replaces its text, however
// often it was clicked; F2 or a double-click edit the text instead.
void TestDocumentWindow::typingOnTheCurrentCellReplacesItsText()
{
    QFETCH(QString, then);
    QFETCH(QString, expected);

    DocumentWindow *window = open("B3");
    // Set before the click, so that the editor opens on a cell with a text there is something to
    // replace in.
    window->table()->setSignal(0, 1, "S0005_1_16");
    PageGrid *grid = window->pageGrid(0);
    const QModelIndex target = cell(window, 0, 1, 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(target).center());
    QCOMPARE(grid->currentIndex(), target);
    QTRY_VERIFY(window->inPlaceEditor());
    QLineEdit *editor = window->inPlaceEditor();
    // Right of the text, inside the cell.
    const QPoint end(editor->width() - 4, editor->height() / 2);
    for (const QString &step : then.split(' ', Qt::SkipEmptyParts)) {
        if (step == "click")
            QTest::mouseClick(editor, Qt::LeftButton, {}, end);
        else if (step == "F2")
            QTest::keyClick(editor, Qt::Key_F2);
        else
            QTest::mouseDClick(editor, Qt::LeftButton, {}, end);
    }
    // None of the steps may close and reopen the editor; the X is typed into the one the first
    // click opened.
    QCOMPARE(window->inPlaceEditor(), editor);
    QTest::keyClick(editor, 'X');
    QCOMPARE(window->table()->pin(0, 1).signal, expected);
}

// X1 has rows 0 to 6. In the signal column Enter passes over rows 3 and 4, so row 2 leads to row
// 5; in the text column it stops on row 3, because the text of a fixed pin can be edited.
void TestDocumentWindow::enterCommitsAndMovesAlongTheColumn_data()
{
    QTest::addColumn<QPoint>("start"); // x column, y row on page X1 (rows 3 and 4 fixed)
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QPoint>("expected");

    QTest::newRow("down") << QPoint(1, 0) << false << QPoint(1, 1);
    QTest::newRow("shift: up") << QPoint(1, 2) << true << QPoint(1, 1);
    QTest::newRow("down over fixed pins") << QPoint(1, 2) << false << QPoint(1, 5);
    QTest::newRow("up over fixed pins") << QPoint(1, 5) << true << QPoint(1, 2);
    QTest::newRow("text column onto a fixed pin") << QPoint(2, 2) << false << QPoint(2, 3);
    QTest::newRow("last row stays") << QPoint(1, 6) << false << QPoint(1, 6);
    QTest::newRow("first row stays") << QPoint(2, 0) << true << QPoint(2, 0);
}

// Type AAA, Enter, type BBB: AAA stays in its cell and BBB goes to the
// next one; where there is no next one, BBB is added to AAA.
void TestDocumentWindow::enterCommitsAndMovesAlongTheColumn()
{
    QFETCH(QPoint, start);
    QFETCH(bool, shift);
    QFETCH(QPoint, expected);

    DocumentWindow *window = open("B3");
    PageGrid *grid = window->pageGrid(0);
    const QModelIndex first = cell(window, 0, start.y(), start.x());
    grid->setCurrentIndex(first);
    QTRY_VERIFY(window->inPlaceEditor());
    QTest::keyClicks(window->inPlaceEditor(), "AAA");
    QTest::keyClick(window->inPlaceEditor(), Qt::Key_Return, shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(grid->currentIndex(), cell(window, 0, expected.y(), expected.x()));
    // Enter may have replaced the editor, so BBB goes to the one that is open now and not to a
    // pointer kept from before.
    QTRY_VERIFY(window->inPlaceEditor());
    QTest::keyClicks(window->inPlaceEditor(), "BBB");

    // At the last row, or the first with Shift, the cell stays the same and its editor continues
    // behind the text: AAA and BBB become AAABBB. Otherwise each text has a cell to itself.
    const bool stayed = expected == start;
    QCOMPARE(first.data(Qt::EditRole).toString(), QString(stayed ? "AAABBB" : "AAA"));
    QCOMPARE(grid->currentIndex().data(Qt::EditRole).toString(), QString(stayed ? "AAABBB" : "BBB"));
    // AAA was committed: Escape takes back BBB only.
    QTest::keyClick(window->inPlaceEditor(), Qt::Key_Escape);
    // It matters most where the cursor stayed: the one cell goes from AAABBB back to AAA, not to
    // the empty text it had before the test.
    QCOMPARE(first.data(Qt::EditRole).toString(), QString("AAA"));
}

void TestDocumentWindow::atIsRefusedAsItIsTyped()
{
    // In a main window, so that the reason has a status bar to go to.
    QMainWindow frame;
    // Not added to m_windows: setCentralWidget() gives the window to the frame, which deletes it
    // when the test ends.
    auto *window = new DocumentWindow;
    window->table()->buildFromBoard(m_library.findBoard("B3"));
    frame.setCentralWidget(window);
    frame.show();
    QApplication::setActiveWindow(&frame);
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    window->pageGrid(0)->setFocus();
    QTRY_VERIFY(window->inPlaceEditor());
    QLineEdit *editor = window->inPlaceEditor();

    QTest::keyClicks(editor, "a@b");
    // The "@" is dropped by itself and typing goes on, so the b after it still arrives: "a@b"
    // becomes "ab".
    QCOMPARE(editor->text(), QString("ab"));
    QCOMPARE(window->table()->pin(0, 0).signal, QString("ab"));
    QVERIFY2(frame.statusBar()->currentMessage().contains("\"@\""), qPrintable(frame.statusBar()->currentMessage()));
    // A paste with "@" is refused whole; what was typed stays.
    window->pasteText("x@y");
    QCOMPARE(editor->text(), QString("ab"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(window->table()->pin(0, 0).signal, QString("ab"));
    QTRY_VERIFY(window->inPlaceEditor());
    // Refusing while typing is told in the status bar only. The message box belongs to the commit,
    // and after the refusals above there is nothing left for it to refuse.
    QVERIFY(m_dialogs->messages.isEmpty());
}

// The carets refer to the text "abc" that the test puts into the editor: 0 is its start and 3 its
// end. Left and Right move the caret inside the text and change cells only at these ends, and then
// only if the neighbouring cell may hold the cursor.
void TestDocumentWindow::leftAndRightLeaveTheEditorAtItsEnds_data()
{
    QTest::addColumn<QPoint>("start"); // x column, y row on page X1 (rows 3 and 4 fixed)
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("key");
    QTest::addColumn<QPoint>("expected");
    QTest::addColumn<int>("expectedCaret"); // -1: at the end of the text

    // The caret enters the cell from the side it came from: going right it starts at 0, going
    // left, as two rows below, it starts at the end of the text.
    QTest::newRow("right at the end of a signal") << QPoint(1, 0) << 3 << int(Qt::Key_Right) << QPoint(2, 0) << 0;
    QTest::newRow("right inside a signal") << QPoint(1, 0) << 1 << int(Qt::Key_Right) << QPoint(1, 0) << 2;
    QTest::newRow("left at the start of a text") << QPoint(2, 1) << 0 << int(Qt::Key_Left) << QPoint(1, 1) << -1;
    QTest::newRow("left inside a text") << QPoint(2, 1) << 2 << int(Qt::Key_Left) << QPoint(2, 1) << 1;
    QTest::newRow("left at the start of a signal stays") << QPoint(1, 1) << 0 << int(Qt::Key_Left) << QPoint(1, 1) << 0;
    QTest::newRow("right at the end of the last column stays")
            << QPoint(2, 2) << 3 << int(Qt::Key_Right) << QPoint(2, 2) << 3;
    // Left of this text is the signal of fixed row 3, which the cursor may not enter, so neither
    // cell nor caret moves.
    QTest::newRow("left from a fixed pin's text stays") << QPoint(2, 3) << 0 << int(Qt::Key_Left) << QPoint(2, 3) << 0;
}

void TestDocumentWindow::leftAndRightLeaveTheEditorAtItsEnds()
{
    QFETCH(QPoint, start);
    QFETCH(int, caret);
    QFETCH(int, key);
    QFETCH(QPoint, expected);
    QFETCH(int, expectedCaret);

    DocumentWindow *window = open("B3");
    PageGrid *grid = window->pageGrid(0);
    grid->setCurrentIndex(cell(window, 0, start.y(), start.x()));
    QTRY_VERIFY(window->inPlaceEditor());
    QLineEdit *editor = window->inPlaceEditor();
    editor->setText("abc");
    editor->setCursorPosition(caret);

    QTest::keyClick(editor, Qt::Key(key));
    QCOMPARE(grid->currentIndex(), cell(window, 0, expected.y(), expected.x()));
    QTRY_VERIFY(window->inPlaceEditor());
    // After a change of cells this is another editor, holding the text of the new cell; its length
    // is what -1 stands for.
    editor = window->inPlaceEditor();
    QCOMPARE(editor->cursorPosition(), expectedCaret < 0 ? editor->text().size() : expectedCaret);
    // What was typed before leaving is in its cell.
    QCOMPARE(window->pageModel(0)->data(cell(window, 0, start.y(), start.x()), Qt::EditRole).toString(),
             QString("abc"));
}

void TestDocumentWindow::rightClickShowsTheDocumentMenu_data()
{
    QTest::addColumn<bool>("selectMode");
    QTest::addColumn<int>("column");
    // Gives six rows, two modes by three columns: the menu must come up on cells that cannot be
    // edited as well.
    for (const bool selectMode : { false, true }) {
        const char *mode = selectMode ? "select mode" : "edit mode";
        QTest::addRow("%s, pin label", mode) << selectMode << 0;
        QTest::addRow("%s, signal", mode) << selectMode << 1;
        QTest::addRow("%s, text", mode) << selectMode << 2;
    }
}

void TestDocumentWindow::rightClickShowsTheDocumentMenu()
{
    QFETCH(bool, selectMode);
    QFETCH(int, column);

    DocumentWindow *window = open("B3");
    if (selectMode)
        window->toggleMode();
    PageGrid *grid = window->pageGrid(0);
    grid->setFocus();
    const QPoint at = grid->visualRect(cell(window, 0, 1, column)).center();
    // QTest's press reaches the widget directly and brings no context menu event with it, so that
    // event is built and sent by hand below.
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, at);
    // The context menu goes to whatever is under the mouse: in edit mode
    // that is the cell editor opened by the press.
    QWidget *target = grid->viewport()->childAt(at);
    if (!target)
        target = grid->viewport();
    // The event carries a position relative to the widget that receives it, so the point is mapped
    // from the viewport to the editor, or to the viewport itself if there is no child at that
    // place.
    const QPoint local = target->mapFrom(grid->viewport(), at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, target->mapToGlobal(local));
    QApplication::sendEvent(target, &event);
    QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, at);

    auto *popup = window->findChild<QMenu *>("PopupMenu1");
    QTRY_VERIFY(popup->isVisible());
    QCOMPARE(QApplication::activePopupWidget(), popup);
    // An open popup would catch the mouse and keys of the next data row.
    popup->close();
}

void TestDocumentWindow::toggleModeKeepsDocumentsApart()
{
    DocumentWindow *first = open("B3");
    DocumentWindow *second = open("B3");
    // Only the second window changes here. Toggling both afterwards must swap them, which shows
    // that the mode belongs to each window and is not shared.
    second->changeModeAction()->trigger(); // its own popup item
    QVERIFY(second->selectMode());

    for (DocumentWindow *window : { first, second })
        window->toggleMode();
    QVERIFY(first->selectMode());
    QVERIFY(!second->selectMode());
    // Page 2 has not been shown yet; the mode has to reach the grids of hidden pages too.
    QCOMPARE(first->grid(2)->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(first->grid(0)->selectionMode(), QAbstractItemView::ContiguousSelection);
    QVERIFY(second->grid(1)->editTriggers() & QAbstractItemView::AnyKeyPressed);
    QCOMPARE(second->grid(0)->selectionMode(), QAbstractItemView::SingleSelection);

    // Select mode: a rectangle can be selected, nothing is edited.
    PageGrid *grid = first->pageGrid(0);
    grid->setFocus();
    // In edit mode the focus on a cell opens its editor; in select mode it must not, and so the X
    // typed next goes nowhere.
    QVERIFY(!first->inPlaceEditor());
    QTest::keyClick(grid, Qt::Key_X);
    QCOMPARE(first->table()->pin(0, 0).signal, QString());
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_Right, Qt::ShiftModifier);
    // Columns are x and rows are y. This QRect constructor includes both corners, so the selection
    // is two columns by two rows, starting at the signal of row 0.
    QCOMPARE(grid->selectionRect(), QRect(QPoint(1, 0), QPoint(2, 1)));
    QCOMPARE(first->focusedGrid(), grid);
}

void TestDocumentWindow::commentBox()
{
    DocumentWindow *window = open("B3");
    PageGrid *grid = window->pageGrid(0);
    QLineEdit *box = window->commentBox(0);
    grid->setCurrentIndex(cell(window, 0, 1, 1));
    markUnmodified(window);

    window->commentAction()->trigger();
    QVERIFY(box->isVisible());
    // The box lies over the row of the cursor, here row 1: one row pitch below the grid's inner
    // top edge, plus one pixel.
    QCOMPARE(box->y(), grid->y() + grid->frameWidth() + grid->rowPitch() + 1);
    QCOMPARE(box->text(), QString());                // the pin's comment, not the connector name
    QVERIFY(!window->tableDocument()->isModified()); // opened, it has changed nothing yet
    // Unlike a signal, a comment may contain "@".
    box->insert("кнопка @1");
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(window->table()->pin(0, 1).comment, QString("кнопка @1"));
    QVERIFY(window->tableDocument()->isModified());
    QVERIFY(!box->isVisible());

    // Reopened, it shows the stored comment.
    window->commentAction()->trigger();
    QCOMPARE(box->text(), QString("кнопка @1"));
    grid->setFocus(); // leaving also stores and hides
    QVERIFY(!box->isVisible());

    // On a fixed pin's row the command does nothing.
    grid->setCurrentIndex(cell(window, 0, 3, 2));
    markUnmodified(window);
    window->commentAction()->trigger();
    QVERIFY(!box->isVisible());
    QVERIFY(!window->tableDocument()->isModified());
}

// Follows the path from question to file: an unmodified document closes unasked, Yes leads to
// saving, and a document without a file name needs the save dialog as well. If that dialog is
// cancelled, nothing is saved and the window has to stay open.
void TestDocumentWindow::closeQuestion_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("named");         // has a file name of its own
    QTest::addColumn<QString>("chosenFile"); // answer of the save dialog; "" cancels
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("written");

    // Yes is queued but should not be used up; if a question did appear, the written file would
    // show it.
    QTest::newRow("unmodified closes unasked") << false << QMessageBox::Yes << true << "" << true << false;
    QTest::newRow("no closes unsaved") << true << QMessageBox::No << true << "" << true << false;
    QTest::newRow("cancel stays open") << true << QMessageBox::Cancel << true << "" << false << false;
    QTest::newRow("yes saves to its file") << true << QMessageBox::Yes << true << "" << true << true;
    QTest::newRow("yes, unnamed, saves as chosen") << true << QMessageBox::Yes << false << "chosen.st" << true << true;
    QTest::newRow("yes, unnamed, dialog cancelled stays open")
            << true << QMessageBox::Yes << false << "" << false << false;
}

void TestDocumentWindow::closeQuestion()
{
    QFETCH(bool, modified);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, named);
    QFETCH(QString, chosenFile);
    QFETCH(bool, closed);
    QFETCH(bool, written);

    const QString ownPath = m_dir.path("own.st");
    const QString chosenPath = chosenFile.isEmpty() ? QString() : m_dir.path(chosenFile);
    QFile::remove(ownPath);
    QFile::remove(m_dir.path("chosen.st"));

    // The document's Save is the documents room's one.
    QWidget host;
    auto *area = new QMdiArea(&host);
    const AppSettings settings;
    DocumentManager documents(area, settings, &host);
    QPointer<DocumentWindow> window = viewOf(documents.addDocument("ONE"));
    window->table()->buildFromBoard(m_library.findBoard("ONE"));
    if (named)
        window->table()->setFileName(ownPath);
    window->table()->setSignal(0, 0, "KN1");
    // Both branches set the flag explicitly, so the result does not depend on whether setSignal()
    // above already marked the document.
    if (modified)
        window->tableDocument()->markReplaced();
    else
        markUnmodified(window);
    m_dialogs->answers << answer;
    m_dialogs->fileNames << chosenPath;

    QCOMPARE(documents.subWindowOf(window->tableDocument())->close(), closed);
    QCOMPARE(m_dialogs->questions, modified ? QStringList{ " Сохранить?" } : QStringList());
    // The save dialog appears only for Yes without a file name of its own. The unmodified row is a
    // named one, so it expects none either.
    QCOMPARE(m_dialogs->fileDialogTitles.size(), !named && answer == QMessageBox::Yes ? 1 : 0);
    // A closed window is deleted later, by a posted event. No event loop runs between these lines,
    // so the deletion is delivered here; without it the window would still exist in the rows that
    // close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(window.isNull(), closed);
    if (!closed)
        QVERIFY(window->tableDocument()->isModified());

    const QString target = named ? ownPath : chosenPath;
    // An empty target means that the save dialog was cancelled; there is then no file to look for.
    QCOMPARE(!target.isEmpty() && QFile::exists(target), written);
    if (written) {
        QStringList lines;
        QString error;
        QVERIFY(LineFile::readLines(target, &lines, &error));
        // In the file the signal is followed by "@@", with the auxiliary text and the comment of
        // this pin both empty.
        QCOMPARE(lines.value(7), QString("KN1@@"));
    }
}

// Three changed documents per row. The number of questions tells whether an answer for all was
// remembered: Yes and then No for all takes two questions, writes the first file and leaves the
// other two.
void TestDocumentWindow::closingManyAnswersForAll_data()
{
    QTest::addColumn<QList<QMessageBox::StandardButton>>("answers");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QList<bool>>("written"); // per document
    QTest::addColumn<bool>("allowed");

    using B = QMessageBox;
    QTest::newRow("yes for all") << QList<B::StandardButton>{ B::YesToAll } << 1 << QList<bool>{ true, true, true }
                                 << true;
    QTest::newRow("yes, then no for all")
            << QList<B::StandardButton>{ B::Yes, B::NoToAll } << 2 << QList<bool>{ true, false, false } << true;
    QTest::newRow("no for all") << QList<B::StandardButton>{ B::NoToAll } << 1 << QList<bool>{ false, false, false }
                                << true;
    // The first No discards one document, then Cancel ends the run: allowed is false, the third
    // document is not asked about and no file is written.
    QTest::newRow("cancel still stops the run")
            << QList<B::StandardButton>{ B::No, B::Cancel } << 2 << QList<bool>{ false, false, false } << false;
}

// At exit every changed table asks " Сохранить?", and one answer may do for
// all of them.
void TestDocumentWindow::closingManyAnswersForAll()
{
    QFETCH(QList<QMessageBox::StandardButton>, answers);
    QFETCH(int, questions);
    QFETCH(QList<bool>, written);
    QFETCH(bool, allowed);

    QWidget host;
    auto *area = new QMdiArea(&host);
    const AppSettings settings;
    DocumentManager documents(area, settings, &host);
    QStringList files;
    for (int i = 0; i < 3; ++i) {
        files << m_dir.path(QStringLiteral("many%1.st").arg(i));
        // The names repeat in each data row, so a file left by the row before would count as
        // written.
        QFile::remove(files.last());
        DocumentWindow *window = viewOf(documents.addDocument("ONE"));
        window->table()->buildFromBoard(m_library.findBoard("ONE"));
        window->table()->setFileName(files.last());
        window->table()->setSignal(0, 0, "KN1");
        window->tableDocument()->markReplaced();
    }
    m_dialogs->answers << answers;

    QCOMPARE(documents.allowClose(), allowed);
    QCOMPARE(m_dialogs->questions, QStringList(questions, " Сохранить?"));
    // The answers for all have to be offered at each question of the run, the second one included,
    // where fewer documents remain.
    for (const QMessageBox::StandardButtons offered : std::as_const(m_dialogs->buttons))
        QVERIFY(offered.testFlags(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::YesToAll
                                  | QMessageBox::NoToAll));
    for (int i = 0; i < files.size(); ++i)
        QVERIFY2(QFile::exists(files.at(i)) == written.at(i), qPrintable(files.at(i)));

    // A single changed table has nothing to answer for all.
    for (DocumentWindow *window : viewsOf(documents.documents()))
        window == viewOf(documents.documents().first()) ? window->tableDocument()->markReplaced()
                                                        : markUnmodified(window);
    // Forgets the buttons of the first run, so that the comparison below sees the second one
    // alone. The loop above leaves the first document changed and the others unmodified.
    m_dialogs->buttons.clear();
    m_dialogs->answers << QMessageBox::No;
    QVERIFY(documents.allowClose());
    QCOMPARE(m_dialogs->buttons,
             QList<QMessageBox::StandardButtons>{ QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel });
}

void TestDocumentWindow::closingSubWindowAsksOnce()
{
    QMdiArea area;
    QPointer<DocumentWindow> window = open("ONE", false);
    window->tableDocument()->markReplaced();
    int handlerCalls = 0;
    // The handler takes the place of the real save. Returning false reports that nothing was
    // saved, and the window must then refuse to close even though the answer was Yes.
    window->setSaveHandler([&handlerCalls](DocumentWindow *) {
        ++handlerCalls;
        return false; // a save that did not happen
    });
    QPointer<QMdiSubWindow> sub = area.addSubWindow(window);
    area.show();
    sub->show();

    // One answer for each attempt: Cancel keeps the window, Yes keeps it because the handler
    // fails, and No closes it.
    m_dialogs->answers << QMessageBox::Cancel << QMessageBox::Yes << QMessageBox::No;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        QVERIFY(!sub->close());
        // Closing a subwindow also closes the widget inside it, so the question could easily come
        // twice; one more per attempt is right.
        QCOMPARE(m_dialogs->questions.size(), attempt);
        // Carries out a deletion that a refused close might have scheduled by mistake, so that the
        // check below would notice it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window && sub);
    }
    // Only Yes asks for a save; Cancel must not reach the handler.
    QCOMPARE(handlerCalls, 1);

    QVERIFY(sub->close());
    QCOMPARE(m_dialogs->questions.size(), 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window.isNull());
    QVERIFY(sub.isNull());
}

void TestDocumentWindow::baseAddressBox()
{
    DocumentWindow *window = open("B3");
    window->table()->setBaseAddress(0x3A0);
    markUnmodified(window);
    auto *box = window->findChild<QSpinBox *>("RxSpinEdit1");
    // The address is shown in hexadecimal, in capitals and without a prefix: 0x3A0 appears as 3A0.
    QCOMPARE(box->text(), QString("3A0"));

    // The click goes to what the window shows at the box's place: with a
    // wider font than here (Wine's stand-in for the system font) the
    // toolbar's end, box included, folds away into its extension.
    auto *toolbar = window->findChild<QToolBar *>("Toolbar971");
    window->resize(qMax(window->width(), toolbar->sizeHint().width() + 16), window->height());
    QTRY_VERIFY(box->isVisible());

    // Leaving without a change changes nothing.
    QTest::mouseClick(box->findChild<QLineEdit *>(), Qt::LeftButton);
    // The box or, with the Windows style, its inner line edit.
    QVERIFY(QApplication::focusWidget() == box || box->isAncestorOf(QApplication::focusWidget()));
    // Moving the focus away is what makes the box hand over its value, so this is the moment when
    // an untouched value could wrongly count as an edit.
    window->pageGrid(0)->setFocus();
    QVERIFY(!window->tableDocument()->isModified());
    QCOMPARE(window->table()->baseAddress(), 0x3A0);

    box->setFocus(Qt::TabFocusReason);
    // With everything selected the typed digits replace the old address and are not added to it.
    box->selectAll();
    QTest::keyClicks(box, "1f0");
    window->pageGrid(0)->setFocus();
    QCOMPARE(window->table()->baseAddress(), 0x1F0);
    // Lower-case digits are accepted and shown again in capitals once the focus has left.
    QCOMPARE(box->text(), QString("1F0"));
    QVERIFY(window->tableDocument()->isModified());
}

void TestDocumentWindow::sketchMatchesGridRows()
{
    DocumentWindow *window = open("B3");
    // Page 2 is X3, the Paint connector with six pins, hence the six rows below.
    window->findChild<QTabWidget *>("pc")->setCurrentIndex(2);
    PageGrid *grid = window->pageGrid(2);
    auto *sketch = window->findChild<QTabWidget *>("pc")->widget(2)->findChild<SketchColumn *>();
    QVERIFY(sketch);
    const int pitch = grid->rowPitch();
    QCOMPARE(sketch->rowPitch(), pitch);
    QCOMPARE(sketch->y(), grid->y() + grid->frameWidth());
    // The sketch is drawn beside the grid as a widget of its own, so it lines up only if both use
    // one row pitch, start at the same height and the grid shows its six rows without scrolling.
    QCOMPARE(sketch->height(), 6 * pitch);
    for (int row = 0; row < 6; ++row)
        QCOMPARE(grid->rowViewportPosition(row), row * pitch);
    QCOMPARE(grid->viewport()->height(), 6 * pitch);

    // Shape 1 on row 0 goes down to its bottom edge and row 1 carries the
    // stroke on, so the line is unbroken across the row boundary.
    const QImage image = sketch->grab().toImage();
    const int width = sketch->columnWidth();
    // The image is in device pixels, the widget in logical ones. With a column 30 wide the line is
    // sought at 30 - 10 = 20, which is pixel 40 at a ratio of 2.
    const int x = qRound(image.devicePixelRatio() * (width - width / 3));
    // Looks two pixels to either side as well, so that rounding or a thin pen does not decide the
    // result. Dark means the lower half of the grey scale.
    auto darkAt = [&image](int px, int py) {
        for (int dx = -2; dx <= 2; ++dx) {
            if (qGray(image.pixel(px + dx, py)) < 128)
                return true;
        }
        return false;
    };
    const double dpr = image.devicePixelRatio();
    // Two units above and two below the boundary between rows 0 and 1: a gap between the two drawn
    // pieces would show at one of these points.
    QVERIFY(darkAt(x, int(dpr * (pitch - 2))));
    QVERIFY(darkAt(x, int(dpr * (pitch + 2))));
    QVERIFY(!darkAt(x, int(dpr * (pitch * 3 + pitch / 2)))); // row 3 draws nothing there
}

void TestDocumentWindow::rebuildingPages()
{
    // A window shown before its table has pages: the address box is all it
    // has to take the focus. A new content must record no change.
    auto *window = new DocumentWindow;
    m_windows << window;
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Filled apart from the window, as a table read from a file would be, and handed over whole;
    // the signal set here therefore belongs to the content and is no edit.
    SignalTable read;
    read.buildFromBoard(m_library.findBoard("B3"));
    read.setSignal(0, 0, "KN1");
    window->table()->adoptContent(read);
    QCOMPARE(window->pageCount(), 3);
    // The empty undo stack shows that neither the new content nor the address box losing the focus
    // was recorded.
    QCOMPARE(window->undoStack()->count(), 0);
    QCOMPARE(window->focusedGrid(), window->pageGrid(0));

    // Another board while a cell is being edited: the old pages go, with
    // their editor, and nothing is written into the new structure.
    window->pageGrid(0)->setCurrentIndex(cell(window, 0, 0, 2));
    QTRY_VERIFY(window->inPlaceEditor());
    QTest::keyClicks(window->inPlaceEditor(), "X");
    window->table()->buildFromBoard(m_library.findBoard("FIXED"));
    // Lets whatever the old pages and their editor have posted run before the new structure is
    // checked.
    QCoreApplication::processEvents();
    QCOMPARE(window->pageCount(), 1);
    QCOMPARE(window->table()->pin(0, 0).signal, QString("+24V"));
    QCOMPARE(window->table()->pin(0, 0).auxText, QString());
    QCOMPARE(window->findChild<QLineEdit *>("Edit")->text(), QString("FIXED"));
}

QTEST_MAIN(TestDocumentWindow)
#include "test_documentwindow.moc"
