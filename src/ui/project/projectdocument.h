#pragma once

#include "core/project/project.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>

class BoardRowsModel;
class FileGuard;
class QUndoStack;
class QWidget;

// The open project, apart from any window that shows it: the project, the
// models of its two grids, its undo history and the lock and change watch
// of its file.
//
// Every change the user makes to the project is a step of the history, and
// "modified" follows it: the project holds changes that its file does not
// while the history is away from the state last read or written, or while
// its content is no longer what the file holds for another reason (the
// file changed on disk and the rows were kept).
class ProjectDocument : public QObject
{
    Q_OBJECT

public:
    explicit ProjectDocument(QObject *parent = nullptr);
    ~ProjectDocument() override;

    Project *project() const { return m_project; }
    // The grid's rows for the views; the steps change the grid through it.
    BoardRowsModel *model(Project::Grid grid) const { return m_models[grid]; }
    QUndoStack *undoStack() const { return m_undo; }
    FileGuard *fileGuard() const { return m_guard; }
    QString fileName() const;
    // A project never saved under a name of its own ("NONAMEPRJ.prk").
    bool isUnnamed() const;
    // Another program holds the file; it was opened read-only.
    bool isReadOnly() const;
    bool isModified() const;

    // Starts an empty project of kind, without history and unmodified; its
    // file (none yet) is no longer locked or watched.
    void startNew(Project::Kind kind, const SensorGroups &sensors, PanelKind panelKind);
    // Reads a project file after ending an import that was interrupted
    // there. A missing file changes nothing and says nothing; a file that
    // is not a regular one, or a malformed one, is reported (file, line,
    // value) through dialogParent and the project stays. The file is locked
    // from then on (another program's lock asks whether to open it
    // read-only; "Отмена" keeps the project that was there). The project
    // read has no history and is unmodified. Returns whether it was read.
    bool load(QWidget *dialogParent, const QString &fileName);
    // Writes the project file to target (the project's own file when
    // empty), with machineName as its first line, under target's lock,
    // keeping the previous file as a backup when keepBackups. The error is
    // shown through dialogParent. Once written, the project is unmodified.
    bool write(QWidget *dialogParent, const QString &target, const QString &machineName, bool keepBackups);
    // When another program changed the file since it was read or written:
    // asks "Перечитать?" through dialogParent and reads it again, or keeps
    // the rows, which are then modified. Asks once for each change.
    void checkOnDisk(QWidget *dialogParent);

    // The user's edits, each one step of the history; an edit that changes
    // nothing leaves none. Each returns as the model's operation does.
    bool setCell(Project::Grid grid, int row, int column, const QString &text);
    int dropBoard(Project::Grid grid, const QString &boardName);
    bool removeRow(Project::Grid grid, int row);
    void setMachineName(const QString &name);
    // The row of boardName and oldFile takes newFile (Project::relinkBoardFile).
    void relinkBoardFile(const QString &boardName, const QString &oldFile, const QString &newFile);

signals:
    void modifiedChanged(bool modified);
    // A step was done or undone: the machine name is now name.
    void machineNameChanged(const QString &name);
    // A step was done or undone in row of grid (the first row it changed).
    void rowStepped(Project::Grid grid, int row);

private:
    class Step;
    struct Content
    {
        std::array<QVector<BoardRow>, 2> rows;
        QString machineName;
        bool operator==(const Content &other) const { return rows == other.rows && machineName == other.machineName; }
    };
    Content content() const;
    void apply(const Content &content);
    // Runs change and makes what it changed one step.
    void record(const std::function<void()> &change);
    // Reads fileName into the project; a malformed file is reported.
    bool read(QWidget *dialogParent, const QString &fileName);
    // The history starts here, with the project as its file holds it.
    void restart();
    void setReplaced(bool replaced);

    Project *m_project;
    std::array<BoardRowsModel *, 2> m_models;
    QUndoStack *m_undo;
    FileGuard *m_guard;
    // The project's content was put there otherwise than by a step and
    // differs from the file.
    bool m_replaced = false;
    bool m_askingAboutDisk = false;
};
