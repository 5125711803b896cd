#pragma once

#include <QObject>

class ImageList;
class QAction;

// Every command of the main window with its caption, hint,
// shortcut and image. Each menu item and toolbar button is bound to one of
// these; MainForm connects them to the rooms that carry them out and keeps
// them enabled.
class MainActions : public QObject
{
    Q_OBJECT

public:
    MainActions(const ImageList &images, QObject *parent);

    // Splits a hint into its short part (pop-up) and long part (status bar)
    // at the first "|"; a hint without "|" serves as both.
    static void applyHint(QAction *action, const QString &hint);

    QAction *FileNew1;
    QAction *FileOpen1;
    QAction *FileClose1;
    QAction *FileSave1;
    QAction *FileSaveAs1;
    QAction *EditCut1;
    QAction *EditCopy1;
    QAction *EditPaste1;
    QAction *CopyAction;
    QAction *CutAction;
    QAction *PasteAction;
    // undo and redo of the active document's changes.
    QAction *EditUndoAction;
    QAction *EditRedoAction;
    QAction *WindowCascade1;
    QAction *WindowTileHorizontal1;
    QAction *WindowTileVertical1;
    QAction *WindowMinimizeAll1;
    QAction *WindowArrangeAll1;
    QAction *ChangeModeAction;
    QAction *AddPlatAction;
    QAction *PrintAction;
    QAction *PreviewItem;
    QAction *FileSaveBTBAction;
    QAction *FileAddBTBAction;
    QAction *NewProjectAction;
    QAction *OpenProjectAction;
    QAction *SavePrjAction;
    QAction *SaveAsPrjAction;
    QAction *ClosePrjAction;
    QAction *CheckPrjAction;
    QAction *ActionExportToWord;
    QAction *ActionExportToPdf;
    // "Экспортировать в Excel...": the project (project menu), the active
    // document (file menu).
    QAction *ActionExportProjectToExcel;
    QAction *ActionExportDocumentToExcel;
    QAction *ImportXlsxAction;
    QAction *FileExitItem;
    QAction *SettingsAction;
    QAction *FindAction;
    // "Сравнить с файлом...", "Сравнить проект с..." and "Закрыть сравнение".
    QAction *CompareFileAction;
    QAction *CompareProjectAction;
    QAction *CloseCompareAction;

    // The first item of the "Редактор" menu is the table cut a second
    // time; Qt shows an action only once per menu, so this twin stands in
    // for it, shows the same shortcut text and triggers CutAction.
    QAction *CutActionTwin;

private:
    QAction *make(const char *name, const QString &caption, const QString &hint, int image);

    const ImageList &m_images;
};
