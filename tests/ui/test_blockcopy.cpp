#include "closewindow.h"
#include "common/tableclipboardhost.h"
#include "core/doc/connectortablemodel.h"
#include "core/doc/signaltable.h"
#include "core/doc/textblock.h"
#include "core/settings/appsettings.h"
#include "core/text/linefile.h"
#include "documentviews.h"
#include "scripteddialogs.h"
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
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QUndoStack>
#include <QtTest>

#include <memory>

namespace {

// B1/X1: seven pins, the pin of row 2 is fixed ("Общ. станка"). B1/X2:
// three pins. B2/Y1: four pins, row 2 fixed ("+24V").
const QStringList kLibrary = {
    "2",
    "B1",
    "16;0",
    "8;0",
    "2",
    "7 X1",
    "input",
    "0~0;0~1;555~0;0~2;0~3;0~4;0~5;",
    "3 X2",
    "output",
    "0~0;0~1;0~2;",
    "B2",
    "8;0",
    "0;0",
    "1",
    "4 Y1",
    "input",
    "0~0;0~1;556~0;0~2;",
};

const int kSignal = ConnectorTableModel::SignalColumn;

// One row of texts per pin: {signal, auxiliary text}.
using Texts = QVector<QStringList>;

} // namespace

// The table copy, cut and paste: texts of the cell editor through the text
// buffer, blocks of cells through the block buffer. The documents room and
// its table clipboard are built without the main window; the test of the
// main window's keys on a page grid builds a main window of its own.
class TestBlockCopy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void textCopyAndCutFillTheTextBuffer();
    void textPasteTakesBufferThenClipboard();
    void clipboardCellsPastedInEditMode();
    void blockOverFixedPinRow();
    void blockFromLabelColumnIsTwoColumnsWide();
    void pasteBeforeAnyCopyEmptiesFiveByFive();
    void blockCommandsNeedTheFocusOnAGrid();
    void blockPastesIntoDocumentOfAnotherBoard();
    void blockClippedAtPageEnd();
    void unsavableTextsAreReportedOnceAndLeftOut();

    // The main window's own: its table keys on a page grid.
    void tableKeysOnAPageGridRunTheBlockCommands();

private:
    // Replaces the room's host by a main window, shown and active.
    void useMainForm();
    TableClipboard *clipboard() const { return m_window ? m_window->tableClipboard() : m_host->clipboard; }
    DocumentWindow *openBoard(const QString &board);
    void activate(DocumentWindow *document);
    // Puts the focus on the grid of page and selects the cells of rect
    // (x columns, y rows); the document is unmodified afterwards.
    void selectCells(DocumentWindow *document, int page, const QRect &rect);
    static void fill(DocumentWindow *document, int page, const Texts &texts);
    static Texts texts(DocumentWindow *document, int page);

    std::unique_ptr<TestFolder> m_dir;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    AppSettings m_settings;
    std::unique_ptr<TableClipboardHost> m_host;
    std::unique_ptr<MainForm> m_window;
    DocumentManager *m_documents = nullptr; // of the host or of m_window
    int m_opened = 0;
};

void TestBlockCopy::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestBlockCopy::init()
{
    m_dir = std::make_unique<TestFolder>();
    QVERIFY(m_dir->isValid());
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_dir->writeLines("boards.pl", kLibrary);
    m_settings = AppSettings();
    m_settings.boardLibraryFileName = m_dir->path("boards.pl");
    m_host = std::make_unique<TableClipboardHost>(m_settings);
    m_documents = m_host->documents;
    m_host->window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_host->window.get()));
    QGuiApplication::clipboard()->clear();
}

void TestBlockCopy::cleanup()
{
    // Nothing is saved when the windows close.
    m_dialogs->answers.clear();
    m_documents = nullptr;
    m_host.reset();
    closeWithoutSaving(m_window);
    settle();
    m_dialogs.reset();
    m_dir.reset();
}

void TestBlockCopy::useMainForm()
{
    m_host.reset();
    settle();
    m_window = std::make_unique<MainForm>(m_dir->settingsFile());
    m_window->settings().boardLibraryFileName = m_dir->path("boards.pl");
    m_documents = m_window->documentManager();
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

DocumentWindow *TestBlockCopy::openBoard(const QString &board)
{
    DocumentWindow *document = viewOf(m_documents->openDocument(QStringLiteral("NONAME%1.st").arg(++m_opened)));
    document->table()->buildFromBoard(m_documents->findBoard(board));
    markUnmodified(document);
    activate(document);
    return document;
}

void TestBlockCopy::activate(DocumentWindow *document)
{
    m_documents->mdiArea()->setActiveSubWindow(m_documents->subWindowOf(document->tableDocument()));
    QCOMPARE(viewOf(m_documents->activeDocument()), document);
}

void TestBlockCopy::selectCells(DocumentWindow *document, int page, const QRect &rect)
{
    PageGrid *grid = document->pageGrid(page);
    ConnectorTableModel *model = document->pageModel(page);
    grid->setFocus();
    grid->setCurrentIndex(model->index(rect.top(), qMax(rect.left(), kSignal)));
    grid->selectionModel()->select(
            QItemSelection(model->index(rect.top(), rect.left()), model->index(rect.bottom(), rect.right())),
            QItemSelectionModel::ClearAndSelect);
    markUnmodified(document);
}

void TestBlockCopy::fill(DocumentWindow *document, int page, const Texts &texts)
{
    for (int row = 0; row < texts.size(); ++row) {
        if (!document->table()->pin(page, row).isFixed())
            document->table()->setSignal(page, row, texts.at(row).at(0));
        document->table()->setAuxText(page, row, texts.at(row).at(1));
    }
    markUnmodified(document);
}

Texts TestBlockCopy::texts(DocumentWindow *document, int page)
{
    Texts result;
    for (const Pin &pin : document->table()->connector(page).pins)
        result << QStringList{ pin.signal, pin.auxText };
    return result;
}

void TestBlockCopy::textCopyAndCutFillTheTextBuffer()
{
    DocumentWindow *document = openBoard("B1");
    document->pageGrid(0)->setFocus();
    QTRY_VERIFY(document->inPlaceEditor());
    QLineEdit *editor = document->inPlaceEditor();
    QTest::keyClicks(editor, "KN12");
    markUnmodified(document);
    QComboBox *buffer = m_host->textBuffer;

    // Nothing selected: nothing to keep.
    editor->deselect();
    clipboard()->copy();
    QCOMPARE(buffer->count(), 0);

    // The same text twice is listed twice; the last one is the buffer's text.
    editor->selectAll();
    clipboard()->copy();
    clipboard()->copy();
    QCOMPARE(buffer->count(), 2);
    QCOMPARE(buffer->itemText(0), QString("KN12"));
    QCOMPARE(buffer->itemText(1), QString("KN12"));
    QCOMPARE(buffer->currentText(), QString("KN12"));
    QVERIFY(!document->tableDocument()->isModified());
    // Text copies stay off the system clipboard.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());

    // Cut takes the selection out of the cell, as typing would.
    editor->setSelection(1, 2);
    clipboard()->cut();
    QCOMPARE(buffer->count(), 3);
    QCOMPARE(buffer->currentText(), QString("N1"));
    QCOMPARE(editor->text(), QString("K2"));
    QCOMPARE(document->table()->pin(0, 0).signal, QString("K2"));
}

void TestBlockCopy::textPasteTakesBufferThenClipboard()
{
    DocumentWindow *document = openBoard("B1");
    document->pageGrid(0)->setFocus();
    QTRY_VERIFY(document->inPlaceEditor());
    QLineEdit *editor = document->inPlaceEditor();
    QTest::keyClicks(editor, "KN");
    QComboBox *buffer = m_host->textBuffer;
    buffer->addItem("12");
    buffer->setCurrentIndex(0);
    QGuiApplication::clipboard()->setText("CLIP");

    // Inserted at the caret.
    clipboard()->paste();
    QCOMPARE(document->table()->pin(0, 0).signal, QString("KN12"));

    // An empty buffer text: the clipboard's text replaces the selection.
    buffer->setEditText(QString());
    editor->setSelection(0, 2);
    clipboard()->paste();
    QCOMPARE(document->table()->pin(0, 0).signal, QString("CLIP12"));

    // Both empty: nothing happens.
    QGuiApplication::clipboard()->clear();
    clipboard()->paste();
    QCOMPARE(document->table()->pin(0, 0).signal, QString("CLIP12"));

    // Picking a text in the buffer takes the focus, and the cell editor
    // closes; paste opens it on the current cell again.
    buffer->setFocus();
    buffer->setEditText("LAMP");
    QTRY_VERIFY(!document->inPlaceEditor());
    clipboard()->paste();
    QVERIFY(document->inPlaceEditor());
    QCOMPARE(document->table()->pin(0, 0).signal, QString("LAMP"));
}

// Cells copied in a spreadsheet cannot go into one cell: in edit mode
// they are pasted as a block from the current cell, as in select mode, and
// what does not fit is said. A paste that changes nothing marks nothing.
void TestBlockCopy::clipboardCellsPastedInEditMode()
{
    DocumentWindow *document = openBoard("B1");
    fill(document, 0, { { "S0", "A0" } });
    selectCells(document, 0, QRect(QPoint(1, 5), QPoint(1, 5)));
    QTRY_VERIFY(document->inPlaceEditor());
    markUnmodified(document);
    const int steps = document->undoStack()->count();

    QGuiApplication::clipboard()->setText("A\tB\r\nC\tD\r\nE\tF\r\n");
    clipboard()->paste();
    QCOMPARE(texts(document, 0).mid(5, 2), Texts({ { "A", "B" }, { "C", "D" } }));
    QCOMPARE(texts(document, 0).at(0), QStringList({ "S0", "A0" }));
    QVERIFY(document->tableDocument()->isModified());
    QCOMPARE(document->undoStack()->count(), steps + 1);
    QCOMPARE(m_dialogs->messages,
             QStringList{ QStringLiteral("Разъём X1: вставлено строк: 2 из 3.\n"
                                         "Не вставлено строк: 1 - ниже последнего контакта разъёма (7) "
                                         "контактов нет.") });

    // A text no cell can hold goes nowhere, and the table stays unchanged.
    markUnmodified(document);
    selectCells(document, 0, QRect(QPoint(1, 0), QPoint(1, 0)));
    QTRY_VERIFY(document->inPlaceEditor());
    markUnmodified(document);
    QGuiApplication::clipboard()->setText("a@b");
    clipboard()->paste();
    QCOMPARE(texts(document, 0).at(0), QStringList({ "S0", "A0" }));
    QVERIFY(!document->tableDocument()->isModified());
}

void TestBlockCopy::blockOverFixedPinRow()
{
    DocumentWindow *document = openBoard("B1");
    const Texts before = { { "S0", "A0" }, { "S1", "A1" }, { "", "A2" },  { "S3", "A3" },
                           { "S4", "A4" }, { "S5", "A5" }, { "S6", "A6" } };
    fill(document, 0, before);
    m_documents->toggleMode();
    QVERIFY(document->selectMode());

    // Rows 1 to 3 over the fixed pin of row 2: its label is copied, and
    // cutting leaves that row alone.
    selectCells(document, 0, QRect(QPoint(1, 1), QPoint(2, 3)));
    clipboard()->cut();
    TextBlock expected(3, 2);
    const QStringList copied = { "S1", "A1", "Общ. станка", "A2", "S3", "A3" };
    for (int i = 0; i < copied.size(); ++i)
        expected.setText(i / 2, i % 2, copied.at(i));
    QCOMPARE(clipboard()->blockBuffer(), expected);
    Texts cut = before;
    cut[1] = { "", "" };
    cut[2] = { "Общ. станка", "A2" };
    cut[3] = { "", "" };
    QCOMPARE(texts(document, 0), cut);
    // The texts that went make the document modified, so that closing it
    // still asks before they are lost.
    QVERIFY(document->tableDocument()->isModified());
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("S1\tA1\nОбщ. станка\tA2\nS3\tA3"));

    // Pasted back from row 1: the fixed row keeps its texts, the row below
    // it still gets its own; paste marks the document.
    selectCells(document, 0, QRect(QPoint(1, 1), QPoint(1, 1)));
    clipboard()->paste();
    Texts pasted = cut;
    pasted[1] = { "S1", "A1" };
    pasted[3] = { "S3", "A3" };
    QCOMPARE(texts(document, 0), pasted);
    QVERIFY(document->tableDocument()->isModified());
    QCOMPARE(m_dialogs->messages,
             QStringList{ QStringLiteral("Разъём X1: вставлено строк: 2 из 3.\n"
                                         "Не вставлено строк: 1 - на контактах с постоянной надписью (3).") });

    // A cut of nothing but the fixed row copies it, changes nothing and
    // marks nothing.
    selectCells(document, 0, QRect(QPoint(1, 2), QPoint(2, 2)));
    clipboard()->cut();
    QCOMPARE(clipboard()->blockBuffer().text(0, 0), QString("Общ. станка"));
    QCOMPARE(texts(document, 0), pasted);
    QVERIFY(!document->tableDocument()->isModified());
}

void TestBlockCopy::blockFromLabelColumnIsTwoColumnsWide()
{
    DocumentWindow *document = openBoard("B1");
    fill(document, 0, { { "S0", "A0" }, { "S1", "A1" } });
    document->toggleMode();

    selectCells(document, 0, QRect(QPoint(0, 0), QPoint(2, 1)));
    clipboard()->copy();
    QCOMPARE(clipboard()->blockBuffer().rowCount(), 2);
    QCOMPARE(clipboard()->blockBuffer().columnCount(), 2);
    QCOMPARE(clipboard()->blockBuffer().text(1, 0), QString("S1"));
    QVERIFY(!document->tableDocument()->isModified());

    // Pasted into a selection that starts at the pin labels: columns 1 and 2.
    selectCells(document, 0, QRect(QPoint(0, 4), QPoint(2, 6)));
    clipboard()->paste();
    QCOMPARE(texts(document, 0).mid(4, 2), Texts({ { "S0", "A0" }, { "S1", "A1" } }));
    QCOMPARE(document->table()->pin(0, 4).pinLabel, QString("5"));
    QCOMPARE(texts(document, 0).at(6), QStringList({ "", "" }));
}

void TestBlockCopy::pasteBeforeAnyCopyEmptiesFiveByFive()
{
    DocumentWindow *document = openBoard("B1");
    Texts full;
    for (int row = 0; row < 7; ++row)
        full << QStringList{ QString("S%1").arg(row), QString("A%1").arg(row) };
    fill(document, 0, full);
    QCOMPARE(clipboard()->blockBuffer(), TextBlock(5, 5));
    document->toggleMode();

    selectCells(document, 0, QRect(QPoint(1, 1), QPoint(1, 1)));
    clipboard()->paste();
    const Texts after = texts(document, 0);
    QCOMPARE(after.at(0), QStringList({ "S0", "A0" }));
    QCOMPARE(after.at(1), QStringList({ "", "" }));
    QCOMPARE(after.at(2), QStringList({ "Общ. станка", "A2" }));
    for (int row = 3; row <= 5; ++row)
        QCOMPARE(after.at(row), QStringList({ "", "" }));
    QCOMPARE(after.at(6), QStringList({ "S6", "A6" }));
    QVERIFY(document->tableDocument()->isModified());
}

void TestBlockCopy::blockCommandsNeedTheFocusOnAGrid()
{
    DocumentWindow *document = openBoard("B1");
    fill(document, 0, { { "S0", "A0" }, { "S1", "A1" } });
    document->toggleMode();
    selectCells(document, 0, QRect(QPoint(1, 0), QPoint(2, 1)));
    QGuiApplication::clipboard()->setText("outside");

    auto *address = document->findChild<QSpinBox *>("RxSpinEdit1");
    address->setFocus();
    QVERIFY(!document->focusedGrid());
    const Texts before = texts(document, 0);
    clipboard()->copy();
    clipboard()->cut();
    QCOMPARE(clipboard()->blockBuffer(), TextBlock());
    clipboard()->paste();
    QCOMPARE(texts(document, 0), before);
    QVERIFY(!document->tableDocument()->isModified());
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("outside"));
}

void TestBlockCopy::blockPastesIntoDocumentOfAnotherBoard()
{
    DocumentWindow *source = openBoard("B1");
    fill(source, 1, { { "LAMP1", "H1" }, { "LAMP2", "H2" }, { "LAMP3", "H3" } });
    source->toggleMode();
    source->findChild<QTabWidget *>("pc")->setCurrentIndex(1);
    selectCells(source, 1, QRect(QPoint(1, 0), QPoint(2, 2)));
    clipboard()->copy();

    // The buffer belongs to the table clipboard and outlives the document.
    m_dialogs->answers.enqueue(QMessageBox::No);
    m_documents->subWindowOf(source->tableDocument())->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m_documents->documents().size(), 0);

    DocumentWindow *target = openBoard("B2");
    target->toggleMode();
    selectCells(target, 0, QRect(QPoint(1, 1), QPoint(2, 1)));
    clipboard()->paste();
    QCOMPARE(texts(target, 0), Texts({ { "", "" }, { "LAMP1", "H1" }, { "+24V", "" }, { "LAMP3", "H3" } }));
}

void TestBlockCopy::blockClippedAtPageEnd()
{
    DocumentWindow *document = openBoard("B1");
    fill(document, 0, { { "S0", "A0" }, { "S1", "A1" }, { "", "" }, { "S3", "A3" } });
    fill(document, 1, { { "T0", "B0" }, { "T1", "B1" }, { "T2", "B2" } });
    document->toggleMode();
    selectCells(document, 0, QRect(QPoint(1, 0), QPoint(2, 3)));
    clipboard()->copy();
    QCOMPARE(clipboard()->blockBuffer().rowCount(), 4);

    // Three rows left on page X2 from row 1, one column from column 2: what
    // fits is written, the rest is dropped.
    document->findChild<QTabWidget *>("pc")->setCurrentIndex(1);
    selectCells(document, 1, QRect(QPoint(2, 1), QPoint(2, 1)));
    clipboard()->paste();
    QCOMPARE(texts(document, 1), Texts({ { "T0", "B0" }, { "T1", "S0" }, { "T2", "S1" } }));
    // The user hears how much went in, and why the rest did not.
    QCOMPARE(m_dialogs->messages,
             QStringList{ QStringLiteral("Разъём X2: вставлено строк: 2 из 4.\n"
                                         "Не вставлено строк: 2 - ниже последнего контакта разъёма (3) "
                                         "контактов нет.\n"
                                         "Не вставлено столбцов: 1 из 2 - правее второго текста столбцов нет.") });
}

void TestBlockCopy::unsavableTextsAreReportedOnceAndLeftOut()
{
    DocumentWindow *document = openBoard("B1");
    // Texts the file cannot hold never come from a file, but a board preset
    // could bring them. They are set with the cell editor closed, which
    // would put the cell's old text back.
    document->toggleMode();
    fill(document, 0, { { "a@b", "" }, { "OK", "Ω" }, { "", "" }, { "", "" }, { "OLD4", "" }, { "", "OLD5" } });
    selectCells(document, 0, QRect(QPoint(1, 0), QPoint(2, 1)));
    clipboard()->copy();

    selectCells(document, 0, QRect(QPoint(1, 4), QPoint(1, 4)));
    clipboard()->paste();
    QCOMPARE(texts(document, 0).mid(4, 2), Texts({ { "OLD4", "" }, { "OK", "OLD5" } }));
    QCOMPARE(m_dialogs->messages.size(), 1);
    const QString message = m_dialogs->messages.first();
    QVERIFY2(message.contains("X1") && message.contains("a@b") && message.contains("Ω"), qPrintable(message));
}

void TestBlockCopy::tableKeysOnAPageGridRunTheBlockCommands()
{
    useMainForm();
    DocumentWindow *document = openBoard("B1");
    fill(document, 0, { { "S0", "A0" }, { "S1", "A1" } });
    document->toggleMode();

    // Ctrl+C on the grid copies the block, not the grid's current cell.
    selectCells(document, 0, QRect(QPoint(1, 0), QPoint(2, 1)));
    QTest::keySequence(document->pageGrid(0), QKeySequence(Qt::CTRL | Qt::Key_C));
    QCOMPARE(clipboard()->blockBuffer().rowCount(), 2);
    QCOMPARE(clipboard()->blockBuffer().text(1, 0), QString("S1"));

    // Shift+Insert pastes it and marks the document.
    selectCells(document, 0, QRect(QPoint(1, 4), QPoint(1, 4)));
    QTest::keySequence(document->pageGrid(0), QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    QCOMPARE(texts(document, 0).mid(4, 2), Texts({ { "S0", "A0" }, { "S1", "A1" } }));
    QVERIFY(document->tableDocument()->isModified());
}

QTEST_MAIN(TestBlockCopy)
#include "test_blockcopy.moc"
