/*
 * Drives a real MainForm through its actions, menus and document manager and checks windows,
 * files, stored settings and messages. Modal dialogs do not wait for a person: ScriptedDialogs
 * takes queued answers and file names, and a handler set by makeWindow() finishes the address,
 * board and settings dialogs from values the test keeps in members. Those members are read when a
 * dialog comes up, so a test may change them between two commands. A fresh folder, dialog script
 * and board library are set up before a test function runs, or before a data row of it.
 */
#include "closewindow.h"
#include "core/board/boardlibrary.h"
#include "core/doc/signaltable.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingsstore.h"
#include "core/text/linefile.h"
#include "documentviews.h"
#include "scripteddialogs.h"
#include "testboards.h"
#include "testfolder.h"
#include "ui/board/boardpickerdialog.h"
#include "ui/doc/baseaddressdialog.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/documentwindow.h"
#include "ui/export/exportprogressbar.h"
#include "ui/main/mainactions.h"
#include "ui/main/mainform.h"
#include "ui/main/recentmenu.h"
#include "ui/project/projectcontroller.h"
#include "ui/project/projectwindow.h"
#include "ui/settings/filenameedit.h"
#include "ui/settings/settingsdialog.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace {

// Two boards, DI8 and then DO8, in the order the picker lists them. Tests that need a faulty
// library change a copy.
const QStringList &kLibrary = TestBoards::twoBoardLibrary;

const QStringList &kDocument = TestBoards::di8Document;

// Separators are left out, so a position in the result is not a position in the menu's own list of
// actions once a separator comes before it.
QStringList titles(const QList<QAction *> &actions)
{
    QStringList result;
    for (const QAction *action : actions) {
        if (!action->isSeparator())
            result << action->text();
    }
    return result;
}

// Compares the whole text, so a title with a mnemonic has to be given with its "&". The result is
// null when no entry matches and also when the entry found has no menu; the callers use it without
// a check.
QMenu *menuNamed(QMainWindow &window, const QString &title)
{
    for (QAction *action : window.menuBar()->actions()) {
        if (action->text() == title)
            return action->menu();
    }
    return nullptr;
}

} // namespace

class TestMainForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void captionMenusAndToolbars();
    void actionTexts_data();
    void actionTexts();
    void copyCutPasteKeysEachReachOneAction();
    void tableKeysWinOverTheCellEditor();
    void enablingFollowsActiveWindowAndExport();
    void boardListButtonShowsTheLibraryBoards();

    void newDocumentAsksNameAddressAndBoard();
    void newDocumentNamesFollowOpenWindowCount();
    void windowMenuListsTheOpenWindows();
    void newDocumentWithoutLibraryHasNoBoard();
    void newDocumentSavedUnderChosenName();
    void pickerRefusesUnknownNames();

    void openReadsExistingDocuments();
    void openReportsUnknownBoardAndClosesWindow();
    void openKeepsUnreadableDocumentWithoutPages();
    void unnamedFileIsNotRead();
    void documentForFileFindsOpenOrOpens();
    void saveOfUnnamedAsksAndFailedWriteKeepsModified();
    void closeCancelledKeepsDocument();
    void closeQuestionsNameTheirDocument();
    void titleMarksUnsavedChanges();
    void tableOpensShowingItsRows();
    void modeSwitchesAllDocumentsAndNewOnesFollow();

    void recentDocumentRules();
    void recentEntryOfMissingFileOpensEmptyWindow();
    void recentProjectsCapacityAndChoice();

    void malformedLibraryKeepsPrevious();
    void settingsDialogShowsStoredValuesAndReloads();
    void settingsDialogPointsOutAMissingLibrary();
    void settingsSurviveRestart();
    void settingsDialogReopensWhereItWasLeft();
    void perUserSettingsSurviveRestart();

    void closeRefusedWhileExportRuns();

    void progressTexts_data();
    void progressTexts();

private:
    QString path(const QString &name) const { return m_dir->path(name); }
    std::unique_ptr<MainForm> makeWindow(bool withLibrary = true);
    // Answers the window's own modal dialogs: the address dialog with
    // m_address, the picker by choosing item m_pickIndex (or cancelling
    // when it is -1), the settings dialog with m_aboutAnswer.
    void answerModals();

    // Has to outlive the windows and the dialog script, which still use files in it; cleanup()
    // therefore drops it last.
    std::unique_ptr<TestFolder> m_dir;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    // Put into the address dialog by the handler when the dialog comes up, not when the window is
    // made.
    int m_address = 0;
    int m_pickIndex = 0;
    // Counts the times the picker came up, cancelled ones included, so that a test can tell "not
    // asked" from "asked and refused".
    int m_pickerShown = 0;
    // The index found when the picker came up, before the handler chose anything: it shows the
    // preselection and not the choice.
    QList<int> m_pickerIndexOnShow;
    // Called with the settings dialog already shown. It has to end the dialog itself and return
    // the result, since no event loop waits for a click.
    std::function<int(SettingsDialog *)> m_aboutAnswer;
};

// Test mode moves the QStandardPaths locations away from those of the person running the tests. It
// does not cover the registry, which is why perUserSettingsSurviveRestart() saves and restores
// what it finds.
void TestMainForm::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

// Resets the members as well as the folder, because QTest runs the functions on one object and a
// value set by an earlier test would otherwise answer the next one's dialogs. The default settings
// answer is to cancel.
void TestMainForm::init()
{
    m_dir = std::make_unique<TestFolder>();
    QVERIFY(m_dir->isValid());
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_dir->writeLines(QStringLiteral("boards.pl"), kLibrary);
    m_address = 0;
    m_pickIndex = 0;
    m_pickerShown = 0;
    m_pickerIndexOnShow.clear();
    m_aboutAnswer = [](SettingsDialog *box) {
        box->reject();
        return int(QDialog::Rejected);
    };
}

// The order matters: the dialog script goes first, what is still pending is settled next, and the
// folder is removed last.
void TestMainForm::cleanup()
{
    m_dialogs.reset();
    settle();
    m_dir.reset();
}

// The library name is put into the settings after the constructor has run, and nothing is loaded
// yet: the document manager reads the file when it first needs it. Without the library the name
// stays as the settings file gave it, which in a fresh folder is empty. The modal handler is in
// place before the window is shown.
std::unique_ptr<MainForm> TestMainForm::makeWindow(bool withLibrary)
{
    auto window = std::make_unique<MainForm>(m_dir->settingsFile());
    if (withLibrary)
        window->settings().boardLibraryFileName = path(QStringLiteral("boards.pl"));
    answerModals();
    window->show();
    return window;
}

void TestMainForm::answerModals()
{
    // The handler takes the place of the dialog's own event loop, so what it returns is what the
    // caller gets as the dialog's result. It captures this and looks at the members at the moment
    // of the call.
    m_dialogs->onModal = [this](QDialog *dialog) {
        if (auto *address = qobject_cast<BaseAddressDialog *>(dialog)) {
            address->setValue(m_address);
            return int(QDialog::Accepted);
        }
        if (auto *picker = qobject_cast<BoardPickerDialog *>(dialog)) {
            picker->show();
            ++m_pickerShown;
            // Read after show() and before the choice below, so that it records what the user
            // would find selected.
            m_pickerIndexOnShow << picker->nameBox()->currentIndex();
            if (m_pickIndex < 0) {
                picker->reject();
                return int(QDialog::Rejected);
            }
            picker->nameBox()->setCurrentIndex(m_pickIndex);
            // The choice goes through the button and the result is asked of the dialog. A disabled
            // button ignores click(), so a refused name is not mistaken for an accepted one.
            picker->okButton()->click();
            return picker->result();
        }
        if (auto *about = qobject_cast<SettingsDialog *>(dialog)) {
            about->show();
            return m_aboutAnswer(about);
        }
        // A dialog of some other kind counts as cancelled.
        return int(QDialog::Rejected);
    };
}

// The expected lists are in display order, so inserting or moving a command means changing them
// here. Separators are skipped in the menus but checked in the board toolbar, where the grouping
// is part of the expectation.
void TestMainForm::captionMenusAndToolbars()
{
    auto window = makeWindow();
    QCOMPARE(window->windowTitle(), QStringLiteral("Сигналы ЭЖ"));
    QCOMPARE(titles(window->menuBar()->actions()), QStringList({ "Проект", "Файл", "Редактор", "Окно", "Настройки" }));
    // The last entry, "Настройки", is a plain command in the menu bar and opens no menu, so
    // menuNamed() would give null for it.
    QVERIFY(!window->menuBar()->actions().last()->menu());

    QCOMPARE(titles(menuNamed(*window, "Проект")->actions()),
             QStringList({ "Новый проект", "Открыть проект", "Открыть старый", "Сохранить проект",
                           "Сохранить проект как...", "Закрыть проект", "Проверить проект", "Сравнить проект с...",
                           "Закрыть сравнение", "Cохранить в формате ЭЖ", "Добавить в .btb",
                           "Экспортировать в Excel...", "Импортировать из Excel..." }));
    QCOMPARE(titles(menuNamed(*window, "Файл")->actions()),
             QStringList({ "Новый", "Открыть", "Открыть последний", "Закрыть", "Сохранить", "Сохранить как...",
                           "Сравнить с файлом...", "Закрыть сравнение", "Печать", "Предв. просмотр",
                           "Экспортировать в WORD", "Экспортировать в PDF", "Экспортировать в Excel...", "Выход" }));
    // The first entry carries a shortcut text after a tab. It is built from the action's own
    // shortcut in native form, because the key names differ between platforms. The plain "Вырезать
    // таблицу" further on is a separate entry.
    QCOMPARE(titles(menuNamed(*window, "Редактор")->actions()),
             QStringList({ "Вырезать таблицу\t"
                                   + window->actions().cutBlockAction->shortcut().toString(QKeySequence::NativeText),
                           "Копировать", "Вставить", "Копировать таблицу", "Вырезать таблицу", "Вставить таблицу",
                           "Отменить", "Повторить", "Найти..." }));
    QCOMPARE(titles(menuNamed(*window, "Окно")->actions()),
             QStringList({ "&Cascade", "Tile &Horizontally", "Tile &Vertically", "&Minimize All", "&Arrange All" }));
    QVERIFY(window->actions().printAction->isVisible());
    QCOMPARE(window->actions().printAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    QVERIFY(!window->actions().closeProjectAction->isVisible());

    auto *boards = window->findChild<QToolBar *>(QStringLiteral("Toolbar971"));
    QVERIFY(boards);
    QCOMPARE(boards->windowTitle(), QStringLiteral("Панель плат"));
    // The button groups, "|" for a separator.
    QStringList groups;
    for (const QAction *action : boards->actions())
        groups << (action->isSeparator() ? QStringLiteral("|") : action->objectName());
    // The toolbar goes on after ChangeModeAction and is compared up to and including it. If that
    // action were missing, indexOf() would give -1, mid(0, 0) would be empty and the comparison
    // would fail.
    QCOMPARE(groups.mid(0, groups.indexOf("ChangeModeAction") + 1),
             QStringList({ "FileNew1",
                           "FileOpen1",
                           "FileSave1",
                           "|",
                           "PrintAction",
                           "|",
                           "EditCopy1",
                           "EditCut1",
                           "EditPaste1",
                           "|",
                           "CopyAction",
                           "CutAction",
                           "PasteAction",
                           "|",
                           "WindowCascade1",
                           "WindowTileHorizontal1",
                           "WindowTileVertical1",
                           "|",
                           "AddPlatAction",
                           "ChangeModeAction" }));
    // A long copied text does not widen the text buffer and push the buttons after it.
    const int bufferWidth = window->textBuffer()->width();
    window->textBuffer()->addItem(QString(300, QLatin1Char('W')));
    window->textBuffer()->setCurrentIndex(window->textBuffer()->count() - 1);
    // Lets the layout react to the new entry first; measured at once, the width could be the old
    // one merely because nothing had been laid out yet.
    QCoreApplication::processEvents();
    QCOMPARE(window->textBuffer()->width(), bufferWidth);
    QCOMPARE(window->textBuffer()->toolTip(), QStringLiteral("Текстовый буфер обмена"));
    QCOMPARE(window->textBuffer()->statusTip(), QStringLiteral("Выберите текст для вставки из буфера"));
    const QList<QAction *> projectBar = window->findChild<QToolBar *>(QStringLiteral("Toolbar972"))->actions();
    QVERIFY(projectBar.size() > 6);
    const qsizetype word = projectBar.indexOf(window->actions().byName("ActionExportToWord"));
    QVERIFY(word >= 0);
    // value() gives a null pointer past the end where at() would stop the program, so a missing
    // neighbour shows up as an ordinary failed comparison.
    QCOMPARE(projectBar.value(word + 1), window->actions().byName("ActionExportToPdf"));
    QCOMPARE(window->projectButton()->statusTip(), QStringLiteral("показать окно проекта"));
    // Before any export the bar is not seen at all: nothing runs.
    QVERIFY(!window->progressBar()->isVisible());
    QVERIFY(!window->progressBar()->isRunning());
}

// The names are object names, through which the test finds the actions. Tool tip and status tip
// have columns of their own because they can differ, as in the "mode" row, where the tool tip ends
// with a line break and the status tip does not.
void TestMainForm::actionTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("statusTip");
    QTest::addColumn<QString>("keys");

    QTest::newRow("new") << "FileNew1"
                         << "Новый"
                         << "New"
                         << "Create a new file"
                         << "Ctrl+N";
    QTest::newRow("open") << "FileOpen1"
                          << "Открыть"
                          << "Open"
                          << "Open a file"
                          << "Ctrl+O";
    QTest::newRow("save") << "FileSave1"
                          << "Сохранить"
                          << "Save"
                          << "Save current file"
                          << "Ctrl+S";
    QTest::newRow("close") << "FileClose1"
                           << "Закрыть"
                           << "Close"
                           << "Close current file"
                           << "";
    QTest::newRow("copy table") << "CopyAction"
                                << "Копировать таблицу"
                                << "Копировать часть таблицы"
                                << "Копировать часть таблицы"
                                << "Ctrl+C";
    QTest::newRow("mode") << "ChangeModeAction"
                          << "Редактир (F4)"
                          << "Режим редактирования - копирования (F4)\n"
                          << "Режим редактирования - копирования (F4)"
                          << "F4";
    // The caption starts with a Latin "C" followed by Cyrillic letters. Retyped with a Cyrillic
    // "С" it looks the same and no longer compares equal, here and in the menu list of
    // captionMenusAndToolbars().
    QTest::newRow("btb, Latin C") << "FileSaveBTBAction"
                                  << "Cохранить в формате ЭЖ"
                                  << "Сохранить сигналы в файл ЭЖ"
                                  << "Сохранить сигналы в файл ЭЖ"
                                  << "";
    // The caption is the same as the object name; the readable text is in the tips.
    QTest::newRow("add board") << "AddPlatAction"
                               << "AddPlatAction"
                               << "Изменить список входных и выходных плат"
                               << "Изменить список входных и выходных плат"
                               << "";
}

// Only the name is fetched by hand; QTEST() looks up the expected value by the column it is given.
// toString() without a format gives the portable key text, so "Ctrl+N" holds on every platform.
void TestMainForm::actionTexts()
{
    QFETCH(QString, name);
    auto window = makeWindow();
    auto *action = window->findChild<QAction *>(name);
    QVERIFY(action);
    QTEST(action->text(), "caption");
    QTEST(action->toolTip(), "toolTip");
    QTEST(action->statusTip(), "statusTip");
    QTEST(action->shortcut().toString(), "keys");
}

// Copy, cut and paste exist in two forms, each with its own key, and a key has to trigger its own
// form and leave the other alone. The pairing is not uniform: Ctrl+C belongs to the block copy,
// whereas Ctrl+X and Ctrl+V belong to the plain cut and paste.
void TestMainForm::copyCutPasteKeysEachReachOneAction()
{
    auto window = makeWindow();
    window->documentManager()->newDocument(); // a child window enables the table commands
    window->activateWindow();
    // Qt matches shortcuts in the active window, so keys sent earlier might reach no action.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // Away from the document's text boxes, which take these keys themselves.
    window->documentManager()->mdiArea()->setFocus();
    const MainActions &a = window->actions();
    // "one" is the action the key has to trigger, "other" its counterpart that has to stay silent.
    const struct
    {
        QKeySequence key;
        QAction *one;
        QAction *other;
    } cases[] = {
        { QKeySequence(Qt::CTRL | Qt::Key_C), a.copyBlockAction, a.copyAction },
        { QKeySequence(Qt::CTRL | Qt::Key_Insert), a.copyAction, a.copyBlockAction },
        { QKeySequence(Qt::CTRL | Qt::Key_X), a.cutAction, a.cutBlockAction },
        { QKeySequence(Qt::SHIFT | Qt::Key_Delete), a.cutBlockAction, a.cutAction },
        { QKeySequence(Qt::CTRL | Qt::Key_V), a.pasteAction, a.pasteBlockAction },
        { QKeySequence(Qt::SHIFT | Qt::Key_Insert), a.pasteBlockAction, a.pasteAction },
    };
    for (const auto &c : cases) {
        QSignalSpy one(c.one, &QAction::triggered);
        QSignalSpy other(c.other, &QAction::triggered);
        QTest::keySequence(window.get(), c.key);
        // When two enabled actions claim the same key, Qt reports it as ambiguous and emits
        // triggered() for neither, which gives a sum of 0 here. A sum of 1 together with
        // one.count() of 1 leaves 0 for the other action.
        QCOMPARE(one.count() + other.count(), 1);
        QCOMPARE(one.count(), 1);
    }
}

// The cell editor is a QLineEdit, which by itself claims Ctrl+C and Ctrl+V before window shortcuts
// see them. The test opens one, sends it both keys and expects the window's actions to be
// triggered instead.
void TestMainForm::tableKeysWinOverTheCellEditor()
{
    const QString file = path(QStringLiteral("di8.st"));
    m_dir->writeLines(file, kDocument);
    auto window = makeWindow();
    DocumentWindow *document = viewOf(window->documentManager()->openDocument(file));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTableView *grid = document->grid(0);
    QVERIFY(grid);
    grid->setFocus();
    // Opens the editor in row 0, column 1 directly, without depending on the key or click that
    // would start editing.
    grid->edit(grid->model()->index(0, 1));
    QLineEdit *editor = document->inPlaceEditor();
    QVERIFY(editor);
    editor->setFocus();

    QSignalSpy copy(window->actions().copyBlockAction, &QAction::triggered);
    QSignalSpy paste(window->actions().pasteAction, &QAction::triggered);
    QTest::keySequence(editor, QKeySequence(Qt::CTRL | Qt::Key_C));
    QTest::keySequence(editor, QKeySequence(Qt::CTRL | Qt::Key_V));
    QCOMPARE(copy.count(), 1);
    QCOMPARE(paste.count(), 1);

    // Other text boxes keep their own copy and paste.
    window->textBuffer()->setFocus();
    QTest::keySequence(window->textBuffer(), QKeySequence(Qt::CTRL | Qt::Key_C));
    // Still 1 from the cell editor: the same key sent to the text buffer was not counted again.
    QCOMPARE(copy.count(), 1);
}

// Two separate conditions are followed: document commands go on and off with an active document
// window, and export commands with setExportIdle().
void TestMainForm::enablingFollowsActiveWindowAndExport()
{
    auto window = makeWindow();
    const MainActions &a = window->actions();
    QVERIFY(!a.saveDocumentAction->isEnabled());
    QVERIFY(!a.copyBlockAction->isEnabled());
    QVERIFY(!a.changeModeAction->isEnabled());
    // Saving the project does not depend on a document window, so it is enabled from the start.
    QVERIFY(a.saveProjectAction->isEnabled());

    window->documentManager()->newDocument();
    QVERIFY(a.saveDocumentAction->isEnabled());
    QVERIFY(a.closeDocumentAction->isEnabled());
    QVERIFY(a.copyBlockAction->isEnabled());
    QVERIFY(a.changeModeAction->isEnabled());

    // A new document counts as modified, so closing its window asks a question. "No" lets it go
    // unsaved; the answer has to be queued before the close.
    m_dialogs->answers.enqueue(QMessageBox::No);
    window->documentManager()->mdiArea()->closeAllSubWindows();
    settle();
    QVERIFY(!a.saveDocumentAction->isEnabled());
    QVERIFY(!a.pasteBlockAction->isEnabled());

    // No document is open at this point, yet the export command is enabled: it follows the idle
    // flag and not the active window.
    QVERIFY(a.byName("ActionExportToWord")->isEnabled());
    window->setExportIdle(false);
    QVERIFY(!a.byName("ActionExportToWord")->isEnabled());
    window->setExportIdle(true);
    QVERIFY(a.byName("ActionExportToWord")->isEnabled());
}

// Follows the whole sequence for a new document: file name, base address and board. No file name
// is queued for the first two documents, so their save dialogs are cancelled, which still leaves a
// document with a NONAME title.
void TestMainForm::newDocumentAsksNameAddressAndBoard()
{
    auto window = makeWindow();
    // Both values are traced to the document below: 0x300 becomes its base address, and index 1 is
    // the second board of the library, DO8.
    m_address = 0x300;
    m_pickIndex = 1;
    window->documentManager()->newDocument();

    QCOMPARE(m_dialogs->fileDialogTitles, QStringList({ "Сохранение файла сигналов" }));
    QCOMPARE(window->documentManager()->documents().size(), 1);
    DocumentWindow *document = viewOf(window->documentManager()->documents().first());
    QCOMPARE(document->title(), QStringLiteral("NONAME1.st"));
    QCOMPARE(m_pickerShown, 1);
    QCOMPARE(window->documentManager()->boardPicker()->nameBox()->count(), 2);
    QCOMPARE(document->boardName(), QStringLiteral("DO8"));
    QCOMPARE(document->table()->baseAddress(), 0x300);
    QVERIFY(document->tableDocument()->isModified());

    // The picker preselects the first board again, whatever was chosen before.
    window->documentManager()->newDocument();
    // One entry for each time the picker came up. The second is 0 although the handler had chosen
    // index 1 before.
    QCOMPARE(m_pickerIndexOnShow, QList<int>({ 0, 0 }));

    // Cancelling the picker (Esc, or closing it) cancels the new document:
    // no window, no save dialog, no file.
    m_pickIndex = -1;
    // This name has to stay unused. The picker comes up for the third time, but the file dialogs
    // stay at 2, which shows that the board is asked for before the file name.
    m_dialogs->fileNames.enqueue(path(QStringLiteral("never.st")));
    window->documentManager()->newDocument();
    QCOMPARE(m_pickerShown, 3);
    QCOMPARE(window->documentManager()->documents().size(), 2);
    QCOMPARE(m_dialogs->fileDialogTitles.size(), 2);
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("never.st"))));
}

// The number in a new name is the count of open documents plus one, not a running counter.
void TestMainForm::newDocumentNamesFollowOpenWindowCount()
{
    auto window = makeWindow();
    for (int i = 0; i < 3; ++i)
        window->documentManager()->newDocument();
    QStringList names;
    for (DocumentWindow *document : viewsOf(window->documentManager()->documents()))
        names << document->title();
    QCOMPARE(names, QStringList({ "NONAME1.st", "NONAME2.st", "NONAME3.st" }));

    // With one of three closed the count is two again, so a name repeats.
    m_dialogs->answers.enqueue(QMessageBox::No);
    // Closes NONAME1 and leaves NONAME2 and NONAME3 open. The next number is 2 + 1 = 3, so two
    // windows now bear the name NONAME3.st.
    window->documentManager()->subWindowOf(window->documentManager()->documents().first())->close();
    settle();
    QCOMPARE(window->documentManager()->documents().size(), 2);
    window->documentManager()->newDocument();
    QCOMPARE(viewOf(window->documentManager()->documents().last())->title(), QStringLiteral("NONAME3.st"));
}

void TestMainForm::windowMenuListsTheOpenWindows()
{
    auto window = makeWindow();
    QMenu *menu = menuNamed(*window, "Окно");
    // Taken before a document exists, so it holds the fixed commands alone and serves as the
    // measure for where the window list begins.
    const QStringList commands = titles(menu->actions());
    window->documentManager()->newDocument();
    window->documentManager()->newDocument();
    const QList<DocumentWindow *> documents = viewsOf(window->documentManager()->documents());
    // Listed afresh each time the menu opens, never twice.
    for (int shown = 0; shown < 2; ++shown) {
        // Emitted by hand: the list is built on this signal, and opening the menu for real would
        // need a popup on the screen.
        emit menu->aboutToShow();
        // The extra 1 skips the separator, which titles() does not count. With the five fixed
        // commands the window entries start at index 6.
        const QList<QAction *> items = menu->actions().mid(commands.size() + 1);
        QCOMPARE(titles(menu->actions()).mid(0, commands.size()), commands);
        QCOMPARE(items.size(), 2);
        // Only the start is compared, which leaves open what the entry shows after the name, such
        // as a mark for unsaved changes.
        QVERIFY2(items.at(0)->text().startsWith("&1 NONAME1.st"), qPrintable(items.at(0)->text()));
        QVERIFY2(items.at(1)->text().startsWith("&2 NONAME2.st"), qPrintable(items.at(1)->text()));
        // The active window is checked.
        QVERIFY(!items.at(0)->isChecked());
        QVERIFY(items.at(1)->isChecked());
    }
    // Choosing an item brings its window to the front.
    menu->actions().at(commands.size() + 1)->trigger();
    // The second document was active until now, so this result can only come from the triggered
    // entry.
    QCOMPARE(viewOf(window->documentManager()->activeDocument()), documents.first());
}

// Tells two cases apart: with no library name nothing is loaded and boardLibrary() is null,
// whereas a library of no boards is loaded but has nothing to offer. In neither case does the
// picker come up or a message appear.
void TestMainForm::newDocumentWithoutLibraryHasNoBoard()
{
    auto window = makeWindow(false);
    window->documentManager()->newDocument();
    QCOMPARE(m_pickerShown, 0);
    QVERIFY(!window->documentManager()->boardLibrary());
    QVERIFY(!viewOf(window->documentManager()->documents().first())->table()->hasBoard());

    // A library of no boards is loaded all the same and offers nothing to pick.
    m_dir->writeLines(QStringLiteral("empty.pl"), { QStringLiteral("0") });
    // The settings are looked at again when a document is created, so a name set while the window
    // is open takes effect without a reload.
    window->settings().boardLibraryFileName = path(QStringLiteral("empty.pl"));
    window->documentManager()->newDocument();
    QVERIFY(window->documentManager()->boardLibrary());
    QCOMPARE(window->documentManager()->boardLibrary()->boardCount(), 0);
    QCOMPARE(m_pickerShown, 0);
    QVERIFY(m_dialogs->messages.isEmpty());
}

// With a file name queued the new document is written at once, and its title becomes the full path
// instead of NONAME1.st.
void TestMainForm::newDocumentSavedUnderChosenName()
{
    auto window = makeWindow();
    const QString file = path(QStringLiteral("new.st"));
    m_dialogs->fileNames.enqueue(file);
    window->documentManager()->newDocument();
    DocumentWindow *document = viewOf(window->documentManager()->documents().first());
    QCOMPARE(document->title(), file);
    QCOMPARE(document->fileName(), file);
    QVERIFY(QFileInfo::exists(file));
    // Address and board came after the write: the document is left modified.
    QVERIFY(document->tableDocument()->isModified());
}

// Uses the picker on its own, without a window or the modal handler. The name box can be typed
// into, so the OK button has to follow the text as well as the list.
void TestMainForm::pickerRefusesUnknownNames()
{
    BoardPickerDialog picker;
    picker.setBoardNames({ "DI8", "DO8" });
    picker.show();
    QCOMPARE(picker.nameBox()->currentIndex(), 0);
    QVERIFY(picker.okButton()->isEnabled());
    // The comparison heeds case: "di8" differs from "DI8" and is refused.
    picker.nameBox()->setEditText(QStringLiteral("di8"));
    QVERIFY(!picker.okButton()->isEnabled());
    // A disabled button ignores the click, so the picker has to be visible still.
    picker.okButton()->click();
    QVERIFY(picker.isVisible());
    picker.nameBox()->setEditText(QStringLiteral("DO8"));
    QVERIFY(picker.okButton()->isEnabled());
    picker.okButton()->click();
    QCOMPARE(picker.result(), int(QDialog::Accepted));
    QCOMPARE(picker.chosenName(), QStringLiteral("DO8"));
}

// Opening loads the board library on the way, because the document names its board and that has to
// be looked up. The document is unmodified afterwards and goes into the recent list under its full
// path.
void TestMainForm::openReadsExistingDocuments()
{
    const QString file = path(QStringLiteral("di8.st"));
    m_dir->writeLines(file, kDocument);
    auto window = makeWindow();
    QVERIFY(!window->documentManager()->boardLibrary());
    m_dialogs->fileNames.enqueue(file);
    window->documentManager()->openDocumentFromDialog();

    QCOMPARE(m_dialogs->fileDialogTitles, QStringList({ "Открыть" }));
    QVERIFY(window->documentManager()->boardLibrary()); // loaded on first need
    QCOMPARE(window->documentManager()->documents().size(), 1);
    DocumentWindow *document = viewOf(window->documentManager()->documents().first());
    QCOMPARE(document->title(), file);
    QCOMPARE(document->table()->pin(0, 0).signal, QStringLiteral("KN1"));
    // 768 is 0x300.
    QCOMPARE(document->table()->baseAddress(), 768);
    QVERIFY(!document->tableDocument()->isModified());
    QCOMPARE(window->settings().recentDocuments.items(), QStringList({ file }));
    QVERIFY(m_dialogs->messages.isEmpty());
}

void TestMainForm::openReportsUnknownBoardAndClosesWindow()
{
    const QString file = path(QStringLiteral("other.st"));
    QStringList lines = kDocument;
    // Puts a name that the library does not have where the document names its board. The rest of
    // the document stays well formed, so the board is the one reason for refusal.
    lines[0] = QStringLiteral("AI4");
    m_dir->writeLines(file, lines);
    auto window = makeWindow();
    // No document comes back, and the window opened for it is closed again. This differs from a
    // file with a reading error, which keeps its window.
    QCOMPARE(viewOf(window->documentManager()->openDocument(file)), nullptr);
    settle();
    QCOMPARE(m_dialogs->messages, QStringList({ "Не найдена плата с именем AI4\nФайл: " + file }));
    QVERIFY(window->documentManager()->documents().isEmpty());
}

void TestMainForm::openKeepsUnreadableDocumentWithoutPages()
{
    const QString file = path(QStringLiteral("broken.st"));
    QStringList lines = kDocument;
    // Index 4 is the fifth line of the file, which is why the message has to start with the file
    // name and ":5:".
    lines[4] = QStringLiteral("3OO"); // base address with letters O
    m_dir->writeLines(file, lines);
    auto window = makeWindow();
    DocumentWindow *document = viewOf(window->documentManager()->openDocument(file));
    QVERIFY(document);
    QCOMPARE(m_dialogs->messages.size(), 1);
    QVERIFY2(m_dialogs->messages.first().startsWith(file + QStringLiteral(":5:")),
             qPrintable(m_dialogs->messages.first()));
    QCOMPARE(window->documentManager()->documents().size(), 1);
    QCOMPARE(document->title(), file);
    // Nothing read before the faulty line is shown: the window keeps the file's name but has no
    // connectors.
    QCOMPARE(document->table()->connectorCount(), 0);
}

// A file with a NONAME name does exist and holds a good document, and the current folder is moved
// so that the bare name would find it. It has to be left unread all the same, since such a name
// stands for a document not yet saved.
void TestMainForm::unnamedFileIsNotRead()
{
    m_dir->writeLines(QStringLiteral("NONAME1.st"), kDocument);
    const QString saved = QDir::currentPath();
    QDir::setCurrent(m_dir->folder());
    auto window = makeWindow();
    DocumentWindow *document = viewOf(window->documentManager()->openDocument(QStringLiteral("NONAME1.st")));
    // Moved back before the checks, so that a failed one does not leave the later tests in a
    // folder about to be removed.
    QDir::setCurrent(saved);
    QVERIFY(document);
    QVERIFY(!document->table()->hasBoard());
    QVERIFY(window->settings().recentDocuments.isEmpty());
}

// Asking twice for the same file has to give the same view and not a second window on it, which
// the unchanged count of 1 confirms.
void TestMainForm::documentForFileFindsOpenOrOpens()
{
    const QString file = path(QStringLiteral("di8.st"));
    m_dir->writeLines(file, kDocument);
    m_dir->writeLines(QStringLiteral("di8.txt"), kDocument);
    auto window = makeWindow();
    DocumentWindow *first = viewOf(window->documentManager()->documentForFile(file));
    QVERIFY(first);
    QCOMPARE(window->documentManager()->documents().size(), 1);
    QCOMPARE(viewOf(window->documentManager()->documentForFile(file)), first);
    QCOMPARE(window->documentManager()->documents().size(), 1);
    // Exact names only, and only files that exist and are named ".st". On
    // Windows another case names the same file, which is open already.
#ifdef Q_OS_WIN
    QCOMPARE(viewOf(window->documentManager()->documentForFile(path(QStringLiteral("DI8.st")))), first);
#else
    QCOMPARE(viewOf(window->documentManager()->documentForFile(path(QStringLiteral("DI8.st")))), nullptr);
#endif
    // This file exists and its contents are valid; it is turned down for its extension alone.
    QCOMPARE(viewOf(window->documentManager()->documentForFile(path(QStringLiteral("di8.txt")))), nullptr);
    QCOMPARE(window->documentManager()->documents().size(), 1);
}

void TestMainForm::saveOfUnnamedAsksAndFailedWriteKeepsModified()
{
    auto window = makeWindow();
    window->documentManager()->newDocument();
    DocumentWindow *document = viewOf(window->documentManager()->documents().first());
    // The folder does not exist, so opening the file for writing fails whatever rights the user
    // has.
    const QString unwritable = path(QStringLiteral("no-such-folder/x.st"));
    m_dialogs->fileNames.enqueue(unwritable);
    window->documentManager()->saveActiveDocument();
    // Two file dialogs by now: one when the document was created and one for this save.
    QCOMPARE(m_dialogs->fileDialogTitles.size(), 2);
    QCOMPARE(m_dialogs->messages.size(), 1);
    QVERIFY(m_dialogs->messages.first().contains(unwritable));
    QVERIFY(document->tableDocument()->isModified());
    // A name whose write failed is not taken over. The document stays unnamed, so the next save
    // has to ask again.
    QCOMPARE(document->title(), QStringLiteral("NONAME1.st"));

    const QString file = path(QStringLiteral("saved.st"));
    m_dialogs->fileNames.enqueue(file);
    window->documentManager()->saveActiveDocument();
    QVERIFY(!document->tableDocument()->isModified());
    QCOMPARE(document->title(), file);
    // Named now: the next save writes without asking.
    document->table()->setBaseAddress(5);
    window->documentManager()->saveActiveDocument();
    // Still 3, for the creation, the failed save and the good one: the last save opened no dialog.
    QCOMPARE(m_dialogs->fileDialogTitles.size(), 3);
    QVERIFY(!document->tableDocument()->isModified());
}

// Closing an unnamed document through the command leads to the save dialog directly. Cancelling
// that dialog cancels the close, and giving a name writes the file and then closes the window.
void TestMainForm::closeCancelledKeepsDocument()
{
    auto window = makeWindow();
    window->documentManager()->newDocument();
    window->documentManager()->closeActiveDocument(); // the save dialog is cancelled
    settle();
    QCOMPARE(window->documentManager()->documents().size(), 1);
    QVERIFY(window->documentManager()->documents().first()->isModified());

    m_dialogs->fileNames.enqueue(path(QStringLiteral("closed.st")));
    window->documentManager()->closeActiveDocument();
    settle();
    QVERIFY(window->documentManager()->documents().isEmpty());
    QVERIFY(QFileInfo::exists(path(QStringLiteral("closed.st"))));
    // The "Сохранить?" question was not asked in either attempt, unlike on closing the main
    // window, where an unnamed modified document does bring it up.
    QVERIFY(m_dialogs->questions.isEmpty());
}

// At exit with several modified tables each " Сохранить?" is asked with
// its document in front and its file name in the title.
void TestMainForm::closeQuestionsNameTheirDocument()
{
    for (const char *name : { "a.st", "b.st" })
        m_dir->writeLines(path(name), kDocument);
    auto window = makeWindow();
    DocumentManager *documents = window->documentManager();
    DocumentWindow *a = viewOf(documents->openDocument(path("a.st")));
    DocumentWindow *b = viewOf(documents->openDocument(path("b.st")));
    QVERIFY(a && b);
    // Marks the document as modified without having to edit a cell.
    a->tableDocument()->markReplaced();
    b->tableDocument()->markReplaced();
    // Starts from the harder state, with the second document minimized and the first in front, so
    // that the second question has to restore and raise its window itself.
    documents->subWindowOf(b->tableDocument())->showMinimized();
    documents->showDocument(a->tableDocument());
    QStringList inFront;
    // Runs while a question is being asked, and records which document is active at that moment.
    // It refers to local variables and is therefore taken away again before the function ends.
    m_dialogs->onQuestion = [&] { inFront << viewOf(documents->activeDocument())->title(); };

    // "No" to a.st moves on to b.st, and "Cancel" there stops the close of the main window. With
    // the two answers the other way round, the second question would not be reached.
    m_dialogs->answers << QMessageBox::No << QMessageBox::Cancel;
    QVERIFY(!window->close());
    QCOMPARE(m_dialogs->questions, QStringList({ " Сохранить?", " Сохранить?" }));
    QCOMPARE(m_dialogs->questionTitles, QStringList({ "a.st", "b.st" }));
    // The question titles hold bare file names, while the document titles hold full paths.
    QCOMPARE(inFront, QStringList({ path("a.st"), path("b.st") }));
    QVERIFY(!documents->subWindowOf(b->tableDocument())->isMinimized());
    m_dialogs->onQuestion = nullptr;
    closeWithoutSaving(window);
}

// "Изменить список входных и выходных плат" shows the project window with
// the focus in its list of board types, from which boards are dragged into
// the project.
void TestMainForm::boardListButtonShowsTheLibraryBoards()
{
    auto window = makeWindow();
    auto *action = window->findChild<QAction *>(QStringLiteral("AddPlatAction"));
    QVERIFY(action);
    QVERIFY(action->isEnabled());
    action->trigger();
    ProjectWindow *project = window->projectController()->window();
    QVERIFY(project->isVisible());
    // makeWindow() has only set the library's name, so it is this command that gets the library
    // loaded and fills the list.
    QCOMPARE(project->boardList()->count(), 2);
    // focusWidget() tells which child has the focus within the project window and does not need
    // that window to be the active one, as hasFocus() would.
    QCOMPARE(project->focusWidget(), project->boardList());
    QCOMPARE(project->boardList()->currentRow(), 0);
}

// The title shows the document's name, with "*" while it has unsaved
// changes.
void TestMainForm::titleMarksUnsavedChanges()
{
    // Qt keeps the "[*]" placeholder in windowTitle() and replaces it only when drawing. The
    // lambda does the same replacement: "a.st[*]" gives "a.st*" for a modified window and "a.st"
    // for an unmodified one.
    const auto shown = [](const QWidget *widget) {
        QString title = widget->windowTitle();
        return title.replace(QStringLiteral("[*]"), widget->isWindowModified() ? QStringLiteral("*") : QString());
    };
    const QString file = path(QStringLiteral("a.st"));
    m_dir->writeLines(file, kDocument);
    auto window = makeWindow();
    DocumentWindow *document = viewOf(window->documentManager()->openDocument(file));
    QVERIFY(document);
    QMdiSubWindow *frame = window->documentManager()->subWindowOf(document->tableDocument());
    QCOMPARE(shown(frame), file);
    document->tableDocument()->markReplaced();
    QCOMPARE(shown(frame), file + "*");
    // The document's own title stays free of the mark, which belongs to the frame.
    QCOMPARE(document->title(), file);
    QVERIFY(window->documentManager()->writeDocument(document->tableDocument(), QString()));
    QCOMPARE(shown(frame), file);

    // A new document is unsaved from the start.
    window->documentManager()->newDocument();
    DocumentWindow *fresh = viewOf(window->documentManager()->activeDocument());
    // The number comes from the count of open windows, named ones included: a.st is open, so the
    // first new document is already NONAME2.
    QCOMPARE(shown(window->documentManager()->subWindowOf(fresh->tableDocument())), QStringLiteral("NONAME2.st*"));
    closeWithoutSaving(window);
}

// A table of 30 pins opens showing all of them where the document area has
// the room, and within the area where it has not.
void TestMainForm::tableOpensShowingItsRows()
{
    QStringList pins;
    // Eight pins to a group, numbered from 0: pin 0 gives "0~0", pin 8 gives "1~0" and the last,
    // pin 29, gives "3~5".
    for (int pin = 0; pin < 30; ++pin)
        pins << QStringLiteral("%1~%2").arg(pin / 8).arg(pin % 8);
    // Replaces the library that init() wrote. This has to happen before the first document is
    // created, because the library is read then.
    m_dir->writeLines(
            QStringLiteral("boards.pl"),
            { "1", "DI30", "30;0", "0;0", "1", "30 X1", "input", pins.join(QLatin1Char(';')) + QLatin1Char(';') });
    auto window = makeWindow();
    window->resize(900, 1100);
    settle();
    QMdiArea *area = window->documentManager()->mdiArea();
    // The tall window comes first and the low one second; a new document is created in each, since
    // the size is worked out when a document opens.
    for (const bool roomy : { true, false }) {
        if (!roomy)
            window->resize(900, 500);
        // The document area has to have its final size before the document is created, or the
        // frame would be fitted to the old one.
        settle();
        window->documentManager()->newDocument();
        DocumentWindow *document = viewOf(window->documentManager()->activeDocument());
        QMdiSubWindow *frame = window->documentManager()->subWindowOf(document->tableDocument());
        settle();
        QVERIFY(area->viewport()->rect().contains(frame->geometry()));
        QScrollArea *page = nullptr;
        // Climbs from the grid through its parents to the nearest QScrollArea. The grid itself
        // does not match, because a QTableView is a QAbstractScrollArea but not a QScrollArea.
        for (QWidget *parent = document->grid(0); parent && !page; parent = parent->parentWidget())
            page = qobject_cast<QScrollArea *>(parent);
        QVERIFY(page);
        // A scroll bar maximum of 0 means that the page fits without scrolling. In the low window
        // the table cannot fit, so the frame has to take the full height of the area and no more.
        if (roomy)
            QCOMPARE(page->verticalScrollBar()->maximum(), 0);
        else
            QCOMPARE(frame->height(), area->viewport()->height());
    }
    closeWithoutSaving(window);
}

// The mode belongs to the window and not to a single document: switching reaches the open
// documents, and one created later starts in the current mode.
void TestMainForm::modeSwitchesAllDocumentsAndNewOnesFollow()
{
    auto window = makeWindow();
    for (int i = 0; i < 3; ++i)
        window->documentManager()->newDocument();
    window->actions().changeModeAction->trigger();
    for (DocumentWindow *document : viewsOf(window->documentManager()->documents()))
        QVERIFY(document->selectMode());
    // Image 27 goes with the select mode switched on, 26 with it switched off.
    QCOMPARE(window->modeImage(), 27);

    window->documentManager()->newDocument();
    QVERIFY(viewOf(window->documentManager()->documents().last())->selectMode());

    window->documentManager()->toggleMode();
    QCOMPARE(window->modeImage(), 26);
    for (DocumentWindow *document : viewsOf(window->documentManager()->documents()))
        QVERIFY(!document->selectMode());
}

// The list holds seven names, newest first and without repeats. Adding 1 to 9 leaves 9 down to 3;
// adding 5 again moves it to the front, which gives 5, 9, 8, 7, 6, 4, 3. The files need not exist.
void TestMainForm::recentDocumentRules()
{
    auto window = makeWindow();
    // With nothing in the list the submenu cannot be opened.
    QVERIFY(!window->recentDocumentsMenu()->menuAction()->isEnabled());
    for (int i = 1; i <= 9; ++i)
        window->addRecentDocument(QStringLiteral("/d/%1.st").arg(i));
    window->addRecentDocument(QStringLiteral("/d/5.st"));
    const QStringList expected = { "/d/5.st", "/d/9.st", "/d/8.st", "/d/7.st", "/d/6.st", "/d/4.st", "/d/3.st" };
    QCOMPARE(window->settings().recentDocuments.items(), expected);
    QCOMPARE(titles(window->recentDocumentsMenu()->actions()), expected);
    QVERIFY(window->recentDocumentsMenu()->menuAction()->isEnabled());
}

void TestMainForm::recentEntryOfMissingFileOpensEmptyWindow()
{
    const QString missing = path(QStringLiteral("gone.st"));
    auto window = makeWindow();
    window->addRecentDocument(missing);
    window->addRecentDocument(QStringLiteral("/d/other.st"));
    const QStringList before = window->settings().recentDocuments.items();
    // The newest entry is at index 0, so the missing file, which was added first, is at index 1.
    window->recentDocumentsMenu()->actions().at(1)->trigger();
    QCOMPARE(window->documentManager()->documents().size(), 1);
    QCOMPARE(viewOf(window->documentManager()->documents().first())->title(), missing);
    QVERIFY(!viewOf(window->documentManager()->documents().first())->table()->hasBoard());
    // Choosing an entry whose file is gone leaves the list as it was: the name is neither moved to
    // the front nor removed.
    QCOMPARE(window->settings().recentDocuments.items(), before);
    QVERIFY(m_dialogs->messages.isEmpty());
}

// Ten projects are kept, against seven documents. Of twelve added, 12 down to 3 remain, so the
// entry at index 2 is 10.
void TestMainForm::recentProjectsCapacityAndChoice()
{
    auto window = makeWindow();
    QVERIFY(!window->recentProjectsMenu()->menuAction()->isEnabled());
    for (int i = 1; i <= 12; ++i)
        window->addRecentProject(QStringLiteral("/p/%1.prk").arg(i));
    QCOMPARE(window->settings().recentProjects.items().size(), 10);
    QCOMPARE(window->settings().recentProjects.items().first(), QStringLiteral("/p/12.prk"));
    QSignalSpy chosen(window.get(), &MainForm::recentProjectChosen);
    window->recentProjectsMenu()->actions().at(2)->trigger();
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().toString(), QStringLiteral("/p/10.prk"));
    // The menu only announces the choice through the signal. The order of the list does not change
    // by it, so 12 is still first.
    QCOMPARE(window->settings().recentProjects.items().first(), QStringLiteral("/p/12.prk"));
}

void TestMainForm::malformedLibraryKeepsPrevious()
{
    auto window = makeWindow();
    QSignalSpy changed(window->documentManager(), &DocumentManager::boardLibraryChanged);
    // A good library first, so that there is something to keep when the faulty one is turned down.
    QVERIFY(window->documentManager()->loadBoardLibrary());
    QCOMPARE(changed.count(), 1);

    QStringList broken = kLibrary;
    // Index 9 is the tenth line of the file, hence the ":10:" expected in the message. The "x"
    // stands where a number is read.
    broken[9] = QStringLiteral("0;x");
    m_dir->writeLines(QStringLiteral("boards.pl"), broken);
    // Confirms the dialog without changing a field; confirming alone is enough to have the library
    // read again.
    m_aboutAnswer = [](SettingsDialog *box) {
        box->confirmChoice();
        return box->result();
    };
    window->actions().settingsAction->trigger();

    QCOMPARE(m_dialogs->messages.size(), 1);
    const QString prefix = path(QStringLiteral("boards.pl")) + QStringLiteral(":10:");
    QVERIFY2(m_dialogs->messages.first().startsWith(prefix), qPrintable(m_dialogs->messages.first()));
    // Still 1 from the first load: a failed load does not announce a change, so listeners keep
    // what they built from the old library.
    QCOMPARE(changed.count(), 1);
    QVERIFY(window->documentManager()->boardLibrary());
    QCOMPARE(window->documentManager()->boardLibrary()->boardNames(), QStringList({ "DI8", "DO8" }));
    QCOMPARE(window->documentManager()->boardPicker()->nameBox()->count(), 2);

    // A library name that names no file: silently nothing, the old one stays.
    window->settings().boardLibraryFileName = path(QStringLiteral("missing.pl"));
    QVERIFY(!window->documentManager()->loadBoardLibrary());
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(window->documentManager()->boardLibrary()->boardCount(), 2);
}

// Goes through the dialog four times: two cancelled rounds, which have to leave the settings
// untouched, and two confirmed ones, which store the fields and load the library.
void TestMainForm::settingsDialogShowsStoredValuesAndReloads()
{
    auto window = makeWindow(false);
    QStringList shown;
    m_aboutAnswer = [&shown](SettingsDialog *box) {
        shown = QStringList({ box->FEdit1()->fileName(), box->FEdit2()->fileName(), box->FEdit3()->fileName(),
                              box->FEdit4()->fileName() });
        box->FEdit1()->setFileName(QStringLiteral("edited.pl"));
        box->reject();
        return box->result();
    };
    window->actions().settingsAction->trigger();
    // With nothing stored, three fields are empty and the fourth shows "0".
    QCOMPARE(shown, QStringList({ "", "", "", "0" }));

    // Cancelled edits are not shown again.
    window->actions().settingsAction->trigger();
    // The previous round had typed "edited.pl" before it was cancelled. An empty field shows that
    // the dialog is filled from the settings again each time it is opened.
    QCOMPARE(shown.first(), QString());
    QVERIFY(window->settings().boardLibraryFileName.isEmpty());

    // OK stores all four and reloads the library, also when unchanged.
    const QString library = path(QStringLiteral("boards.pl"));
    m_aboutAnswer = [library](SettingsDialog *box) {
        box->FEdit1()->setFileName(library);
        box->FEdit2()->setFileName(QStringLiteral("bosh.txt"));
        box->FEdit3()->setFileName(QStringLiteral("tokar.txt"));
        box->FEdit4()->setFileName(QStringLiteral("sys.txt"));
        box->confirmChoice();
        return box->result();
    };
    QSignalSpy changed(window->documentManager(), &DocumentManager::boardLibraryChanged);
    window->actions().settingsAction->trigger();
    window->actions().settingsAction->trigger();
    // The second confirmation changed nothing and still counts: the library is loaded again even
    // if its name is the same, which lets a user pick up an edited file.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(window->settings().boardLibraryFileName, library);
    QCOMPARE(window->settings().boschPanelFileName, QStringLiteral("bosh.txt"));
    QCOMPARE(window->settings().lathePanelFileName, QStringLiteral("tokar.txt"));
    QCOMPARE(window->settings().sysFileName, QStringLiteral("sys.txt"));
}

// A missing library chosen in the dialog is reported, whereas DocumentManager::loadBoardLibrary()
// called on its own passes over it in silence, as malformedLibraryKeepsPrevious() checks.
void TestMainForm::settingsDialogPointsOutAMissingLibrary()
{
    auto window = makeWindow(false);
    const QString missing = path(QStringLiteral("nowhere.pl"));
    m_aboutAnswer = [missing](SettingsDialog *box) {
        box->FEdit1()->setFileName(missing);
        box->confirmChoice();
        return box->result();
    };
    window->actions().settingsAction->trigger();
    // Stored all the same, and the user is told.
    QCOMPARE(window->settings().boardLibraryFileName, missing);
    QCOMPARE(m_dialogs->messages.size(), 1);
    QVERIFY2(m_dialogs->messages.first().contains(missing), qPrintable(m_dialogs->messages.first()));
}

// Three stages: a window stores its settings on closing, the INI file is read raw to pin down its
// format, and a second window reads it back. The raw stage matters because a change made to both
// writing and reading would otherwise go unnoticed.
void TestMainForm::settingsSurviveRestart()
{
    // Has to name the same file as the folder's settingsFile(), which is where makeWindow() lets
    // the window write.
    const QString ini = path(QStringLiteral("settings.ini"));
    const QString library = path(QStringLiteral("boards.pl"));
    {
        auto window = makeWindow();
        window->settings().boschPanelFileName = QStringLiteral("C:\\пульты\\бош.txt");
        window->settings().sysFileName = QStringLiteral("sys.txt");
        window->addRecentDocument(QStringLiteral("/d/a.st"));
        window->addRecentDocument(QStringLiteral("/d/b.st"));
        window->addRecentProject(QStringLiteral("/p/m.prk"));
        window->setGeometry(40, 50, 700, 500);
        // Closing is what is tested here as the moment of saving; the block then ends so that the
        // window is gone before the file is read.
        QVERIFY(window->close());
    }
    {
        QSettings raw(ini, QSettings::IniFormat);
        raw.beginGroup(QStringLiteral("TMainForm"));
        QCOMPARE(raw.value(QStringLiteral("FormVersion")).toInt(), 1);
        // The library's name is stored scrambled, so its plain text must not be found in the
        // value.
        QVERIFY(!raw.value(QStringLiteral("PlataFileName")).toString().contains(QStringLiteral("boards")));
        // Left, top, right and bottom, not width and height: 40 + 700 = 740 and 50 + 500 = 550.
        QCOMPARE(raw.value(QStringLiteral("NormPos")).toString(), QStringLiteral("40,50,740,550"));
        QCOMPARE(raw.value(QStringLiteral("ShowCmd")).toInt(), 1);
        raw.endGroup();
        // Item_0 is the newest entry; b.st was added after a.st.
        QCOMPARE(raw.value(QStringLiteral("TMainForm.MRU/Item_0")).toString(), QStringLiteral("/d/b.st"));
    }
    // Built without makeWindow(), which would set the library's name itself and hide a failure to
    // read it.
    auto window = std::make_unique<MainForm>(ini);
    QCOMPARE(window->settings().boardLibraryFileName, library);
    QCOMPARE(window->settings().boschPanelFileName, QStringLiteral("C:\\пульты\\бош.txt"));
    QCOMPARE(window->settings().lathePanelFileName, QString());
    QCOMPARE(window->settings().sysFileName, QStringLiteral("sys.txt"));
    QCOMPARE(window->settings().recentDocuments.items(), QStringList({ "/d/b.st", "/d/a.st" }));
    QCOMPARE(window->settings().recentProjects.items(), QStringList({ "/p/m.prk" }));
    QCOMPARE(titles(window->recentDocumentsMenu()->actions()), QStringList({ "/d/b.st", "/d/a.st" }));
    QCOMPARE(window->geometry(), QRect(40, 50, 700, 500));
}

void TestMainForm::settingsDialogReopensWhereItWasLeft()
{
    // Near the screen's corner, so that the dialog fits where it was left
    // whatever its size with the system's fonts (a dialog that would leave
    // the screen is moved back onto it).
    QPoint leftAt;
    {
        auto window = makeWindow(false);
        m_aboutAnswer = [&leftAt](SettingsDialog *box) {
            // The available area leaves out task bars and docks, so the position is one where a
            // window can really be put.
            leftAt = box->screen()->availableGeometry().topLeft() + QPoint(20, 30);
            box->move(leftAt);
            box->reject();
            return box->result();
        };
        window->actions().settingsAction->trigger();
        QVERIFY(window->close());
    }
    {
        QSettings raw(m_dir->settingsFile(), QSettings::IniFormat);
        // The position is stored in the same settings file as the main window's values, in a group
        // of its own.
        QVERIFY(raw.contains(QStringLiteral("TAboutBox/NormPos")));
    }
    // makeWindow() passes the same settings file again, so this window finds what the first one
    // left there.
    auto window = makeWindow(false);
    QPoint shownAt;
    m_aboutAnswer = [&shownAt](SettingsDialog *box) {
        // The handler shows the dialog before it calls this, so the position is the one already
        // restored.
        shownAt = box->pos();
        box->reject();
        return box->result();
    };
    window->actions().settingsAction->trigger();
    QCOMPARE(shownAt, leftAt);
}

// Without a settings file the window keeps its settings in the per-user
// store: on Windows the registry, where "PlataFileName" is scrambled as in
// the INI file. Whatever a person keeps there is put back afterwards.
void TestMainForm::perUserSettingsSurviveRestart()
{
    const auto store = SettingsStore::open(QString());
    // Copied before the clearing below; this map is what the store is filled from again at the
    // end.
    QMap<QString, QVariant> kept;
    for (const QString &key : store->allKeys())
        kept.insert(key, store->value(key));
    // Starts from an empty store, so that the values read later can only come from the window made
    // here.
    store->clear();
    store->sync();

    const QString library = path(QStringLiteral("boards.pl"));
    {
        // Without a file name the window falls back on the per-user store.
        MainForm window;
        window.settings().boardLibraryFileName = library;
        window.settings().sysFileName = QStringLiteral("C:\\сигналы\\sys.txt");
        QVERIFY(window.close());
    }
#ifdef Q_OS_WIN
    // Reads the registry key directly, so that the place where the values lie is checked too, and
    // not just that they come back.
    const auto raw = std::make_unique<QSettings>(
            QStringLiteral("HKEY_CURRENT_USER\\Software\\ezh-signals\\ezh-signals"), QSettings::NativeFormat);
#else
    const auto raw = SettingsStore::open(QString());
#endif
    raw->beginGroup(QStringLiteral("TMainForm"));
    QCOMPARE(raw->value(QStringLiteral("FormVersion")).toInt(), 1);
    // The library's name is stored scrambled and compared in that form, while the name below is
    // stored as plain text.
    QCOMPARE(raw->value(QStringLiteral("PlataFileName")).toString(), AppSettings::scramble(library));
    QCOMPARE(raw->value(QStringLiteral("SysFileName")).toString(), QStringLiteral("C:\\сигналы\\sys.txt"));
    raw->endGroup();
    {
        MainForm window;
        QCOMPARE(window.settings().boardLibraryFileName, library);
        QCOMPARE(window.settings().sysFileName, QStringLiteral("C:\\сигналы\\sys.txt"));
    }

    store->sync();
    // Removes the keys the two windows wrote; without it those that were not there before would
    // stay beside the restored ones.
    store->clear();
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        store->setValue(it.key(), it.value());
    store->sync();
}

// The document's question comes before the check for a running export. Though answered with "No",
// it does not lead to a close: the window stays and so does its document.
void TestMainForm::closeRefusedWhileExportRuns()
{
    auto window = makeWindow();
    window->documentManager()->newDocument();
    window->setExportIdle(false);
    m_dialogs->answers.enqueue(QMessageBox::No);
    QVERIFY(!window->close());
    QCOMPARE(m_dialogs->questions, QStringList({ " Сохранить?" }));
    QVERIFY(window->isVisible());
    QCOMPARE(window->documentManager()->documents().size(), 1);

    // Cancel at a document's question keeps the window open too.
    window->setExportIdle(true);
    m_dialogs->answers.enqueue(QMessageBox::Cancel);
    QVERIFY(!window->close());
    QVERIFY(window->isVisible());

    // With the export idle and the question answered "No", the close goes through, which shows
    // that the two refusals above came from the export and from "Cancel".
    m_dialogs->answers.enqueue(QMessageBox::No);
    QVERIFY(window->close());
}

// position is what is set first and steps the number of single steps after it; finalPosition is
// where the bar has to stand at the end.
void TestMainForm::progressTexts_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("finalPosition");

    QTest::newRow("start") << 1000 << 0 << 0 << "0%" << 0;
    // 499 and one step make 500 of 1000, which is 50%.
    QTest::newRow("half") << 1000 << 499 << 1 << "50%" << 500;
    // 9 and five steps would make 14, but the bar stops at 10. At the maximum the text is "OK" and
    // not "100%".
    QTest::newRow("steps stop at the maximum") << 10 << 9 << 5 << "OK" << 10;
    // A position set too high is brought back to the maximum, from 25 to 20.
    QTest::newRow("beyond the maximum") << 20 << 25 << 0 << "OK" << 20;
    // Guards the percentage against overflow: 1000000000 times 100 does not fit into a 32-bit int,
    // so the calculation needs a wider type.
    QTest::newRow("large maximum") << 2000000000 << 1000000000 << 0 << "50%" << 1000000000;
}

void TestMainForm::progressTexts()
{
    QFETCH(int, maximum);
    QFETCH(int, position);
    QFETCH(int, steps);
    ExportProgressBar bar;
    bar.setMaximum(maximum);
    // Set after the maximum, which limits it.
    bar.setPosition(position);
    for (int i = 0; i < steps; ++i)
        bar.step();
    QTEST(bar.text(), "text");
    QTEST(bar.position(), "finalPosition");
    bar.fill();
    // Filling the bar ends in "OK" from whatever position the row left it at.
    QCOMPARE(bar.text(), QStringLiteral("OK"));
}

// Supplies main() with a QApplication, so this test is a program of its own. The class is declared
// in a .cpp file, and its moc output therefore has to be included after it.
QTEST_MAIN(TestMainForm)
#include "test_mainform.moc"
