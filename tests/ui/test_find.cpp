/*
 * Drives the search panel through key presses, mouse clicks and direct calls, then checks the rows
 * it lists, the document and cell a hit leads to, and the messages shown. Qt Test runs init() and
 * cleanup() around each test, so a test starts from three freshly written board files, a new
 * settings file and a closed set of documents. Tests then open boards or load a project, start a
 * search, and read the results from the panel's table model. Searches proceed in the event loop,
 * so results are complete only after waiting for the end. Tests of the main window drop the
 * prepared host first and build a form over the same settings file.
 */
#include "common/projecthost.h"
#include "core/board/boardlibrary.h"
#include "core/doc/connectortablemodel.h"
#include "core/doc/signaltable.h"
#include "core/doc/signaltablefile.h"
#include "core/settings/appsettings.h"
#include "core/text/linefile.h"
#include "documentviews.h"
#include "scripteddialogs.h"
#include "testboards.h"
#include "testfolder.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/documentwindow.h"
#include "ui/find/findpanel.h"
#include "ui/main/mainactions.h"
#include "ui/main/mainform.h"
#include "ui/project/projectcontroller.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include <memory>

// Find (Ctrl+F) over the open documents, and over the project's boards on
// request: the list names every hit and leads to its cell. The room is built
// with the documents and the project; the main window only for its action.
class TestFind : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ctrlFShowsThePanelReadyForTyping();
    void theFindActionsHintSaysWhatIsSearched();
    void projectBoardsChoiceIsKeptAndTheHintSaysWhatIsSearched();
    void findsEveryHitInThreeDocumentsAndJumpsToEach();
    void matchCaseNarrowsTheHits();
    void projectBoardsAreSearchedInTheirFilesWithoutWindows();
    void anUnreadableProjectBoardIsNamed();
    void aHitOfAClosedDocumentLeadsNowhere();
    void theFirstHitsShowWhileTheSearchGoesOn();

private:
    // The texts of one pin that a search looks through. An empty string leaves that field with
    // nothing to find, so the fixtures place hits exactly.
    struct Texts
    {
        QString signal, aux, comment;
    };

    // Document names in the list are compared with this full path, not with the bare file name.
    QString path(const QString &name) const { return m_dir->path(name); }
    // A DI8 board of one connector X1 with three pins.
    void writeBoard(const QString &name, const QVector<Texts> &pins);
    DocumentWindow *open(const QString &name);
    // Types text and Enter, and waits for the search to end.
    void search(const QString &text);
    // The text of a cell of the list.
    QString cell(int row, int column) const { return m_panel->list()->model()->index(row, column).data().toString(); }
    // Counts the lines shown in the list; hitCount() is the panel's own number, and some tests
    // check both.
    int rows() const { return m_panel->list()->model()->rowCount(); }
    // The room over the test's settings file, as a new start of the program.
    void buildRoom();

    // Must outlive the host, since the settings file and the boards lie in this folder.
    std::unique_ptr<TestFolder> m_dir;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    BoardLibrary m_library;
    AppSettings m_settings;
    std::unique_ptr<ProjectHost> m_host;
    // Dangles after m_host.reset() until buildRoom() sets it again; the same goes for m_panel.
    DocumentManager *m_documents = nullptr; // owned by the host
    FindPanel *m_panel = nullptr;           // owned by the host
};

// Needs m_library to be loaded already, because the table takes its shape from board DI8. The
// entries of pins go to connector 0 in order, so the index in the vector is the pin index that the
// tests later expect the cursor on.
void TestFind::writeBoard(const QString &name, const QVector<Texts> &pins)
{
    SignalTable table;
    table.buildFromBoard(m_library.findBoard("DI8"));
    for (int pin = 0; pin < pins.size(); ++pin) {
        table.setSignal(0, pin, pins.at(pin).signal);
        table.setAuxText(0, pin, pins.at(pin).aux);
        table.setComment(0, pin, pins.at(pin).comment);
    }
    QString error;
    // A failed check here marks the test as failed but returns only from this helper, not from its
    // caller.
    QVERIFY2(SignalTableFile::write(path(name), table, &error), qPrintable(error));
}

// May give null, so callers check the result before they rely on the document.
DocumentWindow *TestFind::open(const QString &name)
{
    return viewOf(m_documents->openDocument(path(name)));
}

// Goes the user's way, through the text field and Enter, so options such as match case must be set
// before the call. The wait runs the event loop, which the search needs to move on; a test of the
// state in mid-search can't use this helper.
void TestFind::search(const QString &text)
{
    m_panel->showPanel();
    m_panel->textField()->setText(text);
    QTest::keyClick(m_panel->textField(), Qt::Key_Return);
    QTRY_VERIFY(!m_panel->isSearching());
}

void TestFind::buildRoom()
{
    // Assigning alone would build the new host while the old one still lived. Resetting first ends
    // the old one before the new one opens the same settings file, as in a real restart.
    m_host.reset();
    m_host = std::make_unique<ProjectHost>(m_settings, m_dir->settingsFile());
    m_documents = m_host->documents;
    m_panel = new FindPanel(*m_documents, *m_host->projectController->project(), m_host->window, m_host->store.get());
}

void TestFind::init()
{
    m_dir = std::make_unique<TestFolder>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    // Comes before the boards are written: it fills m_library, which writeBoard() asks for DI8.
    m_dir->writeLibrary("lib.pl", TestBoards::di8Library, &m_library);
    m_dir->writeLibrarySettings("lib.pl");
    // Ignoring case, "pump" has four hits here: the signal of pin 0 and the comment of pin 2 in
    // a.st, the aux text of pin 1 in b.st, and the signal of pin 2 in c.st. In capitals it occurs
    // only in b.st. The counts in the tests below rest on these texts.
    writeBoard("a.st", { { "Pump_on", "", "" }, { "Fan", "", "" }, { "Lamp", "", "насос pump" } });
    writeBoard("b.st", { { "Door", "", "" }, { "Fan2", "PUMP 2", "" }, { "", "", "" } });
    writeBoard("c.st", { { "", "", "" }, { "", "", "" }, { "pump_off", "", "" } });
    m_settings = AppSettings();
    m_settings.boardLibraryFileName = path("lib.pl");
    buildRoom();
}

void TestFind::cleanup()
{
    // The host goes first, while the dialogs and the folder it works with still exist.
    m_host.reset();
    settle();
    m_dialogs.reset();
    m_dir.reset();
}

// The key and the hint of "Найти..." belong to the main window's action.
void TestFind::ctrlFShowsThePanelReadyForTyping()
{
    // The form brings its own panel, so from here on m_panel must not be used.
    m_host.reset();
    const auto form = std::make_unique<MainForm>(m_dir->settingsFile());
    form->show();
    // Keyboard focus, checked at the end, needs an active window.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    FindPanel *panel = form->findPanel();
    QVERIFY(!panel->isVisible());
    QCOMPARE(form->actions().findAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    QTest::keyClick(form.get(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(panel->isVisible());
    QCOMPARE(QApplication::focusWidget(), panel->textField());
}

void TestFind::theFindActionsHintSaysWhatIsSearched()
{
    m_host.reset();
    auto form = std::make_unique<MainForm>(m_dir->settingsFile());
    QAction *find = form->actions().findAction;
    QCOMPARE(find->statusTip(), QStringLiteral("Найти сигнал или текст во всех открытых документах"));
    form->findPanel()->projectOption()->setChecked(true);
    const QString both = QStringLiteral("Найти сигнал или текст в открытых документах и в файлах плат проекта");
    QCOMPARE(find->statusTip(), both);
    QCOMPARE(find->toolTip(), both);
    // At the next start the hint follows the kept choice.
    QVERIFY(form->saveSettings());
    // The new form is built before the assignment destroys the old one, so the choice has to be on
    // disk by now; that is why saveSettings() is called explicitly. The pointer find dies with the
    // old form, hence the action is fetched anew.
    form = std::make_unique<MainForm>(m_dir->settingsFile());
    QCOMPARE(form->actions().findAction->statusTip(), both);
}

void TestFind::projectBoardsChoiceIsKeptAndTheHintSaysWhatIsSearched()
{
    // Set up before the box is ticked, so that the one signal of that change is caught.
    QSignalSpy scopes(m_panel, &FindPanel::scopeChanged);
    QCheckBox *projectBoards = m_panel->projectOption();
    QVERIFY(!projectBoards->isChecked());
    QCOMPARE(m_panel->scopeHint(), QStringLiteral("Найти сигнал или текст во всех открытых документах"));
    projectBoards->setChecked(true);
    const QString both = QStringLiteral("Найти сигнал или текст в открытых документах и в файлах плат проекта");
    QCOMPARE(m_panel->scopeHint(), both);
    QCOMPARE(scopes.size(), 1);
    QCOMPARE(scopes.first().first().toString(), both);

    // The next start keeps the choice.
    buildRoom();
    // buildRoom() has replaced the panel, and projectBoards pointed into the old one.
    QVERIFY(m_panel->projectOption()->isChecked());
    QCOMPARE(m_panel->scopeHint(), both);
    // Off is also the default, so the second round shows that a kept "on" can be taken back.
    m_panel->projectOption()->setChecked(false);
    buildRoom();
    QVERIFY(!m_panel->projectOption()->isChecked());
}

void TestFind::findsEveryHitInThreeDocumentsAndJumpsToEach()
{
    DocumentWindow *a = open("a.st");
    DocumentWindow *b = open("b.st");
    DocumentWindow *c = open("c.st");
    QVERIFY(a && b && c);
    search("pump");

    QTableView *list = m_panel->list();
    struct Expected
    {
        DocumentWindow *document;
        int pin, column;
        QString field, text;
    };
    // In list order: by document as opened, then by pin. The column is where the cursor must land.
    // A hit in a comment leads to column 1, the same as a hit in a signal, while an aux text leads
    // to column 2.
    const QVector<Expected> expected = {
        { a, 0, 1, QStringLiteral("сигнал"), "Pump_on" },
        { a, 2, 1, QStringLiteral("комментарий"), QStringLiteral("насос pump") },
        { b, 1, 2, QStringLiteral("доп. текст"), "PUMP 2" },
        { c, 2, 1, QStringLiteral("сигнал"), "pump_off" },
    };
    QCOMPARE(rows(), expected.size());
    const QString connector = m_library.findBoard("DI8")->connectors.at(0).name;
    for (int i = 0; i < expected.size(); ++i) {
        const Expected &e = expected.at(i);
        QCOMPARE(cell(i, FindPanel::DocumentColumn), e.document->fileName());
        QCOMPARE(cell(i, FindPanel::ConnectorColumn), connector);
        QCOMPARE(cell(i, FindPanel::PinColumn), e.document->table()->pin(0, e.pin).pinLabel);
        QCOMPARE(cell(i, FindPanel::FieldColumn), e.field);
        QCOMPARE(cell(i, FindPanel::TextColumn), e.text);
    }
    // Each hit, from last to first so that every one changes the document.
    for (int i = expected.size() - 1; i >= 0; --i) {
        const Expected &e = expected.at(i);
        // visualRect() gives viewport coordinates, so the mouse events go to the viewport and not
        // to the table itself.
        const QRect place = list->visualRect(list->model()->index(i, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, place.center());
        QCOMPARE(viewOf(m_documents->activeDocument()), e.document);
        QCOMPARE(e.document->grid(0)->currentIndex(), e.document->pageModel(0)->index(e.pin, e.column));
    }
    // Enter on a selected line does the same.
    list->setFocus();
    list->setCurrentIndex(list->model()->index(3, 0));
    // The loop ended on hit 0 with a.st active, so arriving in c.st can only come from this key.
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(viewOf(m_documents->activeDocument()), c);
    QVERIFY(m_dialogs->messages.isEmpty());
}

void TestFind::matchCaseNarrowsTheHits()
{
    QVERIFY(open("a.st") && open("b.st"));
    m_panel->showPanel();
    m_panel->caseOption()->setChecked(true);
    search("PUMP");
    // Without the option these two documents would give three hits; "Pump_on" and "насос pump"
    // drop out.
    QCOMPARE(m_panel->hitCount(), 1);
    QCOMPARE(cell(0, FindPanel::TextColumn), QStringLiteral("PUMP 2"));
    // An empty text finds nothing and also clears the line left from the search before.
    search("");
    QCOMPARE(m_panel->hitCount(), 0);
    QCOMPARE(rows(), 0);
}

void TestFind::projectBoardsAreSearchedInTheirFilesWithoutWindows()
{
    m_dir->writeLines("m.prk",
                      { QStringLiteral("Станок"), "1", "4", "DI8?" + path("a.st") + "?300",
                        "DI8?" + path("b.st") + "?310", "DI8?" + path("c.st") + "?320", "1;2;0;0;0;0;" });
    QVERIFY(m_host->projectController->loadProject(path("m.prk")));
    DocumentWindow *a = open("a.st");
    QVERIFY(a);
    // An unsaved edit counts; the file of an open document is not read.
    a->table()->setSignal(0, 1, "pump_new");
    search("pump");
    // All three come from a.st: two signals, one of them just edited, and the comment. The boards
    // b.st and c.st are in the project, but its option is still off.
    QCOMPARE(m_panel->hitCount(), 3);
    QCOMPARE(m_documents->documents().size(), 1);

    m_panel->projectOption()->setChecked(true);
    search("pump");
    // a.st is both open and in the project, yet its hits are listed once, from the open document:
    // "pump_new" is not in the file. The boards read from files follow, giving 3 + 1 + 1 = 5
    // lines.
    const QStringList expectedFiles = { path("a.st"), path("a.st"), path("a.st"), path("b.st"), path("c.st") };
    const QStringList expectedTexts = { "Pump_on", "pump_new", QStringLiteral("насос pump"), "PUMP 2", "pump_off" };
    QCOMPARE(rows(), expectedFiles.size());
    for (int i = 0; i < expectedFiles.size(); ++i) {
        QCOMPARE(cell(i, FindPanel::DocumentColumn), expectedFiles.at(i));
        QCOMPARE(cell(i, FindPanel::TextColumn), expectedTexts.at(i));
    }
    QCOMPARE(m_documents->documents().size(), 1);

    // Only the board the user jumps to is opened, with the cursor on the hit.
    m_panel->openHit(4);
    // Hit 4 is the fifth line, the one of c.st. The count goes from 1 to 2, so b.st stays unopened
    // although it has a hit too.
    QCOMPARE(m_documents->documents().size(), 2);
    DocumentWindow *c = viewOf(m_documents->activeDocument());
    QVERIFY(c && c != a);
    QCOMPARE(c->fileName(), path("c.st"));
    QCOMPARE(c->grid(0)->currentIndex(), c->pageModel(0)->index(2, ConnectorTableModel::SignalColumn));
    // Jumping there again finds it open.
    m_panel->openHit(4);
    QCOMPARE(m_documents->documents().size(), 2);
    QVERIFY(m_dialogs->messages.isEmpty());
}

void TestFind::anUnreadableProjectBoardIsNamed()
{
    m_dir->writeLines("broken.st", { "NOSUCHBOARD", "0" });
    m_dir->writeLines("m.prk",
                      { QStringLiteral("Станок"), "1", "3", "DI8?" + path("broken.st") + "?300",
                        "DI8?" + path("b.st") + "?310", "1;2;0;0;0;0;" });
    // Loading succeeds even though one board file can't be read; the trouble shows only when the
    // search reads that file.
    QVERIFY(m_host->projectController->loadProject(path("m.prk")));
    m_panel->showPanel();
    m_panel->projectOption()->setChecked(true);
    search("pump");
    // The search goes on past the broken board and still finds "PUMP 2" in b.st.
    QCOMPARE(m_panel->hitCount(), 1);
    QCOMPARE(m_dialogs->messages.size(), 1);
    QVERIFY2(m_dialogs->messages.first().contains(path("broken.st")), qPrintable(m_dialogs->messages.first()));
    QVERIFY(m_documents->documents().isEmpty());
}

void TestFind::aHitOfAClosedDocumentLeadsNowhere()
{
    // b.st is opened last, so closing c.st, which holds the only hit, leaves other documents to be
    // active.
    DocumentWindow *a = open("a.st");
    DocumentWindow *c = open("c.st");
    DocumentWindow *b = open("b.st");
    search("pump_off");
    QCOMPARE(m_panel->hitCount(), 1);
    m_documents->subWindowOf(c->tableDocument())->close();
    // Delivers the pending deletions at once; otherwise the closed document could still exist when
    // the hit is used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m_documents->documents().size(), 2);
    DocumentWindow *active = viewOf(m_documents->activeDocument());
    QVERIFY(active);
    // The line is still in the list and c.st is still on disk, but the jump neither opens the file
    // again nor changes the active document.
    m_panel->openHit(0);
    QCOMPARE(viewOf(m_documents->activeDocument()), active);
    QCOMPARE(viewsOf(m_documents->documents()), (QList<DocumentWindow *>{ a, b }));
}

// A search goes on from the event loop: the hits of the first document show
// before the other documents are searched, and "Стоп" ends it with them.
void TestFind::theFirstHitsShowWhileTheSearchGoesOn()
{
    DocumentWindow *a = open("a.st");
    QVERIFY(a && open("b.st") && open("c.st"));
    QSignalSpy ends(m_panel, &FindPanel::searchFinished);
    m_panel->showPanel();
    m_panel->textField()->setText("pump");
    QTest::keyClick(m_panel->textField(), Qt::Key_Return);
    // No event loop has run since Enter, so the two rows below, both from a.st, were found while
    // the key press was handled.
    QVERIFY(m_panel->isSearching());
    QCOMPARE(rows(), 2);
    QCOMPARE(cell(1, FindPanel::TextColumn), QStringLiteral("насос pump"));
    QVERIFY(m_panel->progress()->isVisible() && m_panel->stopButton()->isVisible());
    QTRY_COMPARE(ends.size(), 1);
    QCOMPARE(rows(), 4);
    QCOMPARE(m_panel->windowTitle(), QStringLiteral("Поиск: найдено 4"));
    QVERIFY(!m_panel->progress()->isVisible() && !m_panel->stopButton()->isVisible());

    // Stopped, it keeps what it found; a hit found leads to its cell.
    QTest::keyClick(m_panel->textField(), Qt::Key_Return);
    // The same text starts a new search that drops the four old rows, so two rows after the stop
    // are new ones.
    QVERIFY(m_panel->isSearching());
    QTest::mouseClick(m_panel->stopButton(), Qt::LeftButton);
    QVERIFY(!m_panel->isSearching());
    // Stopping also emits searchFinished; the spy counts both searches.
    QCOMPARE(ends.size(), 2);
    // Gives a step that might still be queued the chance to run; the rows must stay at two.
    QCoreApplication::processEvents();
    QCOMPARE(rows(), 2);
    QCOMPARE(m_panel->windowTitle(), QStringLiteral("Поиск остановлен: найдено 2"));
    m_panel->openHit(1);
    QCOMPARE(viewOf(m_documents->activeDocument()), a);
    // Hit 1 is the comment of pin 2, so the cursor goes to the signal cell of that pin.
    QCOMPARE(a->grid(0)->currentIndex(), a->pageModel(0)->index(2, ConnectorTableModel::SignalColumn));
    QVERIFY(m_dialogs->messages.isEmpty());
}

// Creates the QApplication that widgets need. The moc file is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(TestFind)
#include "test_find.moc"
