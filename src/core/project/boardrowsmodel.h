#pragma once

#include "core/project/project.h"

#include <QAbstractTableModel>

// One board grid of the project (rack or CAN): row r is board row r;
// column 0 the board name, 1 the signal table file, 2 the address as typed.
// Every change the window makes to a grid goes through this model.
class BoardRowsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { BoardNameColumn = 0, FileNameColumn = 1, AddressColumn = 2, ColumnCount = 3 };

    BoardRowsModel(Project *project, Project::Grid grid, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Refuses (returns false) a text the project file cannot hold, and an
    // address that is none (Project::addressProblem).
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // "Имя платы", "Имя файла", "Адрес"; rows are numbered from 1.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    Project *project() const { return m_project; }
    Project::Grid grid() const { return m_grid; }

    // A board type dropped from the library list: when the first row has no
    // board name the grid keeps its rows, otherwise it gains one; the last
    // row then gets the board name and an empty file name, its address stays.
    // Returns the row that took the board.
    int dropBoard(const QString &boardName);
    // Removes a row: the rows below move up; the only row left is emptied
    // instead. Returns false for a row outside the grid.
    bool deleteGridRow(int row);
    // Makes rows (an empty list: one empty row) the grid's rows. One row
    // inserted, removed or changed is told to the views as just that, so
    // that they keep their place and selection; any other change resets
    // the model. Returns the first row that differs, -1 when none does.
    int replaceRows(const QVector<BoardRow> &rows);
    // Sets the file name of a row (the browsed name after stFileName).
    bool setFileName(int row, const QString &fileName);

    // The file name the grid stores for a name chosen in the browse dialog:
    // the chosen name with its extension replaced by ".st" (".st" appended
    // when the file name has none); empty for an empty name.
    static QString stFileName(const QString &chosen);

private:
    void onRowsChanged(Project::Grid grid);
    void onRowChanged(Project::Grid grid, int index);
    void storeRows(const QVector<BoardRow> &rows);

    Project *m_project;
    Project::Grid m_grid;
    bool m_storing = false; // our own change: the signals are already sent
};
