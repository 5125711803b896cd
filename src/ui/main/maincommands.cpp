// The table of the main window's commands: every action once, with where
// it stands, when it is enabled and what it runs. MainActions makes the
// actions from it, MainForm the menus, toolbars and enabling.

#include "ui/main/mainform.h"

#include "formats/bookformats.h"
#include "ui/check/checkpanel.h"
#include "ui/common/imagelist.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/documentwindow.h"
#include "ui/doc/tableclipboard.h"
#include "ui/export/exportcontroller.h"
#include "ui/find/findpanel.h"
#include "ui/main/mainactions.h"
#include "ui/print/documentprinter.h"
#include "ui/project/projectcontroller.h"
#include "ui/xlsx/xlsxexportcontroller.h"
#include "ui/xlsx/xlsximportcontroller.h"

#include <QAction>
#include <QMdiArea>

namespace {

// Wraps one key press with its modifiers as the list a command's keys field takes, in which each
// entry is a complete shortcut of its own. A command without a key gives an empty list instead,
// and MainActions::make then sets no shortcuts.
QList<QKeySequence> keys(QKeyCombination combination)
{
    // A sequence of one combination fires on that single press. Two combinations inside one
    // QKeySequence would mean two presses in a row, so alternative keys must be separate list
    // entries, as redo has them.
    return { QKeySequence(combination) };
}

// The pictures of the document formats' actions; a format without one has
// none.
int formatImage(const QString &id)
{
    // Ids are compared exactly, case included: "doc" finds its picture, "DOC" would fall through
    // to -1.
    if (id == QLatin1String("doc"))
        return ImageList::ExportWord;
    if (id == QLatin1String("pdf"))
        return ImageList::ExportPdf;
    // MainActions::make sets an icon for images of 0 and up, so -1 leaves the action without one.
    // A format whose id has no branch here still gets its menu item and toolbar button.
    return -1;
}

} // namespace

// The rows are built in the MainForm constructor before m_documents, m_printer and the other
// helpers exist. This works because the handlers capture this and read those members when the
// action is triggered; copying such a pointer into a capture would keep its value from before
// createRooms. ActiveDocument rows need an active document, while AnyWindow rows, such as
// printing, need just a current window in the MDI area.
QVector<WindowCommand> MainForm::fileCommands()
{
    // Each row is filled by field order: member, name, caption, hint, keys, image, spots, enable,
    // run and, where given, visible. The two compare rows leave run empty and use ByItsRoom, so
    // connectActions neither connects them nor adds them to the enable rules; createRooms hands
    // their actions to CompareCommands. The exit row calls close(), so it passes through
    // closeEvent, which can still refuse, for example while an export runs.
    return {
        { &MainActions::newDocumentAction,
          QStringLiteral("FileNew1"),
          QStringLiteral("Новый"),
          QStringLiteral("New|Create a new file"),
          keys(Qt::CTRL | Qt::Key_N),
          ImageList::FileNew,
          { { Place::FileMenu, 0 }, { Place::BoardToolbar, 0 } },
          EnableRule::Always,
          [this] { m_documents->newDocument(); } },
        { &MainActions::openDocumentAction,
          QStringLiteral("FileOpen1"),
          QStringLiteral("Открыть"),
          QStringLiteral("Open|Open a file"),
          keys(Qt::CTRL | Qt::Key_O),
          ImageList::FileOpen,
          { { Place::FileMenu, 1 }, { Place::BoardToolbar, 1 } },
          EnableRule::Always,
          [this] { m_documents->openDocumentFromDialog(); } },
        // "Открыть последний" stands at FileMenu 2.
        { &MainActions::closeDocumentAction,
          QStringLiteral("FileClose1"),
          QStringLiteral("Закрыть"),
          QStringLiteral("Close|Close current file"),
          {},
          ImageList::FileClose,
          { { Place::FileMenu, 3 } },
          EnableRule::ActiveDocument,
          [this] { m_documents->closeActiveDocument(); } },
        { &MainActions::saveDocumentAction,
          QStringLiteral("FileSave1"),
          QStringLiteral("Сохранить"),
          QStringLiteral("Save|Save current file"),
          keys(Qt::CTRL | Qt::Key_S),
          ImageList::FileSave,
          { { Place::FileMenu, 4 }, { Place::BoardToolbar, 2 } },
          EnableRule::ActiveDocument,
          [this] { m_documents->saveActiveDocument(); } },
        { &MainActions::saveDocumentAsAction,
          QStringLiteral("FileSaveAs1"),
          QStringLiteral("Сохранить как..."),
          QStringLiteral("Save As|Save current file with different name"),
          {},
          ImageList::FileSaveAs,
          { { Place::FileMenu, 5 } },
          EnableRule::ActiveDocument,
          [this] { m_documents->saveActiveDocumentAs(); } },
        { &MainActions::compareFileAction,
          QStringLiteral("CompareFileAction"),
          QStringLiteral("Сравнить с файлом..."),
          QStringLiteral("Показать, чем документ отличается от файла на диске, его .bak или другой таблицы этой "
                         "платы"),
          {},
          -1,
          { { Place::FileMenu, 10 } },
          EnableRule::ByItsRoom,
          {} },
        { &MainActions::closeCompareAction,
          QStringLiteral("CloseCompareAction"),
          QStringLiteral("Закрыть сравнение"),
          QString(),
          {},
          -1,
          { { Place::ProjectMenu, 8 }, { Place::FileMenu, 11 } },
          EnableRule::ByItsRoom,
          {} },
        { &MainActions::printAction,
          QStringLiteral("PrintAction"),
          QStringLiteral("Печать"),
          QString(),
          keys(Qt::CTRL | Qt::Key_P),
          ImageList::Print,
          { { Place::FileMenu, 20 }, { Place::BoardToolbar, 10 } },
          EnableRule::AnyWindow,
          [this] { m_printer->print(); } },
        { &MainActions::printPreviewAction,
          QStringLiteral("PreviewItem"),
          QStringLiteral("Предв. просмотр"),
          QString(),
          {},
          -1,
          { { Place::FileMenu, 21 } },
          EnableRule::AnyWindow,
          [this] { m_printer->preview(); } },
        // The document formats follow at FileMenu 22 on.
        { &MainActions::exportDocumentToExcelAction,
          QStringLiteral("ActionExportDocumentToExcel"),
          QStringLiteral("Экспортировать в Excel..."),
          QStringLiteral("Экспортировать активный документ в книгу Excel"),
          {},
          -1,
          { { Place::FileMenu, 29 } },
          EnableRule::ActiveDocument,
          [this] { m_xlsxExport->exportActiveDocument(); } },
        { &MainActions::exitAction,
          QStringLiteral("FileExitItem"),
          QStringLiteral("Выход"),
          QString(),
          {},
          -1,
          { { Place::FileMenu, 30 } },
          EnableRule::Always,
          [this] { close(); } },
    };
}

// Cut, copy and paste each have two actions with different keys: Ctrl+X and Shift+Delete cut,
// Ctrl+Insert and Ctrl+C copy, Ctrl+V and Shift+Insert paste. MainForm::isTableKeyInPageGrid reads
// the shortcuts from the actions themselves, so a key changed here is also kept from the cell
// editor. A new table action, however, must be added to the list in that method, or the cell
// editor may take its key first.
QVector<WindowCommand> MainForm::editCommands()
{
    // Each key belongs to exactly one action (a key on two actions of one
    // window would be ambiguous and reach neither); the two actions of each
    // pair run the same handler.
    const QList<QKeySequence> tableCutKeys = keys(Qt::SHIFT | Qt::Key_Delete);
    // The twin has no keys of its own. Its caption carries the key text after a tab, which a menu
    // draws in the shortcut column: on Windows, Shift+Delete gives the caption, a tab and
    // "Shift+Del". Taking the text from tableCutKeys keeps it in step with the real shortcut. Its
    // handler triggers cutBlockAction instead of cutting itself, so a disabled cutBlockAction also
    // stops the twin.
    return {
        { &MainActions::cutBlockTwinAction,
          QStringLiteral("CutActionTwin"),
          QStringLiteral("Вырезать таблицу") + QLatin1Char('\t')
                  + tableCutKeys.first().toString(QKeySequence::NativeText),
          QStringLiteral("Вырезать часть таблицы"),
          {},
          ImageList::TableCut,
          { { Place::EditMenu, 0 } },
          EnableRule::AnyWindow,
          [this] { m_actions->cutBlockAction->trigger(); } },
        { &MainActions::cutAction,
          QStringLiteral("EditCut1"),
          QStringLiteral("Вырезать"),
          QStringLiteral("Cut|Cuts the selection and puts it on the Clipboard"),
          keys(Qt::CTRL | Qt::Key_X),
          ImageList::EditCut,
          { { Place::BoardToolbar, 21 } },
          EnableRule::AnyWindow,
          [this] { m_tableClipboard->cut(); } },
        { &MainActions::copyAction,
          QStringLiteral("EditCopy1"),
          QStringLiteral("Копировать"),
          QStringLiteral("Copy|Copies the selection and puts it on the Clipboard"),
          keys(Qt::CTRL | Qt::Key_Insert),
          ImageList::EditCopy,
          { { Place::EditMenu, 1 }, { Place::BoardToolbar, 20 } },
          EnableRule::AnyWindow,
          [this] { m_tableClipboard->copy(); } },
        { &MainActions::pasteAction,
          QStringLiteral("EditPaste1"),
          QStringLiteral("Вставить"),
          QStringLiteral("Paste|Inserts Clipboard contents"),
          keys(Qt::CTRL | Qt::Key_V),
          ImageList::EditPaste,
          { { Place::EditMenu, 2 }, { Place::BoardToolbar, 22 } },
          EnableRule::AnyWindow,
          [this] { m_tableClipboard->paste(); } },
        { &MainActions::copyBlockAction,
          QStringLiteral("CopyAction"),
          QStringLiteral("Копировать таблицу"),
          QStringLiteral("Копировать часть таблицы"),
          keys(Qt::CTRL | Qt::Key_C),
          ImageList::TableCopy,
          { { Place::EditMenu, 10 }, { Place::BoardToolbar, 30 } },
          EnableRule::AnyWindow,
          [this] { m_tableClipboard->copy(); } },
        { &MainActions::cutBlockAction,
          QStringLiteral("CutAction"),
          QStringLiteral("Вырезать таблицу"),
          QStringLiteral("Вырезать часть таблицы"),
          tableCutKeys,
          ImageList::TableCut,
          { { Place::EditMenu, 11 }, { Place::BoardToolbar, 31 } },
          EnableRule::AnyWindow,
          [this] { m_tableClipboard->cut(); } },
        { &MainActions::pasteBlockAction,
          QStringLiteral("PasteAction"),
          QStringLiteral("Вставить таблицу"),
          QStringLiteral("Вставить часть таблицы"),
          keys(Qt::SHIFT | Qt::Key_Insert),
          ImageList::TablePaste,
          { { Place::EditMenu, 12 }, { Place::BoardToolbar, 32 } },
          EnableRule::AnyWindow,
          [this] { m_tableClipboard->paste(); } },
        // Undo and redo are enabled by the active document's history (setupUndo).
        { &MainActions::undoAction,
          QStringLiteral("EditUndoAction"),
          QStringLiteral("Отменить"),
          QStringLiteral("Отменить|Отменить последнее изменение документа"),
          keys(Qt::CTRL | Qt::Key_Z),
          -1,
          { { Place::EditMenu, 20 } },
          EnableRule::ByItsRoom,
          [this] {
              // The window is looked up at the moment of the trigger, so the undo goes to the
              // document active then; with none active, nothing happens. The action's enabled
              // state comes by another way: followActiveUndoHistory makes the active document's
              // stack the current one of the undo group, whose canUndoChanged signal switches the
              // action.
              if (DocumentWindow *document = m_documents->activeWindow())
                  document->undo();
          } },
        { &MainActions::redoAction,
          QStringLiteral("EditRedoAction"),
          QStringLiteral("Повторить"),
          QStringLiteral("Повторить|Повторить отменённое изменение документа"),
          { QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) },
          -1,
          { { Place::EditMenu, 21 } },
          EnableRule::ByItsRoom,
          [this] {
              // Either of the two keys leads here, with the same check as for undo. The action
              // follows canRedoChanged, so it goes grey once a new change has dropped the undone
              // ones from the stack.
              if (DocumentWindow *document = m_documents->activeWindow())
                  document->redo();
          } },
        { &MainActions::findAction,
          QStringLiteral("FindAction"),
          QStringLiteral("Найти..."),
          QStringLiteral("Найти сигнал или текст во всех открытых документах"),
          keys(Qt::CTRL | Qt::Key_F),
          -1,
          { { Place::EditMenu, 30 } },
          EnableRule::Always,
          [this] { m_findPanel->showPanel(); } },
    };
}

// Most of these rows are enabled even with no window open, so their handlers must cope with an
// empty area: tileWindows returns early and minimizeAll loops over nothing. The mode switch is the
// exception; its AnyWindow rule turns off F4 along with the button while the area has no current
// window.
QVector<WindowCommand> MainForm::windowCommands()
{
    // The orientation passed to tileWindows is the direction in which the windows follow one
    // another, not the shape of each. Qt::Vertical with three windows in an area 600 high gives
    // bands starting at 0, 200 and 400. The picture of the mode action must match the value the
    // MainForm constructor gives m_modeImage. The settings row takes MenuBar 4 because
    // layoutCommands puts the four menus at 0 to 3.
    return {
        { &MainActions::cascadeAction,
          QStringLiteral("WindowCascade1"),
          QStringLiteral("&Cascade"),
          QStringLiteral("Cascade"),
          {},
          ImageList::WindowCascade,
          { { Place::WindowMenu, 0 }, { Place::BoardToolbar, 40 } },
          EnableRule::Always,
          [this] { m_mdiArea->cascadeSubWindows(); } },
        { &MainActions::tileHorizontallyAction,
          QStringLiteral("WindowTileHorizontal1"),
          QStringLiteral("Tile &Horizontally"),
          QStringLiteral("Tile Horizontally"),
          {},
          ImageList::WindowTileHorizontal,
          { { Place::WindowMenu, 1 }, { Place::BoardToolbar, 41 } },
          EnableRule::Always,
          [this] { tileWindows(Qt::Vertical); } },
        { &MainActions::tileVerticallyAction,
          QStringLiteral("WindowTileVertical1"),
          QStringLiteral("Tile &Vertically"),
          QStringLiteral("Tile Vertically"),
          {},
          ImageList::WindowTileVertical,
          { { Place::WindowMenu, 2 }, { Place::BoardToolbar, 42 } },
          EnableRule::Always,
          [this] { tileWindows(Qt::Horizontal); } },
        { &MainActions::minimizeAllAction,
          QStringLiteral("WindowMinimizeAll1"),
          QStringLiteral("&Minimize All"),
          QStringLiteral("Minimize All"),
          {},
          -1,
          { { Place::WindowMenu, 3 } },
          EnableRule::Always,
          [this] { minimizeAll(); } },
        // Qt has no arrangement of minimized icons; tiling is the nearest.
        { &MainActions::arrangeIconsAction,
          QStringLiteral("WindowArrangeAll1"),
          QStringLiteral("&Arrange All"),
          QStringLiteral("Arrange All"),
          {},
          -1,
          { { Place::WindowMenu, 4 } },
          EnableRule::Always,
          [this] { m_mdiArea->tileSubWindows(); } },
        // The boards of a project come from the project window's list.
        { &MainActions::addBoardAction,
          QStringLiteral("AddPlatAction"),
          QStringLiteral("AddPlatAction"),
          QStringLiteral("Изменить список входных и выходных плат|Изменить список входных и выходных плат"),
          {},
          ImageList::AddPlata,
          { { Place::BoardToolbar, 50 } },
          EnableRule::Always,
          [this] { m_projectController->showBoardList(); } },
        // Its picture follows the mode (setModeImage).
        { &MainActions::changeModeAction,
          QStringLiteral("ChangeModeAction"),
          QStringLiteral("Редактир (F4)"),
          QStringLiteral("Режим редактирования - копирования (F4)\r\n|Режим редактирования - копирования (F4)"),
          keys(QKeyCombination(Qt::Key_F4)),
          ImageList::EditMode,
          { { Place::BoardToolbar, 51 } },
          EnableRule::AnyWindow,
          [this] { m_documents->toggleMode(); } },
        // "Настройки" stands in the menu bar itself, after the menus.
        { &MainActions::settingsAction,
          QStringLiteral("HelpAbout1"),
          QStringLiteral("Настройки"),
          QStringLiteral("Help topics"),
          {},
          -1,
          { { Place::MenuBar, 4 } },
          EnableRule::Always,
          [this] { showSettingsDialog(); } },
    };
}

// ExportIdle rows are switched together: when a project export, the Excel import or the reprint
// export of the comparison starts, setExportIdle(false) disables them all, and its finish enables
// them again. That keeps a second run from being started from here while one is going. A new
// command that starts such a run, or changes what one reads, needs the same rule.
QVector<WindowCommand> MainForm::projectCommands()
{
    // The name given to projectExport must equal the actionName of a row in projectExports(): the
    // lookup returns nullptr for an unknown name, and the handlers use the result at once.
    // Renaming such an action therefore means changing it there too. ProjectMenu 8 is also taken,
    // by closeCompareAction from fileCommands.
    return {
        { &MainActions::newProjectAction,
          QStringLiteral("NewPlataAction"),
          QStringLiteral("Новый проект"),
          QString(),
          {},
          ImageList::ProjectNew,
          { { Place::ProjectMenu, 0 }, { Place::ProjectToolbar, 10 } },
          EnableRule::Always,
          [this] { m_projectController->newProject(); } },
        { &MainActions::openProjectAction,
          QStringLiteral("OpenPlataAction"),
          QStringLiteral("Открыть проект"),
          QString(),
          {},
          ImageList::ProjectOpen,
          { { Place::ProjectMenu, 1 }, { Place::ProjectToolbar, 11 } },
          EnableRule::Always,
          [this] { m_projectController->openProject(); } },
        // "Открыть старый" stands at ProjectMenu 2.
        { &MainActions::saveProjectAction,
          QStringLiteral("SavePrjAction"),
          QStringLiteral("Сохранить проект"),
          QString(),
          {},
          ImageList::ProjectSave,
          { { Place::ProjectMenu, 3 }, { Place::ProjectToolbar, 12 } },
          EnableRule::Always,
          [this] { m_projectController->saveProject(); } },
        { &MainActions::saveProjectAsAction,
          QStringLiteral("SaveAsPrjAction"),
          QStringLiteral("Сохранить проект как..."),
          QString(),
          {},
          -1,
          { { Place::ProjectMenu, 4 } },
          EnableRule::Always,
          [this] { m_projectController->saveProjectAs(); } },
        { &MainActions::closeProjectAction,
          QStringLiteral("ClosePrjAction"),
          QStringLiteral("Закрыть проект"),
          QString(),
          {},
          -1,
          { { Place::ProjectMenu, 5 } },
          EnableRule::Always,
          {},
          false },
        { &MainActions::checkProjectAction,
          QStringLiteral("CheckPrjAction"),
          QStringLiteral("Проверить проект"),
          QStringLiteral("Найти всё, что испортит экспорт проекта"),
          {},
          -1,
          { { Place::ProjectMenu, 6 } },
          EnableRule::Always,
          [this] { m_checkPanel->runCheck(); } },
        { &MainActions::compareProjectAction,
          QStringLiteral("CompareProjectAction"),
          QStringLiteral("Сравнить проект с..."),
          QStringLiteral("Показать, чем проект отличается от другой его версии, и какие листы перепечатать"),
          {},
          -1,
          { { Place::ProjectMenu, 7 } },
          EnableRule::ByItsRoom,
          {} },
        { &MainActions::saveBtbAction,
          QStringLiteral("FileSaveBTBAction"),
          QStringLiteral("Cохранить в формате ЭЖ"), // Latin "C"
          QStringLiteral("Сохранить сигналы в файл ЭЖ"),
          {},
          ImageList::BtbSave,
          { { Place::ProjectMenu, 10 }, { Place::ProjectToolbar, 20 } },
          EnableRule::ExportIdle,
          [this] { projectExport(QStringLiteral("FileSaveBTBAction"))->exportProject(); } },
        { &MainActions::addToBtbAction,
          QStringLiteral("FileAddBTBAction"),
          QStringLiteral("Добавить в .btb"),
          QStringLiteral("Добавить сигналы в файл ЭЖ"),
          {},
          ImageList::BtbAdd,
          { { Place::ProjectMenu, 11 }, { Place::ProjectToolbar, 21 } },
          EnableRule::ExportIdle,
          [this] { projectExport(QStringLiteral("FileAddBTBAction"))->exportProject(); } },
        { &MainActions::exportProjectToExcelAction,
          QStringLiteral("ActionExportProjectToExcel"),
          QStringLiteral("Экспортировать в Excel..."),
          QStringLiteral("Экспортировать весь проект в книгу Excel"),
          {},
          -1,
          { { Place::ProjectMenu, 12 } },
          EnableRule::ExportIdle,
          [this] { projectExport(QStringLiteral("ActionExportProjectToExcel"))->exportProject(); } },
        // The export reads the documents the import would change.
        { &MainActions::importExcelAction,
          QStringLiteral("ImportXlsxAction"),
          QStringLiteral("Импортировать из Excel..."),
          QStringLiteral("Загрузить в таблицы проекта правки из книги Excel"),
          {},
          -1,
          { { Place::ProjectMenu, 13 } },
          EnableRule::ExportIdle,
          [this] { m_xlsxImport->importFromDialog(); } },
    };
}

// Makes one row per book format, so a format added to bookFormats() gets its menu item and button
// without a new entry here. Its actionName must also occur in projectExports(), where the handler
// finds its controller.
QVector<WindowCommand> MainForm::formatCommands()
{
    QVector<WindowCommand> commands;
    // The index sets the place: format 0 goes to FileMenu 22 and ProjectToolbar 30, format 1 to 23
    // and 31. The menu has room for seven formats, 22 to 28, before the Excel export at 29; the
    // toolbar has room for nine, 30 to 38, before the progress bar at 39.
    for (int i = 0; i < bookFormats().size(); ++i) {
        const BookFormat &format = bookFormats().at(i);
        // With nullptr as its member the action is stored in no field of MainActions and is found
        // by name. The handler outlives this loop, so it captures its own copy of the action name
        // rather than the reference to format.
        commands.append({ nullptr,
                          format.actionName,
                          format.caption,
                          QString(),
                          {},
                          formatImage(format.id),
                          { { Place::FileMenu, 22 + i }, { Place::ProjectToolbar, 30 + i } },
                          EnableRule::ExportIdle,
                          [this, name = format.actionName] { projectExport(name)->exportProject(); } });
    }
    return commands;
}

// The constructor calls this once and passes the same list to MainActions, layoutCommands and
// connectActions. MainActions must come first, since the other two look up each action by its
// name. Names must therefore be unique across all five lists: with a duplicate, both rows would
// place and connect the first action.
QVector<WindowCommand> MainForm::commandTable()
{
    // The order of the lists does not set the order on screen, which follows the positions in the
    // spots: closeCompareAction comes from fileCommands, yet it also stands in the project menu at
    // 8.
    return projectCommands() + fileCommands() + editCommands() + windowCommands() + formatCommands();
}
