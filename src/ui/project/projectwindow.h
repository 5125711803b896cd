#pragma once

#include "core/project/project.h"

#include <QWidget>

class BoardFileEdit;
class BoardRowsModel;
class ProjectDocument;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableView;
class QUndoStack;

// The project window "Проект": the machine name, the rack grid rackGrid, the CAN
// grid canGrid (project kind 3 only) and the list boardList of the board types of the
// library, from which board names are dragged into the grids. A double-click
// on a board name asks for the board's document (boardOpenRequested); one on
// a file name lays the file-name editor over the grid.
//
// It is a pop-up panel: it hides itself when it loses the activation, except
// to a dialog it opened itself (a message or the browse dialog), and every
// activation refreshes it from the project. It shows a ProjectDocument,
// and every edit made in it is a step of the document's history, undone
// with Ctrl+Z and done again with Ctrl+Y or Ctrl+Shift+Z.
class ProjectWindow : public QWidget
{
    Q_OBJECT

public:
    // document must outlive the window.
    explicit ProjectWindow(ProjectDocument *document, QWidget *parent = nullptr);
    ~ProjectWindow() override;

    // A line under the grids about the project's file ("Только для
    // чтения: ..."); an empty text hides it.
    void setFileNotice(const QString &text);
    QString fileNotice() const;

    Project *project() const { return m_project; }
    QLineEdit *machineNameEdit() const { return m_machineNameEdit; }
    QLabel *canLabel() const { return m_canLabel; }
    QListWidget *boardList() const { return m_boardList; }
    QTableView *rackGrid() const { return m_grids[Project::RackGrid]; }
    QTableView *canGrid() const { return m_grids[Project::CanGrid]; }
    QTableView *grid(Project::Grid grid) const { return m_grids[grid]; }
    BoardRowsModel *model(Project::Grid grid) const { return m_models[grid]; }
    BoardFileEdit *rackFileEdit() const { return m_fileEdits[Project::RackGrid]; }
    BoardFileEdit *canFileEdit() const { return m_fileEdits[Project::CanGrid]; }

    // The size that shows every row of the grids shown and the longest
    // file name in full; at least the designed size. The width is measured
    // on the present layout, so it is exact once the window has about that
    // size: call it again after a resize.
    QSize contentSize();

    // Fills boardList with the board type names, in library order.
    void setBoardNames(const QStringList &names);

    // The last name each file-name editor took from its browse dialog; the
    // settings keep them, and the next dialog starts there.
    QString lastFileName(Project::Grid grid) const { return m_lastFileNames[grid]; }
    void setLastFileName(Project::Grid grid, const QString &fileName);

    // The title: the project's file, marked "*" while the window's
    // modified flag is set.
    void setProjectTitle(const QString &file);

    // What the window does when the user acts on its controls.
    // Every activation: boardList's first item selected, machineNameEdit = machineName.
    void refreshFromProject();
    // The machine name as typed becomes the project's (when editing ends,
    // and before a board is opened).
    void takeMachineName();
    // Whether a drag may drop on a grid: only board types from boardList.
    bool acceptsDrag(QObject *source) const;
    // A board type dropped on a grid (see BoardRowsModel::dropBoard);
    // false when the source is refused or boardList has no current item.
    bool dropBoard(QTableView *grid, QObject *source);
    // Ctrl+Del: removes the grid's current row, as a step of undoStack.
    void removeCurrentRow(QTableView *grid);
    // The document's history; a new or loaded project starts it afresh.
    QUndoStack *undoStack() const;

signals:
    // A board row's name was double-clicked: machineName is already taken
    // from machineNameEdit; address is 0 for an empty address cell and -1 for one that
    // could not be read (the message was shown).
    void boardOpenRequested(const QString &boardName, int address, const QString &fileName);
    void lastFileNameChanged(Project::Grid grid, const QString &fileName);
    void visibilityChanged(bool visible);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QLabel *m_fileNotice = nullptr;
    // Keeps the window up while a dialog that it opened itself runs.
    class OwnDialog
    {
    public:
        explicit OwnDialog(ProjectWindow *window)
            : m_window(window)
        {
            ++m_window->m_ownDialogs;
        }
        ~OwnDialog() { --m_window->m_ownDialogs; }

    private:
        ProjectWindow *m_window;
    };

    QTableView *makeGrid(Project::Grid grid, const QString &name);
    void applyMetrics();
    void hideOnDeactivation();
    void openGridRow(Project::Grid grid);
    void showFileEdit(Project::Grid grid);
    void browse(Project::Grid grid);
    // The name chosen in a browse dialog: the current row's file name
    // becomes it with the extension ".st"; an empty name changes nothing.
    void afterDialog(Project::Grid grid, const QString &name);
    void showKind(int kind);
    bool opened(const QWidget *window) const;
    // A step done or undone: its row becomes the grid's current one.
    void showSteppedRow(Project::Grid grid, int row);
    // Runs the document's undo or redo for these keys; false for other
    // keys, and for those the name field undoes itself.
    bool takeUndoKey(QObject *watched, QKeyEvent *key);
    int gridIndexOf(const QObject *object) const;

    ProjectDocument *m_document;
    Project *m_project;
    QLabel *m_machineNameLabel;
    QLineEdit *m_machineNameEdit;
    QLabel *m_canLabel;
    QListWidget *m_boardList;
    QTableView *m_grids[2] = {};
    BoardRowsModel *m_models[2] = {};
    BoardFileEdit *m_fileEdits[2] = {};
    QString m_lastFileNames[2];
    int m_ownDialogs = 0;
    bool m_backFromOwnDialog = false;
};
