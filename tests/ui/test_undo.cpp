/*
 * Drives document windows through typing, block commands, the base address and comments, and
 * compares the signal table, the undo stack and the modified mark after each undo and redo. init()
 * builds a TableClipboardHost, and useMainForm() swaps it for a MainForm where a test needs the
 * real actions. In both cases m_documents leads to the document manager in use. undo() and redo()
 * work on the active document, so a test has to activate the window it means before calling them.
 */
#include "closewindow.h"
#include "common/tableclipboardhost.h"
#include "core/doc/connectortablemodel.h"
#include "core/doc/signaltable.h"
#include "core/doc/textblock.h"
#include "core/settings/appsettings.h"
#include "documentviews.h"
#include "scripteddialogs.h"
#include "testboards.h"
#include "testfolder.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/documentwindow.h"
#include "ui/doc/pagegrid.h"
#include "ui/doc/tableclipboard.h"
#include "ui/main/mainactions.h"
#include "ui/main/mainform.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSpinBox>
#include <QStandardPaths>
#include <QUndoStack>
#include <QtTest>

#include <memory>

namespace {

// X1: four pins, the third one fixed.
Board undoBoard()
{
    using TestBoards::pin;
    return TestBoards::inputBoard("UB", { pin("1", 0, 0), pin("2", 0, 1), pin("3", -2, 1024, "+24V"), pin("4", 0, 3) });
}

// Flattens the first connector to one text per pin, signal and auxiliary text joined by a bar. A
// pin with signal "K2" and auxiliary text "x" reads "K2|x", and an unused pin reads "|".
QStringList signalsOf(const SignalTable *table)
{
    QStringList result;
    for (const Pin &pin : table->connector(0).pins)
        result << pin.signal + QLatin1Char('|') + pin.auxText;
    return result;
}

} // namespace

// The undo history of a document window: each edit one step, the saved
// state, the block commands. The documents room and its table clipboard are
// built without the main window; the tests of the main window's undo key
// and actions build a main window of their own.
class TestUndo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void typingInACellIsOneStep();
    void blockPasteAndCutAreOneStepEach();
    void baseAddressAndCommentAreOneStepEach();
    void undoToTheSavedStateClearsTheMark();
    void spreadsheetTextPastesAsABlock();

    // The main window's own: its undo key and actions.
    void undoKeyInTheCellEditorUndoesTheDocument();
    void actionsFollowTheActiveDocument();

private:
    DocumentWindow *openDocument();
    // What "Отменить" and "Повторить" run.
    void undo()
    {
        // With no active document there is no view, and the call does nothing.
        if (DocumentWindow *document = viewOf(m_documents->activeDocument()))
            document->undo();
    }
    void redo()
    {
        if (DocumentWindow *document = viewOf(m_documents->activeDocument()))
            document->redo();
    }
    // Replaces the room's host by a main window, shown and active.
    void useMainForm();

    std::unique_ptr<TestFolder> m_dir;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    AppSettings m_settings;
    std::unique_ptr<TableClipboardHost> m_host;
    std::unique_ptr<MainForm> m_window;
    // Not owned, so cleanup() clears it before its owner goes.
    DocumentManager *m_documents = nullptr; // of the host or of m_window
    // Documents are built from a pointer to this board. As a member it outlives them.
    Board m_board = undoBoard();
    // Not reset between tests, so each document opened by openDocument() gets a name of its own.
    int m_opened = 0;
};

// Gives each test a fresh folder, fresh settings and an empty clipboard, and waits until the
// window is active, since focus and the in-place editor depend on that.
void TestUndo::init()
{
    // Sends the standard paths to test locations, away from the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    m_dir = std::make_unique<TestFolder>();
    QVERIFY(m_dir->isValid());
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_settings = AppSettings();
    m_host = std::make_unique<TableClipboardHost>(m_settings);
    m_documents = m_host->documents;
    m_host->window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_host->window.get()));
    QGuiApplication::clipboard()->clear();
}

// The windows go before the scripted dialogs, which thus stay in place while the windows close.
// m_window is empty here unless the test called useMainForm().
void TestUndo::cleanup()
{
    m_dialogs->answers.clear();
    m_documents = nullptr;
    m_host.reset();
    closeWithoutSaving(m_window);
    settle();
    m_dialogs.reset();
    m_dir.reset();
}

// Must be called before openDocument(): the host is destroyed here, and with it the document
// manager that m_documents pointed to.
void TestUndo::useMainForm()
{
    m_host.reset();
    settle();
    m_window = std::make_unique<MainForm>(m_dir->settingsFile());
    m_documents = m_window->documentManager();
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

// Returns a document built from the board, marked unmodified and active. The mark is what lets the
// tests expect isModified() to be false after undoing back to the start.
DocumentWindow *TestUndo::openDocument()
{
    DocumentWindow *document = viewOf(m_documents->addDocument(QStringLiteral("NONAME%1.st").arg(++m_opened)));
    document->table()->buildFromBoard(&m_board);
    markUnmodified(document);
    m_documents->mdiArea()->setActiveSubWindow(m_documents->subWindowOf(document->tableDocument()));
    return document;
}

void TestUndo::typingInACellIsOneStep()
{
    DocumentWindow *document = openDocument();
    SignalTable *table = document->table();
    // Focus on the grid brings up the in-place editor, possibly not before the event loop has run,
    // hence the retry below.
    document->pageGrid(0)->setFocus();
    QTRY_VERIFY(document->inPlaceEditor());
    QTest::keyClicks(document->inPlaceEditor(), "KN1");
    // The text is in the table while the editor is still open, and the three key strokes together
    // make one step.
    QCOMPARE(table->pin(0, 0).signal, QString("KN1"));
    QCOMPARE(document->undoStack()->count(), 1);

    // Undo with the editor open takes back the typing as a document step.
    QVERIFY(document->inPlaceEditor());
    undo();
    QCOMPARE(table->pin(0, 0).signal, QString());
    QVERIFY(!document->tableDocument()->isModified());
    redo();
    QCOMPARE(table->pin(0, 0).signal, QString("KN1"));
    QVERIFY(document->tableDocument()->isModified());

    // A later edit of the same cell is a step of its own.
    QVERIFY(document->pageModel(0)->setData(document->pageModel(0)->index(0, 1), "KN2"));
    // If the new edit had been merged into the typing, the count would still be 1 and the undo
    // below would go back past "KN1".
    QCOMPARE(document->undoStack()->count(), 2);
    undo();
    QCOMPARE(table->pin(0, 0).signal, QString("KN1"));
}

void TestUndo::blockPasteAndCutAreOneStepEach()
{
    DocumentWindow *document = openDocument();
    SignalTable *table = document->table();
    // Leaves the cell editing mode, as the block commands are tested on a selection of cells.
    document->toggleMode();
    PageGrid *grid = document->pageGrid(0);
    ConnectorTableModel *model = document->pageModel(0);
    // Selects columns 1 and 2, signal and auxiliary text, from row top to row bottom. The current
    // index is set first, because setting it afterwards would change the selection again.
    auto select = [&](int top, int bottom) {
        grid->setFocus();
        grid->setCurrentIndex(model->index(top, 1));
        grid->selectionModel()->select(QItemSelection(model->index(top, 1), model->index(bottom, 2)),
                                       QItemSelectionModel::ClearAndSelect);
    };
    TextBlock block(4, 2);
    for (int r = 0; r < 4; ++r) {
        block.setText(r, 0, QStringLiteral("S%1").arg(r));
        block.setText(r, 1, QStringLiteral("A%1").arg(r));
    }
    select(0, 3);
    QVERIFY(document->pasteBlock(block));
    // The fixed third pin keeps "+24V" and the block's row S2 is dropped. The rows do not move up:
    // S3 still lands on the fourth pin.
    const QStringList pasted = { "S0|A0", "S1|A1", "+24V|", "S3|A3" };
    QCOMPARE(signalsOf(table), pasted);
    QCOMPARE(document->undoStack()->count(), 1);

    select(0, 1);
    TextBlock cut;
    // With true the copied cells are also cleared, which makes it a cut.
    QVERIFY(document->copyBlock(cut, true));
    QCOMPARE(signalsOf(table), QStringList({ "|", "|", "+24V|", "S3|A3" }));
    QCOMPARE(document->undoStack()->count(), 2);

    undo();
    QCOMPARE(signalsOf(table), pasted);
    undo();
    QCOMPARE(signalsOf(table), QStringList({ "|", "|", "+24V|", "|" }));
    QVERIFY(!document->tableDocument()->isModified());
    redo();
    QCOMPARE(signalsOf(table), pasted);
    QVERIFY(document->tableDocument()->isModified());

    // A paste that changes nothing leaves no step behind.
    select(0, 3);
    QVERIFY(document->pasteBlock(block));
    // After paste, cut, two undos and a redo the stack holds two steps and stands at 1. A needless
    // new step would replace the undone cut, giving a count of 2 again but an index of 2, so the
    // index is the check that tells.
    QCOMPARE(document->undoStack()->index(), 1);
    QCOMPARE(document->undoStack()->count(), 2);
}

void TestUndo::baseAddressAndCommentAreOneStepEach()
{
    DocumentWindow *document = openDocument();
    SignalTable *table = document->table();
    auto *address = document->findChild<QSpinBox *>("RxSpinEdit1");
    address->setValue(0x40);
    document->commitBaseAddress();
    QCOMPARE(table->baseAddress(), 0x40);

    // Row 1 is the second pin, so the comment box opened next belongs to pin(0, 1).
    document->pageGrid(0)->setCurrentIndex(document->pageModel(0)->index(1, 1));
    document->openCommentBox();
    QLineEdit *box = document->commentBox(0);
    QTRY_VERIFY(box->isVisible());
    box->setText("кнопка");
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(table->pin(0, 1).comment, QString("кнопка"));
    QCOMPARE(document->undoStack()->count(), 2);

    // The latest step goes first: the comment disappears while the base address keeps 0x40.
    undo();
    QCOMPARE(table->pin(0, 1).comment, QString());
    QCOMPARE(table->baseAddress(), 0x40);
    undo();
    QCOMPARE(table->baseAddress(), 0);
    // The spin box has to follow the table on undo and redo, or it would go on showing a base
    // address the document no longer has.
    QCOMPARE(address->value(), 0);
    QVERIFY(!document->tableDocument()->isModified());
    redo();
    QCOMPARE(address->value(), 0x40);
    redo();
    QCOMPARE(table->pin(0, 1).comment, QString("кнопка"));
}

// The save falls between two edits, at stack position 1. Position 2, after "B", and position 0,
// before "A", must both count as modified, and returning to 1 from either side must clear the
// mark.
void TestUndo::undoToTheSavedStateClearsTheMark()
{
    DocumentWindow *document = openDocument();
    SignalTable *table = document->table();
    table->setSignal(0, 0, "A");
    QVERIFY(m_documents->writeDocument(document->tableDocument(), m_dir->path("saved.st")));
    QVERIFY(!document->tableDocument()->isModified());
    table->setSignal(0, 1, "B");
    QVERIFY(document->tableDocument()->isModified());
    undo();
    QVERIFY(!document->tableDocument()->isModified());
    // Back before the save: modified again.
    undo();
    QVERIFY(document->tableDocument()->isModified());
    QCOMPARE(table->pin(0, 0).signal, QString());
    redo();
    QVERIFY(!document->tableDocument()->isModified());

    // A document that was never saved stays modified however far back.
    DocumentWindow *fresh = viewOf(m_documents->addDocument(QStringLiteral("NONAME99.st")));
    fresh->table()->buildFromBoard(&m_board);
    // undo() acts on the active document, so without this it might reach the saved one instead.
    m_documents->mdiArea()->setActiveSubWindow(m_documents->subWindowOf(fresh->tableDocument()));
    fresh->table()->setSignal(0, 0, "X");
    undo();
    QVERIFY(fresh->tableDocument()->isModified());
}

void TestUndo::spreadsheetTextPastesAsABlock()
{
    DocumentWindow *document = openDocument();
    SignalTable *table = document->table();
    document->toggleMode();
    PageGrid *grid = document->pageGrid(0);
    ConnectorTableModel *model = document->pageModel(0);
    grid->setFocus();
    grid->setCurrentIndex(model->index(0, 1));
    // One selected cell is enough: the two by two block spreads from it to the right and down.
    grid->selectionModel()->select(model->index(0, 1), QItemSelectionModel::ClearAndSelect);

    // Two rows from a spreadsheet, the second cell quoted for its quote.
    QGuiApplication::clipboard()->setText("K1\t\"a \"\"b\"\"\"\r\nK2\tx\r\n");
    m_host->clipboard->paste();
    // The outer quotes mark the cell and are dropped, and each doubled quote inside stands for
    // one, which gives a "b".
    QCOMPARE(signalsOf(table), QStringList({ "K1|a \"b\"", "K2|x", "+24V|", "|" }));
    QCOMPARE(document->undoStack()->count(), 1);
    undo();
    QCOMPARE(signalsOf(table), QStringList({ "|", "|", "+24V|", "|" }));

    // What our own block copy put on the clipboard pastes from the block
    // buffer; plain text without tabs or line breaks does too.
    grid->selectionModel()->select(QItemSelection(model->index(0, 1), model->index(0, 2)),
                                   QItemSelectionModel::ClearAndSelect);
    table->setSignal(0, 0, "OWN");
    m_host->clipboard->copy();
    // The copy puts its block on the system clipboard as tab separated text too, so the clipboard
    // and the block buffer hold the same content at this point.
    QCOMPARE(QGuiApplication::clipboard()->text(), m_host->clipboard->blockBuffer().toTabSeparated());
    grid->setCurrentIndex(model->index(1, 1));
    grid->selectionModel()->select(model->index(1, 1), QItemSelectionModel::ClearAndSelect);
    m_host->clipboard->paste();
    QCOMPARE(table->pin(0, 1).signal, QString("OWN"));
    QGuiApplication::clipboard()->setText("plain");
    // Row 3, because row 2 is the fixed pin, where a paste would leave no trace.
    grid->setCurrentIndex(model->index(3, 1));
    grid->selectionModel()->select(model->index(3, 1), QItemSelectionModel::ClearAndSelect);
    m_host->clipboard->paste();
    QCOMPARE(table->pin(0, 3).signal, QString("OWN"));

    // In edit mode a single spreadsheet cell loses its line break.
    document->toggleMode();
    QGuiApplication::clipboard()->setText("CELL\n");
    grid->setFocus();
    grid->setCurrentIndex(model->index(1, 2));
    // Each retry opens the editor itself if the focus has not brought it up: the comma expression
    // calls edit() and then looks again.
    QTRY_VERIFY(document->inPlaceEditor() || (grid->edit(model->index(1, 2)), document->inPlaceEditor()));
    // Empties the editor, so that the text compared below comes from the paste alone.
    document->inPlaceEditor()->clear();
    m_host->clipboard->paste();
    QCOMPARE(table->pin(0, 1).auxText, QString("CELL"));
}

void TestUndo::undoKeyInTheCellEditorUndoesTheDocument()
{
    useMainForm();
    DocumentWindow *document = openDocument();
    SignalTable *table = document->table();
    document->pageGrid(0)->setFocus();
    QTRY_VERIFY(document->inPlaceEditor());
    QTest::keyClicks(document->inPlaceEditor(), "KN1");
    QCOMPARE(document->undoStack()->count(), 1);

    // Ctrl+Z in the open editor is the window's undo, not the editor's own:
    // the typing goes back as a document step, which redo brings back.
    QTest::keyClick(document->inPlaceEditor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(table->pin(0, 0).signal, QString());
    QVERIFY(!document->tableDocument()->isModified());
    // A line edit has an undo of its own. Had it taken the key, the stack would still stand at 1
    // and there would be nothing to redo.
    QCOMPARE(document->undoStack()->index(), 0);
    m_window->actions().redoAction->trigger();
    QCOMPARE(table->pin(0, 0).signal, QString("KN1"));
}

// The undo and redo actions must reflect the history of whichever document is active, so the test
// switches between one with an edit and one without.
void TestUndo::actionsFollowTheActiveDocument()
{
    useMainForm();
    const MainActions &a = m_window->actions();
    DocumentWindow *first = openDocument();
    first->table()->setSignal(0, 0, "ONE");
    QVERIFY(a.undoAction->isEnabled());
    QVERIFY(!a.redoAction->isEnabled());
    DocumentWindow *second = openDocument();
    // The newly opened second document is active and has no steps. The first one's edit must not
    // keep the action enabled.
    QVERIFY(!a.undoAction->isEnabled());
    // Triggering a disabled action does nothing, so the edit in the inactive first document has to
    // survive.
    a.undoAction->trigger();
    QCOMPARE(first->table()->pin(0, 0).signal, QString("ONE"));
    // Activating the first window is enough to bring its history back to the actions, with no new
    // edit.
    m_documents->mdiArea()->setActiveSubWindow(m_documents->subWindowOf(first->tableDocument()));
    QVERIFY(a.undoAction->isEnabled());
    a.undoAction->trigger();
    QCOMPARE(first->table()->pin(0, 0).signal, QString());
    QVERIFY(a.redoAction->isEnabled());
    Q_UNUSED(second);
}

QTEST_MAIN(TestUndo)
#include "test_undo.moc"
