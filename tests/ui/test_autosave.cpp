/*
 * Checks that unsaved edits survive a killed program as recovery copies, and that the copies go
 * away once they are no longer needed. A typical test starts a window with makeWindow(), changes a
 * document with openAndEdit(), has the copies written and destroys the window with crash(). It
 * then starts another window over the same settings file and looks at what that one asks and
 * restores. Windows in a test share one temporary folder and one dialog script, which is how a
 * later window finds the earlier one's copies. An answer other than No has to be queued before the
 * step that asks.
 */
#include "core/doc/connectortablemodel.h"
#include "core/doc/signaltable.h"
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
#include "ui/recovery/autosave.h"

#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <memory>

namespace {

const QStringList &kLibrary = TestBoards::twoBoardLibrary;

// Holds DO8 alone, so a copy of a DI8 document names a board that cannot be found in it.
const QStringList kLibraryWithoutDI8 = {
    QStringLiteral("1"), QStringLiteral("DO8"),   QStringLiteral("0;0"),    QStringLiteral("8;0"),
    QStringLiteral("1"), QStringLiteral("2 XS1"), QStringLiteral("output"), QStringLiteral("0~0;556~0;"),
};

const QStringList &kDocument = TestBoards::di8Document;

// The recovery question is this prefix, the document's name, " от ", a part the tests do not
// compare, and the suffix.
const QString kAskPrefix = QStringLiteral("Найдена несохранённая копия документа ");
const QString kAskSuffix = QStringLiteral(". Восстановить?");

// A file that cannot be opened reads as empty, so a contains() check on a file that was not
// written fails.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The recorded questions and messages add up over all windows of a test. A count that stays the
// same after another makeWindow() therefore means that the new window asked nothing.
class TestAutosave : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void editIsOfferedBackAfterCrashAndSavedToItsOwnFile();
    void unnamedDocumentComesBackUnnamed();
    void refusedCopyIsDeleted();
    void normalCloseRemovesTheCopies();
    void savedOrClosedDocumentsLoseTheirCopies();
    void copiesOfARunningWindowAreNotOffered();
    void copyThatCannotBeReadIsKept();
    void failedCopyIsReportedOnce();

private:
    QString path(const QString &name) const { return m_dir->path(name); }
    QString recoveryFolder() const { return path(QStringLiteral("recovery")); }
    // The .st copies under the recovery folder, whoever wrote them.
    QStringList copies() const;
    // A main window over the test's settings file; it has had the chance to
    // offer left-behind copies when this returns.
    std::unique_ptr<MainForm> makeWindow();
    // Opens the test document and changes a signal, as a user would.
    DocumentWindow *openAndEdit(MainForm &window, const QString &file, const QString &signal);
    // The window goes without a normal close, as when the program is killed:
    // what it wrote stays.
    static void crash(std::unique_ptr<MainForm> &window) { window.reset(); }

    // Holds the board library, the documents and the recovery folder. It outlives the windows of a
    // test, so copies stay on disk between them.
    std::unique_ptr<TestFolder> m_dir;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    QString m_document;
};

void TestAutosave::initTestCase()
{
    // Keeps standard locations in Qt's test folders, away from the user's own settings and data.
    QStandardPaths::setTestModeEnabled(true);
}

// Writes the library and the document anew for each test, so a test that saves over di8.st or
// replaces boards.pl does not affect the next. The dialog script is installed before a test can
// create its first window.
void TestAutosave::init()
{
    m_dir = std::make_unique<TestFolder>();
    QVERIFY(m_dir->isValid());
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_dir->writeLines(QStringLiteral("boards.pl"), kLibrary);
    m_document = path(QStringLiteral("di8.st"));
    m_dir->writeLines(m_document, kDocument);
}

// The windows are locals of the test functions and are already destroyed here, even after a failed
// check returned early, so no window loses its dialog script while it is open.
void TestAutosave::cleanup()
{
    m_dialogs.reset();
    settle();
    m_dir.reset();
}

QStringList TestAutosave::copies() const
{
    QStringList result;
    // Looks into subfolders because each window writes to a session folder of its own. A missing
    // recovery folder gives an empty list, and the order of the entries is not defined.
    QDirIterator it(recoveryFolder(), { QStringLiteral("*.st") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        result << it.next();
    return result;
}

std::unique_ptr<MainForm> TestAutosave::makeWindow()
{
    auto window = std::make_unique<MainForm>(m_dir->settingsFile());
    // Set before the window is shown: restoring a copy needs the board library, and the offer may
    // come as soon as events run.
    window->settings().boardLibraryFileName = path(QStringLiteral("boards.pl"));
    // Answers the modal dialogs that creating a new document brings up: base address 0x200 and the
    // first board in the list. Any other dialog is rejected.
    m_dialogs->onModal = [](QDialog *dialog) {
        if (auto *address = qobject_cast<BaseAddressDialog *>(dialog)) {
            address->setValue(0x200);
            return int(QDialog::Accepted);
        }
        if (auto *picker = qobject_cast<BoardPickerDialog *>(dialog)) {
            // runModal() is replaced by this handler, so the dialog never runs its own loop. The
            // click on OK closes it, and the result it leaves is returned as exec() would return
            // it.
            picker->show();
            picker->nameBox()->setCurrentIndex(0);
            picker->okButton()->click();
            return picker->result();
        }
        return int(QDialog::Rejected);
    };
    window->show();
    settle();
    return window;
}

// Returns null when the document did not open or has no page, so callers check the result before
// using it.
DocumentWindow *TestAutosave::openAndEdit(MainForm &window, const QString &file, const QString &signal)
{
    DocumentWindow *document = viewOf(window.documentManager()->openDocument(file));
    if (!document || document->pageCount() == 0)
        return nullptr;
    ConnectorTableModel *model = document->pageModel(0);
    // Row 1, column 1 is the signal of the second pin, read back later as pin(0, 1).signal. The
    // edit goes through the model, as one from a cell editor does.
    model->setData(model->index(1, 1), signal, Qt::EditRole);
    return document;
}

void TestAutosave::editIsOfferedBackAfterCrashAndSavedToItsOwnFile()
{
    const QByteArray original = readBytes(m_document);
    // Set only while the first window is made, so that its timer fires within the test's waiting
    // time. Later windows keep their usual interval.
    qputenv("EZH_AUTOSAVE_SECONDS", "1");
    auto first = makeWindow();
    qunsetenv("EZH_AUTOSAVE_SECONDS");
    QCOMPARE(first->autosave()->intervalSeconds(), 1);
    DocumentWindow *edited = openAndEdit(*first, m_document, QStringLiteral("KN2NEW"));
    QVERIFY(edited);
    // A second kind of change, to show that the copy carries the base address as well as the
    // signals.
    edited->table()->setBaseAddress(0x340);

    // The timer writes the copy; the user's own file is not touched.
    QTRY_COMPARE(copies().size(), 1);
    QCOMPARE(readBytes(m_document), original);
    crash(first);
    QCOMPARE(copies().size(), 1);

    // Queued before the window exists, because the offer is made inside makeWindow(). With an
    // empty queue the answer would be No, and the copy would be deleted.
    m_dialogs->answers.enqueue(QMessageBox::Yes);
    auto second = makeWindow();
    QCOMPARE(m_dialogs->questions.size(), 1);
    const QString question = m_dialogs->questions.first();
    QVERIFY2(question.startsWith(kAskPrefix + m_document + QStringLiteral(" от ")), qPrintable(question));
    QVERIFY2(question.endsWith(kAskSuffix), qPrintable(question));

    QCOMPARE(second->documentManager()->documents().size(), 1);
    DocumentWindow *restored = viewOf(second->documentManager()->documents().first());
    QCOMPARE(restored->fileName(), m_document);
    QCOMPARE(restored->title(), m_document);
    // The restored document bears the name of its file, but that file still lacks the edit, so it
    // must count as modified.
    QVERIFY(restored->tableDocument()->isModified());
    QCOMPARE(restored->pageCount(), 1);
    QCOMPARE(restored->table()->pin(0, 1).signal, QStringLiteral("KN2NEW"));
    QCOMPARE(restored->table()->pin(0, 0).comment, QStringLiteral("кнопка"));
    QCOMPARE(restored->table()->baseAddress(), 0x340);
    // The restored document's copy now belongs to this run; the dead run's
    // folder is gone.
    const QStringList now = copies();
    QCOMPARE(now.size(), 1);
    QVERIFY(now.first().startsWith(second->autosave()->session().folder()));

    // "Сохранить" writes the user's own file, without asking for a name.
    second->documentManager()->mdiArea()->setActiveSubWindow(
            second->documentManager()->subWindowOf(restored->tableDocument()));
    second->documentManager()->saveActiveDocument();
    QVERIFY(m_dialogs->fileDialogTitles.isEmpty());
    QVERIFY(readBytes(m_document).contains("KN2NEW@@"));
    QVERIFY(copies().isEmpty());
    QVERIFY(second->close());
}

void TestAutosave::unnamedDocumentComesBackUnnamed()
{
    auto first = makeWindow();
    first->documentManager()->newDocument(); // save dialog cancelled: stays NONAME1.st
    QCOMPARE(first->documentManager()->documents().size(), 1);
    DocumentWindow *created = viewOf(first->documentManager()->documents().first());
    ConnectorTableModel *model = created->pageModel(0);
    model->setData(model->index(0, 1), QStringLiteral("NEW1"), Qt::EditRole);
    first->autosave()->saveNow();
    crash(first);

    m_dialogs->answers.enqueue(QMessageBox::Yes);
    auto second = makeWindow();
    QCOMPARE(m_dialogs->questions.size(), 1);
    QVERIFY(m_dialogs->questions.first().startsWith(kAskPrefix + QStringLiteral("NONAME1.st от ")));
    QCOMPARE(second->documentManager()->documents().size(), 1);
    DocumentWindow *restored = viewOf(second->documentManager()->documents().first());
    QCOMPARE(restored->title(), QStringLiteral("NONAME1.st"));
    QVERIFY(restored->fileName().isEmpty());
    QCOMPARE(restored->table()->baseAddress(), 0x200);
    QCOMPARE(restored->table()->pin(0, 0).signal, QStringLiteral("NEW1"));

    // Saving an unnamed document asks for its name.
    const QString target = path(QStringLiteral("new.st"));
    m_dialogs->fileNames.enqueue(target);
    // Drops the title recorded when newDocument() had its save dialog cancelled, so that the
    // comparison below sees only the dialog of this save.
    m_dialogs->fileDialogTitles.clear();
    second->documentManager()->mdiArea()->setActiveSubWindow(
            second->documentManager()->subWindowOf(restored->tableDocument()));
    second->documentManager()->saveActiveDocument();
    QCOMPARE(m_dialogs->fileDialogTitles, QStringList{ QStringLiteral("Сохранение файла сигналов") });
    QVERIFY(readBytes(target).contains("NEW1@@"));
}

void TestAutosave::refusedCopyIsDeleted()
{
    auto first = makeWindow();
    QVERIFY(openAndEdit(*first, m_document, QStringLiteral("KN2NEW")));
    first->autosave()->saveNow();
    crash(first);

    auto second = makeWindow(); // answers No
    QCOMPARE(m_dialogs->questions.size(), 1);
    QVERIFY(second->documentManager()->documents().isEmpty());
    QVERIFY(copies().isEmpty());
    crash(second);
    auto third = makeWindow();
    // Still the one question of the second window: the third found nothing to offer.
    QCOMPARE(m_dialogs->questions.size(), 1);
    QCOMPARE(QDir(recoveryFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestAutosave::normalCloseRemovesTheCopies()
{
    auto window = makeWindow();
    QVERIFY(openAndEdit(*window, m_document, QStringLiteral("KN2NEW")));
    window->autosave()->saveNow();
    QCOMPARE(copies().size(), 1);

    // " Сохранить?" answered No: the edit is given up, and so is its copy.
    QVERIFY(window->close());
    QCOMPARE(m_dialogs->questions, QStringList{ QStringLiteral(" Сохранить?") });
    QCOMPARE(QDir(recoveryFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    window.reset();

    auto next = makeWindow();
    // The one question is still that of the close, so the new window offered nothing.
    QCOMPARE(m_dialogs->questions.size(), 1);
    QVERIFY(next->documentManager()->documents().isEmpty());
}

void TestAutosave::savedOrClosedDocumentsLoseTheirCopies()
{
    const QString other = path(QStringLiteral("other.st"));
    m_dir->writeLines(other, kDocument);
    auto window = makeWindow();
    DocumentWindow *saved = openAndEdit(*window, m_document, QStringLiteral("A"));
    DocumentWindow *closed = openAndEdit(*window, other, QStringLiteral("B"));
    QVERIFY(saved && closed);
    window->autosave()->saveNow();
    QCOMPARE(copies().size(), 2);

    QVERIFY(window->documentManager()->writeDocument(saved->tableDocument(), QString()));
    QCOMPARE(copies().size(), 1);

    window->documentManager()->subWindowOf(closed->tableDocument())->close(); // " Сохранить?" answered No
    settle();
    QVERIFY(copies().isEmpty());
    QCOMPARE(window->documentManager()->documents().size(), 1);

    // An unchanged document is not written again; a new edit is.
    DocumentWindow *again = openAndEdit(*window, other, QStringLiteral("C"));
    window->autosave()->saveNow();
    const QString copy = copies().value(0);
    QVERIFY(!copy.isEmpty());
    // Removing the copy by hand shows whether saveNow() writes it again. It does not, because the
    // document has not changed since its last copy; the edit to "D" below makes it due again.
    QVERIFY(QFile::remove(copy));
    window->autosave()->saveNow();
    QVERIFY(copies().isEmpty());
    again->pageModel(0)->setData(again->pageModel(0)->index(1, 1), QStringLiteral("D"), Qt::EditRole);
    window->autosave()->saveNow();
    QCOMPARE(copies().size(), 1);
}

void TestAutosave::copiesOfARunningWindowAreNotOffered()
{
    auto first = makeWindow();
    QVERIFY(openAndEdit(*first, m_document, QStringLiteral("KN2NEW")));
    first->autosave()->saveNow();

    // Another instance over the same settings leaves them alone...
    auto second = makeWindow();
    QVERIFY(m_dialogs->questions.isEmpty());
    QCOMPARE(copies().size(), 1);

    // ...until the first one is gone without closing.
    crash(first);
    m_dialogs->answers.enqueue(QMessageBox::Yes);
    // The second window made its offer at start, while the first was still running, so the search
    // is run again here.
    second->autosave()->offerRecovered();
    QCOMPARE(m_dialogs->questions.size(), 1);
    QCOMPARE(second->documentManager()->documents().size(), 1);
}

void TestAutosave::copyThatCannotBeReadIsKept()
{
    auto first = makeWindow();
    QVERIFY(openAndEdit(*first, m_document, QStringLiteral("KN2NEW")));
    first->autosave()->saveNow();
    crash(first);

    // The board type went from the library: the copy cannot be shown, and
    // stays for the next start.
    m_dir->writeLines(QStringLiteral("boards.pl"), kLibraryWithoutDI8);
    m_dialogs->answers.enqueue(QMessageBox::Yes);
    auto second = makeWindow();
    QCOMPARE(m_dialogs->questions.size(), 1);
    QCOMPARE(m_dialogs->messages.size(), 1);
    QVERIFY2(m_dialogs->messages.first().startsWith(QStringLiteral("Не найдена плата с именем DI8\n")),
             qPrintable(m_dialogs->messages.first()));
    QVERIFY(second->documentManager()->documents().isEmpty());
    // Unlike a refusal, a Yes that could not be carried out keeps the copy, and the message tells
    // the user where it is.
    QCOMPARE(copies().size(), 1);
    QVERIFY(m_dialogs->messages.first().contains(copies().first()));
    crash(second);

    m_dir->writeLines(QStringLiteral("boards.pl"), kLibrary);
    m_dialogs->answers.enqueue(QMessageBox::Yes);
    auto third = makeWindow();
    QCOMPARE(m_dialogs->questions.size(), 2);
    QCOMPARE(third->documentManager()->documents().size(), 1);
    QCOMPARE(viewOf(third->documentManager()->documents().first())->table()->pin(0, 1).signal,
             QStringLiteral("KN2NEW"));
}

void TestAutosave::failedCopyIsReportedOnce()
{
    // A file where the recovery folder should be.
    QFile blocker(recoveryFolder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto window = makeWindow();
    DocumentWindow *document = openAndEdit(*window, m_document, QStringLiteral("KN2NEW"));
    window->autosave()->saveNow();
    window->autosave()->saveNow();
    QCOMPARE(m_dialogs->messages.size(), 1);
    QVERIFY2(m_dialogs->messages.first().startsWith(QStringLiteral("Не удалось записать копию для восстановления: ")
                                                    + recoveryFolder()),
             qPrintable(m_dialogs->messages.first()));

    // Once it works again, a later failure is reported again.
    QVERIFY(QFile::remove(recoveryFolder()));
    // No edit came in between: a document whose copy failed is still due, so this call writes it.
    window->autosave()->saveNow();
    QCOMPARE(copies().size(), 1);
    const QString session = window->autosave()->session().folder();
    QVERIFY(QDir(session).removeRecursively());
    QFile sessionBlocker(session);
    QVERIFY(sessionBlocker.open(QIODevice::WriteOnly));
    sessionBlocker.close();
    // The new edit is needed to provoke the second failure, since a document already copied is
    // skipped until it changes.
    document->pageModel(0)->setData(document->pageModel(0)->index(1, 1), QStringLiteral("X"), Qt::EditRole);
    window->autosave()->saveNow();
    QCOMPARE(m_dialogs->messages.size(), 2);
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here.
QTEST_MAIN(TestAutosave)
#include "test_autosave.moc"
