/*
 * Sends one connector page of a document out to CSV and back in through the window's own actions,
 * and checks that what the import preview lists is what ends up in the table. The documents room
 * and the scripted dialogs are built anew for each test. openDocument() gives an unmodified
 * document with known texts; import() queues a file name, triggers the action and records the
 * preview while the dialog is up. The tests then compare that record with the table, the undo
 * stack and the modified flag.
 */
#include "common/documentshost.h"
#include "core/csv/csvexport.h"
#include "core/doc/signaltable.h"
#include "core/settings/appsettings.h"
#include "documentviews.h"
#include "scripteddialogs.h"
#include "testboards.h"
#include "testfolder.h"
#include "ui/doc/csvimportdialog.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/documentwindow.h"

#include <QAction>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableWidget>
#include <QUndoStack>
#include <QtTest>

#include <memory>

namespace {

// The connector that tests/data/csv/spreadsheet.csv was edited from: two
// normal pins, "+24V", an information pin, the three-blank fixed pin and a
// normal pin labelled A1.
Board csvBoard()
{
    using TestBoards::pin;
    // The order of the pins is the row number the tests use: pin(0, 2) is the pin labelled 3 with
    // "+24V", and pin(0, 5) is A1, whose signal starts out empty.
    return TestBoards::inputBoard("CSVB",
                                  { pin("1", 0, 0, "KN1"), pin("2", 0, 1, "KN2"), pin("3", -2, 1024, "+24V"),
                                    pin("4", 1024, 1024, "*"), pin("5", -6, 1024, "   "), pin("A1", 0, 2) });
}

} // namespace

// A page of a document to and from a CSV file, through the document
// window's popup commands; the documents room is built without the main
// window.
class TestCsvWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void exportedPageImportsWithoutChanges();
    void spreadsheetFileImportsAsPreviewed();
    void exportProposesBoardAndConnectorBesideTheTable();

private:
    DocumentWindow *openDocument();
    // Runs the import of path; the preview dialog is answered with answer
    // and kept in m_shown (its table as "pin|column|old|new" lines).
    void import(DocumentWindow *document, const QString &path, int answer);

    std::unique_ptr<TestFolder> m_dir;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    AppSettings m_settings;
    std::unique_ptr<DocumentsHost> m_host;
    // Taken from m_host in init(), so use it only between init() and cleanup().
    DocumentManager *m_documents = nullptr;
    Board m_board = csvBoard();
    QStringList m_shown;
    QStringList m_shownProblems;
    bool m_applyEnabled = false;
};

void TestCsvWindow::init()
{
    // Keeps QStandardPaths away from the user's own settings and data folders.
    QStandardPaths::setTestModeEnabled(true);
    m_dir = std::make_unique<TestFolder>();
    QVERIFY(m_dir->isValid());
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_settings = AppSettings();
    m_host = std::make_unique<DocumentsHost>(m_settings);
    m_documents = m_host->documents;
}

void TestCsvWindow::cleanup()
{
    // The room goes first, while the dialogs and the folder its windows may still use exist;
    // settle() runs before those two are dropped.
    m_host.reset();
    settle();
    m_dialogs.reset();
    m_dir.reset();
}

DocumentWindow *TestCsvWindow::openDocument()
{
    DocumentWindow *document = viewOf(m_documents->addDocument(QStringLiteral("NONAME1.st")));
    document->table()->buildFromBoard(&m_board);
    // The texts the fixture was edited from.
    document->table()->setAuxText(0, 0, "A1");
    document->table()->setComment(0, 0, "кнопка");
    // Building from the board and setting texts are edits too; from here on isModified() speaks of
    // what the test itself does.
    markUnmodified(document);
    m_documents->mdiArea()->setActiveSubWindow(m_documents->subWindowOf(document->tableDocument()));
    return document;
}

void TestCsvWindow::import(DocumentWindow *document, const QString &path, int answer)
{
    m_shown.clear();
    m_shownProblems.clear();
    // Runs inside trigger() below, while the preview is open, so the record is complete when
    // import() returns. A dialog of another kind is rejected and leaves both lists empty.
    m_dialogs->onModal = [&](QDialog *dialog) {
        auto *preview = qobject_cast<CsvImportDialog *>(dialog);
        if (!preview)
            return int(QDialog::Rejected);
        QTableWidget *table = preview->changesTable();
        for (int r = 0; r < table->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < table->columnCount(); ++c)
                cells << table->item(r, c)->text();
            m_shown << cells.join('|');
        }
        m_shownProblems = preview->preview().problems;
        m_applyEnabled = preview->applyButton()->isEnabled();
        return answer;
    };
    // Queued before the trigger, because the action asks for its file name first.
    m_dialogs->fileNames.enqueue(path);
    document->importCsvAction()->trigger();
}

void TestCsvWindow::exportedPageImportsWithoutChanges()
{
    DocumentWindow *document = openDocument();
    SignalTable *table = document->table();
    // A semicolon, quotes and outer blanks are what careless quoting or trimming would change on
    // the way out and back.
    table->setAuxText(0, 1, "a; \"b\"");
    table->setComment(0, 5, " пробел по краям ");
    markUnmodified(document);
    const QString path = m_dir->path("page.csv");
    m_dialogs->fileNames.enqueue(path);
    document->exportCsvAction()->trigger();
    QVERIFY(m_dialogs->messages.isEmpty());
    QVERIFY(QFile::exists(path));

    // Counted after the setup edits, so an equal count later means that the import pushed no step
    // of its own.
    const int steps = document->undoStack()->count();
    import(document, path, QDialog::Accepted);
    QVERIFY(m_dialogs->messages.isEmpty());
    QCOMPARE(m_shown, QStringList());
    QCOMPARE(m_shownProblems, QStringList());
    // With no change to apply the button is off, yet the script still answered Accepted: even an
    // accepted empty import must leave the document alone.
    QVERIFY(!m_applyEnabled);
    QVERIFY(!document->tableDocument()->isModified());
    QCOMPARE(document->undoStack()->count(), steps);
}

void TestCsvWindow::spreadsheetFileImportsAsPreviewed()
{
    DocumentWindow *document = openDocument();
    SignalTable *table = document->table();
    const QString file = QStringLiteral(EZH_TEST_DATA "/csv/spreadsheet.csv");

    // Cancel changes nothing.
    import(document, file, QDialog::Rejected);
    QCOMPARE(table->pin(0, 1).signal, QString("KN2"));
    QVERIFY(!document->tableDocument()->isModified());

    import(document, file, QDialog::Accepted);
    // The row of pin 2 holds a comment the file cannot take: refused whole.
    const QStringList shown = { "1|Комментарий|кнопка|кнопка; пуск", "3|Доп. текст||Х" };
    QCOMPARE(m_shown.join('\n'), shown.join('\n'));
    QCOMPARE(m_shownProblems.size(), 5);
    QVERIFY(m_applyEnabled);
    // The two cells counted are the two preview lines: the comment of row 0 and the auxiliary text
    // of row 2.
    QCOMPARE(m_host->window->statusBar()->currentMessage(),
             QStringLiteral("Страница X1 заполнена из CSV: %1, изменено ячеек: 2").arg(file));
    // Exactly what the preview showed, and nothing on fixed pins.
    QCOMPARE(table->pin(0, 0).comment, QString("кнопка; пуск"));
    QCOMPARE(table->pin(0, 1).signal, QString("KN2"));
    QCOMPARE(table->pin(0, 2).auxText, QString("Х"));
    QCOMPARE(table->pin(0, 2).signal, QString("+24V"));
    QCOMPARE(table->pin(0, 4).signal, QString("   "));
    QCOMPARE(table->pin(0, 5).signal, QString());
    QVERIFY(document->tableDocument()->isModified());

    // The whole import is one step.
    const int steps = document->undoStack()->count();
    document->undo();
    // An undone step stays on the stack, so count() would not show the undo; index() does, by
    // dropping one below the total.
    QCOMPARE(document->undoStack()->index(), steps - 1);
    QCOMPARE(table->pin(0, 0).comment, QString("кнопка"));
    QCOMPARE(table->pin(0, 1).signal, QString("KN2"));
    QCOMPARE(table->pin(0, 2).auxText, QString());
    // Undoing the import leads back to the very state that openDocument() marked as unmodified.
    QVERIFY(!document->tableDocument()->isModified());
}

void TestCsvWindow::exportProposesBoardAndConnectorBesideTheTable()
{
    DocumentWindow *document = openDocument();
    // Not saved yet: the bare name, in the folder the dialog starts in.
    document->exportCsvAction()->trigger();
    // The proposal joins board name and connector name: CSVB and X1 give CSVB_X1.csv. value()
    // returns an empty string if no dialog was shown, so that case fails the comparison instead of
    // asserting.
    QCOMPARE(m_dialogs->fileDialogDirectories.value(0), QStringLiteral("CSVB_X1.csv"));

    QVERIFY(m_documents->writeDocument(document->tableDocument(), m_dir->path("t.st")));
    document->exportCsvAction()->trigger();
    QCOMPARE(m_dialogs->fileDialogDirectories.value(1), m_dir->path("CSVB_X1.csv"));
}

QTEST_MAIN(TestCsvWindow)
#include "test_csvwindow.moc"
