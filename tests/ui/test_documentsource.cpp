// The documents room on its own: its documents apart from their windows,
// and the documents that project-wide commands work on.

#include "common/documentshost.h"
#include "core/board/boardlibrary.h"
#include "core/doc/signaltable.h"
#include "core/doc/signaltablefile.h"
#include "core/settings/appsettings.h"
#include "documentviews.h"
#include "scripteddialogs.h"
#include "testboards.h"
#include "testfolder.h"
#include "ui/common/fileguard.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/documentwindow.h"
#include "ui/doc/projectdocumentsource.h"
#include "ui/doc/tabledocument.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QUndoStack>
#include <QtTest>

#include <memory>

// Each test gets its own folder, library file and documents room. Tables are written straight to
// disk by writeBoard(), then either opened in a window or read through ProjectDocumentSource, and
// the ".lock" file beside a table shows which of the two happened: an open document holds one, a
// table that was merely read does not.
class TestDocumentSource : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aDocumentLivesAndGoesWithItsWindow();
    void openDocumentsFirstThenFilesWithoutWindows();
    void anUnreadableFileIsReportedOrSilent_data();
    void anUnreadableFileIsReportedOrSilent();

private:
    QString path(const QString &name) const { return m_dir->path(name); }
    void writeBoard(const QString &name, const QString &firstSignal);

    std::unique_ptr<TestFolder> m_dir;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    BoardLibrary m_library;
    AppSettings m_settings;
    std::unique_ptr<DocumentsHost> m_host;
    DocumentManager *m_documents = nullptr;
};

void TestDocumentSource::writeBoard(const QString &name, const QString &firstSignal)
{
    SignalTable table;
    table.buildFromBoard(m_library.findBoard("DI8"));
    table.setSignal(0, 0, firstSignal);
    QString error;
    // A failed check returns from this helper only; the test that called it goes on, already
    // marked as failed.
    QVERIFY2(SignalTableFile::write(path(name), table, &error), qPrintable(error));
}

void TestDocumentSource::init()
{
    m_dir = std::make_unique<TestFolder>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    // One library serves both sides: m_library for the tables built here, and the file, named in
    // the settings below, for the room. A table written with DI8 can therefore be read back by the
    // room.
    m_dir->writeLibrary("lib.pl", TestBoards::di8Library, &m_library);
    m_settings = AppSettings();
    // Must be set before the host is built, as the host receives the settings in its constructor.
    m_settings.boardLibraryFileName = path("lib.pl");
    m_host = std::make_unique<DocumentsHost>(m_settings);
    m_documents = m_host->documents;
}

void TestDocumentSource::cleanup()
{
    // Reverse order of init(): the room closes its documents while their folder and the scripted
    // dialogs are still there.
    m_host.reset();
    settle();
    m_dialogs.reset();
    m_dir.reset();
}

void TestDocumentSource::aDocumentLivesAndGoesWithItsWindow()
{
    writeBoard("a.st", "Door");
    DocumentWindow *window = viewOf(m_documents->openDocument(path("a.st")));
    QVERIFY(window);
    // A QPointer turns null when the document is destroyed, which the end of this test relies on.
    QPointer<TableDocument> document = m_documents->documentOf(path("a.st"));
    QVERIFY(document);
    QCOMPARE(m_documents->documents(), QList<TableDocument *>{ document });
    QCOMPARE(m_documents->windowOf(document), window);
    // The same pointer, not an equal copy: the window shows the table of the document and has none
    // of its own.
    QCOMPARE(window->table(), document->table());
    // The window's edits are the document's, undone through its history.
    window->table()->setSignal(0, 0, QStringLiteral("Lamp"));
    QVERIFY(document->undoStack()->canUndo());
    // The document holds its file's lock, not the window.
    QVERIFY(QFile::exists(path("a.st.lock")));
    QVERIFY(document->fileGuard()->isLockFor(path("a.st")));

    // Closed without saving: no longer open at once, gone with its window.
    m_dialogs->answers << QMessageBox::No;
    m_documents->subWindowOf(window->tableDocument())->close();
    // Checked before settle(): the room must drop the document from its list right away, although
    // the object itself is deleted later.
    QVERIFY(m_documents->documents().isEmpty());
    QVERIFY(!m_documents->documentOf(path("a.st")));
    settle();
    QVERIFY(!document);
    QVERIFY(!QFile::exists(path("a.st.lock")));
}

void TestDocumentSource::openDocumentsFirstThenFilesWithoutWindows()
{
    writeBoard("a.st", "Door");
    writeBoard("b.st", "Fan");
    DocumentWindow *open = viewOf(m_documents->openDocument(path("a.st")));
    QVERIFY(open);
    open->table()->setSignal(0, 0, QStringLiteral("Unsaved"));

    ProjectDocumentSource source(*m_documents);
    // The open document, its unsaved edit included, under another spelling.
    SignalTable *a = source.documentForFile(m_dir->folder() + QStringLiteral("/./a.st"));
    // The "/./" makes this path differ as text from the one that was opened, so the document is
    // found by the file meant and not by comparing strings.
    QCOMPARE(a, open->table());
    QCOMPARE(a->pin(0, 0).signal, QStringLiteral("Unsaved"));
    // A file that no window shows is read, once, and no window opens for it.
    SignalTable *b = source.documentForFile(path("b.st"));
    QVERIFY(b);
    QCOMPARE(b->pin(0, 0).signal, QStringLiteral("Fan"));
    // The same pointer on the second request: the first reading is kept by the source and handed
    // out again.
    QCOMPARE(source.documentForFile(path("b.st")), b);
    QCOMPARE(m_documents->documents().size(), 1);
    QVERIFY(!QFile::exists(path("b.st.lock")));
    // A row without a table has no document and ends nothing.
    QVERIFY(!source.documentForFile(path("none.st")));
    // A missing file and an unreadable one both give null; lastReadFailed() tells them apart. It
    // stays false here and is true in the test below.
    QVERIFY(!source.lastReadFailed());
    QVERIFY(m_dialogs->messages.isEmpty());
}

void TestDocumentSource::anUnreadableFileIsReportedOrSilent_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("reported");
    // Two ways to fail: a board name that the library does not have, and a known board followed by
    // a line that is no number. Each is tried in both modes.
    const QStringList unknownBoard = { QStringLiteral("NoSuchBoard"), QStringLiteral("0") };
    const QStringList garbage = { QStringLiteral("DI8"), QStringLiteral("not a number") };
    QTest::newRow("unknown board, reported") << unknownBoard << true;
    QTest::newRow("unknown board, silent") << unknownBoard << false;
    QTest::newRow("garbage, reported") << garbage << true;
    QTest::newRow("garbage, silent") << garbage << false;
}

void TestDocumentSource::anUnreadableFileIsReportedOrSilent()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, reported);
    m_dir->writeLines("bad.st", lines);
    ProjectDocumentSource source(*m_documents,
                                 reported ? ProjectDocumentSource::Failures::Reported
                                          : ProjectDocumentSource::Failures::Silent);
    QVERIFY(!source.documentForFile(path("bad.st")));
    // Set in silent mode as well, so a caller that shows no message can still find out that the
    // reading failed.
    QVERIFY(source.lastReadFailed());
    QVERIFY(m_documents->documents().isEmpty());
    if (!reported) {
        QVERIFY(m_dialogs->messages.isEmpty());
        return;
    }
    // The message names the file and the line, as opening the file would.
    QCOMPARE(m_dialogs->messages.size(), 1);
    QVERIFY2(m_dialogs->messages.first().startsWith(path("bad.st") + QLatin1Char(':')),
             qPrintable(m_dialogs->messages.first()));
}

QTEST_MAIN(TestDocumentSource)
#include "test_documentsource.moc"
