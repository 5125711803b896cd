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

    QAction *newDocumentAction = nullptr;
    QAction *openDocumentAction = nullptr;
    QAction *closeDocumentAction = nullptr;
    QAction *saveDocumentAction = nullptr;
    QAction *saveDocumentAsAction = nullptr;
    QAction *cutAction = nullptr;
    QAction *copyAction = nullptr;
    QAction *pasteAction = nullptr;
    QAction *copyBlockAction = nullptr;
    QAction *cutBlockAction = nullptr;
    QAction *pasteBlockAction = nullptr;
    // undo and redo of the active document's changes.
    QAction *undoAction = nullptr;
    QAction *redoAction = nullptr;
    QAction *cascadeAction = nullptr;
    QAction *tileHorizontallyAction = nullptr;
    QAction *tileVerticallyAction = nullptr;
    QAction *minimizeAllAction = nullptr;
    QAction *arrangeIconsAction = nullptr;
    QAction *changeModeAction = nullptr;
    QAction *addBoardAction = nullptr;
    QAction *printAction = nullptr;
    QAction *printPreviewAction = nullptr;
    QAction *saveBtbAction = nullptr;
    QAction *addToBtbAction = nullptr;
    QAction *newProjectAction = nullptr;
    QAction *openProjectAction = nullptr;
    QAction *saveProjectAction = nullptr;
    QAction *saveProjectAsAction = nullptr;
    QAction *closeProjectAction = nullptr;
    QAction *checkProjectAction = nullptr;
    // "Экспортировать в Excel...": the project (project menu), the active
    // document (file menu).
    QAction *exportProjectToExcelAction = nullptr;
    QAction *exportDocumentToExcelAction = nullptr;
    QAction *importExcelAction = nullptr;
    QAction *exitAction = nullptr;
    QAction *settingsAction = nullptr;
    QAction *findAction = nullptr;
    // "Сравнить с файлом...", "Сравнить проект с..." and "Закрыть сравнение".
    QAction *compareFileAction = nullptr;
    QAction *compareProjectAction = nullptr;
    QAction *closeCompareAction = nullptr;

    // The first item of the "Редактор" menu is the table cut a second
    // time; Qt shows an action only once per menu, so this twin stands in
    // for it, shows the same shortcut text and triggers cutBlockAction.
    QAction *cutBlockTwinAction = nullptr;

private:
    QAction *make(const WindowCommand &command, const ImageList &images);
};
