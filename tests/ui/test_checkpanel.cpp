#include "common/projecthost.h"
#include "core/board/boardlibrary.h"
#include "core/doc/signaltable.h"
#include "core/doc/signaltablefile.h"
#include "core/settings/appsettings.h"
#include "core/text/linefile.h"
#include "documentviews.h"
#include "scripteddialogs.h"
#include "testboards.h"
#include "testfolder.h"
#include "ui/check/checkpanel.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/documentwindow.h"
#include "ui/find/findpanel.h"
#include "ui/project/projectcontroller.h"
#include "ui/project/projectwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include <memory>

// "Проверить проект" in the window: the dock lists what the check finds in
// the project of the project window, and a line leads to its place. The
// room is built with the documents and the project, without the main window.
class TestCheckPanel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listsTheProblemsOfTheProject();
    void activatingAPinProblemOpensItsDocumentAtTheCell();
    void activatingARowProblemSelectsTheRowOfTheProjectWindow();
    void aCleanProjectSaysSoAndTheClosedDockComesBack();
    void showsSeveritiesAndHidesNotesOnRequest();
    void withoutAProjectSaysThereIsNone();
    void followsChangesOfTheProjectWithoutOpeningWindows();
    void firstLayoutKeepsTheProblemsReadable();
    void aCheckShowsHowFarItIsAndStopsOnRequest();

private:
    QString path(const QString &name) const { return m_dir->path(name); }
    void writeBoard(const QString &name, int address, const QStringList &signalTexts);
    void loadProject(const QStringList &rows);
    int lineOf(ProjectProblem::Kind kind) const;
    // "Проверить проект", waiting until the check is done.
    void check();

    std::unique_ptr<TestFolder> m_dir;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    BoardLibrary m_library;
    AppSettings m_settings;
    std::unique_ptr<ProjectHost> m_host;
    DocumentManager *m_documents = nullptr;    // owned by the host
    ProjectController *m_controller = nullptr; // owned by the host
    CheckPanel *m_panel = nullptr;             // owned by the host
};

void TestCheckPanel::writeBoard(const QString &name, int address, const QStringList &signalTexts)
{
    SignalTable table;
    table.buildFromBoard(m_library.findBoard("DI8"));
    table.setBaseAddress(address);
    for (int pin = 0; pin < signalTexts.size(); ++pin)
        table.setSignal(0, pin, signalTexts.at(pin));
    QString error;
    QVERIFY2(SignalTableFile::write(path(name), table, &error), qPrintable(error));
}

// A rack project (kind 1) with the given rows "BOARD?FILE?ADDRESS".
void TestCheckPanel::loadProject(const QStringList &rows)
{
    QStringList lines = { QStringLiteral("Станок"), "1", QString::number(rows.size() + 1) };
    lines << rows << "1;2;0;0;0;0;";
    m_dir->writeLines("m.prk", lines);
    QVERIFY(m_controller->loadProject(path("m.prk")));
}

void TestCheckPanel::check()
{
    m_panel->runCheck();
    QTRY_VERIFY(!m_panel->isChecking());
}

int TestCheckPanel::lineOf(ProjectProblem::Kind kind) const
{
    const ProjectProblems &problems = m_panel->problems();
    for (int i = 0; i < problems.size(); ++i) {
        if (problems.at(i).kind == kind)
            return i;
    }
    return -1;
}

void TestCheckPanel::init()
{
    m_dir = std::make_unique<TestFolder>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_dir->writeLibrary("lib.pl", TestBoards::di8Library, &m_library);
    m_settings = AppSettings();
    m_settings.boardLibraryFileName = path("lib.pl");
    m_host = std::make_unique<ProjectHost>(m_settings, m_dir->settingsFile());
    m_documents = m_host->documents;
    m_controller = m_host->projectController;
    m_panel = new CheckPanel(*m_documents, *m_controller->project(), m_host->window);
    // The check room knows no project window: its owner leads a row problem there.
    connect(m_panel, &CheckPanel::projectRowRequested, m_controller, &ProjectController::showProjectRow);
}

void TestCheckPanel::cleanup()
{
    m_host.reset();
    settle();
    m_dialogs.reset();
    m_dir.reset();
}

void TestCheckPanel::listsTheProblemsOfTheProject()
{
    writeBoard("b1.st", 0x300, { "Door", "", "Lamp" });
    writeBoard("b2.st", 0x310, { "door", "Fan", "Pump" });
    loadProject({ "DI8?" + path("b1.st") + "?300", "DI8?" + path("b2.st") + "?310", "DI8??" });
    QVERIFY(!m_panel->isVisible());
    QVERIFY(m_documents->documents().isEmpty());

    // A large project takes a moment: the panel shows first and says so.
    bool shownFirst = false;
    connect(m_panel, &CheckPanel::checkStarted, this, [&] {
        shownFirst = m_panel->isVisible() && m_panel->problems().isEmpty()
                && m_panel->summary()->text() == QStringLiteral("Проверка проекта...");
    });
    check();
    QVERIFY(shownFirst);

    QVERIFY(m_panel->isVisible());
    QCOMPARE(m_panel->windowTitle(), QStringLiteral("Проверка проекта"));
    QCOMPARE(m_host->window->dockWidgetArea(m_panel), Qt::BottomDockWidgetArea);
    QVector<ProjectProblem::Kind> kinds;
    for (const ProjectProblem &problem : m_panel->problems())
        kinds << problem.kind;
    QCOMPARE(kinds,
             (QVector<ProjectProblem::Kind>{ ProjectProblem::SparePins, ProjectProblem::DuplicateSignal,
                                             ProjectProblem::NoFile }));
    QTableWidget *list = m_panel->list();
    QCOMPARE(list->rowCount(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(list->item(i, CheckPanel::ProblemColumn)->text(), m_panel->problems().at(i).message);
    // The duplicate names its own board, connector and pin in the columns too.
    QCOMPARE(list->item(1, CheckPanel::BoardColumn)->text(), QStringLiteral("DI8"));
    QCOMPARE(list->item(1, CheckPanel::ConnectorColumn)->text(), m_library.findBoard("DI8")->connectors.at(0).name);
    QCOMPARE(list->item(1, CheckPanel::PinColumn)->text(),
             m_library.findBoard("DI8")->connectors.at(0).pins.at(0).pinLabel);
    QVERIFY(list->item(2, CheckPanel::PinColumn)->text().isEmpty());
    // The boards' files were read for the check: no window opened.
    QVERIFY(m_documents->documents().isEmpty());
    QVERIFY(m_dialogs->messages.isEmpty());
}

void TestCheckPanel::activatingAPinProblemOpensItsDocumentAtTheCell()
{
    writeBoard("b1.st", 0x300, { "Door", "", "Lamp" });
    writeBoard("b2.st", 0x310, { "Fan", "Pump", "DOOR" });
    loadProject({ "DI8?" + path("b1.st") + "?300", "DI8?" + path("b2.st") + "?310" });
    check();
    QTableWidget *list = m_panel->list();

    struct Case
    {
        ProjectProblem::Kind kind;
        QString file;
        int pin;
        bool byKey;
    };
    const Case cases[] = { { ProjectProblem::DuplicateSignal, path("b2.st"), 2, false },
                           { ProjectProblem::SparePins, path("b1.st"), 1, true } };
    for (const Case &c : cases) {
        const int line = lineOf(c.kind);
        QVERIFY(line >= 0);
        if (c.byKey) {
            list->setFocus();
            list->setCurrentCell(line, 0);
            QTest::keyClick(list, Qt::Key_Return);
        } else {
            const QRect cell = list->visualItemRect(list->item(line, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        }
        DocumentWindow *document = viewOf(m_documents->activeDocument());
        QVERIFY(document);
        QCOMPARE(document->fileName(), c.file);
        QCOMPARE(document->pageOfGrid(), 0);
        QCOMPARE(document->grid(0)->currentIndex().row(), c.pin);
        QCOMPARE(document->grid(0)->currentIndex().column(), 1);
    }
}

void TestCheckPanel::activatingARowProblemSelectsTheRowOfTheProjectWindow()
{
    writeBoard("b1.st", 0x300, { "A", "B", "C" });
    loadProject({ "DI8?" + path("b1.st") + "?300", "DI8??", "DI8?" + path("b1.st") + "?300" });
    check();
    const int line = lineOf(ProjectProblem::NoFile);
    QVERIFY(line >= 0);
    QCOMPARE(m_panel->problems().at(line).place.row, 1);

    m_panel->openProblem(line);
    ProjectWindow *window = m_controller->window();
    QVERIFY(window->isVisible());
    QCOMPARE(window->rackGrid()->currentIndex().row(), 1);

    window->hide();
    m_panel->openProblem(lineOf(ProjectProblem::SameFileTwice));
    QVERIFY(window->isVisible());
    QCOMPARE(window->rackGrid()->currentIndex().row(), 2);
}

void TestCheckPanel::aCleanProjectSaysSoAndTheClosedDockComesBack()
{
    writeBoard("b1.st", 0x300, { "A", "B", "C" });
    loadProject({ "DI8?" + path("b1.st") + "?300" });
    check();
    QVERIFY(m_panel->problems().isEmpty());
    QCOMPARE(m_panel->list()->rowCount(), 1);
    QCOMPARE(m_panel->list()->item(0, CheckPanel::ProblemColumn)->text(), QStringLiteral("Проблем не найдено"));
    // The line stands for no problem: activating it does nothing.
    m_panel->openProblem(0);
    QVERIFY(!m_controller->window()->isVisible());

    m_panel->close();
    QVERIFY(!m_panel->isVisible());
    // A problem appears, unsaved, in the document the user opens; the next
    // run sees it.
    DocumentWindow *document = viewOf(m_documents->openDocument(path("b1.st")));
    QVERIFY(document);
    document->table()->setSignal(0, 1, QString());
    check();
    QVERIFY(m_panel->isVisible());
    QCOMPARE(m_panel->problems().size(), 1);
    QCOMPARE(m_panel->problems().first().kind, ProjectProblem::SparePins);
    QCOMPARE(m_panel->list()->item(0, CheckPanel::ProblemColumn)->text(), m_panel->problems().first().message);
}

void TestCheckPanel::showsSeveritiesAndHidesNotesOnRequest()
{
    writeBoard("b1.st", 0x300, { "Door", "", "Lamp" });
    writeBoard("b2.st", 0x310, { "door", "Fan", "Pump" });
    loadProject({ "DI8?" + path("b1.st") + "?300", "DI8?" + path("b2.st") + "?310", "DI8??" });
    check();
    QTableWidget *list = m_panel->list();
    QCOMPARE(list->rowCount(), 3);
    const QStringList severities = { "замечание", "ошибка", "ошибка" };
    for (int i = 0; i < 3; ++i)
        QCOMPARE(list->item(i, CheckPanel::SeverityColumn)->text(), severities.at(i));
    // The note sums up the connector's spare pins.
    QCOMPARE(list->item(0, CheckPanel::PinColumn)->text(),
             m_library.findBoard("DI8")->connectors.at(0).pins.at(1).pinLabel);
    QCOMPARE(m_panel->summary()->text(), QStringLiteral("Ошибок: 2, замечаний: 1"));

    m_panel->hideNotesOption()->click();
    QVERIFY(list->isRowHidden(0));
    QVERIFY(!list->isRowHidden(1) && !list->isRowHidden(2));
    QCOMPARE(m_panel->summary()->text(), QStringLiteral("Ошибок: 2, замечаний: 1 (замечания скрыты)"));
    // A rerun keeps them hidden.
    m_panel->refreshButton()->click();
    QTRY_VERIFY(!m_panel->isChecking());
    QVERIFY(list->isRowHidden(0));
    m_panel->hideNotesOption()->click();
    QVERIFY(!list->isRowHidden(0));
}

void TestCheckPanel::withoutAProjectSaysThereIsNone()
{
    check();
    QVERIFY(m_panel->isVisible());
    QVERIFY(m_panel->problems().isEmpty());
    QCOMPARE(m_panel->list()->rowCount(), 1);
    QCOMPARE(m_panel->list()->item(0, CheckPanel::ProblemColumn)->text(),
             QStringLiteral("Проект не открыт: проверять нечего"));
    QCOMPARE(m_panel->summary()->text(), QStringLiteral("Проект не открыт"));
    QVERIFY(m_dialogs->messages.isEmpty());

    // Opening a project checks it.
    writeBoard("b1.st", 0x300, { "A", "", "C" });
    loadProject({ "DI8?" + path("b1.st") + "?300" });
    QTRY_COMPARE(m_panel->problems().size(), 1);
    QCOMPARE(m_panel->problems().first().kind, ProjectProblem::SparePins);
}

// Edits rerun the check once they pause; the reruns look at the open
// documents and read the other boards' files, never opening a window.
void TestCheckPanel::followsChangesOfTheProjectWithoutOpeningWindows()
{
    writeBoard("b1.st", 0x300, { "A", "B", "C" });
    writeBoard("b2.st", 0x310, { "D", "E", "F" });
    loadProject({ "DI8?" + path("b1.st") + "?300" });
    QVERIFY(viewOf(m_documents->openDocument(path("b1.st"))));
    check();
    QVERIFY(m_panel->problems().isEmpty());
    // Only the window the user opened.
    QCOMPARE(m_documents->documents().size(), 1);
    QSignalSpy reruns(m_panel, &CheckPanel::checkFinished);

    // A burst of edits in the open document: one rerun, with the last state.
    SignalTable *document = viewOf(m_documents->documents().first())->table();
    document->setSignal(0, 1, QString());
    document->setSignal(0, 2, QString());
    document->setSignal(0, 2, QStringLiteral("C"));
    QTRY_COMPARE(reruns.size(), 1);
    QCOMPARE(m_panel->problems().size(), 1);
    QCOMPARE(m_panel->problems().first().kind, ProjectProblem::SparePins);
    QTest::qWait(2 * CheckPanel::kRerunDelayMs);
    QCOMPARE(reruns.size(), 1);

    // Closing the document without saving drops the edit: the file counts.
    m_documents->subWindowOf(m_documents->documents().first())->close();
    QTRY_COMPARE(reruns.size(), 2);
    QTRY_VERIFY(m_documents->documents().isEmpty());
    QVERIFY(m_panel->problems().isEmpty());

    // A changed row of the project: the new board's file is read, not opened.
    m_controller->project()->setRows(
            Project::RackGrid, { BoardRow{ "DI8", path("b2.st"), "310" }, BoardRow{ "DI8", path("none.st"), "" } });
    QTRY_COMPARE(reruns.size(), 3);
    QCOMPARE(m_panel->problems().size(), 1);
    QCOMPARE(m_panel->problems().first().kind, ProjectProblem::FileNotOpened);
    QVERIFY(m_documents->documents().isEmpty());

    // "Обновить" checks at once.
    m_panel->refreshButton()->click();
    QTRY_COMPARE(reruns.size(), 4);
    QVERIFY(m_dialogs->messages.isEmpty());
}

// Docked where the find panel is, the check still gets the whole width (as a
// tab in front of it), and the problem column most of that.
void TestCheckPanel::firstLayoutKeepsTheProblemsReadable()
{
    QMainWindow *host = m_host->window;
    host->resize(1000, 700);
    auto *find = new FindPanel(*m_documents, *m_controller->project(), host, m_host->store.get());
    find->showPanel();
    writeBoard("b1.st", 0x300, { "Door", "", "Lamp" });
    loadProject({ "DI8?" + path("b1.st") + "?300" });
    check();
    QTRY_VERIFY(m_panel->width() >= host->width() * 9 / 10);
    QCOMPARE(host->tabifiedDockWidgets(m_panel), QList<QDockWidget *>{ find });
    QVERIFY(m_panel->height() >= 5 * m_panel->list()->verticalHeader()->defaultSectionSize());
    QVERIFY(m_panel->list()->columnWidth(CheckPanel::ProblemColumn) >= m_panel->list()->viewport()->width() / 2);
}

// The check goes on from the event loop with a bar and "Стоп"; a change of
// the project while it runs starts it again over the new rows.
void TestCheckPanel::aCheckShowsHowFarItIsAndStopsOnRequest()
{
    writeBoard("b1.st", 0x300, { "Door", "", "Lamp" });
    writeBoard("b2.st", 0x310, { "door", "Fan", "Pump" });
    loadProject({ "DI8?" + path("b1.st") + "?300", "DI8?" + path("b2.st") + "?310", "DI8??" });
    QSignalSpy finished(m_panel, &CheckPanel::checkFinished);
    m_panel->runCheck();
    QVERIFY(m_panel->isChecking());
    QVERIFY(m_panel->progress()->isVisible() && m_panel->stopButton()->isVisible());
    QCOMPARE(m_panel->progress()->maximum(), 3);
    QTest::mouseClick(m_panel->stopButton(), Qt::LeftButton);
    QVERIFY(!m_panel->isChecking());
    QVERIFY(!m_panel->progress()->isVisible() && !m_panel->stopButton()->isVisible());
    QCOMPARE(m_panel->summary()->text(), QStringLiteral("Проверка остановлена"));
    QCoreApplication::processEvents();
    QVERIFY(finished.isEmpty());
    QVERIFY(m_panel->problems().isEmpty());

    m_panel->runCheck();
    QVERIFY(m_panel->isChecking());
    m_controller->project()->setRows(Project::RackGrid, { BoardRow{ "DI8", path("b1.st"), "300" } });
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(m_panel->problems().size(), 1);
    QCOMPARE(m_panel->problems().first().kind, ProjectProblem::SparePins);
    QVERIFY(!m_panel->progress()->isVisible());
    QVERIFY(m_dialogs->messages.isEmpty());
}

QTEST_MAIN(TestCheckPanel)
#include "test_checkpanel.moc"
