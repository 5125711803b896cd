// The files of the window on disk: files named on the command line, the
// locks that keep two programs from writing over each other (also across
// processes), files changed by another program, and the .bak backups.

#include "closewindow.h"
#include "core/doc/signaltable.h"
#include "core/project/project.h"
#include "documentviews.h"
#include "scripteddialogs.h"
#include "testboards.h"
#include "testfolder.h"
#include "ui/common/documentlock.h"
#include "ui/common/fileguard.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/documentwindow.h"
#include "ui/doc/tabledocument.h"
#include "ui/main/mainform.h"
#include "ui/project/projectcontroller.h"
#include "ui/project/projectwindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>

#include <functional>
#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Laid out as QLockFile writes a lock: process number, application name, host name. The foreign
// host means process 4242 cannot be looked up here, so the lock counts as held, whereas the lock
// of a killed local program is taken over. Tests also compare the file with this text to see that
// nobody has rewritten it.
const QString kOtherHostLock = QStringLiteral("4242\nezh-signals\nother-machine\n");

const QStringList kProject = { QStringLiteral("Станок 1"), QStringLiteral("1"), QStringLiteral("2"),
                               QStringLiteral("DI8?a.st?300"), QStringLiteral("1;2;0;0;0;0;") };

// Reads the document's table, not what the view paints. With the test document row 0 gives "KN1".
QString signalOf(const DocumentWindow *document, int row)
{
    return document->table()->pinText(0, row, SignalTable::PinField::Signal);
}

// A file that cannot be opened gives the same empty array as an empty one, so a comparison means
// something only where the file is known to exist.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly truncates what was there, and the file is closed on return, so the bytes are on disk
// before the caller goes on. A failing QVERIFY leaves only this helper: the test is marked as
// failed but its next lines still run.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The process holding a lock file, 0 when nobody does.
qint64 lockHolder(const QString &lockFile)
{
    // Making a QLockFile takes no lock, and getLockInfo() only reads, so probing leaves the lock
    // as it is for its holder. The process number counts only when the call succeeds.
    QLockFile probe(lockFile);
    qint64 pid = 0;
    QString host, application;
    return probe.getLockInfo(&pid, &host, &application) ? pid : 0;
}

// For conditions that another process has to bring about. The condition is tried before the clock,
// so one that holds already costs no wait, and it is tried once more after the last pause before
// giving up.
bool waitFor(const std::function<bool()> &condition, int timeoutMs = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        // qWait() runs the event loop, so this process's own windows and QProcess objects keep
        // working during the wait.
        QTest::qWait(50);
    }
    return true;
}

} // namespace

// Each test gets a fresh folder from init() and makes its own window, since several must first put
// lock files or pipes in place. Answers and file names are queued in m_dialogs before the call
// that asks for them; the questions, messages and dialog titles are read back afterwards. Window
// and programs are members so that cleanup() reaches them even when a failed check has left the
// test early.
class TestFilesOnDisk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void commandLineFilesOpenAndTheUnreadableAreReported();
    void aFileHeldOnAnotherHostOpensOnlyReadOnly();
    void aProjectHeldElsewhereIsSavedUnderAnotherName();
    void aFileWhoseLockCannotBeMadeOpensWithoutOne();
    void aLockThatIsNoRegularFileIsNeverRead();
    void anotherRunningProgramHoldsTheFileUntilItIsKilled();
    void readOnlyTextsNameWhatHoldsTheFile_data();
    void readOnlyTextsNameWhatHoldsTheFile();
    void aSecondStartHandsItsFilesToTheRunningProgram();
    void aFileChangedBehindItsWindowIsOfferedAgainOnActivation();
    void aProjectChangedBehindItsWindowIsOfferedAgainOnActivation();
    void savesKeepThePreviousFileUnlessTurnedOff();
    void aFileSpeltAnotherWayIsTheWindowAlreadyOpen();
    void aPipeGivenAsAFileIsRefusedBeforeItsLock();
    void closingTheMainWindowFreesItsFilesFirst();
    void manyFilesOpenInTurnsInTheirOrderAndEscStops();
    void aDocumentIsReadBeforeItsViewAndOutlivesIt();

private:
    QString path(const QString &name) const { return m_dir->path(name); }
    std::unique_ptr<MainForm> makeWindow();
    // The window program on the test's settings, started in the test folder.
    QProcess *startProgram(const QStringList &arguments);
    void activate(MainForm &window, DocumentWindow *document);

    // Members go in reverse order of declaration, so the window would go before the dialogs and
    // the folder it uses; cleanup() follows the same order by hand.
    std::unique_ptr<TestFolder> m_dir;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<MainForm> m_window;
    // Owned here as plain pointers: startProgram() adds them, cleanup() kills and deletes them.
    QList<QProcess *> m_programs;
};

void TestFilesOnDisk::initTestCase()
{
    // Moves the standard settings and data locations to test folders, away from the user's own.
    // This holds for this process only; started programs are given their settings file as an
    // argument.
    QStandardPaths::setTestModeEnabled(true);
}

void TestFilesOnDisk::init()
{
    m_dir = std::make_unique<TestFolder>();
    QVERIFY(m_dir->isValid());
    // Made before any window, so no question can stop a test to wait for a person.
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_dir->writeLines(QStringLiteral("boards.pl"), TestBoards::di8Library);
    m_dir->writeLibrarySettings(QStringLiteral("boards.pl"));
    m_dir->writeLines(QStringLiteral("a.st"), TestBoards::di8Document);
    // Both files have the same content, so tests tell the two documents apart by window or file
    // name, not by signals.
    m_dir->writeLines(QStringLiteral("b.st"), TestBoards::di8Document);
}

void TestFilesOnDisk::cleanup()
{
    // The window goes first, while its dialogs are still scripted and its folder exists. Some
    // tests have closed it already and one makes none, so this has to work with an empty pointer
    // too.
    closeWithoutSaving(m_window);
    for (QProcess *program : m_programs) {
        // The process must be gone before its object is deleted and before the folder it runs in
        // is removed. One that has ended by itself, like the second start, passes through here
        // without harm.
        program->kill();
        program->waitForFinished();
        delete program;
    }
    m_programs.clear();
    m_dialogs.reset();
    m_dir.reset();
}

// Reads the settings init() wrote, so the board library is the test's own. The window is shown
// because the tests look at its visible parts, activate its documents and close it.
std::unique_ptr<MainForm> TestFilesOnDisk::makeWindow()
{
    auto window = std::make_unique<MainForm>(m_dir->settingsFile());
    window->show();
    return window;
}

QProcess *TestFilesOnDisk::startProgram(const QStringList &arguments)
{
    auto *program = new QProcess;
    // Listed before it starts, so cleanup() finds it even if the test fails on the very next
    // check.
    m_programs << program;
    // Lets tests pass bare names such as "a.st", which the program resolves against this folder.
    program->setWorkingDirectory(m_dir->folder());
    program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // start() does not wait for the program. Callers use waitForStarted() and then poll for the
    // lock, the sign that the file has really been opened.
    program->start(QStringLiteral(EZH_APP),
                   QStringList{ QStringLiteral("--settings"), m_dir->settingsFile() } + arguments);
    return program;
}

void TestFilesOnDisk::activate(MainForm &window, DocumentWindow *document)
{
    // Only a change of the active window counts as activation, so callers whose document is in
    // front already go to the other one first.
    window.documentManager()->mdiArea()->setActiveSubWindow(
            window.documentManager()->subWindowOf(document->tableDocument()));
    settle();
    // The check for a changed file may come later from the event loop, so events are run, timers
    // get a moment, and whatever they queued is run as well.
    QTest::qWait(10);
    settle();
}

void TestFilesOnDisk::commandLineFilesOpenAndTheUnreadableAreReported()
{
    m_dir->writeLines(QStringLiteral("stanok.prk"), kProject);
    // The name ends like a signal file's, so the refusal has to come from what the entry is, not
    // from its extension.
    QDir(m_dir->folder()).mkdir(QStringLiteral("folder.st"));
    m_window = makeWindow();
    // One list, four outcomes: a document window, two messages and a project. A name that fails
    // must not stop those after it, so the project stands last.
    m_window->openFiles({ path("a.st"), path("missing.st"), path("folder.st"), path("stanok.prk") });
    settle();

    // The messages come in the order of the arguments, and each starts with the full path, which
    // tells the user which name was wrong.
    QCOMPARE(m_dialogs->messages,
             QStringList({ path("missing.st") + ": не удаётся открыть файл: файл не найден",
                           path("folder.st") + ": не удаётся открыть файл: это папка" }));
    QCOMPARE(m_window->documentManager()->documents().size(), 1);
    QCOMPARE(viewOf(m_window->documentManager()->documents().first())->fileName(), path("a.st"));
    QCOMPARE(signalOf(viewOf(m_window->documentManager()->documents().first()), 0), QStringLiteral("KN1"));
    QCOMPARE(m_window->projectController()->project()->projectFile(), path("stanok.prk"));
    QVERIFY(m_window->projectController()->window()->isVisible());
    // Both stay locked while they are open, and only while.
    QCOMPARE(lockHolder(path("a.st.lock")), QCoreApplication::applicationPid());
    QCOMPARE(lockHolder(path("stanok.prk.lock")), QCoreApplication::applicationPid());
    // Closing the document windows frees the documents' locks. The project's lock goes only with
    // the main window, so it is checked after that is closed.
    m_window->documentManager()->mdiArea()->closeAllSubWindows();
    settle();
    QVERIFY(!QFile::exists(path("a.st.lock")));
    closeWithoutSaving(m_window);
    QVERIFY(!QFile::exists(path("stanok.prk.lock")));
}

void TestFilesOnDisk::aFileHeldOnAnotherHostOpensOnlyReadOnly()
{
    // Written before the file is opened, because the lock is looked at while opening.
    writeBytes(path("a.st.lock"), kOtherHostLock.toUtf8());
    m_window = makeWindow();

    // Cancel: no window.
    m_dialogs->answers.enqueue(QMessageBox::Cancel);
    QVERIFY(!viewOf(m_window->documentManager()->openDocument(path("a.st"))));
    settle();
    QCOMPARE(m_window->documentManager()->documents().size(), 0);
    // Cancelling is the user's own choice and leaves only the question, which must give enough to
    // find the holder: the file, the process, the host and the lock file.
    QCOMPARE(m_dialogs->questions.size(), 1);
    const QString question = m_dialogs->questions.first();
    for (const QString &part : { path("a.st") + ": ", QStringLiteral("4242"), QStringLiteral("other-machine"),
                                 path("a.st.lock"), QStringLiteral("Открыть только для чтения?") })
        QVERIFY2(question.contains(part), qPrintable(question));

    // Read-only: said in the toolbar and the status bar; "Сохранить" asks for
    // another name and leaves the file and the other program's lock alone.
    m_dialogs->answers.enqueue(QMessageBox::Open);
    DocumentWindow *document = viewOf(m_window->documentManager()->openDocument(path("a.st")));
    QVERIFY(document);
    settle();
    QVERIFY(document->tableDocument()->isReadOnly());
    QVERIFY(document->fileNotice().startsWith("Только для чтения"));
    QCOMPARE(m_window->statusBar()->findChild<QLabel *>("FileNotice")->text(), document->fileNotice());
    const QByteArray original = bytesOf(path("a.st"));
    // Editing is still possible in a read-only document; only writing back to its file is barred.
    document->table()->setSignal(0, 0, QStringLiteral("KN7"));
    // Queued first, since saveActiveDocument() asks for the name within the call. The dialog title
    // checked below shows that a plain save turned into a choice of name.
    m_dialogs->fileNames.enqueue(path("copy.st"));
    m_window->documentManager()->saveActiveDocument();
    QCOMPARE(m_dialogs->fileDialogTitles, QStringList{ "Сохранение файла сигналов" });
    QCOMPARE(bytesOf(path("a.st")), original);
    QCOMPARE(bytesOf(path("a.st.lock")), kOtherHostLock.toUtf8());
    // After the save the document belongs to copy.st: it has that name and a lock of its own, and
    // the read-only state and notice are gone.
    QCOMPARE(document->fileName(), path("copy.st"));
    QVERIFY(!document->tableDocument()->isReadOnly());
    QVERIFY(document->fileNotice().isEmpty());
    QCOMPARE(lockHolder(path("copy.st.lock")), QCoreApplication::applicationPid());

    // "Сохранить как" onto the held file is refused.
    m_dialogs->fileNames.enqueue(path("a.st"));
    // The other machine's lock still lies beside a.st, so the target counts as held even though
    // this document came from it. The refusal is a message, not a question, and the file keeps its
    // bytes.
    m_window->documentManager()->saveActiveDocumentAs();
    QCOMPARE(m_dialogs->messages.size(), 1);
    QVERIFY2(m_dialogs->messages.first().startsWith(path("a.st") + ": "), qPrintable(m_dialogs->messages.first()));
    QCOMPARE(bytesOf(path("a.st")), original);
}

// The same rules as for a document, but here the state sits in the controller's file guard and the
// notice in the project window.
void TestFilesOnDisk::aProjectHeldElsewhereIsSavedUnderAnotherName()
{
    m_dir->writeLines(QStringLiteral("stanok.prk"), kProject);
    writeBytes(path("stanok.prk.lock"), kOtherHostLock.toUtf8());
    m_window = makeWindow();
    ProjectController *controller = m_window->projectController();
    // loadProject() asks before it returns, so the answer has to be waiting.
    m_dialogs->answers.enqueue(QMessageBox::Open);
    QVERIFY(controller->loadProject(path("stanok.prk")));
    QVERIFY(controller->fileGuard()->isReadOnly());
    QVERIFY(controller->window()->fileNotice().startsWith("Только для чтения"));

    const QByteArray original = bytesOf(path("stanok.prk"));
    m_dialogs->fileNames.enqueue(path("mine.prk"));
    controller->saveProject();
    QCOMPARE(m_dialogs->fileDialogTitles, QStringList{ "Сохранить проект" });
    QCOMPARE(bytesOf(path("stanok.prk")), original);
    QVERIFY(QFile::exists(path("mine.prk")));
    // Saving as mine.prk moves the guard to the new file: writable again, with a lock naming this
    // process, while stanok.prk keeps its content.
    QVERIFY(!controller->fileGuard()->isReadOnly());
    QCOMPARE(lockHolder(path("mine.prk.lock")), QCoreApplication::applicationPid());
}

// Where no lock file can be made (here its name is taken by a folder, as
// root may write into read-only folders), the file opens without a lock and
// the status bar says so.
void TestFilesOnDisk::aFileWhoseLockCannotBeMadeOpensWithoutOne()
{
    // A folder of that name makes creating the lock fail for every user. It is no sign of another
    // program, so no question is asked and the document stays writable.
    QVERIFY(QDir(m_dir->folder()).mkdir(QStringLiteral("a.st.lock")));
    m_window = makeWindow();
    DocumentWindow *document = viewOf(m_window->documentManager()->openDocument(path("a.st")));
    QVERIFY(document);
    settle();
    QVERIFY(m_dialogs->questions.isEmpty());
    QVERIFY(!document->tableDocument()->isReadOnly());
    QVERIFY(document->fileNotice().startsWith("Без блокировки"));
    QCOMPARE(m_window->statusBar()->findChild<QLabel *>("FileNotice")->text(), document->fileNotice());
    document->table()->setSignal(0, 0, QStringLiteral("KN5"));
    // An empty name means the document's own file, so a missing lock does not get in the way of a
    // plain save.
    QVERIFY(m_window->documentManager()->writeDocument(document->tableDocument(), QString()));
    QCOMPARE(signalOf(document, 0), QStringLiteral("KN5"));
}

// A pipe or a link to a device where the lock goes would block the window
// for ever when read as a lock: the file opens only read-only, the question
// naming the lock file.
void TestFilesOnDisk::aLockThatIsNoRegularFileIsNeverRead()
{
#ifndef Q_OS_UNIX
    QSKIP("named pipes are made here with mkfifo");
#else
    // Mode 0600 lets this user open the pipe, so permissions are not what keeps it from being
    // read. With no writer at the other end, a plain open for reading would wait without end.
    QCOMPARE(::mkfifo(QFile::encodeName(path("a.st.lock")).constData(), 0600), 0);
    m_dir->writeLines(QStringLiteral("stanok.prk"), kProject);
    // The link can be opened, but reading /dev/zero never reaches an end, so code that reads the
    // whole lock would not come back.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path("stanok.prk.lock")));
    m_window = makeWindow();

    m_dialogs->answers.enqueue(QMessageBox::Cancel);
    QVERIFY(!viewOf(m_window->documentManager()->openDocument(path("a.st"))));
    m_dialogs->answers.enqueue(QMessageBox::Open);
    DocumentWindow *document = viewOf(m_window->documentManager()->openDocument(path("a.st")));
    QVERIFY(document);
    m_dialogs->answers.enqueue(QMessageBox::Open);
    QVERIFY(m_window->projectController()->loadProject(path("stanok.prk")));
    settle();
    // One question for the cancelled opening, one for the read-only opening and one for the
    // project, taken from the list below in that order.
    QCOMPARE(m_dialogs->questions.size(), 3);
    for (const QString &lock : { path("a.st.lock"), path("a.st.lock"), path("stanok.prk.lock") }) {
        const QString question = m_dialogs->questions.takeFirst();
        QVERIFY2(question.contains(lock + ": файл блокировки — не обычный файл"), qPrintable(question));
    }
    QVERIFY(document->tableDocument()->isReadOnly());
    QVERIFY(m_window->projectController()->fileGuard()->isReadOnly());
    QVERIFY2(document->fileNotice().contains(path("a.st.lock")), qPrintable(document->fileNotice()));

    // Saving over it is refused as well, naming the lock file.
    m_dialogs->fileNames.enqueue(path("a.st"));
    m_window->documentManager()->saveActiveDocumentAs();
    QCOMPARE(m_dialogs->messages.size(), 1);
    QVERIFY2(m_dialogs->messages.first().contains(path("a.st.lock")), qPrintable(m_dialogs->messages.first()));
    // The window is closed before the entries are removed. Both removals must succeed, which shows
    // that neither the refused save nor the closing deleted a lock this program did not make.
    closeWithoutSaving(m_window);
    QVERIFY(QFile::remove(path("a.st.lock")));
    QVERIFY(QFile::remove(path("stanok.prk.lock")));
#endif
}

// Two programs: the second one is asked; once the first is killed its lock
// is stale and taken over without a question.
void TestFilesOnDisk::anotherRunningProgramHoldsTheFileUntilItIsKilled()
{
    QProcess *other = startProgram({ QStringLiteral("a.st") });
    QVERIFY(other->waitForStarted());
    // A started process has not yet opened its file. Waiting until the lock names its process
    // number keeps this window from getting there first.
    QVERIFY(waitFor([&] { return lockHolder(path("a.st.lock")) == other->processId(); }));

    m_window = makeWindow();
    m_dialogs->answers.enqueue(QMessageBox::Cancel);
    QVERIFY(!viewOf(m_window->documentManager()->openDocument(path("a.st"))));
    QCOMPARE(m_dialogs->questions.size(), 1);
    QVERIFY2(m_dialogs->questions.first().contains(QString::number(other->processId())),
             qPrintable(m_dialogs->questions.first()));

    other->kill(); // SIGKILL: the lock file stays behind
    // Until the process has been waited for, its number can still look alive and the lock would
    // not count as stale.
    QVERIFY(other->waitForFinished());
    QVERIFY(QFile::exists(path("a.st.lock")));
    DocumentWindow *document = viewOf(m_window->documentManager()->openDocument(path("a.st")));
    QVERIFY(document);
    // Still the one question from before the kill: the stale lock was replaced silently and now
    // names this process.
    QCOMPARE(m_dialogs->questions.size(), 1);
    QVERIFY(!document->tableDocument()->isReadOnly());
    QCOMPARE(lockHolder(path("a.st.lock")), QCoreApplication::applicationPid());
}

void TestFilesOnDisk::readOnlyTextsNameWhatHoldsTheFile_data()
{
    // The flag picks both how the lock comes about and which words the texts must have or must not
    // have.
    QTest::addColumn<bool>("ownProgram");
    QTest::newRow("a program on another computer") << false;
    QTest::newRow("another copy of this program") << true;
}

// The question, the notice and the refusal to save over the file say what
// holds it; the user's own program, started twice, is called so and not
// "another program".
void TestFilesOnDisk::readOnlyTextsNameWhatHoldsTheFile()
{
    QFETCH(bool, ownProgram);
    // The process number in kOtherHostLock; with a real second program its own number replaces it.
    QString holder = QStringLiteral("4242");
    const QString ownName = QCoreApplication::applicationName();
    if (ownProgram) {
        QProcess *other = startProgram({ QStringLiteral("a.st") });
        QVERIFY(other->waitForStarted());
        QVERIFY(waitFor([&] { return lockHolder(path("a.st.lock")) == other->processId(); }));
        holder = QString::number(other->processId());
        // This test stands in for the window program.
        QCoreApplication::setApplicationName(QStringLiteral("ezh-signals"));
    } else {
        writeBytes(path("a.st.lock"), kOtherHostLock.toUtf8());
    }
    m_window = makeWindow();
    m_dialogs->answers.enqueue(QMessageBox::Open);
    DocumentWindow *document = viewOf(m_window->documentManager()->openDocument(path("a.st")));
    m_dialogs->fileNames.enqueue(path("a.st"));
    if (document)
        m_window->documentManager()->saveActiveDocumentAs();
    // Restored before the next check. A QVERIFY that fails leaves the test at once, and the
    // changed name would stay for the tests after it; that is why the lines above use a plain "if"
    // on the document.
    QCoreApplication::setApplicationName(ownName);
    QVERIFY(document);

    // A word stem, so that the Russian case endings do not matter.
    const QString ownCopy = QStringLiteral("копи");
    // value(0) gives an empty string when nothing was asked or reported, so a missing text fails
    // the check for the holder below instead of reading past the list.
    const QStringList texts = { m_dialogs->questions.value(0), document->fileNotice(), m_dialogs->messages.value(0) };
    for (const QString &text : texts) {
        QVERIFY2(text.contains(holder), qPrintable(text));
        // Checks both directions: the text speaks of a copy when the holder is the user's own
        // program, and does not when it is another.
        QVERIFY2(text.contains(ownCopy) == ownProgram, qPrintable(text));
        QVERIFY2(!ownProgram || !text.contains(QStringLiteral("другой программой")), qPrintable(text));
    }
    QVERIFY(document->fileNotice().startsWith(QStringLiteral("Только для чтения: ")));
    QVERIFY(m_dialogs->messages.value(0).startsWith(path("a.st") + ": файл открыт только для чтения"));
}

// Both starts use the same settings file and folder. The second must end by itself with code 0
// while the first goes on running.
void TestFilesOnDisk::aSecondStartHandsItsFilesToTheRunningProgram()
{
    QProcess *first = startProgram({ QStringLiteral("a.st") });
    QVERIFY(first->waitForStarted());
    // The first program must be up before the second starts, or there would be nobody to hand the
    // file to.
    QVERIFY(waitFor([&] { return lockHolder(path("a.st.lock")) == first->processId(); }));

    // A relative name, taken from the second start's folder.
    QProcess *second = startProgram({ QStringLiteral("b.st") });
    QVERIFY(second->waitForFinished(15000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    // The lock on b.st carries the first program's number, which shows who opened it.
    QVERIFY(waitFor([&] { return lockHolder(path("b.st.lock")) == first->processId(); }));
    QCOMPARE(first->state(), QProcess::Running);
}

void TestFilesOnDisk::aFileChangedBehindItsWindowIsOfferedAgainOnActivation()
{
    m_window = makeWindow();
    DocumentWindow *a = viewOf(m_window->documentManager()->openDocument(path("a.st")));
    // Opened second, so b is in front and the first activation of a is a real change.
    DocumentWindow *b = viewOf(m_window->documentManager()->openDocument(path("b.st")));
    QVERIFY(a && b);
    settle();
    QVERIFY(m_dialogs->questions.isEmpty());

    QStringList changed = TestBoards::di8Document;
    changed[7] = QStringLiteral("STOP@A1@кнопка");
    m_dir->writeLines(QStringLiteral("a.st"), changed);
    activate(*m_window, a);
    const QString question = "Файл " + path("a.st") + " изменён другой программой. Перечитать?";
    QCOMPARE(m_dialogs->questions, QStringList{ question });
    // "Нет" (the default answer) keeps the window's text and marks it modified.
    QCOMPARE(signalOf(a, 0), QStringLiteral("KN1"));
    // The text kept in the window no longer matches the disk, so it counts as unsaved; that is
    // what brings the warning into the next question.
    QVERIFY(a->tableDocument()->isModified());
    activate(*m_window, b);
    activate(*m_window, a);
    QCOMPARE(m_dialogs->questions.size(), 1); // asked once per change

    // With unsaved changes the question warns; "Да" reads the file again.
    changed[7] = QStringLiteral("START@A1@кнопка");
    m_dir->writeLines(QStringLiteral("a.st"), changed);
    // A second change on disk is a new reason to ask, though the first was declined. Window a is
    // still in front, so b is activated to make the return to a count.
    activate(*m_window, b);
    m_dialogs->answers.enqueue(QMessageBox::Yes);
    activate(*m_window, a);
    QCOMPARE(m_dialogs->questions.size(), 2);
    QCOMPARE(m_dialogs->questions.last(), question + "\nНесохранённые изменения будут потеряны.");
    QCOMPARE(signalOf(a, 0), QStringLiteral("START"));
    QVERIFY(!a->tableDocument()->isModified());

    // The window's own save is no change by another program.
    a->table()->setSignal(0, 0, QStringLiteral("OWN"));
    // Saving must also renew what is remembered about the file on disk, or the next activation
    // would take this write for someone else's.
    QVERIFY(m_window->documentManager()->writeDocument(a->tableDocument(), QString()));
    activate(*m_window, b);
    activate(*m_window, a);
    QCOMPARE(m_dialogs->questions.size(), 2);
}

void TestFilesOnDisk::aProjectChangedBehindItsWindowIsOfferedAgainOnActivation()
{
    m_dir->writeLines(QStringLiteral("stanok.prk"), kProject);
    m_window = makeWindow();
    ProjectController *controller = m_window->projectController();
    QVERIFY(controller->loadProject(path("stanok.prk")));
    QStringList changed = kProject;
    changed[0] = QStringLiteral("Станок 22"); // another size: the time may not have moved
    m_dir->writeLines(QStringLiteral("stanok.prk"), changed);

    // The project has no modified mark: no warning about unsaved changes.
    m_dialogs->answers.enqueue(QMessageBox::Yes);
    // Sent by hand, so the test does not depend on the window system giving focus. sendEvent()
    // delivers within the call, so one event on the stack can be used twice.
    QEvent activation(QEvent::WindowActivate);
    QCoreApplication::sendEvent(controller->window(), &activation);
    settle();
    QCOMPARE(m_dialogs->questions,
             QStringList{ "Файл " + path("stanok.prk") + " изменён другой программой. Перечитать?" });
    // The reload must reach both the project and the edit field of its window.
    QCOMPARE(controller->project()->machineName(), QStringLiteral("Станок 22"));
    QCOMPARE(controller->window()->machineNameEdit()->text(), QStringLiteral("Станок 22"));
    // Nothing has changed since the reload, so a second activation stays silent.
    QCoreApplication::sendEvent(controller->window(), &activation);
    settle();
    QCOMPARE(m_dialogs->questions.size(), 1);
}

void TestFilesOnDisk::savesKeepThePreviousFileUnlessTurnedOff()
{
    m_window = makeWindow();
    DocumentWindow *document = viewOf(m_window->documentManager()->openDocument(path("a.st")));
    QVERIFY(document);
    const QByteArray first = bytesOf(path("a.st"));
    document->table()->setSignal(0, 0, QStringLiteral("KN5"));
    QVERIFY(m_window->documentManager()->writeDocument(document->tableDocument(), QString()));
    // The backup holds the bytes from before the save, not a copy of the new text.
    QCOMPARE(bytesOf(path("a.st.bak")), first);
    const QByteArray second = bytesOf(path("a.st"));
    // Without a difference between the two versions, the later check could not tell which of them
    // the backup holds.
    QVERIFY(second != first);

    // A new file has nothing to keep.
    QVERIFY(m_window->documentManager()->writeDocument(document->tableDocument(), path("new.st")));
    QVERIFY(!QFile::exists(path("new.st.bak")));

    // Changed in the running window's settings; the next save goes by it, with no restart.
    m_window->settings().keepBackups = false;
    document->table()->setSignal(0, 0, QStringLiteral("KN6"));
    QVERIFY(m_window->documentManager()->writeDocument(document->tableDocument(), path("a.st")));
    // With backups on, this save would have put the "KN5" version there. The file still has the
    // "KN1" version, so turning them off neither renews nor removes an old backup.
    QCOMPARE(bytesOf(path("a.st.bak")), first);

    // The project too.
    m_window->settings().keepBackups = true;
    m_dir->writeLines(QStringLiteral("stanok.prk"), kProject);
    const QByteArray project = bytesOf(path("stanok.prk"));
    ProjectController *controller = m_window->projectController();
    QVERIFY(controller->loadProject(path("stanok.prk")));
    controller->window()->machineNameEdit()->setText(QStringLiteral("Станок 2"));
    // As with documents, an empty name writes to the project's own file.
    QVERIFY(controller->saveProjectFile(QString()));
    QCOMPARE(bytesOf(path("stanok.prk.bak")), project);
}

void TestFilesOnDisk::aFileSpeltAnotherWayIsTheWindowAlreadyOpen()
{
    m_window = makeWindow();
    DocumentManager *documents = m_window->documentManager();
    m_window->openFiles({ path("a.st") });
    // openFiles() may finish its work from the event loop, so the count is waited for.
    QTRY_COMPARE(documents->documents().size(), 1);
    DocumentWindow *a = viewOf(documents->documents().first());
    // Puts b in front, so that a coming forward below can be seen.
    QVERIFY(viewOf(documents->openDocument(path("b.st"))));
#ifdef Q_OS_WIN
    // QFile::link makes a shortcut there, a file of its own; another case
    // is the Windows way to spell the same file.
    const QString other = QStringLiteral("A.ST");
#else
    const QString other = QStringLiteral("link.st");
    QVERIFY(QFile::link(path("a.st"), path("link.st")));
#endif
    // The current folder belongs to the whole process and is put back once the relative names have
    // been used.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->folder()));

    // Relative, with "./", through a link (in another case on Windows): the
    // open window comes to the front; no read-only copy is offered.
    for (const QString &name : { QStringLiteral("a.st"), QStringLiteral("./a.st"), other }) {
        QCOMPARE(viewOf(documents->openDocument(name)), a);
        QCOMPARE(viewOf(documents->activeDocument()), a);
        // Brings b to the front again, so each spelling has to raise a by itself; without this the
        // later rounds would pass with a still active from the one before.
        QVERIFY(viewOf(documents->openDocument(path("b.st"))));
        QCOMPARE(viewOf(documents->documentForFile(name)), a);
    }
    // A project row that names the file relatively opens that window too
    // and keeps its own spelling.
    ProjectController *controller = m_window->projectController();
    // The row's address "300" is hexadecimal: it goes with the 0x300 passed to
    // openBoardFromProject() below.
    controller->project()->setRows(Project::RackGrid, { { "DI8", "a.st", "300" } });
    controller->openBoardFromProject("DI8", 0x300, "a.st");
    QVERIFY(QDir::setCurrent(previous));

    // The only question is the one about the existing file, left at its default answer. A second
    // opening of a.st would have met this process's own lock and asked about read-only.
    QCOMPARE(m_dialogs->questions, QStringList({ "Файл существует. Сохранить под другим именем?" }));
    QCOMPARE(documents->documents().size(), 2);
    QCOMPARE(viewOf(documents->activeDocument()), a);
    QVERIFY(!a->tableDocument()->isReadOnly());
    QCOMPARE(controller->project()->rows(Project::RackGrid).first().fileName, QStringLiteral("a.st"));
}

void TestFilesOnDisk::aPipeGivenAsAFileIsRefusedBeforeItsLock()
{
#ifndef Q_OS_UNIX
    QSKIP("named pipes are made here with mkfifo");
#else
    // Opening a pipe that nobody writes to would block the window, so its kind has to be found out
    // without opening it.
    for (const char *name : { "pipe.st", "pipe.prk" })
        QCOMPARE(::mkfifo(QFile::encodeName(path(name)).constData(), 0600), 0);
    m_window = makeWindow();
    const QString refused = QStringLiteral(": не удаётся открыть файл: это не обычный файл");

    // On the command line, through "Открыть" or the recent list, as a project.
    m_window->openFiles({ path("pipe.st"), path("pipe.prk") });
    QVERIFY(!viewOf(m_window->documentManager()->openDocument(path("pipe.st"))));
    QVERIFY(!viewOf(m_window->documentManager()->documentForFile(path("pipe.st"))));
    QVERIFY(!m_window->projectController()->loadProject(path("pipe.prk")));
    settle();

    // Five messages: two from openFiles(), then one each from openDocument(), documentForFile()
    // and loadProject(). documentForFile() is thus held to the same check as the others.
    QCOMPARE(m_dialogs->messages,
             QStringList({ path("pipe.st") + refused, path("pipe.prk") + refused, path("pipe.st") + refused,
                           path("pipe.st") + refused, path("pipe.prk") + refused }));
    QVERIFY(m_dialogs->questions.isEmpty());
    QVERIFY(m_window->documentManager()->documents().isEmpty());
    // No lock may be left behind for a file that was refused, so the check of its kind has to come
    // before the lock is made.
    QVERIFY(!QFile::exists(path("pipe.st.lock")));
    QVERIFY(!QFile::exists(path("pipe.prk.lock")));
#endif
}

void TestFilesOnDisk::closingTheMainWindowFreesItsFilesFirst()
{
    m_dir->writeLines(QStringLiteral("stanok.prk"), kProject);
    m_window = makeWindow();
    m_window->openFiles({ path("a.st"), path("b.st"), path("stanok.prk") });
    QTRY_COMPARE(m_window->documentManager()->documents().size(), 2);
    QCOMPARE(lockHolder(path("a.st.lock")), QCoreApplication::applicationPid());
    // close() only closes the window; m_window still owns it, which is why its documents can be
    // counted afterwards.
    QVERIFY(m_window->close());
    // The window is still there, its documents too, but a new start could
    // take the files already.
    QCOMPARE(m_window->documentManager()->documents().size(), 2);
    for (const char *lock : { "a.st.lock", "b.st.lock", "stanok.prk.lock" })
        QVERIFY2(!QFile::exists(path(lock)), lock);
}

void TestFilesOnDisk::manyFilesOpenInTurnsInTheirOrderAndEscStops()
{
    // Named so that no sorting of the names would give the order asked for.
    QStringList files;
    for (int i = 0; i < 30; ++i) {
        // 7 and 30 share no factor, so i * 7 % 30 gives each number from 0 to 29 once: t00, t07,
        // t14, t21, t28, t05 and so on. Two digits keep the names equally long.
        const QString name = QStringLiteral("t%1.st").arg((i * 7) % 30, 2, 10, QLatin1Char('0'));
        m_dir->writeLines(name, TestBoards::di8Document);
        files.append(path(name));
    }
    m_window = makeWindow();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    DocumentManager *documents = m_window->documentManager();
    m_window->openFiles(files);
    // The files open from the event loop, not all in the call.
    QVERIFY(documents->documents().size() < files.size());
    QVERIFY(documents->isOpening());
    QTRY_VERIFY(!documents->isOpening());
    QStringList opened;
    for (const TableDocument *document : documents->documents())
        opened.append(document->fileName());
    // Holds only if the files are opened one after another as given; a sorted list would begin
    // t00, t01.
    QCOMPARE(opened, files);
    QVERIFY(m_dialogs->messages.isEmpty());

    // Esc in the main window stops a run after the file it is at: here
    // the tenth, held by another program, whose question is cancelled.
    documents->mdiArea()->closeAllSubWindows();
    settle();
    QVERIFY(documents->documents().isEmpty());
    // Index 9 is the tenth file, t03.st, since 9 * 7 % 30 is 3. The files after it have no foreign
    // lock and would open without a question if the run went on.
    writeBytes(files.at(9) + ".lock", kOtherHostLock.toUtf8());
    m_dialogs->answers.enqueue(QMessageBox::Cancel);
    // Runs while the question is up, so Esc arrives in the middle of the tenth file. The queued
    // Cancel keeps that file out, and Esc keeps out the twenty behind it.
    m_dialogs->onQuestion = [this] { QTest::keyClick(m_window.get(), Qt::Key_Escape); };
    m_window->openFiles(files);
    QTRY_VERIFY(!documents->isOpening());
    settle();
    QCOMPARE(m_dialogs->questions.size(), 1);
    opened.clear();
    for (const TableDocument *document : documents->documents())
        opened.append(document->fileName());
    // The nine opened before the key press stay open; stopping a run does not undo it.
    QCOMPARE(opened, files.mid(0, 9));
}

void TestFilesOnDisk::aDocumentIsReadBeforeItsViewAndOutlivesIt()
{
    m_window = makeWindow();
    DocumentManager *documents = m_window->documentManager();
    QString signalWhenAdded;
    // Neither start value can pass the checks below, so they also show that the signal was sent.
    int pagesWhenAdded = -1;
    connect(documents, &DocumentManager::documentAdded, documents, [&](TableDocument *added) {
        // Runs inside openDocument(): by the time a document is announced its table is filled and
        // its view has its page.
        signalWhenAdded = added->table()->pin(0, 0).signal;
        pagesWhenAdded = viewOf(added)->pageCount();
    });
    QPointer<TableDocument> document = documents->openDocument(path("a.st"));
    QVERIFY(document);
    QCOMPARE(signalWhenAdded, QStringLiteral("KN1"));
    QCOMPARE(pagesWhenAdded, 1);
    QVERIFY(!document->isModified());
    // "[*]" is Qt's place for the modified mark in a title; the text keeps it whether or not the
    // mark is shown.
    QCOMPARE(viewOf(document)->windowTitle(), path("a.st") + "[*]");

    // Closing the document takes its view away first; the document goes
    // after it, never before.
    QPointer<DocumentWindow> view = viewOf(document);
    bool documentOutlivedView = false;
    // destroyed() is sent while the view is being torn down. The QPointer is empty once the
    // document is deleted, so it tells at that moment which of the two went first.
    connect(view, &QObject::destroyed, documents, [&] { documentOutlivedView = !document.isNull(); });
    QVERIFY(documents->closeDocument(document));
    QVERIFY(documents->documents().isEmpty());
    // The document leaves the list within closeDocument(), but the objects may be deleted later
    // from the event loop, so that has to run before the pointers are checked.
    settle();
    QVERIFY(view.isNull());
    QVERIFY(documentOutlivedView);
    QVERIFY(document.isNull());
    QVERIFY(!QFile::exists(path("a.st.lock")));
}

// Provides the application object the widgets need and runs the slots. The class is declared in
// this .cpp, so its moc output has to be included after it.
QTEST_MAIN(TestFilesOnDisk)
#include "test_filesondisk.moc"
