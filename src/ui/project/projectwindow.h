#pragma once

#include "project/project.h"

#include <QWidget>

class BoardFileEdit;
class BoardRowsModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableView;

// The project window "Проект": the machine name, the rack grid sg1, the CAN
// grid sg2 (project kind 3 only) and the list lbPL of the board types of the
// library, from which board names are dragged into the grids. A double-click
// on a board name asks for the board's document (boardOpenRequested); one on
// a file name lays the file-name editor over the grid.
//
// It is a pop-up panel: it hides itself when it loses the activation, except
// to a dialog it opened itself (a message or the browse dialog), and every
// activation refreshes it from the project.
class ProjectWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ProjectWindow(Project *project, QWidget *parent = nullptr);

    // A line under the grids about the project's file ("Только для
    // чтения: ..."); an empty text hides it.
    void setFileNotice(const QString &text);
    QString fileNotice() const;

    Project *project() const { return m_project; }
    QLineEdit *Edit1() const { return m_Edit1; }
    QLabel *Label1() const { return m_Label1; }
    QListWidget *lbPL() const { return m_lbPL; }
    QTableView *sg1() const { return m_grids[Project::RackGrid]; }
    QTableView *sg2() const { return m_grids[Project::CanGrid]; }
    QTableView *grid(Project::Grid grid) const { return m_grids[grid]; }
    BoardRowsModel *model(Project::Grid grid) const { return m_models[grid]; }
    BoardFileEdit *fne1() const { return m_fne[Project::RackGrid]; }
    BoardFileEdit *fne2() const { return m_fne[Project::CanGrid]; }
    BoardFileEdit *fileEdit(Project::Grid grid) const { return m_fne[grid]; }

    // Fills lbPL with the board type names, in library order.
    void setBoardNames(const QStringList &names);

    // The last name each file-name editor took from its browse dialog; the
    // settings keep them, and the next dialog starts there.
    QString lastFileName(Project::Grid grid) const { return m_lastFileNames[grid]; }
    void setLastFileName(Project::Grid grid, const QString &fileName);

    // Handlers, named as the controls' events.
    // Every activation: lbPL's first item selected, Edit1 = machineName.
    void FormActivate();
    // Whether a drag may drop on a grid: only board types from lbPL.
    bool sg1DragOver(QObject *source) const;
    // A board type dropped on a grid (see BoardRowsModel::DropBoard);
    // false when the source is refused or lbPL has no current item.
    bool sg1DragDrop(QTableView *grid, QObject *source);
    // Ctrl+Del: removes the grid's current row.
    void sg1KeyUp(QTableView *grid);
    // A double-click on the current cell of the rack or CAN grid.
    void sg1DblClick();
    void sg2DblClick();
    // The name chosen in a browse dialog: the current row's file name
    // becomes it with the extension ".st"; an empty name changes nothing.
    void fne1AfterDialog(const QString &name);
    void fne2AfterDialog(const QString &name);

signals:
    // A board row's name was double-clicked: machineName is already taken
    // from Edit1; address is 0 for an empty address cell and -1 for one that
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
        explicit OwnDialog(ProjectWindow *window) : m_window(window) { ++m_window->m_ownDialogs; }
        ~OwnDialog() { --m_window->m_ownDialogs; }

    private:
        ProjectWindow *m_window;
    };

    QTableView *makeGrid(Project::Grid grid, const QString &name);
    void applyMetrics();
    void FormDeactivate();
    void gridDblClick(Project::Grid grid);
    void showFileEdit(Project::Grid grid);
    void browse(Project::Grid grid);
    void afterDialog(Project::Grid grid, const QString &name);
    void showKind(int kind);
    bool opened(const QWidget *window) const;
    int gridIndexOf(const QObject *object) const;

    Project *m_project;
    QLabel *m_Label2;
    QLineEdit *m_Edit1;
    QLabel *m_Label1;
    QListWidget *m_lbPL;
    QTableView *m_grids[2] = {};
    BoardRowsModel *m_models[2] = {};
    BoardFileEdit *m_fne[2] = {};
    QString m_lastFileNames[2];
    int m_ownDialogs = 0;
    bool m_backFromOwnDialog = false;
};
