#pragma once

#include <QObject>
#include <QVector>

class ImageList;
class QAction;
struct WindowCommand;

// The actions of the main window, made from its table of commands (see
// WindowCommand). Each menu item and toolbar button is bound to one of
// these; a command with a member here is reached by it, every one by name.
class MainActions : public QObject
{
    Q_OBJECT

public:
    MainActions(const QVector<WindowCommand> &commands, const ImageList &images, QObject *parent);

    // The action with this object name, or nullptr.
    QAction *byName(const QString &name) const;

    // Splits a hint into its short part (pop-up) and long part (status bar)
    // at the first "|"; a hint without "|" serves as both.
    static void applyHint(QAction *action, const QString &hint);

    QAction *FileNew1 = nullptr;
    QAction *FileOpen1 = nullptr;
    QAction *FileClose1 = nullptr;
    QAction *FileSave1 = nullptr;
    QAction *FileSaveAs1 = nullptr;
    QAction *EditCut1 = nullptr;
    QAction *EditCopy1 = nullptr;
    QAction *EditPaste1 = nullptr;
    QAction *CopyAction = nullptr;
    QAction *CutAction = nullptr;
    QAction *PasteAction = nullptr;
    // undo and redo of the active document's changes.
    QAction *EditUndoAction = nullptr;
    QAction *EditRedoAction = nullptr;
    QAction *WindowCascade1 = nullptr;
    QAction *WindowTileHorizontal1 = nullptr;
    QAction *WindowTileVertical1 = nullptr;
    QAction *WindowMinimizeAll1 = nullptr;
    QAction *WindowArrangeAll1 = nullptr;
    QAction *ChangeModeAction = nullptr;
    QAction *AddPlatAction = nullptr;
    QAction *PrintAction = nullptr;
    QAction *PreviewItem = nullptr;
    QAction *FileSaveBTBAction = nullptr;
    QAction *FileAddBTBAction = nullptr;
    QAction *NewProjectAction = nullptr;
    QAction *OpenProjectAction = nullptr;
    QAction *SavePrjAction = nullptr;
    QAction *SaveAsPrjAction = nullptr;
    QAction *ClosePrjAction = nullptr;
    QAction *CheckPrjAction = nullptr;
    // "Экспортировать в Excel...": the project (project menu), the active
    // document (file menu).
    QAction *ActionExportProjectToExcel = nullptr;
    QAction *ActionExportDocumentToExcel = nullptr;
    QAction *ImportXlsxAction = nullptr;
    QAction *FileExitItem = nullptr;
    QAction *SettingsAction = nullptr;
    QAction *FindAction = nullptr;
    // "Сравнить с файлом...", "Сравнить проект с..." and "Закрыть сравнение".
    QAction *CompareFileAction = nullptr;
    QAction *CompareProjectAction = nullptr;
    QAction *CloseCompareAction = nullptr;

    // The first item of the "Редактор" menu is the table cut a second
    // time; Qt shows an action only once per menu, so this twin stands in
    // for it, shows the same shortcut text and triggers CutAction.
    QAction *CutActionTwin = nullptr;

private:
    QAction *make(const WindowCommand &command, const ImageList &images);
};
